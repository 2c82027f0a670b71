/*
 * Runs the busy indicator of the modal loading dialog. Showing the window draws the icon and
 * starts a window timer. Each tick of that timer turns the angle and redraws the icon. Hiding the
 * window stops the timer, and every other notification goes to the dialog base.
 */
#include "ui/LoadingWnd.h"

#include <QLabel>
#include <QPainter>

#include "ui/toolkit/Skin.h"

namespace norvane::ui {

CLoadingWnd::CLoadingWnd(SkinWindow* owner)
    : CDialogWnd(owner, QStringLiteral("LoadingWnd"), QStringLiteral("loadingwnd")) {}

bool CLoadingWnd::create() {
    return CDialogWnd::create(QStringLiteral("XML_LOADING"));
}

void CLoadingWnd::notify(const Notification& n) {
    if (n.is(notify::kTimer) && n.index == kSpinTimer) {
        // At 30 degrees every 80 ms the angle steps 0, 30, …, 330, 0, which is one full turn in
        // 960 ms.
        mAngle = (mAngle + 30) % 360;
        drawSpinner();
        return;
    }
    CDialogWnd::notify(n);
}

void CLoadingWnd::showEvent(QShowEvent* event) {
    CDialogWnd::showEvent(event);
    drawSpinner();
    setWindowTimer(kSpinTimer, kSpinIntervalMs);
}

void CLoadingWnd::hideEvent(QHideEvent* event) {
    killWindowTimer(kSpinTimer);
    CDialogWnd::hideEvent(event);
}

void CLoadingWnd::drawSpinner() {
    auto* label = findControl<QLabel>(QStringLiteral("loading_icon"));
    if (!label) return;
    const QPixmap source = skin().image(label->property("skinimage").toString(), displayScale());
    if (source.isNull()) return;
    // Each frame is rendered afresh from the unturned skin image, so rounding never builds up;
    // corners turned past the image's size are clipped.
    QPixmap frame(source.size());
    frame.fill(Qt::transparent);
    QPainter p(&frame);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Rotating about the centre keeps the icon in place rather than swinging it around its
    // top-left corner.
    p.translate(frame.width() / 2.0, frame.height() / 2.0);
    p.rotate(mAngle);
    p.translate(-frame.width() / 2.0, -frame.height() / 2.0);
    p.drawPixmap(0, 0, source);
    p.end();
    label->setPixmap(frame);
}

}  // namespace norvane::ui
