#pragma once
// Attributes of the custom controls as layouts give them: Qt dynamic properties set by the
// layout loader (or by the program), read when they change. This file parses their values and
// holds the text attributes the chart controls share with a label.
//
//   "align"          contains "left", "center" or "right"
//   "valign"         contains "top", "vcenter" or "bottom"; each also makes the text one line
//   "endellipsis", "wordbreak", "noprefix", "autocalcwidth"   "true" or other
//   "font"           a font index of skinFont() (-1: the control's own font)
//   "textcolor", "disabledtextcolor"   hexadecimal ARGB, optional leading "#"
//   "textpadding"    "left,top,right,bottom"
//
// User-interface thread only (fonts).

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

class QPainter;
class QRect;

namespace norvane::ui {

// A colour attribute: hexadecimal ARGB with an optional leading "#" ("#FF596274"); nothing
// when it is not hexadecimal. Six digits are taken as ARGB too (alpha 0).
std::optional<QRgb> parseArgb(const QString& text);
// A list of colours, each introduced by "#" and separated by one blank ("#FF00FF00 #FFFF0000"),
// at most `limit`. An entry that is not hexadecimal takes `fallback`.
std::vector<QRgb> parseArgbList(const QString& text, size_t limit, QRgb fallback);
// "true" (a bool property true too).
bool attributeIsTrue(const QVariant& value);
// A decimal integer (a font index, a count); nothing for anything else.
std::optional<int> intAttribute(const QVariant& value);

// How a text sits in its rectangle: centred both ways and on one line unless told otherwise.
struct TextStyle {
    Qt::Alignment horizontal = Qt::AlignHCenter;
    Qt::Alignment vertical = Qt::AlignVCenter;
    bool singleLine = true;
    bool endEllipsis = false;
    bool noPrefix = false;

    // Qt's text flags for QPainter::drawText.
    int flags() const;
};

// Draws `text` in `rect` in the painter's pen and font as `style` says (elided when asked).
void drawStyledText(QPainter& p, const QRect& rect, const QString& text, const TextStyle& style);

struct TextAttributes {
    int font = -1;
    QRgb textColor = 0;
    QRgb disabledTextColor = 0;  // 0: the toolkit's
    TextStyle style;
    QMargins padding;  // kept, not used in drawing
    bool autoWidth = false;

    // Applies one attribute; false when `name` is none of the text attributes.
    bool apply(const QByteArray& name, const QVariant& value);
};

// Font `index` of the toolkit's small font table at a display scale in percent; -1 and unknown
// indexes give `controlFont` (the control's own font, from the style sheet). The table follows
// the skin's style sheet: 0 body 12 px, 1 body bold, 2 small 11 px, 3 title 14 px bold,
// 4 tiny 10 px.
QFont skinFont(int index, const QFont& controlFont, int percent);

}  // namespace norvane::ui
