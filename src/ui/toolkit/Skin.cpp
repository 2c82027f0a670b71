/*
 * Opens the skin package and turns its index res.xml into two id-to-path tables, one for layouts
 * and one for images, and keeps the optional style sheet. Lookups by id fall back to the text
 * taken as a normalised path. Images are read from the archive once per path and DPI and are then
 * served from a cache.
 */
#include "ui/toolkit/Skin.h"

#include "app/DisplayScale.h"
#include "app/Log.h"
#include "app/MiniXml.h"
#include "app/TextCatalog.h"

namespace norvane::ui {

bool Skin::load(const void* data, size_t size, const std::string& password, QString* error) {
    // Dropping the previous package first means a failed load never leaves old tables behind.
    unload();
    std::string why;
    auto fail = [&](const std::string& message) {
        DebugLogA("skin package: %s\n", message.c_str());
        if (error) *error = QString::fromStdString(message);
        // Unloads again so that an archive opened before a later step failed does not stay open.
        unload();
        return false;
    };
    if (!data || size == 0) return fail("no skin package");
    if (!mArchive.open(data, size, password, &why)) return fail(why);
    std::optional<QByteArray> index = mArchive.read(kIndexPath, &why);
    if (!index) return fail(why);
    std::optional<xml::Element> root =
        xml::Parse(std::string_view(index->constData(), index->size()), &why);
    if (!root) return fail(std::string(kIndexPath) + ": " + why);
    for (const xml::Element& el : root->children) {
        const std::string* id = el.attribute("id");
        const std::string* path = el.attribute("path");
        // Entries without both attributes are skipped and elements other than Image and Xml are
        // ignored; a repeated id keeps its last path.
        if (!id || !path) continue;
        const QString key = QString::fromStdString(*id);
        const QString value = NormalizeEntryPath(QString::fromStdString(*path));
        if (xml::EqualsIgnoreCase(el.name, "Image"))
            mImages.insert(key, value);
        else if (xml::EqualsIgnoreCase(el.name, "Xml"))
            mLayouts.insert(key, value);
    }
    // The style sheet is optional: a missing entry leaves it empty and does not fail the load.
    if (std::optional<QByteArray> qss = mArchive.read(kStyleSheetPath))
        mStyleSheet = QString::fromUtf8(*qss);
    return true;
}

void Skin::unload() {
    mArchive.close();
    mLayouts.clear();
    mImages.clear();
    mStyleSheet.clear();
    mImageCache.clear();
}

void Skin::provideTexts(TextCatalog& catalog) const {
    // The callback captures this, so the skin must outlive the catalogue's reads.
    catalog.SetFileSource([this](const std::string& path) -> std::optional<std::string> {
        std::optional<QByteArray> data = read(QString::fromStdString(path));
        if (!data) return std::nullopt;
        return data->toStdString();
    });
}

std::optional<QByteArray> Skin::read(const QString& path) const {
    return mArchive.read(path);
}

QString Skin::resolveLayout(const QString& idOrPath) const {
    const QString path = mLayouts.value(idOrPath);
    return path.isEmpty() ? NormalizeEntryPath(idOrPath) : path;
}

QPixmap Skin::image(const QString& idOrPath, int dpi) const {
    QString path = mImages.value(idOrPath);
    if (path.isEmpty()) path = NormalizeEntryPath(idOrPath);
    if (path.isEmpty()) return {};
    // One cache entry per path and DPI, for example "images/logo.png|144".
    const QString key = path + QLatin1Char('|') + QString::number(dpi);
    if (auto it = mImageCache.constFind(key); it != mImageCache.constEnd()) return *it;

    QPixmap pixmap;
    // The name of the DPI variant is tried first, then the plain path.
    for (const QString& name :
         {QString::fromStdString(ScaledImageName(path.toStdString(), dpi)), path}) {
        if (std::optional<QByteArray> data = mArchive.read(name);
            data && pixmap.loadFromData(*data))
            break;
    }
    if (pixmap.isNull()) DebugLogA("skin image %s is missing\n", path.toUtf8().constData());
    // A missing image is cached too, as a null pixmap, so it is looked up and logged only once per
    // path and DPI until unload.
    mImageCache.insert(key, pixmap);
    return pixmap;
}

}  // namespace norvane::ui
