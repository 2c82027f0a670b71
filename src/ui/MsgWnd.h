#pragma once
// The message dialog used for every notice and question (CMsgWnd, layout XML_MSG): a title
// (label MessageTitle), a text (label MessageText) and up to three buttons.

#include <QStringList>

#include "ui/DialogWnd.h"

namespace norvane::ui {

class CMsgWnd : public CDialogWnd {
    Q_OBJECT
public:
    explicit CMsgWnd(SkinWindow* owner);
    // Texts are keys or plain texts; empty ones leave the layout's texts.
    void setMessage(const QString& title, const QString& text);
    // confirm_btn gets texts[0]; with a count below 2 cancel_btn is hidden, otherwise it gets
    // texts[1]; with a count of 3 or more third_btn gets texts[2] and is shown.
    void setButtons(const QStringList& texts, int count);
};

// Shows the message dialog and returns its close code: 1 confirm, 0 cancel or close, 2 third.
int ShowMessage(SkinWindow* owner, const QString& title, const QString& text,
                const QStringList& buttonTexts, int buttonCount);
inline int ShowMessage(SkinWindow* owner, const QString& title, const QString& text,
                       const QStringList& buttonTexts) {
    return ShowMessage(owner, title, text, buttonTexts, static_cast<int>(buttonTexts.size()));
}
// A yes/no question with the layout's own confirm and cancel buttons: 1 confirm, 0 otherwise.
int ShowQuestion(SkinWindow* owner, const QString& title, const QString& text);

}  // namespace norvane::ui
