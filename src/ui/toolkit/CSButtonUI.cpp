/*
 * Implements a push button whose selected state the program sets. Layout attributes arrive as
 * dynamic property changes, and applyAttribute stores them as skin images, colours, a strip count
 * and a font index. loadSkinImages reloads all images once the skin and dpi are known. paintEvent
 * leaves painting to the stock button unless the button is selected or has a hot text colour under
 * the pointer. paintSelected draws the background, state image, fore image and label itself.
 */
#include "ui/toolkit/CSButtonUI.h"

#include <QDynamicPropertyChangeEvent>
#include <QPainter>
#include <QStyleOptionButton>

#include "app/DisplayScale.h"
#include "ui/toolkit/ControlAttributes.h"
#include "ui/toolkit/SkinWindow.h"

namespace norvane::ui {

CSButtonUI::CSButtonUI(QWidget* parent) : QPushButton(parent) {
    setAttribute(Qt::WA_Hover);
}

void CSButtonUI::Selected(bool selected) {
    mSelected = selected;
    update();
}

void CSButtonUI::loadSkinImages(const Skin& skin, int dpi) {
    mSkin = &skin;
    mSkinDpi = dpi;
    for (SkinImage& image : mImages) image.load(mSkin, mSkinDpi);
    update();
}

int CSButtonUI::scalePercent() const {
    // Integer percent: a display scale equal to kBaseDpi gives 100, one and a half times it gives
    // 150.
    return displayScaleOf(this) * 100 / kBaseDpi;
}

bool CSButtonUI::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::DynamicPropertyChange: {
            const QByteArray name =
                static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName();
            applyAttribute(name, property(name.constData()));
            break;
        }
        case QEvent::Enter:
        case QEvent::Leave:
            update();  // the hot state paints differently
            break;
        default:
            break;
    }
    return QPushButton::event(event);
}

void CSButtonUI::applyAttribute(const QByteArray& name, const QVariant& value) {
    static const std::array<std::pair<const char*, Image>, 5> kImages = {{
        {"selectedimage", Normal},
        {"selectedhotimage", Hot},
        {"selectedpushedimage", Pushed},
        {"selectedforeimage", Fore},
        {"selectedstateimage", State},
    }};
    for (const auto& [attribute, image] : kImages) {
        if (name != attribute) continue;
        // The image is loaded with whatever skin is known now; loadSkinImages later reloads all
        // images from their stored attributes.
        mImages[image].setAttribute(value.toString());
        mImages[image].load(mSkin, mSkinDpi);
    }
    const std::array<std::pair<const char*, QRgb*>, 4> colors = {{
        {"selectedbkcolor", &mSelectedBk},
        {"selectedtextcolor", &mSelectedText},
        {"selectedhottextcolor", &mSelectedHotText},
        {"hottextcolor", &mHotText},
    }};
    for (const auto& [attribute, color] : colors)
        if (name == attribute) *color = parseArgb(value.toString()).value_or(*color);
    if (name == "selected")
        Selected(attributeIsTrue(value));
    else if (name == "selectedstatecount")
        mStateCount = intAttribute(value).value_or(0);
    else if (name == "selectedfont")
        mSelectedFont = intAttribute(value).value_or(mSelectedFont);
    update();
}

void CSButtonUI::cutStateImage() {
    const SkinImage& state = mImages[State];
    const int n = mStateCount;
    // Strips are cut only with a state image, a positive count and no explicit selectedimage.
    if (!state.isSet() || n <= 0 || mImages[Normal].isSet()) return;
    auto cut = [&](Image image, int strip) {
        mImages[image].setDesc(state.desc().stripOf(strip, n));
        mImages[image].load(mSkin, mSkinDpi);
    };
    cut(Normal, 0);
    if (n > 1) {
        cut(Hot, 1);
        // Example: with 2 strips, strip 1 serves as both the hot and the pushed image; with 3, the
        // pushed image is cut again from strip 2.
        cut(Pushed, 1);
    }
    if (n > 2) cut(Pushed, 2);
}

QColor CSButtonUI::textColor(bool selected) const {
    if (!isEnabled()) return palette().color(QPalette::Disabled, QPalette::ButtonText);
    const bool hot = underMouse();
    // Priority: selected and hot, then selected, then unselected and hot, then the palette; a
    // colour of 0 skips its step.
    if (selected && hot && mSelectedHotText != 0) return QColor::fromRgba(mSelectedHotText);
    if (selected && mSelectedText != 0) return QColor::fromRgba(mSelectedText);
    if (!selected && hot && mHotText != 0) return QColor::fromRgba(mHotText);
    return palette().color(QPalette::ButtonText);
}

void CSButtonUI::paintEvent(QPaintEvent* event) {
    const bool hotText = isEnabled() && underMouse() && mHotText != 0;
    // Without selection or a hot text colour under the pointer, the stock button paints
    // everything, including its style-sheet look.
    if (!mSelected && !hotText) return QPushButton::paintEvent(event);
    QPainter p(this);
    if (mSelected) return paintSelected(p);
    // The plain button with its hot text colour: the style draws the panel, the text is ours.
    QStyleOptionButton option;
    initStyleOption(&option);
    style()->drawControl(QStyle::CE_PushButtonBevel, &option, &p, this);
    paintLabel(p, textColor(false), font(), true);
}

void CSButtonUI::paintSelected(QPainter& p) {
    const int percent = scalePercent();
    if (mSelectedBk != 0) p.fillRect(rect(), QColor::fromRgba(mSelectedBk));
    cutStateImage();
    // Disabled, a selected button is neither hot nor pressed.
    const bool pushed = isEnabled() && isDown();
    const bool hot = isEnabled() && underMouse();
    const SkinImage* state = pushed ? &mImages[Pushed] : hot ? &mImages[Hot] : nullptr;
    // When the pushed or hot image is not chosen or its draw returns false, the normal image is
    // drawn instead.
    if (!state || !state->draw(p, rect(), percent)) mImages[Normal].draw(p, rect(), percent);
    const bool foreDrawn = mImages[Fore].draw(p, rect(), percent);
    const QFont f = mSelectedFont != -1 ? skinFont(mSelectedFont, font(), percent) : font();
    // A drawn fore image takes the icon's place, so the label then paints text only.
    paintLabel(p, textColor(true), f, !foreDrawn);
}

void CSButtonUI::paintLabel(QPainter& p, const QColor& color, const QFont& f, bool withIcon) {
    const QRect area = contentsRect();
    QPixmap pixmap;
    if (withIcon && !icon().isNull())
        pixmap = icon().pixmap(iconSize(), isEnabled() ? QIcon::Normal : QIcon::Disabled,
                               isChecked() ? QIcon::On : QIcon::Off);
    const QSize iconSize = pixmap.isNull() ? QSize() : pixmap.deviceIndependentSize().toSize();
    p.setFont(f);
    const int textWidth = text().isEmpty() ? 0 : QFontMetrics(f).horizontalAdvance(text());
    const int gap = !pixmap.isNull() && textWidth > 0 ? 4 : 0;
    // Icon and text are centred as one block. Example: centre x 50, icon 16 and text 40 give x =
    // 51 - (16 + 4 + 40) / 2 = 21, so the text starts at 41.
    int x = area.center().x() + 1 - (iconSize.width() + gap + textWidth) / 2;
    if (!pixmap.isNull()) {
        p.drawPixmap(QRect(QPoint(x, area.center().y() + 1 - iconSize.height() / 2), iconSize),
                     pixmap);
        x += iconSize.width() + gap;
    }
    p.setPen(color);
    p.drawText(QRect(x, area.top(), textWidth, area.height()),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, text());
}

}  // namespace norvane::ui
