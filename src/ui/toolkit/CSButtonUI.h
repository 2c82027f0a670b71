#pragma once
// A button whose selected state belongs to the program (layout class "SButton"), such as the
// parametric/graphic mode button. A click is an ordinary click ("click" notification) and
// never changes the selected state; Selected() does, and sends nothing.
//
// Unselected, it is the plain button of the skin (its style sheet, its "skinicon"), except
// that a "hottextcolor" colours its text under the pointer. Selected, it paints:
//   - the "selectedbkcolor" over the whole control, or no background at all;
//   - the selected image: "selectedpushedimage" while pressed, else "selectedhotimage" under
//     the pointer, else (or when that one is not set) "selectedimage". With a
//     "selectedstateimage" of "selectedstatecount" strips side by side and no "selectedimage",
//     strip 0 is the normal image, strip 1 the hot and pushed one, strip 2 the pushed one;
//   - "selectedforeimage", or else the button's own icon;
//   - the text in "selectedhottextcolor" under the pointer, else "selectedtextcolor", else the
//     button's text colour (its disabled colour while disabled), in font "selectedfont"
//     (skinFont) or the button's font.
// A disabled button that is selected paints selected, never hot or pressed. Images are skin
// images (SkinImage.h); colours hexadecimal ARGB with an optional "#". "selected" "true" in
// the layout selects it from the start. User-interface thread only.

#include <QPushButton>
#include <array>

#include "ui/toolkit/SkinImage.h"

namespace norvane::ui {

class CSButtonUI : public QPushButton, public SkinImageUser {
    Q_OBJECT
public:
    explicit CSButtonUI(QWidget* parent = nullptr);

    // Sets the selected state and repaints; sends nothing.
    void Selected(bool selected);
    bool isSelected() const { return mSelected; }

    void loadSkinImages(const Skin& skin, int dpi) override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    enum Image { Normal, Hot, Pushed, Fore, State, kImageCount };

    void applyAttribute(const QByteArray& name, const QVariant& value);
    void cutStateImage();
    void paintSelected(QPainter& p);
    void paintLabel(QPainter& p, const QColor& color, const QFont& font, bool withIcon);
    QColor textColor(bool selected) const;
    int scalePercent() const;

    bool mSelected = false;
    std::array<SkinImage, kImageCount> mImages{};
    int mStateCount = 0;
    QRgb mSelectedBk = 0;
    QRgb mSelectedText = 0;
    QRgb mSelectedHotText = 0;
    QRgb mHotText = 0;
    int mSelectedFont = -1;
    const Skin* mSkin = nullptr;
    int mSkinDpi = 96;
};

}  // namespace norvane::ui
