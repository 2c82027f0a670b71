#pragma once
// Window message numbers (above WM_USER, 1024) used between the device link, the job threads
// and the windows.

#include <cstdint>

namespace norvane {

constexpr uint32_t WM_DSP_VALUE = 1234;
constexpr uint32_t WM_MCU_VALUE = 1235;
constexpr uint32_t WM_SCENE_VALUE = 1237;
constexpr uint32_t WM_SCENE_DELETED = 1238;
constexpr uint32_t WM_DEVICE_IN_LOADER = 1239;
constexpr uint32_t WM_FACTORY_RESET_DONE = 1240;
constexpr uint32_t WM_CONNECT_FAILED = 1242;
constexpr uint32_t WM_SYNC_DONE = 1243;
constexpr uint32_t WM_DISCONNECT = 1245;
constexpr uint32_t WM_KTV_VALUE = 1246;
constexpr uint32_t WM_FORCE_UPDATE = 1248;
constexpr uint32_t WM_MEM_VALUE = 1249;
constexpr uint32_t WM_SCENE_ID = 1250;
constexpr uint32_t WM_SHOW_LOADING = 1274;
constexpr uint32_t WM_CLOSE_LOADING = 1275;
// 1299 is the controller's fence that a job thread waits on (private to EqualizerManager), 1300
// the main window's device change (CMainWnd). 1301, the controller's too: a queued setter was
// refused or unanswered twice (the record carries it), so the UI thread names the setting to
// the user and reads it back from the amplifier.
constexpr uint32_t WM_SETTING_NOT_TAKEN = 1301;

// wParam of WM_SCENE_VALUE for the two flash reports the main window takes.
constexpr uintptr_t kSceneNameEvent = 11;
constexpr uintptr_t kSceneValidEvent = 15;

}  // namespace norvane
