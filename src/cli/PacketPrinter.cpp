/*
 * Renders packets as one JSON line each. Decoded incoming packets carry their bytes under "data",
 * and written command reports carry theirs under "payload" inside {"sent":...}. Each line is
 * written and flushed under one mutex, so concurrent callers never interleave lines and a pipe
 * sees each line at once.
 */
#include "cli/PacketPrinter.h"

#include <string>

#include "device/protocol/Protocol.h"

namespace norvane::cli {

using namespace proto;

namespace {

// Values outside the known classes print as "unknown", while the numeric class is still written.
const char* className(uint8_t cls) {
    switch (cls) {
        case CMD_DSP:
            return "CMD_DSP";
        case CMD_FLASH:
            return "CMD_FLASH";
        case CMD_MCU:
            return "CMD_MCU";
        case CMD_DSP_DWRITE:
            return "CMD_DSP_DWRITE";
        case CMD_KTV:
            return "CMD_KTV";
        default:
            return "unknown";
    }
}

const char* opName(uint8_t op) {
    switch (op) {
        case OP_SET:
            return "OP_SET";
        case OP_GET:
            return "OP_GET";
        case OP_UPDATE:
            return "OP_UPDATE";
        case OP_ACK:
            return "OP_ACK";
        default:
            return "unknown";
    }
}

// `dataKey` is the only difference between the decoded and sent forms, and the bytes are printed
// as decimal numbers.
std::string packetJson(uint8_t cls, uint8_t sub, uint8_t op, std::span<const uint8_t> data,
                       const char* dataKey) {
    std::string s = "{\"class\":" + std::to_string(cls) + ",\"class_name\":\"" + className(cls) +
                    "\",\"subcommand\":" + std::to_string(sub) + ",\"op\":" + std::to_string(op) +
                    ",\"op_name\":\"" + opName(op) + "\",\"" + dataKey + "\":[";
    for (size_t i = 0; i < data.size(); ++i) {
        if (i) s += ',';
        s += std::to_string(data[i]);
    }
    return s + "]}";
}

}  // namespace

void PacketPrinter::decode(uint8_t cls, std::span<const uint8_t> body) {
    // The body holds subcommand, op, then data. A body shorter than three bytes gives 0 for what
    // is missing and an empty data array.
    const uint8_t sub = body.size() > 0 ? body[0] : 0;
    const uint8_t op = body.size() > 1 ? body[1] : 0;
    const auto data = body.size() > 2 ? body.subspan(2) : std::span<const uint8_t>();
    const std::string line = packetJson(cls, sub, op, data, "data");
    // The line is built before locking, so the lock covers only the write and flush.
    std::lock_guard lock(mMutex);
    std::fprintf(mOut, "%s\n", line.c_str());
    std::fflush(mOut);
}

void PacketPrinter::printSent(const OutputReport& report) {
    // Byte 3 counts the class, subcommand and op bytes at 4..6 along with the payload from byte 7,
    // so a length of 5 prints bytes 7 and 8. A length below 3 prints no payload.
    const uint8_t length = report[3];
    const size_t payloadLen = length >= 3 ? static_cast<size_t>(length - 3) : 0;
    const std::string line =
        packetJson(report[4], report[5], report[6],
                   std::span<const uint8_t>(report.data() + 7, payloadLen), "payload");
    std::lock_guard lock(mMutex);
    std::fprintf(mOut, "{\"sent\":%s}\n", line.c_str());
    std::fflush(mOut);
}

}  // namespace norvane::cli
