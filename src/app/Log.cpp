/*
 * A process-wide log kept in one mutex-guarded state, with an atomic open flag that every writer
 * checks before formatting, so a call to a closed log costs one load. Messages are formatted
 * without the lock (printf text, wide text converted to UTF-8, hex dumps); writeMessage then takes
 * the lock to add the time stamp, write, echo and flush now and then. Opening closes the previous
 * target first, and ownsFile decides whether LogClose closes the file or only flushes a borrowed
 * stream.
 */
#include "app/Log.h"

#include <atomic>
#include <chrono>
#include <clocale>
#include <cstdarg>
#include <ctime>
#include <cwchar>
#include <mutex>
#include <vector>

#include "app/Utf8.h"

namespace norvane {
namespace {

// A single formatted message is cut at this size; the cut is marked so a reader sees it.
constexpr size_t kMaxMessage = 16 * 1024;
// The counter is incremented before the comparison, so the file is flushed on every 11th message,
// as well as on LogFlush and LogClose.
constexpr int kFlushEvery = 10;

struct LogState {
    std::mutex mutex;  // guards everything below; held for one whole message
    std::FILE* file = nullptr;
    bool ownsFile = false;
    bool echo = false;
    bool timestamp = true;
    int sinceFlush = 0;
};

LogState& state() {
    static LogState s;
    return s;
}

// Read without the lock; a message that races a close is dropped by the null check in
// writeMessage.
std::atomic<bool> gOpen{false};

std::string timeStamp() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&t, &local);
    char buf[32];
    std::snprintf(buf, sizeof buf, "[%02d:%02d:%02d.%03d] ", local.tm_hour, local.tm_min,
                  local.tm_sec, static_cast<int>(ms));
    return buf;
}

// Writes one finished message. Caller holds no lock.
void writeMessage(const std::string& text, bool forceNoStamp) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    // The log may have closed after the caller checked the flag; the message is then dropped.
    if (!s.file) return;
    std::string out;
    if (s.timestamp && !forceNoStamp) out = timeStamp();
    out += text;
    std::fwrite(out.data(), 1, out.size(), s.file);
    if (s.echo) std::fwrite(out.data(), 1, out.size(), stderr);
    if (++s.sinceFlush > kFlushEvery) {
        std::fflush(s.file);
        s.sinceFlush = 0;
    }
}

std::string formatNarrow(const char* format, va_list args) {
    std::vector<char> buf(512);
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(buf.data(), buf.size(), format, copy);
    va_end(copy);
    if (n < 0) return "(unformattable log message)\n";
    // vsnprintf reports the full length without the terminator; the text is formatted again into a
    // buffer of that size, at most kMaxMessage, from the original args, since the first pass used
    // the copy.
    if (static_cast<size_t>(n) >= buf.size()) {
        buf.resize(std::min(static_cast<size_t>(n) + 1, kMaxMessage));
        std::vsnprintf(buf.data(), buf.size(), format, args);
    }
    std::string s(buf.data());
    // Here the text was cut to kMaxMessage - 1 bytes by vsnprintf.
    if (static_cast<size_t>(n) >= kMaxMessage) {
        // Cut at a character boundary so that the file stays valid UTF-8.
        size_t lead = s.size();
        while (lead > 0 && (static_cast<unsigned char>(s[lead - 1]) & 0xC0) == 0x80) --lead;
        if (lead > 0) {
            const auto b = static_cast<unsigned char>(s[lead - 1]);
            const size_t need = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
            if (s.size() - (lead - 1) < need) s.resize(lead - 1);
        }
        s += "...(cut)\n";
    }
    return s;
}

}  // namespace

bool LogOpen(const std::string& path, bool echoToStderr) {
    // The new file is opened before the old log is closed, so a failed open keeps the current log
    // running.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    // LogClose takes the mutex itself, so it must run before this function locks it.
    LogClose();
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.file = f;
    s.ownsFile = true;
    s.echo = echoToStderr;
    s.sinceFlush = 0;
    gOpen = true;
    return true;
}

void LogOpenStream(std::FILE* stream) {
    LogClose();
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.file = stream;
    s.ownsFile = false;
    s.echo = false;
    s.sinceFlush = 0;
    // A null stream leaves the log closed.
    gOpen = stream != nullptr;
}

void LogClose() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    gOpen = false;
    if (s.file) {
        std::fflush(s.file);
        // A borrowed stream is flushed but stays open for its owner.
        if (s.ownsFile) std::fclose(s.file);
    }
    s.file = nullptr;
    s.ownsFile = false;
}

bool LogFlush() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.file) return false;
    s.sinceFlush = 0;
    return std::fflush(s.file) == 0 && !std::ferror(s.file);
}

bool LogIsOpen() {
    return gOpen.load(std::memory_order_relaxed);
}

void DebugLogA(const char* format, ...) {
    if (!LogIsOpen()) return;
    va_list args;
    va_start(args, format);
    std::string text = formatNarrow(format, args);
    va_end(args);
    writeMessage(text, false);
}

void DebugLog(const wchar_t* format, ...) {
    if (!LogIsOpen()) return;
    // 4096 wide characters; the UTF-8 text can be longer than that after conversion.
    std::vector<wchar_t> buf(kMaxMessage / 4);
    va_list args;
    va_start(args, format);
    int n = std::vswprintf(buf.data(), buf.size(), format, args);
    va_end(args);
    // vswprintf reports -1 both for a bad format and for a message that does not fit; the
    // buffer then holds as much as fitted.
    buf.back() = L'\0';
    std::string text;
    // Each wchar_t is taken as one code point.
    for (const wchar_t* p = buf.data(); *p; ++p) appendUtf8(text, static_cast<uint32_t>(*p));
    if (n < 0) text += "...(cut)\n";
    writeMessage(text, false);
}

void LogHexDump(const char* lead, const uint8_t* data, size_t len) {
    if (!LogIsOpen()) return;
    static const char kHex[] = "0123456789abcdef";
    std::string text(lead);
    text.reserve(text.size() + len * 3 + 1);
    for (size_t i = 0; i < len; ++i) {
        // High nibble first, so 0xA5 is written as "a5 ".
        text += kHex[data[i] >> 4];
        text += kHex[data[i] & 0x0F];
        text += ' ';
    }
    text += '\n';
    writeMessage(text, true);
}

void LogSetTimestamp(bool on) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.timestamp = on;
}

}  // namespace norvane
