/*
 * Maps source codes to their fixed table rows, and selector item keys back to codes. Lookups by
 * code go through validSource, so an out-of-range code gives nullptr or 0 instead of indexing past
 * the table.
 */
#include "model/InputSource.h"

#include <array>

#include "model/ModelLimits.h"

namespace norvane {
namespace {

// Rows are listed in code order, so a valid code indexes its own row directly.
constexpr std::array<InputSourceInfo, kSourceCount> kSources = {{
    {0, "source_opt", 2, true, true},
    {1, "source_coax", 0, false, false},
    {2, "source_bt", 2, true, true},
    {3, "source_aux", 2, true, false},
    {4, "source_low", 0, false, false},
    {5, "source_hi", 4, true, false},
    {6, "source_dmp", 0, false, false},
    {7, "source_udp", 0, false, true},
    {8, "source_scp", 0, false, false},
}};

}  // namespace

const InputSourceInfo* inputSourceInfo(int source) {
    return validSource(source) ? &kSources[static_cast<size_t>(source)] : nullptr;
}

int sourceInputCount(int source) {
    const InputSourceInfo* info = inputSourceInfo(source);
    return info ? info->inputCount : 0;
}

int sourceFromItemKey(std::string_view itemKey) {
    for (const InputSourceInfo& info : kSources) {
        if (info.itemKey == itemKey) return info.code;
    }
    // -1 is outside 0..8, so passing it on to inputSourceInfo yields nullptr.
    return -1;
}

}  // namespace norvane
