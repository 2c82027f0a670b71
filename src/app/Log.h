#pragma once
// The diagnostic log. Every operation of the program logs its own name and every report sent
// and received is dumped byte by byte, so writing must be cheap when the log is closed: each
// function returns at once then, before any formatting.
//
// Thread-safety: all functions may be called from any thread. A message (its time stamp and
// its text) is written as one unit; messages from different threads never interleave.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace norvane {

// Opens the log: messages go to `path` (truncated) and to standard error. Returns false when
// the file cannot be created; the log then stays closed.
bool LogOpen(const std::string& path, bool echoToStderr = true);
// Opens the log on an already open stream (tests, the command-line tool). Not owned.
void LogOpenStream(std::FILE* stream);
void LogClose();
bool LogIsOpen();
// Writes out what the log holds buffered. False when the log is closed or its file reported a
// write error (a full disk, /dev/full): what it was given is then lost.
bool LogFlush();

// Writes one message. The format is printf's; messages carry their own line break. While the
// time-stamp switch is on (the default) the message is prefixed by "[hh:mm:ss.mmm] ".
void DebugLogA(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Wide twin, for messages that carry wide strings (%ls). Written as UTF-8.
void DebugLog(const wchar_t* format, ...);

// Writes `lead` and then "%02x " for each byte, as one message without a time stamp, so that
// a packet dump stays on one line of its own.
void LogHexDump(const char* lead, const uint8_t* data, size_t len);

// The time-stamp switch (on by default).
void LogSetTimestamp(bool on);

}  // namespace norvane
