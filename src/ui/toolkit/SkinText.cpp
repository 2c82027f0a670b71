/*
 * Keeps a control's given text (a catalogue key or plain text) beside the text it shows, both as
 * dynamic properties or item data roles. setText, setToolTip and setItemText resolve the text,
 * store the given and shown forms, and display the shown one. adoptTexts takes what a freshly
 * built layout already shows as the given text. retranslate resolves the given texts again, but
 * only where the control still shows exactly what was last stored. Any mismatch means other code
 * or the user replaced the text, and that control is left alone.
 */
#include "ui/toolkit/SkinText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include "app/TextCatalog.h"

namespace norvane::ui {
namespace {

// Dynamic properties: the kept text and the resolved text last shown.
constexpr const char* kRawText = "nv_text";
// The shown text is kept so that a later change made outside these functions can be detected by
// comparing it with what the control displays.
constexpr const char* kShownText = "nv_text_shown";
constexpr const char* kRawTip = "nv_tip";
constexpr const char* kShownTip = "nv_tip_shown";
// Item data roles for combo and list items.
constexpr int kRawRole = Qt::UserRole + 0x4E56;
constexpr int kShownRole = kRawRole + 1;

// The four kinds whose single text this module manages; every other widget is skipped by setText
// and adoptTexts.
bool hasText(const QWidget* w) {
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w) ||
           qobject_cast<const QLineEdit*>(w) || qobject_cast<const QGroupBox*>(w);
}

QString shownText(const QWidget* w) {
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
    if (auto* g = qobject_cast<const QGroupBox*>(w)) return g->title();
    return {};
}

// A group box's text is its title; widgets of other kinds are left unchanged.
void showText(QWidget* w, const QString& s) {
    if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(s);
    else if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->setText(s);
    else if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(s);
    else if (auto* g = qobject_cast<QGroupBox*>(w))
        g->setTitle(s);
}

template <class Item>
void setItemRaw(Item* item, const QString& raw, const QString& shown) {
    item->setData(kRawRole, raw);
    item->setData(kShownRole, shown);
}

// Re-resolves one widget's kept texts. Calling setText again updates both properties, so a second
// language switch still finds them matching.
void retranslateWidget(QWidget* w) {
    const QVariant raw = w->property(kRawText);
    if (raw.isValid()) {
        // A mismatch means the text was replaced since; dropping both properties makes text()
        // report what is shown and stops later switches touching it.
        if (shownText(w) == w->property(kShownText).toString()) {
            setText(w, raw.toString());
        } else {
            w->setProperty(kRawText, QVariant());
            w->setProperty(kShownText, QVariant());
        }
    }
    const QVariant tip = w->property(kRawTip);
    if (tip.isValid()) {
        // Only the kept tooltip key is dropped on a mismatch; the shown tooltip property stays.
        if (w->toolTip() == w->property(kShownTip).toString())
            setToolTip(w, tip.toString());
        else
            w->setProperty(kRawTip, QVariant());
    }
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        for (int i = 0; i < combo->count(); ++i) {
            const QVariant itemRaw = combo->itemData(i, kRawRole);
            // Combo and list items are re-resolved only while unchanged; changed items simply keep
            // their text.
            if (itemRaw.isValid() &&
                combo->itemText(i) == combo->itemData(i, kShownRole).toString())
                setItemText(combo, i, itemRaw.toString());
        }
    }
    if (auto* list = qobject_cast<QListWidget*>(w)) {
        for (int i = 0; i < list->count(); ++i) {
            QListWidgetItem* item = list->item(i);
            const QVariant itemRaw = item->data(kRawRole);
            if (itemRaw.isValid() && item->text() == item->data(kShownRole).toString())
                setItemText(item, itemRaw.toString());
        }
    }
}

}  // namespace

QString resolveText(const QString& text) {
    // Only texts starting with "${" go to the catalogue: "${confirm}" is looked up, while "OK" or
    // "" come back unchanged.
    if (!text.startsWith(QLatin1String("${"))) return text;
    return QString::fromStdString(TextCatalog::Global().GetText(text.toStdString()));
}

void setText(QWidget* control, const QString& text) {
    // Null controls and widgets outside the four text kinds are ignored, so nothing is stored for
    // them.
    if (!control || !hasText(control)) return;
    const QString shown = resolveText(text);
    control->setProperty(kRawText, text);
    control->setProperty(kShownText, shown);
    showText(control, shown);
}

QString text(const QWidget* control) {
    if (!control) return {};
    const QVariant raw = control->property(kRawText);
    // The key is reported only while the control still shows its last resolved text.
    if (raw.isValid() && shownText(control) == control->property(kShownText).toString())
        return raw.toString();
    return shownText(control);
}

void setToolTip(QWidget* control, const QString& text) {
    // Unlike setText, any non-null widget takes a tooltip.
    if (!control) return;
    const QString shown = resolveText(text);
    control->setProperty(kRawTip, text);
    control->setProperty(kShownTip, shown);
    control->setToolTip(shown);
}

void addItem(QComboBox* combo, const QString& text) {
    // The item is added empty and then filled through setItemText, so it gets both roles like any
    // other item.
    combo->addItem(QString());
    setItemText(combo, combo->count() - 1, text);
}

void setItemText(QComboBox* combo, int index, const QString& text) {
    // An index outside 0..count-1 is ignored.
    if (!combo || index < 0 || index >= combo->count()) return;
    const QString shown = resolveText(text);
    combo->setItemText(index, shown);
    combo->setItemData(index, text, kRawRole);
    combo->setItemData(index, shown, kShownRole);
}

void setItemText(QListWidgetItem* item, const QString& text) {
    if (!item) return;
    const QString shown = resolveText(text);
    item->setText(shown);
    setItemRaw(item, text, shown);
}

void adoptTexts(QWidget* root) {
    if (!root) return;
    // findChildren searches recursively, and prepending root includes the root itself.
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        // Controls that already keep a text are skipped, so a key set before adoption is not
        // replaced by its resolved form.
        if (hasText(w) && !w->property(kRawText).isValid()) setText(w, shownText(w));
        // Empty tooltips are not adopted.
        if (!w->toolTip().isEmpty() && !w->property(kRawTip).isValid()) setToolTip(w, w->toolTip());
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < combo->count(); ++i)
                if (!combo->itemData(i, kRawRole).isValid())
                    setItemText(combo, i, combo->itemText(i));
        }
        if (auto* list = qobject_cast<QListWidget*>(w)) {
            for (int i = 0; i < list->count(); ++i)
                if (!list->item(i)->data(kRawRole).isValid())
                    setItemText(list->item(i), list->item(i)->text());
        }
    }
}

void retranslate(QWidget* root) {
    if (!root) return;
    retranslateWidget(root);
    // Root first, then every descendant at any depth.
    for (QWidget* w : root->findChildren<QWidget*>()) retranslateWidget(w);
}

void retranslateAll() {
    for (QWidget* w : QApplication::topLevelWidgets()) retranslate(w);
}

}  // namespace norvane::ui
