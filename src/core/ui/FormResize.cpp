/*
 * Records a form's control geometry in twips and later scales it to the form's new size.
 * RecordGeometry stores the form's base size and a ControlTable entry for each control it finds,
 * skipping the skipped kinds. ScaleControls multiplies the stored values by the ratio of the
 * current size to the base. A call made while NeedsRecord is set only records. controlTypeName
 * maps Qt widgets onto the kind names that decide what is recorded, moved or skipped, and an "@"
 * Tag on a control restricts which measures follow.
 */
#include "core/ui/FormResize.h"

#include "core/ErrorLog.h"
#include "platform/Twips.h"
#include "platform/ui/FlexGridView.h"

#include <QAbstractSlider>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QTextEdit>
#include <QTreeView>

#include <cmath>

namespace {

const char *const ScaleLabel = "clsFormResize_ScaleControls";

qint32 wholeTwips(double twips)
{
    // nearbyint uses the current rounding mode, which by default rounds halves to even: 2.5
    // becomes 2 and 3.5 becomes 4.
    return qint32(std::nearbyint(twips)); // halves to even
}

bool hasLineEnds(const QWidget *w)
{
    // Asked of every control at each resize: answered once for each class.
    static QHash<const QMetaObject *, bool> classes;
    // The cache is keyed by meta-object, so every instance of a class shares one answer, and a
    // class counts as a line only with all four of X1, Y1, X2 and Y2.
    const QMetaObject *mo = w->metaObject();
    auto found = classes.constFind(mo);
    if (found == classes.cend())
        found = classes.insert(mo, mo->indexOfProperty("X1") >= 0 && mo->indexOfProperty("Y1") >= 0
                                       && mo->indexOfProperty("X2") >= 0 && mo->indexOfProperty("Y2") >= 0);
    return *found;
}

bool isMovedKind(const QString &type)
{
    static const QStringList kinds = {QStringLiteral("Frame"),   QStringLiteral("PictureBox"),
                                      QStringLiteral("MSFlexGrid"), QStringLiteral("TreeView"),
                                      QStringLiteral("Label"),   QStringLiteral("TextBox"),
                                      QStringLiteral("CommandButton"), QStringLiteral("ListBox"),
                                      QStringLiteral("ComboBox")};
    return kinds.contains(type);
}

bool isSkippedKind(const QString &type)
{
    static const QStringList kinds = {QStringLiteral("Winsock"),  QStringLiteral("Inet"),
                                      QStringLiteral("Timer"),    QStringLiteral("ImageList"),
                                      QStringLiteral("TrayIcon"), QStringLiteral("Menu")};
    return kinds.contains(type);
}

bool isContainerKind(const QString &type)
{
    // Only these kinds are searched for nested controls by collectControls.
    return type == QLatin1String("Frame") || type == QLatin1String("PictureBox");
}

struct TagLetters
{
    bool top = true, height = true, left = true, width = true;
};

TagLetters tagLetters(const QWidget *control)
{
    const QString tag = control->property("Tag").toString().toUpper();
    TagLetters letters;
    // A Tag not starting with "@" scales all four measures; "@TL" scales only top and left, and a
    // bare "@" scales none.
    if (tag.isEmpty() || tag.at(0) != QLatin1Char('@'))
        return letters;
    letters.top = tag.contains(QLatin1Char('T'));
    letters.height = tag.contains(QLatin1Char('H'));
    letters.left = tag.contains(QLatin1Char('L'));
    letters.width = tag.contains(QLatin1Char('W'));
    return letters;
}

// A measure of a line, 0 when it cannot be read.
qint32 lineEnd(const QWidget *w, const char *name)
{
    bool ok = false;
    const double v = w->property(name).toDouble(&ok);
    // A property that is missing or not numeric records 0 for that end.
    return ok ? wholeTwips(v) : 0;
}

} // namespace

QString clsFormResize::controlTypeName(const QWidget *w)
{
    // Named on the control itself, in a property of its own (no class has
    // one of that name): the look-up among its class's properties is spared.
    if (w->dynamicPropertyNames().contains("ControlType"))
        if (const QString named = w->property("ControlType").toString(); !named.isEmpty())
            return named;
    // Lines are tested before any widget class, so a class with the four end properties is a Line
    // whatever it derives from.
    if (hasLineEnds(w))
        return QStringLiteral("Line");
    if (qobject_cast<const FlexGridView *>(w))
        return QStringLiteral("MSFlexGrid");
    if (qobject_cast<const QMenu *>(w) || qobject_cast<const QMenuBar *>(w))
        return QStringLiteral("Menu");
    if (qobject_cast<const QGroupBox *>(w))
        return QStringLiteral("Frame");
    if (qobject_cast<const QLabel *>(w))
        return QStringLiteral("Label");
    if (qobject_cast<const QLineEdit *>(w) || qobject_cast<const QTextEdit *>(w)
        || qobject_cast<const QPlainTextEdit *>(w))
        return QStringLiteral("TextBox");
    if (qobject_cast<const QCheckBox *>(w))
        return QStringLiteral("CheckBox");
    if (qobject_cast<const QRadioButton *>(w))
        return QStringLiteral("OptionButton");
    if (qobject_cast<const QPushButton *>(w))
        return QStringLiteral("CommandButton");
    if (qobject_cast<const QTreeView *>(w))
        return QStringLiteral("TreeView");
    if (qobject_cast<const QListView *>(w))
        return QStringLiteral("ListBox");
    if (qobject_cast<const QComboBox *>(w))
        return QStringLiteral("ComboBox");
    if (qobject_cast<const QProgressBar *>(w))
        return QStringLiteral("ProgressBar");
    if (qobject_cast<const QAbstractSlider *>(w))
        return QStringLiteral("Slider");
    if (qobject_cast<const QStatusBar *>(w))
        return QStringLiteral("StatusBar");
    // Plain panels hold other controls, as picture boxes do.
    const char *cls = w->metaObject()->className();
    // Only the exact classes QWidget and QFrame count; a subclass falls through to its own class
    // name.
    if (qstrcmp(cls, "QWidget") == 0 || qstrcmp(cls, "QFrame") == 0)
        return QStringLiteral("PictureBox");
    // Any other class name, such as "QToolButton", is in neither the moved nor the skipped list,
    // so it is recorded but never moved.
    return QString::fromLatin1(cls);
}

void clsFormResize::setSourceForm(QWidget *form)
{
    // Nothing is recorded here; the base size and table come from the next RecordGeometry.
    m_form = form;
}

void clsFormResize::RecordGeometry()
{
    RecordFormSize();
    RecordControls();
}

void clsFormResize::RecordFormSize()
{
    if (!m_form)
        return;
    // The base size is kept in whole twips, and ScaleControls divides by it.
    BaseWidth = wholeTwips(Twips::fromPixelsX(m_form->width(), m_form));
    BaseHeight = wholeTwips(Twips::fromPixelsY(m_form->height(), m_form));
}

// The form's controls in creation order; the insides of composite widgets
// (a combo box's edit line, a scroll area's viewport) are not controls.
void clsFormResize::collectControls(QWidget *container, QList<QWidget *> &controls) const
{
    for (QObject *child : container->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        // Child windows such as dialogs parented to the form, and Qt's own "qt_" internals, are
        // passed over.
        if (!w || w->isWindow() || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        controls.append(w);
        if (isContainerKind(controlTypeName(w)))
            collectControls(w, controls);
    }
}

void clsFormResize::RecordControls()
{
    // The table is rebuilt from scratch, so controls removed since the last record drop out.
    ControlTable.clear();
    if (m_form) {
        QList<QWidget *> controls;
        collectControls(m_form, controls);
        for (QWidget *w : controls) {
            const QString type = controlTypeName(w);
            if (isSkippedKind(type))
                continue;
            ControlGeometry g;
            g.control = w;
            g.isLine = type == QLatin1String("Line");
            // A line stores X1, Y1, X2 and Y2 in first to fourth; any other control stores x, y,
            // width and height, each converted in twips against the control itself.
            if (g.isLine) {
                g.first = lineEnd(w, "X1");
                g.second = lineEnd(w, "Y1");
                g.third = lineEnd(w, "X2");
                g.fourth = lineEnd(w, "Y2");
            } else {
                const QRect r = w->geometry();
                g.first = wholeTwips(Twips::fromPixelsX(r.x(), w));
                g.second = wholeTwips(Twips::fromPixelsY(r.y(), w));
                g.third = wholeTwips(Twips::fromPixelsX(r.width(), w));
                g.fourth = wholeTwips(Twips::fromPixelsY(r.height(), w));
            }
            ControlTable.append(g);
        }
    }
    // Cleared even without a form, so the next ScaleControls goes on to scale.
    NeedsRecord = false;
}

void clsFormResize::ScaleControls()
{
    // A scale requested while a record is pending only records, so the current size becomes the
    // base and nothing moves.
    if (NeedsRecord) {
        RecordGeometry();
        return;
    }
    // A minimised form's size would shrink every control, so it is left as it is.
    if (!m_form || m_form->isMinimized())
        return;
    // A zero base is logged with error number 11 instead of being divided by.
    if (BaseWidth == 0 || BaseHeight == 0) {
        // A window recorded with no inner area has nothing to scale from.
        ErrorTrap(QStringLiteral("Division by zero"), 11, QString::fromLatin1(ErrSource),
                  QString::fromLatin1(ScaleLabel), false);
        return;
    }
    // For a base width of 9000 twips and a current width of 13500, xRatio is 1.5, so a control
    // recorded at left 600 and width 1200 goes to 900 and 1800.
    const double yRatio = Twips::fromPixelsY(m_form->height(), m_form) / BaseHeight;
    const double xRatio = Twips::fromPixelsX(m_form->width(), m_form) / BaseWidth;

    for (ControlGeometry &g : ControlTable) {
        QWidget *w = g.control;
        // An entry whose control now reads null keeps its place in the table and is skipped.
        if (!w) {
            // Logged the first time only: a window drag scales many times.
            if (!g.lossLogged)
                ErrorTrap(QStringLiteral("Object required"), 424, QString::fromLatin1(ErrSource),
                          QString::fromLatin1(ScaleLabel), false);
            g.lossLogged = true;
            continue;
        }
        const TagLetters letters = tagLetters(w);
        // For a line, T scales Y1, H scales Y2, L scales X1 and W scales X2, so "@TL" moves only
        // the first end.
        if (g.isLine) {
            // Ends a control cannot take are skipped one by one.
            auto setEnd = [w](const char *name, double value) {
                if (w->metaObject()->indexOfProperty(name) >= 0)
                    w->setProperty(name, value);
            };
            if (letters.top)
                setEnd("Y1", g.second * yRatio);
            if (letters.height)
                setEnd("Y2", g.fourth * yRatio);
            if (letters.left)
                setEnd("X1", g.first * xRatio);
            if (letters.width)
                setEnd("X2", g.third * xRatio);
            continue;
        }
        const QString type = controlTypeName(w);
        // CheckBox, OptionButton, ProgressBar, Slider, StatusBar and unknown classes keep their
        // geometry.
        if (!isMovedKind(type))
            continue;
        // The geometry starts from the control's current values, so a measure its Tag excludes
        // keeps its present value, not the recorded one.
        QRect r = w->geometry();
        if (letters.top)
            r.moveTop(Twips::toPixelsY(g.second * yRatio, w));
        // A combo box's height follows its font, not the window.
        if (letters.height && type != QLatin1String("ComboBox"))
            r.setHeight(Twips::toPixelsY(g.fourth * yRatio, w));
        if (letters.left)
            r.moveLeft(Twips::toPixelsX(g.first * xRatio, w));
        if (letters.width)
            r.setWidth(Twips::toPixelsX(g.third * xRatio, w));
        w->setGeometry(r);
    }
}

void clsFormResize::SizeFormToScreen(short percent)
{
    if (!m_form)
        return;
    QScreen *screen = m_form->screen() ? m_form->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QSize s = screen->geometry().size();
    // percent applies to the screen's full size in twips: a screen 28800 twips wide at 80 gives
    // 23040, rounded down.
    const double width = std::floor(percent / 100.0 * Twips::fromPixelsX(s.width(), m_form));
    const double height = std::floor(percent / 100.0 * Twips::fromPixelsY(s.height(), m_form));
    // Width and Height are the outer size, frame included.
    const QSize frame = m_form->frameGeometry().size() - m_form->size();
    // The frame is taken off to get the inner size resize expects, and the result is clamped at 0
    // when the frame is larger.
    m_form->resize(std::max(0, Twips::toPixelsX(width, m_form) - frame.width()),
                   std::max(0, Twips::toPixelsY(height, m_form) - frame.height()));
}

void clsFormResize::ReInitialize()
{
    // Records afresh, making the form's present layout the new base.
    RecordGeometry();
}
