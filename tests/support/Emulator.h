#pragma once
// `norvane-dspctl emulate` in a process of its own, listening on a free loopback port.

#include <memory>
#include <string>
#include <vector>

#include "support/ChildProcess.h"

namespace norvane::test {

struct Emulator {
    explicit Emulator(std::vector<std::string> extra = {}) {
        std::vector<std::string> argv = {dspctlPath(), "emulate", "--listen", "127.0.0.1:0"};
        argv.insert(argv.end(), extra.begin(), extra.end());
        child = std::make_unique<ChildProcess>(argv);
        const std::string line = child->readLine(10000);
        const std::string prefix = "listening on 127.0.0.1:";
        if (line.rfind(prefix, 0) != 0) return;
        port = static_cast<uint16_t>(std::stoi(line.substr(prefix.size())));
        device = "--device tcp:127.0.0.1:" + std::to_string(port);
    }
    std::unique_ptr<ChildProcess> child;
    uint16_t port = 0;   // 0 when it did not start
    std::string device;  // the --device option that reaches it
};

}  // namespace norvane::test
