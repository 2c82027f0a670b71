#pragma once
// Decoding what the device sends: a packet (an answer or a report of the device's own) becomes
// the typed device events it carries. Pure: no link, no thread, no logging.
//
// Packets are outside input. Only bytes the packet holds are read: a range header that claims
// more groups than follow yields only the complete groups, and a packet too short for its
// layout's header yields nothing.

#include <vector>

#include "device/protocol/Events.h"
#include "device/protocol/FieldIO.h"
#include "device/protocol/Frame.h"

namespace norvane::proto {

// The events of `packet`, in the order the device listed them (one per channel of a range
// answer, one per band of an equalizer answer). `ctx` gives the output channel count (link
// answers carry one byte per pair) and the input channel count (mask width). Packets of the
// classes CMD_DSP_DWRITE and of unknown classes yield nothing; so do operation types a class
// does not report with.
std::vector<DeviceEvent> decodeAnswer(const Packet& packet, const Context& ctx);

}  // namespace norvane::proto
