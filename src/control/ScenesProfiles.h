#pragma once
// The scenes stored in the amplifier and the profile files' records as the amplifier gets
// them: sending a record as the live settings, sending the ten stored scenes with their names,
// reading one stored scene back, and the scene window's acknowledgements. The scene window and
// the file items of the scene menu join here.
//
// The sending and reading operations run on job threads (they wait for each answer); the rest
// on the UI thread.

#include <functional>

#include "control/ControlContext.h"
#include "control/ControlView.h"
#include "model/SceneNameCodec.h"

namespace norvane {

class ScenesProfiles {
public:
    // `eventsApplied` waits until the UI thread has applied every device event posted before
    // (a fence); it must outlive this.
    ScenesProfiles(ControlContext ctx, const SceneNameCodec& codec,
                   const std::function<bool()>& eventsApplied)
        : mCtx(ctx), mCodec(codec), mEventsApplied(eventsApplied) {}

    // A record as the live settings (a scene profile being loaded).
    void SetReadCurProfileToMCU(const TuningModel& record);
    // The ten stored scenes with their names, then the live settings (a whole config profile).
    void SetReadWholeProfileToMCU();
    // Reads stored scene `scene` (1..10) into its scene record.
    void ReadSceneValues(int scene);

    // The scene window registers itself while it is open (null when it closes).
    void SetView(ScenesView* view) { mView = view; }
    // Acknowledgements for the scene window: a scene saved or deleted, the current scene.
    void sceneSaved(int scene);
    void sceneDeleted(int scene);
    void currentScene(int scene);

private:
    void sendRecord(const TuningModel& record, int scene, bool allSources, bool immediately);

    ControlContext mCtx;
    const SceneNameCodec& mCodec;
    const std::function<bool()>& mEventsApplied;
    ScenesView* mView = nullptr;
};

}  // namespace norvane
