#pragma once
// Prints every decoded packet as one JSON line:
//   {"class":1,"class_name":"CMD_DSP","subcommand":6,"op":221,"op_name":"OP_UPDATE","data":[...]}

#include <cstdio>
#include <mutex>

#include "device/PacketDecoder.h"
#include "device/protocol/Frame.h"

namespace norvane::cli {

class PacketPrinter : public PacketDecoder {
public:
    explicit PacketPrinter(std::FILE* out) : mOut(out) {}
    void decode(uint8_t cls, std::span<const uint8_t> body) override;
    // The command report as written, as {"sent":{...}}.
    void printSent(const proto::OutputReport& report);

private:
    std::FILE* mOut;
    std::mutex mMutex;
};

}  // namespace norvane::cli
