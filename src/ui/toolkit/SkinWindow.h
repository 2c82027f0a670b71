#pragma once
// The base of every window of the program: a frameless window whose content is a layout of
// the skin package, scaled for the display, delivering its controls' notifications to
// notify(), window messages posted from any thread to handleMessage(), and timers by id.
//
// Modal use: showModal() blocks input to the owner, centres the window over it and runs a
// nested event loop until endModal(code); the owner is activated again afterwards. When the
// program is asked to quit while the loop runs (QCoreApplication::exit or quit), the loop ends
// and showModal() returns 0; Qt tells every running loop to end, the program's own included,
// and a modal window opened while they unwind returns 0 at once instead of holding up the exit.
//
// The window gives Escape and Enter no meaning of its own: keys that no control takes end
// here and are dropped. A press on the caption area (the layout root's dynamic property
// "caption", its height at 100 %) moves the window.
//
// User-interface thread only, except messageTarget()->post().

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "core/MessageTarget.h"
#include "ui/toolkit/LayoutBuilder.h"
#include "ui/toolkit/Notification.h"

class QEventLoop;
class QTimer;

namespace norvane::ui {

class Skin;
class WindowPort;

class SkinWindow : public QWidget {
    Q_OBJECT
public:
    // `skin` holds the window's layouts, images and style; it must outlive the window.
    // `owner` may be null. Dialog windows pass Qt::Tool (no taskbar entry).
    explicit SkinWindow(const Skin& skin, QWidget* owner = nullptr,
                        Qt::WindowFlags flags = Qt::Window);
    ~SkinWindow() override;

    // Builds the window's content from a layout (id or path) and sizes the window to it at
    // the current display scale. False when the layout is missing.
    bool buildLayout(const QString& idOrPath, ControlFactory factory = {});
    bool buildLayoutFromData(const QByteArray& ui, ControlFactory factory = {});
    // Builds a row layout into a container of this window (appended to its layout when it has
    // one), wires its controls and scales it. Null when it cannot be built.
    QWidget* buildInto(QWidget* container, const QString& idOrPath, int index = -1);
    // The root control of the content (null before buildLayout).
    QWidget* content() const { return mContent; }
    // The skin the window is built from (windows it opens use it too).
    const Skin& skin() const { return mSkin; }

    // A control of this window by its exact name.
    template <class T = QWidget>
    T* findControl(const QString& name) const {
        return findChild<T*>(name);
    }

    // Applies a display scale (DPI: 77, 96, 120, 144, 192) to the content and the window.
    void setDisplayScale(int dpi);
    int displayScale() const { return mDpi; }

    // The window's handle for posted messages (held weakly by senders).
    std::shared_ptr<MessageTarget> messageTarget() const;

    // Timers by id: each tick is a "timer" notification with the id as index. Setting an id
    // that runs already restarts it with the new period.
    void setWindowTimer(int id, int intervalMs);
    void killWindowTimer(int id);
    bool hasWindowTimer(int id) const { return mTimers.contains(id); }

    int showModal();
    // Ends the modal loop with `code` (the first call counts) and hides the window.
    void endModal(int code);
    // True while the modal loop runs and has not been told to end.
    bool isModalRunning() const { return mLoop != nullptr && !mEnded; }

    // Resolves every text of the window again (after a language switch).
    void retranslate();

    // Centres the window over its owner, or on the screen without one.
    void centre();

signals:
    // Every notification, after notify() has handled it (for observers such as tests).
    void notified(const norvane::ui::Notification& n);

protected:
    // Handles a notification. The default handling: "closebtn" closes the window, "minbtn"
    // minimises it. Overrides call it for what they leave alone.
    virtual void notify(const Notification& n);
    // Handles a posted window message; returns whether it was handled.
    virtual bool handleMessage(WindowMessage& msg);

    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    // Sends a notification from a control of this window (or the window itself).
    void deliver(const char* type, QWidget* sender, int index = -1);
    // Called after a display scale has been applied to the content, for what a window lays
    // out by itself at that scale.
    virtual void scaleApplied(int dpi) { (void)dpi; }

private:
    void wireControls(QWidget* root);
    void wireControl(QWidget* w);
    // Custom controls report through a signal notify(QString); this receives it.
    Q_SLOT void controlNotified(const QString& type);
    void applyStyle();

    const Skin& mSkin;
    QWidget* mContent = nullptr;
    ControlFactory mFactory;
    int mDpi = 96;
    bool mInitSent = false;
    bool mDying = false;
    std::shared_ptr<WindowPort> mPort;
    QHash<int, QTimer*> mTimers;
    QEventLoop* mLoop = nullptr;
    bool mEnded = false;
    int mCode = 0;
    QPoint mDragOffset;
    bool mDragging = false;
};

// The display scale (DPI, 96 = 100 %) of the window a control sits in: its nearest SkinWindow
// ancestor's, or 96 outside any.
int displayScaleOf(const QWidget* control);

}  // namespace norvane::ui
