#pragma once
// The main window (CMainWnd, layout XML_MAIN): the program's one top-level window, titled
// "Norvane DSP Audio", 1230 x 650 at 100 % scale, centred and not resizable. It builds the
// repeated rows of its layout (the six output channel strips and the equalizer band columns),
// applies the display scale and holds the single-instance lock for the whole run.
//
// The routing of the controls' notifications to the tuning controller is added on top of this
// window; here it handles only the caption buttons.

#include "model/TuningModel.h"
#include "platform/SingleInstance.h"
#include "ui/toolkit/SkinWindow.h"

namespace norvane::ui {

class CMainWnd : public SkinWindow {
    Q_OBJECT
public:
    static constexpr int kOutputChannels = 6;
    static constexpr int kEqBands = 31;

    CMainWnd();

    // Builds the layout and its rows, applies the display scale and centres the window.
    // False when the layout is missing.
    bool create();

    // The single-instance guard: takes the lock named after the model. When another instance
    // holds it, shows "${mutex_tips}" and, once the notice is confirmed, posts itself a close
    // so that this instance ends. Returns whether this instance may run. A lock that cannot be
    // taken for another reason is logged and the program runs.
    bool guardSingleInstance();

    // Shows the software version and the built-in firmware version (again after a language
    // switch: they are formatted from language texts).
    void showVersions();
    // Shows a tuning record in the controls of the layout: the band row and crossover of the
    // current output, every output strip's role, volume, mute and phase, the main volume and
    // the amplifier switch. At start-up this is the default record, until a device is read.
    void showRecord(const TuningModel& record);

protected:
    void notify(const Notification& n) override;
    void closeEvent(QCloseEvent* event) override;

private:
    platform::SingleInstanceLock mInstanceLock;
};

}  // namespace norvane::ui
