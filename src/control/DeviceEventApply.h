#pragma once
// Applying device events to the tuning records: the model half of the main window's handlers
// of WM_DSP_VALUE, WM_MCU_VALUE, WM_SCENE_VALUE and WM_KTV_VALUE. Free of any UI; the window
// refreshes its controls from the returned ModelUpdate.
//
// Events that carry a scene number write the live record for scene 0 and scene record n - 1
// for scene n; an index the records do not have (scene, channel, band, source, input, name)
// writes nothing. Call on the thread that owns the records (the UI thread).

#include "core/MessageTarget.h"
#include "device/protocol/Events.h"
#include "model/SceneNameCodec.h"
#include "model/TuningRecords.h"

namespace norvane {

// What an event changed, so the window knows what to refresh and what to do next.
struct ModelUpdate {
    enum class What {
        Nothing,  // ignored or out of range
        Source,
        MainVolume,
        MainMute,
        Crossover,
        EqBand,
        Delay,
        ChannelGain,
        ChannelMute,
        Phase,
        Inputs,
        Roles,
        Link,
        Lock,
        EqBypass,
        MixLevels,
        NoiseThreshold,
        Compressor,
        AmpOn,
        DspStatus,
        CrossSourceMix,
        Identity,
        PowerOffDelay,
        SceneName,
        SceneValid,
        Karaoke,
    };
    What what = What::Nothing;
    int scene = -1;  // record written: 0 live, 1..10 a stored scene, -1 none
    int channel = -1;
    int band = -1;
    int source = -1;

    bool stopMainVolumeTimer = false;     // a main-volume report ends the polling
    bool reselectCurrentChannel = false;  // link and lock reports reselect the edited channel
    bool sendLinkOff = false;             // an unlock while linked: queue CH_Link_Ctrl off
    bool disconnect = false;              // the DSP status report
    bool showDspOff = false;              // ... with the DSP off: "${dsp_is_off}"
    bool showModelMismatch = false;       // "${device_not_match}" and `model`
    int model = -1;

    bool live() const { return scene == 0; }
};

// What applying an event may need besides the records.
struct ApplyContext {
    bool mcuIsNormalMode = true;            // the link's view of the device's firmware mode
    const SceneNameCodec* codec = nullptr;  // the device's code page of scene names
};

// Applies one device event to the records it names.
ModelUpdate ApplyDeviceEvent(TuningRecords& records, const proto::DeviceEvent& event,
                             const ApplyContext& ctx);

// The source index of a device source code: 0x51..0x59 -> 0..8, anything else -> 4.
int sourceFromCode(int code);
// The main-volume slider position of a signed device level in dB.
int mainVolumeFromLevel(int level);

ModelUpdate ReadDspValueCallback(TuningRecords& records, const WindowMessage& msg);
// `mcuIsNormalMode` is the link's view of the device's firmware mode.
ModelUpdate ReadMcuValueCallback(TuningRecords& records, const WindowMessage& msg,
                                 bool mcuIsNormalMode);
ModelUpdate ReadSenceValueCallback(TuningRecords& records, const WindowMessage& msg,
                                   const SceneNameCodec& codec);
ModelUpdate ReadKtvValueCallback(TuningRecords& records, const WindowMessage& msg);

}  // namespace norvane
