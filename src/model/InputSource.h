#pragma once
// Input sources of the amplifier: the item of each source in the source selector, how many
// input channels the mixer shows for it, whether the selector offers it and whether it can mix
// in a secondary (vice) source.

#include <cstdint>
#include <string_view>

namespace norvane {

enum class InputSource : int32_t {
    Optical = 0,
    Coaxial = 1,
    Bluetooth = 2,
    Aux = 3,
    LowLevel = 4,
    HighLevel = 5,
    Dmp = 6,
    Udp = 7,
    Scp = 8,
};

struct InputSourceInfo {
    int32_t code;
    std::string_view itemKey;  // item of the source selector; its display text is "${itemKey}"
    int inputCount;            // input channels shown in the mixer
    bool offeredInSelector;
    bool viceMixing;  // a secondary source can be mixed into its inputs
};

// The row of `source`, or nullptr for a code outside 0..8.
const InputSourceInfo* inputSourceInfo(int source);

// Input channels of `source`: 2 for optical, Bluetooth and AUX, 4 for high level, 0 for every
// other code (including codes outside 0..8).
int sourceInputCount(int source);

// The source whose selector item is `itemKey`, or -1.
int sourceFromItemKey(std::string_view itemKey);

}  // namespace norvane
