/*
 * Converts scene names between the device's zero-padded 16-byte field and UTF-16 text through
 * iconv. Iconv owns one conversion descriptor for the length of a call, and both directions fall
 * back to byte-per-unit handling when the code page cannot be opened. decode converts the bytes
 * before the first zero in chunks and rebuilds UTF-16 units from little-endian byte pairs. encode
 * converts one character at a time, so a character that does not fit is dropped whole.
 */
#include "model/SceneNameCodec.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>

namespace norvane {

namespace {

// A conversion descriptor closed on scope exit; invalid when the code page is unknown.
class Iconv {
public:
    Iconv(const char* to, const char* from) : mCd(iconv_open(to, from)) {}
    ~Iconv() {
        if (valid()) iconv_close(mCd);
    }
    bool valid() const { return mCd != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return mCd; }

private:
    iconv_t mCd;
};

}  // namespace

SceneNameCodec::SceneNameCodec(std::string codePage) : mCodePage(std::move(codePage)) {}

SceneName SceneNameCodec::decode(const std::array<uint8_t, 16>& bytes) const {
    size_t len = 0;
    while (len < bytes.size() && bytes[len] != 0) ++len;
    std::u16string text;
    Iconv cd("UTF-16LE", mCodePage.c_str());
    if (!cd.valid()) {
        for (size_t i = 0; i < len; ++i) text += static_cast<char16_t>(bytes[i]);
        return makeSceneName(text);
    }
    // iconv needs a mutable char pointer, so the at most 16 bytes are copied out of the const
    // array.
    char in[16];
    std::memcpy(in, bytes.data(), len);
    char* inPtr = in;
    size_t inLeft = len;
    while (inLeft > 0) {
        char out[64];
        char* outPtr = out;
        size_t outLeft = sizeof out;
        const size_t rc = iconv(cd.get(), &inPtr, &inLeft, &outPtr, &outLeft);
        for (char* p = out; p + 1 < outPtr; p += 2) {
            text +=
                static_cast<char16_t>(static_cast<uint8_t>(p[0]) | static_cast<uint8_t>(p[1]) << 8);
        }
        if (rc == static_cast<size_t>(-1) && inLeft > 0) {
            // E2BIG only means the 64-byte buffer filled; its units are already appended, so the
            // loop goes on to convert the rest.
            if (errno == E2BIG) continue;
            // An invalid or cut-off sequence: mark it and go on after its first byte.
            text += u'\uFFFD';
            ++inPtr;
            --inLeft;
            // Resets the conversion state so the bytes after the skipped one start clean.
            iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
        }
    }
    return makeSceneName(text);
}

std::array<uint8_t, 16> SceneNameCodec::encode(const SceneName& name) const {
    std::array<uint8_t, 16> out{};
    const std::u16string text = sceneNameText(name);
    Iconv cd(mCodePage.c_str(), "UTF-16LE");
    size_t used = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // One character: a unit, or a surrogate pair.
        size_t units = 1;
        if (text[i] >= 0xD800 && text[i] < 0xDC00 && i + 1 < text.size()) units = 2;
        char in[4];
        for (size_t u = 0; u < units; ++u) {
            in[2 * u] = static_cast<char>(text[i + u] & 0xFF);
            in[2 * u + 1] = static_cast<char>(text[i + u] >> 8);
        }
        char encoded[8];
        size_t encodedLen = 0;
        if (cd.valid()) {
            char* inPtr = in;
            size_t inLeft = 2 * units;
            char* outPtr = encoded;
            size_t outLeft = sizeof encoded;
            if (iconv(cd.get(), &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1)) {
                encodedLen = sizeof encoded - outLeft;
            }
            iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
        } else if (text[i] < 0x100) {
            encoded[0] = static_cast<char>(text[i]);
            encodedLen = 1;
        }
        if (encodedLen == 0) {
            encoded[0] = '?';
            encodedLen = 1;
        }
        // With 15 bytes used, a two-byte character gives 17 > 16 and stops the loop, so the last
        // byte stays zero and any later characters are dropped.
        if (used + encodedLen > out.size()) break;
        std::memcpy(out.data() + used, encoded, encodedLen);
        used += encodedLen;
        i += units - 1;
    }
    return out;
}

}  // namespace norvane
