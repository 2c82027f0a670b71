#pragma once
// Scene names travel to and from the amplifier as 16 bytes in an 8-bit code page (the device
// knows no Unicode); the tool keeps them as up to 8 UTF-16 units. The code page is a setting;
// the default, GBK, is a superset of ASCII that also holds the Chinese names the tool's
// Chinese texts invite.

#include <array>
#include <cstdint>
#include <string>

#include "model/TuningRecords.h"

namespace norvane {

class SceneNameCodec {
public:
    static constexpr const char* kDefaultCodePage = "GBK";

    explicit SceneNameCodec(std::string codePage = kDefaultCodePage);
    const std::string& codePage() const { return mCodePage; }

    // Device bytes (up to the first zero) to a name. Bytes that do not decode become U+FFFD;
    // an unknown code page decodes as Latin-1. The result is cut to 8 units without splitting
    // a surrogate pair.
    SceneName decode(const std::array<uint8_t, 16>& bytes) const;
    // A name to device bytes, zero-filled. Characters the code page lacks become '?'; the
    // result is cut before a character that would not fit whole.
    std::array<uint8_t, 16> encode(const SceneName& name) const;

private:
    std::string mCodePage;
};

}  // namespace norvane
