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
#include "control/ExchangeTally.h"
#include "model/SceneNameCodec.h"

namespace norvane {

class ScenesProfiles {
public:
    // `eventsApplied` waits until the UI thread has applied every device event posted before
    // (a fence). A scene read leaves the getters it got no answer to in `misses`, a push the
    // settings it could not set in `pushFailures`. All three must outlive this.
    ScenesProfiles(ControlContext ctx, const SceneNameCodec& codec,
                   const std::function<bool()>& eventsApplied, ExchangeFailures& misses,
                   ExchangeFailures& pushFailures)
        : mCtx(ctx),
          mCodec(codec),
          mEventsApplied(eventsApplied),
          mMisses(misses),
          mPushFailures(pushFailures) {}

    // Pushes. A setter sent now that is refused or unanswered is sent once more; the settings
    // that still did not take (named as settingName does) are left in `pushFailures`. Queued
    // setters that fail later go to the link's failure handler.
    // A record as the live settings (a scene profile being loaded).
    void SetReadCurProfileToMCU(const TuningModel& record);
    // The ten stored scenes with their names, then the live settings (a whole config profile).
    void SetReadWholeProfileToMCU();
    // Reads stored scene `scene` (1..10) into its scene record. A getter that is refused or
    // unanswered is asked once more; those still unanswered are left in `misses`.
    void ReadSceneValues(int scene);

    // The scene window registers itself while it is open (null when it closes).
    void SetView(ScenesView* view) { mView = view; }
    // Acknowledgements for the scene window: a scene saved or deleted, the current scene.
    void sceneSaved(int scene);
    void sceneDeleted(int scene);
    void currentScene(int scene);

private:
    void sendRecord(ExchangeTally& tally, const TuningModel& record, int scene, bool allSources,
                    bool immediately);
    void finishPush(const ExchangeTally& tally);

    ControlContext mCtx;
    const SceneNameCodec& mCodec;
    const std::function<bool()>& mEventsApplied;
    ExchangeFailures& mMisses;
    ExchangeFailures& mPushFailures;
    ScenesView* mView = nullptr;
};

}  // namespace norvane
