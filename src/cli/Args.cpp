/*
 * Converts argument strings into checked numbers and walks one command's argument list, raising
 * UsageError with the value's label for each rejection. parseInteger strips its own sign and hex
 * prefix before calling strtoull, and both parsers require the whole string to be consumed.
 */
#include "cli/Args.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace norvane::cli {

int64_t parseInteger(const std::string& text, int64_t lo, int64_t hi, const std::string& what) {
    const char* s = text.c_str();
    bool negative = false;
    if (*s == '-') {
        negative = true;
        ++s;
    }
    int base = 10;
    if (s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s += 2;
    }
    // strtoull would accept a sign or leading whitespace of its own, so texts such as "--5" or
    // "0x-5" are refused here.
    if (!*s || (*s == '-' || *s == '+' || *s == ' ')) {
        throw UsageError(what + ": '" + text + "' is not a whole number");
    }
    char* end = nullptr;
    // Reset first so ERANGE can only come from this call.
    errno = 0;
    const unsigned long long magnitude = std::strtoull(s, &end, base);
    if (*end != '\0') throw UsageError(what + ": '" + text + "' is not a whole number");
    // The cap of 2^62 keeps the cast and the negation within int64_t; "-0x10" gives magnitude 16
    // and value -16.
    if (errno == ERANGE || magnitude > (1ULL << 62)) {
        throw UsageError(what + ": '" + text + "' is out of range");
    }
    const int64_t value =
        negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
    if (value < lo || value > hi) {
        throw UsageError(what + ": " + text + " does not fit (" + std::to_string(lo) + " to " +
                         std::to_string(hi) + ")");
    }
    return value;
}

double parseNumber(const std::string& text, double lo, double hi, const std::string& what) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The empty check is needed because strtod then leaves end at the start, which is already the
    // terminator; isfinite refuses "inf" and "nan".
    if (text.empty() || *end != '\0' || !std::isfinite(value)) {
        throw UsageError(what + ": '" + text + "' is not a number");
    }
    // The upper bound is open: a value equal to hi is refused.
    if (value < lo || value >= hi) {
        char range[96];
        std::snprintf(range, sizeof range, " does not fit (%g up to below %g)", lo, hi);
        throw UsageError(what + ": " + text + range);
    }
    return value;
}

const std::string& ArgCursor::next(const std::string& what) {
    if (mPos >= mArgs.size()) throw UsageError(mCommand + ": missing argument '" + what + "'");
    // Returns a reference into the stored arguments and advances past it.
    return mArgs[mPos++];
}

void ArgCursor::end() const {
    if (mPos < mArgs.size()) {
        throw UsageError(mCommand + ": unexpected extra argument '" + mArgs[mPos] + "'");
    }
}

}  // namespace norvane::cli
