/*
 * Parses image attributes into ImageDesc values and draws them. SkinImage loads its pixmap from
 * the skin at a given DPI. draw then picks the source part (a strip, a scaled source rectangle or
 * the whole image) and the target (a scaled dest offset within the control, or the whole control).
 */
#include "ui/toolkit/SkinImage.h"

#include <QPainter>
#include <QRegularExpression>

#include "ui/toolkit/Skin.h"

namespace norvane::ui {
namespace {

// "l,t,r,b" as a rectangle; nothing for anything else.
std::optional<QRect> parseEdges(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4) return std::nullopt;
    int v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts[i].trimmed().toInt(&ok);
        if (!ok) return std::nullopt;
    }
    // Right and bottom are exclusive: "10,4,90,24" gives x 10, y 4, width 80, height 20.
    return QRect(QPoint(v[0], v[1]), QPoint(v[2] - 1, v[3] - 1));
}

// A rectangle given at 100 % at the display scale (images hold as many more pixels as their
// scale variant says).
QRect scaledRect(const QRect& r, int percent) {
    const qreal k = static_cast<qreal>(percent) / 100.0;
    // Example at 150 %: (10, 4, 80, 20) becomes (15, 6, 120, 30), rounded to whole pixels.
    return QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k).toRect();
}

}  // namespace

ImageDesc ImageDesc::stripOf(int index, int count) const {
    ImageDesc d = *this;
    // The source is cleared so that the strip cut alone picks the part; dest is kept.
    d.source.reset();
    d.strip = index;
    d.strips = count;
    return d;
}

ImageDesc parseImageDesc(const QString& text) {
    ImageDesc d;
    const QString t = text.trimmed();
    // Text without '=' is a bare id or path.
    if (!t.contains(QLatin1Char('='))) {
        d.res = t;
        return d;
    }
    static const QRegularExpression field(QStringLiteral("(\\w+)\\s*=\\s*'([^']*)'"));
    for (auto it = field.globalMatch(t); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString key = m.captured(1).toLower();
        // Keys match case-insensitively and values must be in single quotes; restype and unknown
        // keys are skipped. A dest or source that does not parse becomes unset.
        if (key == QLatin1String("res") || key == QLatin1String("file"))
            d.res = m.captured(2);
        else if (key == QLatin1String("dest"))
            d.dest = parseEdges(m.captured(2));
        else if (key == QLatin1String("source"))
            d.source = parseEdges(m.captured(2));
    }
    return d;
}

void SkinImage::load(const Skin* skin, int dpi) {
    mPixmap = skin && mDesc.isSet() ? skin->image(mDesc.res, dpi) : QPixmap();
}

bool SkinImage::draw(QPainter& p, const QRect& control, int percent) const {
    if (!mDesc.isSet() || mPixmap.isNull()) return false;
    QRect source = mPixmap.rect();
    if (mDesc.strips > 0) {
        // Example: a 300-pixel-wide image in 3 strips gives a width of 100, and strip 2 starts at
        // x 200.
        const int width = mPixmap.width() / mDesc.strips;
        source = QRect(width * mDesc.strip, 0, width, mPixmap.height());
    } else if (mDesc.source) {
        source = scaledRect(*mDesc.source, percent);
    }
    // Clipped to the pixmap, so a rectangle reaching past the pixmap draws only the overlap, or
    // nothing.
    source &= mPixmap.rect();
    const QRect target =
        mDesc.dest ? scaledRect(*mDesc.dest, percent).translated(control.topLeft()) : control;
    if (source.isEmpty() || target.isEmpty()) return false;
    p.drawPixmap(target, mPixmap, source);
    return true;
}

}  // namespace norvane::ui
