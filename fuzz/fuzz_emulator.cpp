// Feeds arbitrary commands into the virtual amplifier, as a client of `emulate` can: each
// command is taken from the input as class, subcommand, operation, payload length and payload,
// framed and received; now and then raw bytes go in as a report of their own. Whatever
// arrives, the amplifier keeps its bounds and answers with well-formed packets.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "device/protocol/Frame.h"
#include "device/protocol/PacketParser.h"
#include "emu/VirtualAmplifier.h"

namespace {

using namespace norvane;

// Takes every report the amplifier has queued and checks that each packet in it parses.
void drain(emu::VirtualAmplifier& amp) {
    proto::PacketParser parser;
    uint8_t report[proto::kInputReportSize];
    while (amp.takeReport(report, 0, amp.generation(), nullptr) > 0) {
        for (uint8_t b : report) {
            if (parser.step(b) && parser.body().size() < 2) std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    emu::VirtualAmplifier amp;
    amp.setRecording(false);
    size_t i = 0;
    while (i + 4 <= size) {
        const uint8_t cls = data[i] & 0x87;  // the classes 1 to 7, and now and then others
        if (data[i] == 0xFF) {
            // Raw bytes as an output report of their own.
            const size_t n = std::min<size_t>(size - i - 1, proto::kOutputReportSize);
            amp.receiveReport(std::span<const uint8_t>(data + i + 1, n));
            i += 1 + n;
            continue;
        }
        proto::Request r{cls, data[i + 1], data[i + 2], {}};
        const size_t n = std::min<size_t>({data[i + 3], proto::kMaxPayload, size - i - 4});
        r.payload.assign(data + i + 4, data + i + 4 + n);
        const proto::OutputReport report = proto::frame(r);
        amp.receiveReport(report);
        i += 4 + n;
        drain(amp);
    }
    drain(amp);
    if (amp.state().memory.size() > emu::kMemoryWords) std::abort();
    return 0;
}
