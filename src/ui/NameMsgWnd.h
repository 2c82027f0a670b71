#pragma once
// The name-entry dialog (CNameMsgWnd, layout XML_MSG_NAME) for naming a device scene. The edit
// name_edt holds at most the caller's capacity: longer input cannot be typed or pasted, and a
// longer preset name is cut, never past the middle of a character. confirm_btn or Enter in the
// edit store the edit's text and close with 1; cancel_btn and closebtn close with 0, third_btn
// with 2. Any key press in the window puts the focus back into the edit.

#include <QString>

#include "ui/DialogWnd.h"

class QLineEdit;

namespace norvane::ui {

class CNameMsgWnd : public CDialogWnd {
    Q_OBJECT
public:
    // `maxUnits`: the most UTF-16 code units the name may hold.
    CNameMsgWnd(SkinWindow* owner, int maxUnits);
    void setName(const QString& name);
    // The confirmed name (the edit's text when confirmed).
    const QString& name() const { return mName; }

protected:
    void notify(const Notification& n) override;
    void onConfirm() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLineEdit* edit() const;
    int mMaxUnits;
    QString mName;
};

// `text` cut to at most `maxUnits` UTF-16 units, never splitting a surrogate pair.
QString CutToUnits(const QString& text, int maxUnits);

// Asks for a name, showing `name` first; on 1 `name` holds the new name (at most maxUnits
// units). Returns the close code.
int AskName(SkinWindow* owner, QString& name, int maxUnits);
// The same for a NUL-terminated UTF-16 buffer of `bufferUnits` units (terminator included):
// the name shown comes from the buffer, and the confirmed name is stored with its terminator,
// never beyond the buffer (so a buffer of 8 units holds names of up to 7 units).
int AskName(SkinWindow* owner, char16_t* nameBuffer, size_t bufferUnits);

}  // namespace norvane::ui
