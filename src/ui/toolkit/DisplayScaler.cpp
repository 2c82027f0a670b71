/*
 * Rescales a widget tree built from a layout to a given DPI and loads its skin images. Each length
 * is read from a dynamic property that holds the value first seen on that widget or layout, scaled
 * from that base and written back, so repeated passes never compound rounding. ApplyDisplayScale
 * scales the root, then every descendant, then calls ApplySkinImages. ApplySkinImages hands the
 * skin to SkinImageUser controls and sets label pictures and button icons from their image
 * properties.
 */
#include "ui/toolkit/DisplayScaler.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QRegularExpression>
#include <QScreen>
#include <QWidget>
#include <cmath>
#include <vector>

#include "app/DisplayScale.h"
#include "ui/toolkit/Skin.h"
#include "ui/toolkit/SkinImage.h"

namespace norvane::ui {
namespace {

// These are names of dynamic properties that hold each widget's or layout's 100 % values, written
// on the first scaling pass.
constexpr const char* kBaseGeometry = "nv_base_geometry";
constexpr const char* kBaseMin = "nv_base_min";
constexpr const char* kBaseMax = "nv_base_max";
constexpr const char* kBaseStyle = "nv_base_style";
constexpr const char* kBaseIconSize = "nv_base_icon";
constexpr const char* kBaseMargins = "nv_base_margins";
constexpr const char* kBaseSpacing = "nv_base_spacing";

template <class T>
T remembered(QObject* o, const char* name, const T& current) {
    const QVariant v = o->property(name);
    if (v.isValid()) return v.value<T>();
    o->setProperty(name, QVariant::fromValue(current));
    return current;
}

int scaleLimit(int v, int dpi) {
    // 0 (no minimum) and QWIDGETSIZE_MAX (no maximum) are kept as they are, so unbounded sizes
    // stay unbounded.
    return v == 0 || v >= QWIDGETSIZE_MAX ? v : scaled(v, dpi);
}

bool inLayout(const QWidget* w) {
    const QWidget* parent = w->parentWidget();
    return parent && parent->layout() && parent->layout()->indexOf(const_cast<QWidget*>(w)) >= 0;
}

void scaleWidget(QWidget* w, int dpi, bool isRoot) {
    const QRect g = remembered(w, kBaseGeometry, w->geometry());
    const QSize minSize = remembered(w, kBaseMin, w->minimumSize());
    const QSize maxSize = remembered(w, kBaseMax, w->maximumSize());
    w->setMinimumSize(scaleLimit(minSize.width(), dpi), scaleLimit(minSize.height(), dpi));
    w->setMaximumSize(scaleLimit(maxSize.width(), dpi), scaleLimit(maxSize.height(), dpi));
    // The root is only resized, so it keeps its position. Widgets managed by their parent's layout
    // are left to that layout; only absolutely placed widgets get a scaled geometry.
    if (isRoot) {
        w->resize(scaled(g.width(), dpi), scaled(g.height(), dpi));
    } else if (!inLayout(w)) {
        w->setGeometry(scaled(g.x(), dpi), scaled(g.y(), dpi), scaled(g.width(), dpi),
                       scaled(g.height(), dpi));
    }
    const QString style = remembered(w, kBaseStyle, w->styleSheet());
    if (!style.isEmpty()) w->setStyleSheet(ScaleStyleSheet(style, dpi));
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        const QSize icon = remembered(button, kBaseIconSize, button->iconSize());
        button->setIconSize(QSize(scaled(icon.width(), dpi), scaled(icon.height(), dpi)));
    }
    if (QLayout* layout = w->layout()) {
        const QMargins m = remembered(layout, kBaseMargins, layout->contentsMargins());
        layout->setContentsMargins(scaled(m.left(), dpi), scaled(m.top(), dpi),
                                   scaled(m.right(), dpi), scaled(m.bottom(), dpi));
        const int spacing = remembered(layout, kBaseSpacing, layout->spacing());
        // A negative spacing means the style's default and is left unchanged.
        if (spacing >= 0) layout->setSpacing(scaled(spacing, dpi));
    }
}

}  // namespace

int QueryDisplayScale() {
    const QScreen* primary = QGuiApplication::primaryScreen();
    // Without a primary screen the base DPI, that is 100 %, is used.
    if (!primary) return kBaseDpi;
    std::vector<ScreenRect> monitors;
    for (const QScreen* s : QGuiApplication::screens()) {
        const QRect g = s->geometry();
        monitors.push_back(ScreenRect{g.x(), g.y(), g.width(), g.height()});
    }
    const QSize size = primary->size();
    return ChooseDisplayScale(size.width(), size.height(), monitors);
}

int scaled(int length, int dpi) {
    // Rounds half away from zero: 15 at 120 DPI is 18.75, which becomes 19.
    return static_cast<int>(std::lround(static_cast<double>(length) * dpi / kBaseDpi));
}

QString ScaleStyleSheet(const QString& styleSheet, int dpi) {
    // At the base DPI the sheet is returned unchanged, skipping the regular-expression pass.
    if (dpi == kBaseDpi) return styleSheet;
    // Matches integer or decimal numbers directly followed by "px"; the text between matches is
    // copied as it is.
    static const QRegularExpression px(QStringLiteral("(\\d+(?:\\.\\d+)?)px"));
    QString out;
    qsizetype last = 0;
    for (auto it = px.globalMatch(styleSheet); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += styleSheet.mid(last, m.capturedStart() - last);
        // For example, 10.5px at 144 DPI gives 15.75, written as 16px; 1px at 72 DPI gives 0.75,
        // kept at 1px; 0px stays 0px.
        const double v = m.captured(1).toDouble() * dpi / kBaseDpi;
        // Thin lines stay at least one pixel; everything else rounds.
        const long rounded = std::max(v > 0 ? 1L : 0L, std::lround(v));
        out += QString::number(rounded) + QLatin1String("px");
        last = m.capturedEnd();
    }
    out += styleSheet.mid(last);
    return out;
}

void ApplyDisplayScale(QWidget* root, int dpi, const Skin& skin) {
    if (!root) return;
    scaleWidget(root, dpi, true);
    // findChildren is recursive, so every descendant is scaled. Images are loaded last, after all
    // sizes are set.
    for (QWidget* w : root->findChildren<QWidget*>()) scaleWidget(w, dpi, false);
    ApplySkinImages(root, dpi, skin);
}

void ApplySkinImages(QWidget* root, int dpi, const Skin& skin) {
    if (!root) return;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    // findChildren leaves out the root, so it is added first to get its own images too.
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        // This check is independent of the label and button cases below, so a SkinImageUser that
        // is also a label or button gets both treatments.
        if (auto* user = dynamic_cast<SkinImageUser*>(w)) user->loadSkinImages(skin, dpi);
        if (auto* label = qobject_cast<QLabel*>(w)) {
            const QString image = label->property("skinimage").toString();
            if (!image.isEmpty()) label->setPixmap(skin.image(image, dpi));
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            const QString normal = button->property("skinicon").toString();
            // A button without "skinicon" keeps its current icon. The selected and disabled images
            // are only added on top of a normal one.
            if (normal.isEmpty()) continue;
            QIcon icon(skin.image(normal, dpi));
            const QString selected = button->property("skiniconselected").toString();
            if (!selected.isEmpty())
                icon.addPixmap(skin.image(selected, dpi), QIcon::Normal, QIcon::On);
            const QString disabled = button->property("skinicondisabled").toString();
            if (!disabled.isEmpty()) icon.addPixmap(skin.image(disabled, dpi), QIcon::Disabled);
            button->setIcon(icon);
        }
    }
}

}  // namespace norvane::ui
