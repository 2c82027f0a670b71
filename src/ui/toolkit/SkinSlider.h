#pragma once
// The slider control of the layouts (created for every QSlider): "movevaluechanged" while the
// handle is dragged (sent once the slider holds the new value), "valuechanged" when it is released
// or when keys, the wheel or a click on the groove moved it. A program setting the value sends
// nothing.

#include <QSlider>

namespace norvane::ui {

class SkinSlider : public QSlider {
    Q_OBJECT
public:
    explicit SkinSlider(QWidget* parent = nullptr);

signals:
    void notify(const QString& type);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Reports "valuechanged" when `before` differs from the value and no drag is going on.
    void reportStep(int before);

    int mAfterPress = 0;        // the value right after a press on the groove (page steps repeat)
    bool mMovePending = false;  // the handle was dragged; its value follows
};

}  // namespace norvane::ui
