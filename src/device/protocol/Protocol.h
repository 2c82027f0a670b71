#pragma once
// Wire constants of the amplifier's HID protocol: ids, report sizes, command classes,
// operation types and the subcommands of every command the tool sends or decodes.

#include <cstddef>
#include <cstdint>

#include "core/Facts.h"

namespace norvane::proto {

constexpr uint16_t kVendorId = kUsbVendorId;
constexpr uint16_t kProductId = kUsbProductId;

constexpr size_t kOutputReportSize = 65;  // report id 0 + 64 bytes
constexpr size_t kInputReportSize = 64;
constexpr size_t kMaxPayload = 57;        // keeps the checksum inside the report
constexpr uint8_t kMaxPacketLength = 61;  // largest L whose checksum the parser can take
constexpr size_t kMaxBody = 60;           // parser body buffer: states 4 .. 63

constexpr uint8_t kFrame0 = 0xAA;
constexpr uint8_t kFrame1 = 0x55;

// Command classes.
constexpr uint8_t CMD_DSP = 1;
constexpr uint8_t CMD_FLASH = 2;
constexpr uint8_t CMD_MCU = 3;
constexpr uint8_t CMD_DSP_DWRITE = 4;
constexpr uint8_t CMD_KTV = 7;

// Operation types.
constexpr uint8_t OP_SET = 0xBB;
constexpr uint8_t OP_GET = 0x66;
constexpr uint8_t OP_UPDATE = 0xDD;
constexpr uint8_t OP_ACK = 0xEE;

// Status byte of an OP_ACK.
constexpr uint8_t ACK_READY = 10;
constexpr uint8_t ACK_NOT_READY = 96;

// First data byte of a handshake answer from a device that runs its loader.
constexpr uint8_t kLoaderMark = 0xF0;

// Source codes: 0x51 + source index.
constexpr uint8_t kSourceCodeBase = 0x51;

namespace dsp {
constexpr uint8_t SOURCE = 0x01;
constexpr uint8_t MAIN_VOLUME = 0x02;
constexpr uint8_t SUB_VOLUME = 0x03;
constexpr uint8_t MUTE = 0x04;
constexpr uint8_t FILTER = 0x05;
constexpr uint8_t EQ = 0x06;
constexpr uint8_t DELAY = 0x07;
constexpr uint8_t TRIM = 0x08;
constexpr uint8_t MUTE_CH = 0x09;
constexpr uint8_t PHASE = 0x0A;
constexpr uint8_t MIX_CH = 0x0B;
constexpr uint8_t CH_TYPE = 0x0D;
constexpr uint8_t CH_LINK = 0x0E;
constexpr uint8_t CH_LOCK = 0x0F;
constexpr uint8_t PEQ_RESET = 0x11;
constexpr uint8_t PEQ_BYPASS = 0x12;
constexpr uint8_t INPUT_MIX_TRIM = 0x24;
constexpr uint8_t NOISE_THRESHOLD = 0x26;
constexpr uint8_t CH_SOLO = 0x34;
constexpr uint8_t SPEAKER_CONFIG = 0x35;
constexpr uint8_t COMPRESSOR = 0x3E;
constexpr uint8_t AMP_MUTE = 0x3F;
constexpr uint8_t MEM_DATA = 0x42;
constexpr uint8_t DSP_STATUS = 0x46;
constexpr uint8_t CROSS_SOURCE_MIX = 0x47;
}  // namespace dsp

namespace flash {
constexpr uint8_t SAVE_SCENE = 0x08;
constexpr uint8_t READ_SCENE = 0x09;
constexpr uint8_t DELETE_SCENE = 0x0A;
constexpr uint8_t SCENE_NAME = 0x0B;
constexpr uint8_t SCENE_ID = 0x0E;
constexpr uint8_t SCENE_VALID = 0x0F;
}  // namespace flash

namespace mcu {
constexpr uint8_t HANDSHAKE = 0x08;
constexpr uint8_t PC_CONNECT = 0x1F;
constexpr uint8_t FACTORY_DEFAULT = 0x90;
constexpr uint8_t POWER_OFF_DELAY = 0x91;
}  // namespace mcu

// Waits of the commands, in milliseconds.
constexpr unsigned kWaitDefaultMs = 10000;
constexpr unsigned kWaitSceneMs = 20000;
constexpr unsigned kWaitFactoryMs = 30000;

}  // namespace norvane::proto
