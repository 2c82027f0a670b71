#pragma once
// The skin package of the program: its archive, the index "xml/res.xml" that names layouts
// and images by id, the images in their scale variants, and the style sheet "xml/skin.qss".
//
// res.xml: a root element whose children are `Image` and `Xml` elements with the attributes
// `id` and `path`, for example <Xml id="XML_MAIN" path="xml/main.ui"/>.
//
// Thread-safety: read() may be called from any thread; everything that makes pixmaps (image)
// only on the user-interface thread.

#include <QHash>
#include <QPixmap>
#include <QString>
#include <optional>
#include <string>

#include "ui/toolkit/SkinArchive.h"

namespace norvane {
class TextCatalog;
}

namespace norvane::ui {

class Skin {
public:
    static constexpr const char* kIndexPath = "xml/res.xml";
    static constexpr const char* kStyleSheetPath = "xml/skin.qss";

    // Opens the package (bytes not copied) and loads its index. On failure the skin stays
    // empty and `error` says why (a wrong password shows here).
    bool load(const void* data, size_t size, const std::string& password, QString* error = nullptr);
    void unload();
    bool isLoaded() const { return mArchive.isOpen(); }

    // Makes the package the source of the catalogue's language files.
    void provideTexts(TextCatalog& catalog) const;

    std::optional<QByteArray> read(const QString& path) const;
    // Paths for ids of the index; empty for an unknown id.
    QString layoutPath(const QString& id) const { return mLayouts.value(id); }
    QString imagePath(const QString& id) const { return mImages.value(id); }
    // A layout id, or else the text itself taken as a path.
    QString resolveLayout(const QString& idOrPath) const;

    // An image by id or path in its variant for `dpi` (the plain name when the variant is
    // missing); a null pixmap when there is no such image.
    QPixmap image(const QString& idOrPath, int dpi) const;
    // The package's style sheet (empty when it has none).
    const QString& styleSheet() const { return mStyleSheet; }

private:
    SkinArchive mArchive;
    QHash<QString, QString> mLayouts;
    QHash<QString, QString> mImages;
    QString mStyleSheet;
    mutable QHash<QString, QPixmap> mImageCache;
};

}  // namespace norvane::ui
