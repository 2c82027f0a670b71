#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" padding), as the profile files store scene names.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace norvane {

// `bytes` encoded with padding: 4 characters for every 3 bytes or part of them.
std::string base64Encode(std::span<const uint8_t> bytes);

// Decodes `text` into `out` and returns the number of bytes written. Decoding stops at the
// first character outside the alphabet (the padding "=" included) and when `out` is full, so
// any text is accepted: a clean encoding decodes in full, anything else as far as it goes.
// A trailing group of a single character carries no whole byte and is dropped.
size_t base64Decode(std::string_view text, std::span<uint8_t> out);

}  // namespace norvane
