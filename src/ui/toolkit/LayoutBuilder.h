#pragma once
// Builds controls from layouts: Qt Designer .ui files held in the skin package, named by a
// res.xml id ("XML_MAIN") or by path ("xml/eq_band.ui").
//
// - Every QLineEdit becomes a SkinEdit and every QSlider a SkinSlider (they report the key,
//   wheel and drag notifications). Other class names go to the window's control factory
//   first (the custom controls: "Curve", "SButton" ...), then to Qt's standard set.
// - A control's user data is the dynamic property "userdata" (text).
// - Built with an index of 0 or more, "%d" in control names and user data becomes the index,
//   so one row layout serves every channel or band ("slider_ch_volume_%d"); "%n" in label and
//   button texts becomes the index + 1 ("CH%n").
// - A control with the dynamic property "skinhidden" set to true starts hidden.
// - Texts and tooltips are kept as keys and shown resolved (SkinText.h).
// - Images and the display scale are applied by the window (DisplayScaler.h).
// User-interface thread only.

#include <QString>
#include <QUiLoader>
#include <functional>

namespace norvane::ui {

class Skin;

// Creates a custom control for a class name, or returns null for names it does not know.
using ControlFactory = std::function<QWidget*(const QString& className, QWidget* parent)>;

class LayoutBuilder : public QUiLoader {
    Q_OBJECT
public:
    // Layouts named by id or path are read from `skin`, which must outlive the builder.
    explicit LayoutBuilder(const Skin& skin, ControlFactory factory = {},
                           QObject* parent = nullptr);

    // Builds a layout from the skin package under `parent`. Null when the layout is missing
    // or cannot be read (errorText() says why).
    QWidget* build(const QString& idOrPath, QWidget* parent, int index = -1);
    QWidget* buildFromData(const QByteArray& ui, QWidget* parent, int index = -1);
    const QString& errorText() const { return mError; }

    QWidget* createWidget(const QString& className, QWidget* parent = nullptr,
                          const QString& name = QString()) override;

private:
    const Skin& mSkin;
    ControlFactory mFactory;
    QString mError;
};

// The user data of a control (empty when it has none).
QString userData(const QWidget* control);

}  // namespace norvane::ui
