/*
 * Runs the two-choice dialog. ShowChoice creates the XML_CHECKBOX_MSG layout, lets setContent fill
 * the title, text and option labels, then blocks in run() until a close code. If create fails, it
 * returns the cancel code without showing anything. onConfirm ends the modal loop only when an
 * option is checked.
 */
#include "ui/MsgCheckBoxWnd.h"

#include <QAbstractButton>
#include <QLabel>

#include "ui/toolkit/SkinText.h"

namespace norvane::ui {

CMsgCheckBoxWnd::CMsgCheckBoxWnd(SkinWindow* owner)
    : CDialogWnd(owner, QStringLiteral("MsgCheckBoxWnd"), QStringLiteral("msgcbwnd")) {}

void CMsgCheckBoxWnd::setContent(const QString& title, const QString& text,
                                 const QStringList& optionTexts) {
    setLabelText("MessageTitle", title);
    setLabelText("MessageText", text);
    fitLabelHeight(findControl<QLabel>(QStringLiteral("MessageText")));
    // Both option texts must be present and non-empty, or neither label changes, so one option
    // never ends up with a new text beside the other's layout text.
    if (optionTexts.size() >= 2 && !optionTexts[0].isEmpty() && !optionTexts[1].isEmpty()) {
        setLabelText("check_box_0", optionTexts[0]);
        setLabelText("check_box_1", optionTexts[1]);
    }
}

void CMsgCheckBoxWnd::onConfirm() {
    auto selected = [this](const char* name) {
        auto* option = findControl<QAbstractButton>(QString::fromLatin1(name));
        return option && option->isChecked();
    };
    // check_box_0 is tested first, so if both options were checked the result would be 1.
    if (selected("check_box_0"))
        endModal(1);
    else if (selected("check_box_1"))
        endModal(2);
}

int ShowChoice(SkinWindow* owner, const QString& title, const QString& text,
               const QStringList& optionTexts) {
    CMsgCheckBoxWnd dialog(owner);
    if (!dialog.create(QStringLiteral("XML_CHECKBOX_MSG"))) return kCloseCancel;
    dialog.setContent(title, text, optionTexts);
    return dialog.run();
}

}  // namespace norvane::ui
