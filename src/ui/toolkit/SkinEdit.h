#pragma once
// The edit control of the layouts (created for every QLineEdit): besides editing text it
// reports Up/Down keys and wheel steps, Left/Right keys, Enter and focus changes as
// notifications. The arrow keys without modifiers are taken for this and do not move the
// cursor; with Shift or another modifier they keep their usual meaning.

#include <QLineEdit>

namespace norvane::ui {

class SkinEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit SkinEdit(QWidget* parent = nullptr);

signals:
    void notify(const QString& type);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int mWheelRemainder = 0;  // eighths of a degree not yet worth a step
};

}  // namespace norvane::ui
