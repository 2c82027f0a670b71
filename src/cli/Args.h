#pragma once
// Reading command-line values: integers in decimal or 0x-hex, finite decimal numbers, and the
// usage error that every bad value raises.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace norvane::cli {

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// An integer within [lo, hi]; decimal (optionally negative) or 0x-hex.
int64_t parseInteger(const std::string& text, int64_t lo, int64_t hi, const std::string& what);
// A finite number within [lo, hi).
double parseNumber(const std::string& text, double lo, double hi, const std::string& what);

// Walks the arguments of one command.
class ArgCursor {
public:
    ArgCursor(std::vector<std::string> args, std::string command)
        : mArgs(std::move(args)), mCommand(std::move(command)) {}
    bool more() const { return mPos < mArgs.size(); }
    size_t left() const { return mArgs.size() - mPos; }
    const std::string& next(const std::string& what);
    uint8_t u8(const std::string& what) {
        return static_cast<uint8_t>(parseInteger(next(what), 0, 255, what));
    }
    uint16_t u16(const std::string& what) {
        return static_cast<uint16_t>(parseInteger(next(what), 0, 65535, what));
    }
    uint32_t u32(const std::string& what) {
        return static_cast<uint32_t>(parseInteger(next(what), 0, 0xFFFFFFFFLL, what));
    }
    int64_t integer(const std::string& what, int64_t lo, int64_t hi) {
        return parseInteger(next(what), lo, hi, what);
    }
    double number(const std::string& what, double lo, double hi) {
        return parseNumber(next(what), lo, hi, what);
    }
    // Fails when arguments are left over.
    void end() const;

private:
    std::vector<std::string> mArgs;
    std::string mCommand;
    size_t mPos = 0;
};

}  // namespace norvane::cli
