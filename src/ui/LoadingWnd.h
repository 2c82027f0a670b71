#pragma once
// The loading window (CLoadingWnd, layout XML_LOADING) shown modally while the device is busy:
// a turning busy indication and no texts of its own. Its owner closes it with close(1).

#include "ui/DialogWnd.h"

namespace norvane::ui {

class CLoadingWnd : public CDialogWnd {
    Q_OBJECT
public:
    static constexpr int kSpinTimer = 1;
    static constexpr int kSpinIntervalMs = 80;

    explicit CLoadingWnd(SkinWindow* owner);
    bool create();
    // Ends the modal run with `code`.
    void close(int code) { endModal(code); }
    using QWidget::close;
    // The angle of the busy indication in degrees (advances while shown).
    int angle() const { return mAngle; }

protected:
    void notify(const Notification& n) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void drawSpinner();
    int mAngle = 0;
};

}  // namespace norvane::ui
