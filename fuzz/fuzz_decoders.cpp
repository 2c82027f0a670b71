// Feeds arbitrary input through the receive parser into the codec's decoding of answers, the
// adapter that posts them, and every event it posts into the tuning records, as device reports
// reach the program.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <variant>

#include "control/DeviceEventApply.h"
#include "device/DeviceLink.h"
#include "device/ResponseDecoder.h"
#include "device/WindowMessages.h"
#include "device/protocol/Answers.h"
#include "device/protocol/PacketParser.h"

namespace {

using namespace norvane;

// A backend whose init succeeds and whose open finds no device, so the link reaches no hardware
// and only the decoded input drives the decoder.
class NoDevice : public HidBackend {
public:
    int init() override { return 0; }
    std::unique_ptr<HidDevice> openFirst(uint16_t, uint16_t) override { return nullptr; }
    std::string describe() const override { return "none"; }
};

// One instance serves every input (it is static in the entry point), so the records and normalMode
// keep what earlier inputs left in them.
struct World {
    DeviceLink link{std::make_shared<NoDevice>()};
    ResponseDecoder decoder{link};
    std::shared_ptr<MessageQueue> windows = std::make_shared<MessageQueue>();
    std::unique_ptr<TuningRecords> records = std::make_unique<TuningRecords>();
    SceneNameCodec codec;
    // Set by handshake events and cleared by loader events in the input; only the MCU callback
    // reads it.
    bool normalMode = false;  // as the handshakes in the input say
    // All three windows share one queue, so apply() sees every message the decoder posts to any of
    // them.
    World() {
        link.SetWindow(LinkWindow::Main, windows);
        link.SetWindow(LinkWindow::Scene, windows);
        link.SetWindow(LinkWindow::Memory, windows);
    }
    // Drains the queue in order and hands each message to the callback for its kind; other kinds
    // are dropped.
    void apply() {
        while (auto msg = windows->tryPop()) {
            switch (msg->message) {
                case WM_DSP_VALUE:
                    ReadDspValueCallback(*records, *msg);
                    break;
                case WM_MCU_VALUE:
                    ReadMcuValueCallback(*records, *msg, normalMode);
                    break;
                case WM_SCENE_VALUE:
                    ReadSenceValueCallback(*records, *msg, codec);
                    break;
                case WM_KTV_VALUE:
                    ReadKtvValueCallback(*records, *msg);
                    break;
                default:
                    break;
            }
        }
    }
};

}  // namespace

// Feeds the input one byte at a time; each byte that completes a packet is turned into a packet,
// decoded into events, posted and then applied before the next byte is read.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World w;
    proto::PacketParser parser;
    for (size_t i = 0; i < size; ++i) {
        if (!parser.step(data[i])) continue;
        const auto packet = proto::packetOf(parser.type(), parser.body());
        if (!packet) continue;
        for (const proto::DeviceEvent& e : proto::decodeAnswer(*packet, w.link.CodecContext())) {
            // The mode is updated as events are posted, but apply() runs only after the whole
            // packet, so every posted event is applied with the mode left by the packet's last
            // handshake or loader event.
            if (std::holds_alternative<proto::HandshakeEvent>(e)) w.normalMode = true;
            if (std::holds_alternative<proto::LoaderEvent>(e)) w.normalMode = false;
            w.decoder.post(e);
        }
        w.apply();
    }
    return 0;
}
