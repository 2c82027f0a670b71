/*
 * Base window that builds its content from a skin layout through LayoutBuilder and connects each
 * named control so that its Qt signals become Notifications. Every notification passes through
 * deliver(), which calls the virtual notify() and then emits notified(). A posted MessageEvent
 * goes to handleMessage(). Scaling sets the style sheet, scales the content and fixes the window
 * to the content's size, then calls scaleApplied(). showModal() runs a nested QEventLoop that
 * endModal(), closing, destruction or a quit request ends. A left press in the caption strip moves
 * the frameless window.
 */
#include "ui/toolkit/SkinWindow.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "app/DisplayScale.h"
#include "ui/toolkit/DisplayScaler.h"
#include "ui/toolkit/Skin.h"
#include "ui/toolkit/SkinEdit.h"
#include "ui/toolkit/SkinSlider.h"
#include "ui/toolkit/SkinText.h"
#include "ui/toolkit/WindowPort.h"

namespace norvane::ui {
namespace {

// Marks a control already connected, so that wiring a subtree twice does not connect its signals
// twice.
constexpr const char* kWired = "nv_wired";
// A button's checked state at its press, compared after the click to tell whether the selection
// changed.
constexpr const char* kCheckedAtPress = "nv_checked_at_press";

}  // namespace

// The frameless hint is always added to the given flags, since the skin draws its own caption.
SkinWindow::SkinWindow(const Skin& skin, QWidget* owner, Qt::WindowFlags flags)
    : QWidget(owner, flags | Qt::FramelessWindowHint),
      mSkin(skin),
      mPort(std::make_shared<WindowPort>(this)) {}

// mDying stops deliver() during teardown. Exiting the loop lets a running showModal() return, and
// it then sees the window gone and returns 0 without touching members.
SkinWindow::~SkinWindow() {
    mDying = true;
    mPort->detach();
    if (mLoop) mLoop->exit(0);
    // The controls outlive this part of the window (QWidget deletes them later) and may still
    // signal while they go, losing the focus for one: nothing of theirs reaches the window
    // once it is no longer one.
    for (QObject* child : findChildren<QObject*>())
        QObject::disconnect(child, nullptr, this, nullptr);
}

bool SkinWindow::buildLayout(const QString& idOrPath, ControlFactory factory) {
    // A missing layout gives an empty optional, and the window keeps its current content.
    std::optional<QByteArray> data = mSkin.read(mSkin.resolveLayout(idOrPath));
    if (!data) return false;
    return buildLayoutFromData(*data, std::move(factory));
}

// The old content is deleted only after the new root has been built, so a failed build leaves the
// window as it was. The factory is kept for later buildInto() calls. setDisplayScale() then scales
// the content and sizes the window to it.
bool SkinWindow::buildLayoutFromData(const QByteArray& ui, ControlFactory factory) {
    LayoutBuilder builder(mSkin, factory);
    QWidget* root = builder.buildFromData(ui, this);
    if (!root) return false;
    delete mContent;
    mContent = root;
    mFactory = std::move(factory);
    wireControls(root);
    setDisplayScale(mDpi);
    return true;
}

QWidget* SkinWindow::buildInto(QWidget* container, const QString& idOrPath, int index) {
    if (!container) return nullptr;
    // Uses the factory stored by the last successful buildLayout.
    LayoutBuilder builder(mSkin, mFactory);
    QWidget* row = builder.build(idOrPath, container, index);
    if (!row) return nullptr;
    if (container->layout()) container->layout()->addWidget(row);
    wireControls(row);
    ApplyDisplayScale(row, mDpi, mSkin);
    // A widget added to a parent that is already visible stays hidden until it is shown
    // explicitly.
    row->show();
    return row;
}

void SkinWindow::setDisplayScale(int dpi) {
    mDpi = dpi;
    // The style sheet follows the scale even before any content exists.
    applyStyle();
    if (!mContent) return;
    ApplyDisplayScale(mContent, dpi, mSkin);
    mContent->move(0, 0);
    // The window is fixed to the scaled content's size, so it cannot be resized by hand.
    setFixedSize(mContent->size());
    scaleApplied(dpi);
}

void SkinWindow::applyStyle() {
    setStyleSheet(ScaleStyleSheet(mSkin.styleSheet(), mDpi));
}

std::shared_ptr<MessageTarget> SkinWindow::messageTarget() const {
    return mPort;
}

void SkinWindow::setWindowTimer(int id, int intervalMs) {
    // operator[] inserts a null entry for a new id, so each id gets one timer that later calls
    // reuse. For example, setWindowTimer(3, 500) and then setWindowTimer(3, 200) restarts the same
    // timer with a 200 ms period.
    QTimer*& timer = mTimers[id];
    if (!timer) {
        timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this, id] { deliver(notify::kTimer, this, id); });
    }
    timer->start(intervalMs);
}

void SkinWindow::killWindowTimer(int id) {
    // take() removes the id at once, so hasWindowTimer() is false right after the call.
    if (QTimer* timer = mTimers.take(id)) {
        timer->stop();
        timer->deleteLater();  // may be running its own timeout right now
    }
}

int SkinWindow::showModal() {
    // A second call while the loop runs returns 0 immediately without opening another loop.
    if (mLoop) return 0;
    // Guarded, because the owner may be destroyed while the loop runs.
    QPointer<QWidget> owner = parentWidget();
    // With an owner only that window is blocked; without one the whole program is.
    setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
    mEnded = false;
    mCode = 0;
    centre();
    show();
    raise();
    activateWindow();

    // The loop lives on this stack frame, and mLoop points at it only while exec() runs.
    QEventLoop loop;
    mLoop = &loop;
    QPointer<SkinWindow> self(this);
    loop.exec(QEventLoop::DialogExec);
    if (!self) return 0;  // destroyed while it ran (its owner went away)
    mLoop = nullptr;
    hide();
    if (owner) owner->activateWindow();
    // Not ended by endModal: a quit request ended the loop (and every loop around it).
    const int code = mEnded ? mCode : 0;
    mEnded = false;
    return code;
}

void SkinWindow::endModal(int code) {
    // The first call sets the code and later calls are ignored. The window is hidden by
    // showModal() after the loop returns.
    if (!mLoop || mEnded) return;
    mEnded = true;
    mCode = code;
    mLoop->exit(code);
}

void SkinWindow::retranslate() {
    ui::retranslate(this);
}

void SkinWindow::centre() {
    QRect area;
    // Centres over the owner's top-level window frame, or over the screen's available area; if
    // neither area is known, the window is not moved.
    if (QWidget* owner = parentWidget())
        area = owner->window()->frameGeometry();
    else if (const QScreen* s = screen())
        area = s->availableGeometry();
    if (area.isEmpty()) return;
    QRect r = frameGeometry();
    r.moveCenter(area.center());
    move(r.topLeft());
}

void SkinWindow::notify(const Notification& n) {
    // Only clicks are handled, by control name; every other notification is ignored here.
    if (!n.is(notify::kClick)) return;
    if (n.nameIs("closebtn"))
        close();
    else if (n.nameIs("minbtn"))
        showMinimized();
}

bool SkinWindow::handleMessage(WindowMessage&) {
    return false;
}

void SkinWindow::deliver(const char* type, QWidget* sender, int index) {
    if (mDying) return;
    // Sender may be null, giving an empty name.
    Notification n{QString::fromLatin1(type), sender, sender ? sender->objectName() : QString(),
                   userData(sender), index};
    // notify() may destroy the window, so notified is emitted only if the window still exists.
    QPointer<SkinWindow> self(this);
    notify(n);
    if (self) emit notified(n);
}

void SkinWindow::wireControls(QWidget* root) {
    wireControl(root);
    for (QWidget* w : root->findChildren<QWidget*>()) wireControl(w);
}

void SkinWindow::wireControl(QWidget* w) {
    // Only the named controls of the layout; Qt's inner parts are named "qt_..." or not at all.
    if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")) ||
        w->property(kWired).toBool())
        return;
    w->setProperty(kWired, true);
    // The control pointer is captured for each forwarded notification, and the type is converted
    // to Latin-1 for deliver().
    auto forward = [this, w](const QString& type) { deliver(type.toLatin1().constData(), w); };
    if (auto* edit = qobject_cast<SkinEdit*>(w)) {
        connect(edit, &SkinEdit::notify, this, forward);
    } else if (auto* slider = qobject_cast<SkinSlider*>(w)) {
        connect(slider, &SkinSlider::notify, this, forward);
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        // The checked state is recorded before Qt toggles it on release.
        connect(button, &QAbstractButton::pressed, this,
                [button] { button->setProperty(kCheckedAtPress, button->isChecked()); });
        connect(button, &QAbstractButton::clicked, this, [this, button] {
            const QVariant before = button->property(kCheckedAtPress);
            // Cleared, so that a later click without a press finds no recorded state and reports a
            // selection change whenever the button is checkable.
            button->setProperty(kCheckedAtPress, QVariant());
            // A click handler may delete the button, so it is checked before the second
            // notification.
            QPointer<QAbstractButton> alive(button);
            deliver(notify::kClick, button);
            if (alive && button->isCheckable() &&
                (!before.isValid() || before.toBool() != button->isChecked()))
                deliver(notify::kSelectChanged, button);
        });
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // activated fires only on a user choice, not on setCurrentIndex from code.
        connect(combo, &QComboBox::activated, this,
                [this, combo](int index) { deliver(notify::kItemSelect, combo, index); });
    } else if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
        // Only the row of the model index is reported; the column is dropped.
        connect(view, &QAbstractItemView::clicked, this,
                [this, view](const QModelIndex& i) { deliver(notify::kItemClick, view, i.row()); });
        connect(view, &QAbstractItemView::activated, this, [this, view](const QModelIndex& i) {
            deliver(notify::kItemActivate, view, i.row());
        });
    } else if (w->metaObject()->indexOfSignal("notify(QString)") >= 0) {
        // A custom control of the window's factory (the response chart ...).
        connect(w, SIGNAL(notify(QString)), this, SLOT(controlNotified(QString)));
    }
}

void SkinWindow::controlNotified(const QString& type) {
    // sender() is the custom control that emitted notify(QString), because the string-based
    // connection leads here.
    if (auto* control = qobject_cast<QWidget*>(sender()))
        deliver(type.toLatin1().constData(), control);
}

int displayScaleOf(const QWidget* control) {
    // Walks up the parent chain and uses the nearest SkinWindow's scale.
    for (const QWidget* w = control; w; w = w->parentWidget())
        if (auto* window = qobject_cast<const SkinWindow*>(w)) return window->displayScale();
    return kBaseDpi;
}

bool SkinWindow::event(QEvent* event) {
    if (event->type() == MessageEvent::eventType()) {
        // A message event is consumed whether or not handleMessage() handled it.
        handleMessage(static_cast<MessageEvent*>(event)->message());
        return true;
    }
    return QWidget::event(event);
}

void SkinWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The window-init notification goes out once, on the first show only, even when showModal()
    // hides and shows the window again.
    if (!mInitSent) {
        mInitSent = true;
        deliver(notify::kWindowInit, this);
    }
}

void SkinWindow::closeEvent(QCloseEvent* event) {
    // Closing a modal window ends its loop with code 0.
    if (mLoop) endModal(0);
    QWidget::closeEvent(event);
}

void SkinWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            event->accept();
            return;  // no meaning of the window's own
        default:
            QWidget::keyPressEvent(event);
    }
}

void SkinWindow::mousePressEvent(QMouseEvent* event) {
    // The caption height is stored at 100 % and scaled to the current DPI; without content there
    // is no caption strip.
    const int caption = mContent ? scaled(mContent->property("caption").toInt(), mDpi) : 0;
    if (event->button() != Qt::LeftButton || event->position().y() >= caption) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    // The platform move is preferred. When it is refused, the window follows the pointer by hand,
    // keeping the offset of the grab point.
    if (windowHandle() && windowHandle()->startSystemMove()) return;
    mDragging = true;
    mDragOffset = event->globalPosition().toPoint() - pos();
}

void SkinWindow::mouseMoveEvent(QMouseEvent* event) {
    if (!mDragging) return QWidget::mouseMoveEvent(event);
    // For example, an offset of (40, 10) and the pointer at (500, 300) puts the window at (460,
    // 290).
    move(event->globalPosition().toPoint() - mDragOffset);
}

void SkinWindow::mouseReleaseEvent(QMouseEvent* event) {
    // Any release ends a manual drag.
    mDragging = false;
    QWidget::mouseReleaseEvent(event);
}

}  // namespace norvane::ui
