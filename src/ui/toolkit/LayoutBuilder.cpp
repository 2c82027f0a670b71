/*
 * Builds widget trees from skin layout files through QUiLoader, creating the program's own
 * controls for the class names they handle. build resolves an id or path through the skin and
 * reads the file, then buildFromData loads it. After loading, buildFromData replaces the index
 * placeholders, hides marked controls and calls adoptTexts on the tree, in that order. A failure
 * returns null and leaves a message in mError, which a successful build clears.
 */
#include "ui/toolkit/LayoutBuilder.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QLabel>
#include <QWidget>

#include "app/Log.h"
#include "ui/toolkit/Skin.h"
#include "ui/toolkit/SkinEdit.h"
#include "ui/toolkit/SkinSlider.h"
#include "ui/toolkit/SkinText.h"

namespace norvane::ui {
namespace {

void applyIndex(QWidget* root, int index) {
    // With index 2, "band%d" in names and userdata becomes "band2", and "%n" in texts becomes "3".
    const QString number = QString::number(index);
    const QString ordinal = QString::number(index + 1);
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    // The root is included, so the layout's top control can carry placeholders too.
    for (QWidget* w : widgets) {
        if (w->objectName().contains(QLatin1String("%d")))
            w->setObjectName(QString(w->objectName()).replace(QLatin1String("%d"), number));
        const QString data = userData(w);
        if (data.contains(QLatin1String("%d")))
            w->setProperty("userdata", QString(data).replace(QLatin1String("%d"), number));
        // Shown texts count from 1: "CH%n" is "CH1" for index 0.
        if (auto* label = qobject_cast<QLabel*>(w);
            label && label->text().contains(QLatin1String("%n")))
            label->setText(label->text().replace(QLatin1String("%n"), ordinal));
        if (auto* button = qobject_cast<QAbstractButton*>(w);
            button && button->text().contains(QLatin1String("%n")))
            button->setText(button->text().replace(QLatin1String("%n"), ordinal));
    }
}

void applyHidden(QWidget* root) {
    // Only descendants are checked, so a root marked "skinhidden" stays visible.
    for (QWidget* w : root->findChildren<QWidget*>())
        if (w->property("skinhidden").toBool()) w->hide();
}

}  // namespace

QString userData(const QWidget* control) {
    // A null control, or one without the property, yields an empty string.
    return control ? control->property("userdata").toString() : QString();
}

LayoutBuilder::LayoutBuilder(const Skin& skin, ControlFactory factory, QObject* parent)
    : QUiLoader(parent), mSkin(skin), mFactory(std::move(factory)) {
    setTranslationEnabled(false);  // texts are keys, resolved by the text catalogue
}

QWidget* LayoutBuilder::build(const QString& idOrPath, QWidget* parent, int index) {
    const QString path = mSkin.resolveLayout(idOrPath);
    std::optional<QByteArray> data = mSkin.read(path);
    if (!data) {
        mError = QStringLiteral("layout %1 is missing").arg(idOrPath);
        DebugLogA("%s\n", mError.toUtf8().constData());
        return nullptr;
    }
    return buildFromData(*data, parent, index);
}

QWidget* LayoutBuilder::buildFromData(const QByteArray& ui, QWidget* parent, int index) {
    // QBuffer needs a non-const QByteArray, so the loader reads from a local copy.
    QByteArray copy = ui;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QWidget* root = load(&buffer, parent);
    if (!root) {
        mError = QStringLiteral("layout cannot be built: %1").arg(QUiLoader::errorString());
        DebugLogA("%s\n", mError.toUtf8().constData());
        return nullptr;
    }
    mError.clear();
    // A negative index replaces no placeholders. Substitution runs before adoptTexts, so
    // adoptTexts sees the final names and texts.
    if (index >= 0) applyIndex(root, index);
    applyHidden(root);
    adoptTexts(root);
    return root;
}

QWidget* LayoutBuilder::createWidget(const QString& className, QWidget* parent,
                                     const QString& name) {
    QWidget* w = nullptr;
    // The factory is asked first, so it can also take over QLineEdit and QSlider. Only when it
    // returns null are the skin edit and slider used, and after them QUiLoader's own classes.
    if (mFactory) w = mFactory(className, parent);
    if (!w && className == QLatin1String("QLineEdit")) w = new SkinEdit(parent);
    if (!w && className == QLatin1String("QSlider")) w = new SkinSlider(parent);
    if (!w) return QUiLoader::createWidget(className, parent, name);
    // Controls created here have the layout's object name set explicitly.
    w->setObjectName(name);
    return w;
}

}  // namespace norvane::ui
