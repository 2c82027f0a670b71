#pragma once
// The two-choice dialog (CMsgCheckBoxWnd, layout XML_CHECKBOX_MSG): a title, a text and two
// option buttons check_box_0 and check_box_1. confirm_btn closes with 1 when the first option
// is selected and with 2 for the second; with neither selected it does nothing.

#include <QStringList>

#include "ui/DialogWnd.h"

namespace norvane::ui {

class CMsgCheckBoxWnd : public CDialogWnd {
    Q_OBJECT
public:
    explicit CMsgCheckBoxWnd(SkinWindow* owner);
    // The message label grows to fit its text. The option texts are used only when both are
    // given.
    void setContent(const QString& title, const QString& text, const QStringList& optionTexts);

protected:
    void onConfirm() override;
};

// Returns 1 or 2 for the chosen option, 0 when cancelled or closed.
int ShowChoice(SkinWindow* owner, const QString& title, const QString& text,
               const QStringList& optionTexts);

}  // namespace norvane::ui
