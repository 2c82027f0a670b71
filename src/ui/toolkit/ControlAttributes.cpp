/*
 * Parses the string values of control attributes into colours, flags, integers, margins and fonts,
 * and turns a TextStyle into Qt drawing flags. TextAttributes::apply routes one attribute name to
 * its parser and keeps the previous value whenever a value does not parse, so a bad value changes
 * nothing. Both valign and wordbreak write singleLine, so whichever of them is applied last
 * decides. drawStyledText draws with a TextStyle, and skinFont turns a stored font index into a
 * scaled QFont.
 */
#include "ui/toolkit/ControlAttributes.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRect>
#include <array>

namespace norvane::ui {

std::optional<QRgb> parseArgb(const QString& text) {
    QString digits = text.trimmed();
    if (digits.startsWith(QLatin1Char('#'))) digits.remove(0, 1);
    // Eight hex digits is the most a 32-bit ARGB value holds, and a bare "#" leaves nothing and
    // fails. Fewer digits parse too, with the missing high digits zero, so "596274" is 0x00596274
    // with alpha 0.
    if (digits.isEmpty() || digits.size() > 8) return std::nullopt;
    bool ok = false;
    const uint value = digits.toUInt(&ok, 16);
    if (!ok) return std::nullopt;
    return static_cast<QRgb>(value);
}

std::vector<QRgb> parseArgbList(const QString& text, size_t limit, QRgb fallback) {
    std::vector<QRgb> out;
    QString rest = text;
    if (rest.startsWith(QLatin1Char('#'))) rest.remove(0, 1);
    if (rest.isEmpty()) return out;
    // Only the first '#' is stripped above; the others go with the " #" separator, so "#FF00FF00
    // #FFFF0000" splits into "FF00FF00" and "FFFF0000".
    for (const QString& entry : rest.split(QLatin1String(" #"))) {
        if (out.size() >= limit) break;
        out.push_back(parseArgb(entry).value_or(fallback));
    }
    return out;
}

bool attributeIsTrue(const QVariant& value) {
    // The comparison is exact and case-sensitive, so "True" and "1" count as false, while a bool
    // true variant converts to "true".
    return value.toString() == QLatin1String("true");
}

std::optional<int> intAttribute(const QVariant& value) {
    bool ok = false;
    const int v = value.toString().trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

int TextStyle::flags() const {
    int f = static_cast<int>(horizontal | vertical);
    if (!singleLine) f |= Qt::TextWordWrap;
    // Unless noPrefix is set, an '&' in the text underlines the next character instead of being
    // shown.
    if (!noPrefix) f |= Qt::TextShowMnemonic;
    return f;
}

void drawStyledText(QPainter& p, const QRect& rect, const QString& text, const TextStyle& style) {
    QString shown = text;
    // Eliding is applied only to single-line text, so endEllipsis has no effect on wrapped text.
    // The width is measured in the painter's current font, so that font must be set before the
    // call.
    if (style.endEllipsis && style.singleLine)
        shown = QFontMetrics(p.font()).elidedText(text, Qt::ElideRight, rect.width());
    p.drawText(rect, style.flags(), shown);
}

namespace {

void applyAlign(TextStyle& s, const QString& v) {
    // These are substring tests in this order, so a value holding both "left" and "right" aligns
    // left. A value holding none of the three leaves the alignment as it was.
    if (v.contains(QLatin1String("left")))
        s.horizontal = Qt::AlignLeft;
    else if (v.contains(QLatin1String("center")))
        s.horizontal = Qt::AlignHCenter;
    else if (v.contains(QLatin1String("right")))
        s.horizontal = Qt::AlignRight;
}

void applyVAlign(TextStyle& s, const QString& v) {
    if (v.contains(QLatin1String("top")))
        s.vertical = Qt::AlignTop;
    else if (v.contains(QLatin1String("vcenter")))
        s.vertical = Qt::AlignVCenter;
    else if (v.contains(QLatin1String("bottom")))
        s.vertical = Qt::AlignBottom;
    else
        return;
    // This is reached only when one of the three words matched, so an unknown value changes
    // neither the alignment nor the line mode.
    s.singleLine = true;
}

std::optional<QMargins> parsePadding(const QString& v) {
    const QStringList parts = v.split(QLatin1Char(','));
    // The value needs exactly four parts, each a trimmed decimal, in QMargins order: left, top,
    // right, bottom. Any failure rejects the whole value.
    if (parts.size() != 4) return std::nullopt;
    std::array<int, 4> n{};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        n[static_cast<size_t>(i)] = parts[i].trimmed().toInt(&ok);
        if (!ok) return std::nullopt;
    }
    return QMargins(n[0], n[1], n[2], n[3]);
}

}  // namespace

bool TextAttributes::apply(const QByteArray& name, const QVariant& value) {
    const QString v = value.toString();
    if (name == "align") {
        applyAlign(style, v);
    } else if (name == "valign") {
        applyVAlign(style, v);
    } else if (name == "endellipsis") {
        style.endEllipsis = attributeIsTrue(value);
    } else if (name == "wordbreak") {
        style.singleLine = !attributeIsTrue(value);
    } else if (name == "noprefix") {
        style.noPrefix = attributeIsTrue(value);
    } else if (name == "autocalcwidth") {
        autoWidth = attributeIsTrue(value);
    } else if (name == "font") {
        // value_or keeps the current setting when the value does not parse, so a bad font or
        // colour leaves the last good one in place.
        font = intAttribute(value).value_or(font);
    } else if (name == "textcolor") {
        textColor = parseArgb(v).value_or(textColor);
    } else if (name == "disabledtextcolor") {
        disabledTextColor = parseArgb(v).value_or(disabledTextColor);
    } else if (name == "textpadding") {
        padding = parsePadding(v).value_or(padding);
    } else {
        return false;
    }
    return true;
}

QFont skinFont(int index, const QFont& controlFont, int percent) {
    struct Entry {
        int px;
        bool bold;
    };
    static constexpr std::array<Entry, 5> kTable = {
        {{12, false}, {12, true}, {11, false}, {14, true}, {10, false}}};
    // Out-of-range indexes, including the -1 default of TextAttributes::font, return the control's
    // font unchanged.
    if (index < 0 || index >= static_cast<int>(kTable.size())) return controlFont;
    const Entry& e = kTable[static_cast<size_t>(index)];
    QFont f = controlFont;
    // Scaling uses integer arithmetic with a floor of 1 px. Index 3 at 150 % gives 14 * 150 / 100
    // = 21 px; index 4 at 5 % gives 0, which is raised to 1.
    f.setPixelSize(std::max(1, e.px * percent / 100));
    f.setBold(e.bold);
    return f;
}

}  // namespace norvane::ui
