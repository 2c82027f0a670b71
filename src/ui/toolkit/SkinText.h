#pragma once
// Texts of controls as language keys. A control keeps the text it was given ("${confirm}") and
// shows that text resolved through the text catalogue; retranslate() resolves every kept text
// again after a language switch. Labels, buttons, edits, group boxes, combo-box and list items
// and tooltips take part.
//
// A control whose shown text was changed by other means since (the user typed into an edit,
// code called QLineEdit::setText) keeps that text: it is no longer managed.
//
// User-interface thread only.

#include <QString>

class QComboBox;
class QListWidgetItem;
class QWidget;

namespace norvane::ui {

// The text resolved in the current language.
QString resolveText(const QString& text);

// Sets the control's text (a key or plain text) and shows it resolved.
void setText(QWidget* control, const QString& text);
// The text the control was given (the key), or the text it shows when it has none.
QString text(const QWidget* control);
void setToolTip(QWidget* control, const QString& text);

// Items of combo boxes and lists, kept and resolved the same way.
void addItem(QComboBox* combo, const QString& text);
void setItemText(QComboBox* combo, int index, const QString& text);
void setItemText(QListWidgetItem* item, const QString& text);

// Takes the texts a layout gave its controls as their kept texts and shows them resolved.
void adoptTexts(QWidget* root);
// Resolves again every kept text of `root` and its descendants.
void retranslate(QWidget* root);
// ... of every top-level window of the program.
void retranslateAll();

}  // namespace norvane::ui
