#pragma once
// The facts of the amplifier and of the program that several parts rely on, in one place: the
// model, the firmware version the program carries, the USB ids, the counts of the amplifier's
// channels, bands, sources and scenes, and the numbers of the window messages (those the
// documents fix and the program's own).

#include <cstdint>

namespace norvane {

// --- The amplifier and the program ---
inline constexpr const char* kModelName = "DSP_K7_ULT";
inline constexpr int kModelId = 77;  // the only model the program works with
inline constexpr const char* kSoftwareVersion = "v6.7.55";
// The firmware version the program carries (major, minor); older firmware is offered it.
inline constexpr int kInnerFwMajor = 1;
inline constexpr int kInnerFwMinor = 45;
// USB HID ids of the amplifier.
inline constexpr uint16_t kUsbVendorId = 0x0483;
inline constexpr uint16_t kUsbProductId = 0x5750;

// --- Counts ---
inline constexpr int kOutputCount = 6;        // output channels of the amplifier
inline constexpr int kMaxBands = 31;          // equalizer bands per output channel
inline constexpr int kSourceCount = 9;        // input source codes 0..8
inline constexpr int kInputSlots = 8;         // input channel slots per source in the mixer arrays
inline constexpr int kMaxInputs = 4;          // input channels a source can have
inline constexpr int kRoleCount = 25;         // output role codes 0..24
inline constexpr int kSceneCount = 10;        // stored device scenes 1..10
inline constexpr int kViceSourceNone = 9;     // a secondary source value meaning "none"
inline constexpr int kCurvePointCount = 512;  // points of a response curve

// --- Window messages (above WM_USER, 1024) between the device link, the job threads and the
// windows ---
inline constexpr uint32_t WM_DSP_VALUE = 1234;
inline constexpr uint32_t WM_MCU_VALUE = 1235;
inline constexpr uint32_t WM_SCENE_VALUE = 1237;
inline constexpr uint32_t WM_SCENE_DELETED = 1238;
inline constexpr uint32_t WM_DEVICE_IN_LOADER = 1239;
inline constexpr uint32_t WM_FACTORY_RESET_DONE = 1240;
inline constexpr uint32_t WM_CONNECT_FAILED = 1242;
inline constexpr uint32_t WM_SYNC_DONE = 1243;
inline constexpr uint32_t WM_DISCONNECT = 1245;
inline constexpr uint32_t WM_KTV_VALUE = 1246;
inline constexpr uint32_t WM_FORCE_UPDATE = 1248;
inline constexpr uint32_t WM_MEM_VALUE = 1249;
inline constexpr uint32_t WM_SCENE_ID = 1250;
inline constexpr uint32_t WM_SHOW_LOADING = 1274;
inline constexpr uint32_t WM_CLOSE_LOADING = 1275;
// The program's own: a job thread waits until the UI thread has applied every event posted
// before (a fence), and a hot-plug source tells an arrival or removal.
inline constexpr uint32_t WM_EVENTS_APPLIED = 1299;
inline constexpr uint32_t WM_DEVICE_CHANGE = 1300;
// ... and a queued setter refused or unanswered twice (the record carries it): the UI thread
// names the setting to the user and reads it back from the amplifier.
inline constexpr uint32_t WM_SETTING_NOT_TAKEN = 1301;

// wParam of WM_SCENE_VALUE for the two flash reports the main window takes.
inline constexpr uintptr_t kSceneNameEvent = 11;
inline constexpr uintptr_t kSceneValidEvent = 15;

}  // namespace norvane
