#pragma once
// The skin package built into the program. Generated at build time by norvane-skinpack from
// the skin/ sources (SkinArchiveData.cpp in the build tree).

#include <cstddef>

namespace norvane::ui {

extern const unsigned char kSkinArchiveData[];
extern const std::size_t kSkinArchiveSize;
// The package's password: the build setting NORVANE_SKIN_PASSWORD.
extern const char kSkinPassword[];

}  // namespace norvane::ui
