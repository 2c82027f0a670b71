#pragma once
// An image a custom control draws, named by a layout attribute, and the seam through which
// controls receive the skin's images at the window's display scale.
//
// An image attribute is either an image id or path of the skin ("IMG_LOGO",
// "images/logo.png"), drawn over the whole control, or a description
//   res='IMG_LOGO' restype='PNG' dest='10,4,90,24' source='0,0,40,20'
// whose dest (left, top, right, bottom in the control, at 100 %) places it and whose source
// cuts a part of the image (in the image's pixels at 100 %). restype is accepted and ignored:
// every image comes from the skin package. The toolkit's state images are strips of one image
// side by side; a strip is named by its index and the number of strips and cut from the image
// as loaded, so it fits every scale variant.
//
// User-interface thread only.

#include <QPixmap>
#include <QRect>
#include <QString>
#include <optional>

class QPainter;

namespace norvane::ui {

class Skin;

struct ImageDesc {
    QString res;  // id or path in the skin
    std::optional<QRect> dest;
    std::optional<QRect> source;
    int strip = -1;  // with strips > 0: this strip of the image, cut at width / strips
    int strips = 0;

    bool isSet() const { return !res.isEmpty(); }
    // The description of strip `index` of `strips` of this image, placed as this one.
    ImageDesc stripOf(int index, int count) const;
};

// The description an attribute gives; an empty one for an empty text.
ImageDesc parseImageDesc(const QString& text);

// An image description with its picture loaded from the skin.
class SkinImage {
public:
    void setDesc(const ImageDesc& desc) { mDesc = desc; }
    void setAttribute(const QString& text) { mDesc = parseImageDesc(text); }
    const ImageDesc& desc() const { return mDesc; }
    bool isSet() const { return mDesc.isSet(); }
    // Loads the picture at a display scale (DPI); a skin without the image leaves it null.
    void load(const Skin* skin, int dpi);
    const QPixmap& pixmap() const { return mPixmap; }
    // Draws it into `control` at the display scale in percent; false when it cannot be drawn
    // (not set, not loaded, or an empty part).
    bool draw(QPainter& p, const QRect& control, int percent) const;

private:
    ImageDesc mDesc;
    QPixmap mPixmap;
};

// A control that draws images of the skin. ApplySkinImages (DisplayScaler.h) hands it the
// skin and the display scale whenever the window applies a scale; the control keeps the skin
// (it outlives the window's controls) to load images named later.
class SkinImageUser {
public:
    virtual void loadSkinImages(const Skin& skin, int dpi) = 0;

protected:
    ~SkinImageUser() = default;
};

}  // namespace norvane::ui
