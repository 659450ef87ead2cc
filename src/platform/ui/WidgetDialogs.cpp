#include "platform/ui/WidgetDialogs.h"

#include "platform/Sleep.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QWindow>

#include <algorithm>

namespace {

struct ButtonSpec
{
    QMessageBox::StandardButton button;
    int answer;
};

QList<ButtonSpec> buttonsOf(int buttons)
{
    switch (buttons) {
    case Msg::OKCancel: return {{QMessageBox::Ok, Msg::OK}, {QMessageBox::Cancel, Msg::Cancel}};
    case Msg::AbortRetryIgnore:
        return {{QMessageBox::Abort, Msg::Abort}, {QMessageBox::Retry, Msg::Retry}, {QMessageBox::Ignore, Msg::Ignore}};
    case Msg::YesNoCancel:
        return {{QMessageBox::Yes, Msg::Yes}, {QMessageBox::No, Msg::No}, {QMessageBox::Cancel, Msg::Cancel}};
    case Msg::YesNo: return {{QMessageBox::Yes, Msg::Yes}, {QMessageBox::No, Msg::No}};
    case Msg::RetryCancel: return {{QMessageBox::Retry, Msg::Retry}, {QMessageBox::Cancel, Msg::Cancel}};
    default: return {{QMessageBox::Ok, Msg::OK}};
    }
}

QMessageBox::Icon iconOf(int style)
{
    switch (style & 0x70) {
    case Msg::Critical: return QMessageBox::Critical;
    case Msg::Question: return QMessageBox::Question;
    case Msg::Exclamation: return QMessageBox::Warning;
    case Msg::Information: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

QString titleOr(const QString &title)
{
    return title.isEmpty() ? QApplication::applicationName() : title;
}

// Whether what follows a name's last point is no file type but part of the
// name: a number or words ("Quicken pre 5.0", "Quicken 5.0 or later").
bool pointInName(const QString &path)
{
    const QString name = path.section(QLatin1Char('/'), -1);
    const qsizetype point = name.lastIndexOf(QLatin1Char('.'));
    if (point < 0 || point + 1 == name.size())
        return false;
    const QStringView after = QStringView(name).sliced(point + 1);
    return after.contains(QLatin1Char(' ')) || std::all_of(after.begin(), after.end(), [](QChar c) { return c.isDigit(); });
}

// The save dialog adds the file type's extension to a name typed without
// one, and so also to a name whose point is part of the name; the question
// whether to replace a file there then asks about the file it writes.
class SaveFileDialog : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        auto *name = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (name && !defaultSuffix().isEmpty() && pointInName(name->text()))
            name->setText(name->text() + QLatin1Char('.') + defaultSuffix());
        QFileDialog::accept();
    }
};

// The window the user was in as a box opened, and the control that had its
// keys. The window system hands the keys to a window of its choice once
// the box has gone (the main window, when the box came from a tool window
// such as a stock's card, or none at all): giveBack() returns them.
class KeysBack
{
public:
    KeysBack() : m_window(QApplication::activeWindow()), m_focus(QApplication::focusWidget()) {}

    void giveBack() const
    {
        // Not while another box still waits for its answer: the keys are its.
        const QWidget *modal = QApplication::activeModalWidget();
        if (!m_window || !m_window->isVisible() || (modal && modal != m_window))
            return;
        if (m_focus && m_focus->window() == m_window)
            m_focus->setFocus(Qt::ActiveWindowFocusReason);
        m_window->activateWindow();
    }

private:
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_focus;
};

} // namespace

int WidgetDialogs::message(const QString &prompt, int style, const QString &title)
{
    // Made on the heap: should the window it is shown over go while it is
    // open, the box goes with it, and is not freed a second time here.
    const KeysBack keysBack;
    const QPointer<QMessageBox> box =
        new QMessageBox(iconOf(style), titleOr(title), QString(), QMessageBox::NoButton, QApplication::activeWindow());
    // The words may be a server's (a mail server's refusal, an error page's
    // status line): shown as they are, never as markup or links.
    box->setTextFormat(Qt::PlainText);
    box->setText(prompt);
    const QList<ButtonSpec> specs = buttonsOf(style & 0x0F);
    for (const ButtonSpec &s : specs)
        box->addButton(s.button);
    const int def = (style & 0xF00) >> 8;
    box->setDefaultButton(specs.value(def, specs.first()).button);
    const YieldScope yielding;
    const auto clicked = QMessageBox::StandardButton(box->exec());
    delete box.data();
    keysBack.giveBack();
    for (const ButtonSpec &s : specs)
        if (s.button == clicked)
            return s.answer;
    // Closed by the window's close box: the answer of Cancel where there is one.
    for (const ButtonSpec &s : specs)
        if (s.answer == Msg::Cancel)
            return Msg::Cancel;
    return specs.last().answer;
}

WidgetDialogs::~WidgetDialogs()
{
    for (const QPointer<QMessageBox> &box : std::as_const(m_informing))
        delete box.data();
}

QObject *WidgetDialogs::inform(const QString &prompt, int style, const QString &title)
{
    // No parent: a box whose window closes right after saying it (the
    // upgrade window's "Download complate.") is not taken along unread.
    auto *box = new QMessageBox(iconOf(style), titleOr(title), QString(), QMessageBox::Ok);
    box->setTextFormat(Qt::PlainText);
    box->setText(prompt);
    box->setDefaultButton(QMessageBox::Ok);
    box->setEscapeButton(QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    QObject::connect(box, &QMessageBox::finished, [keysBack = KeysBack()] { keysBack.giveBack(); });
    m_informing.removeAll(QPointer<QMessageBox>());
    m_informing << box;
    // Over the window the user was in, kept above it by the window system.
    if (QWidget *over = QApplication::activeWindow(); over && over->windowHandle()) {
        box->winId();
        box->windowHandle()->setTransientParent(over->windowHandle());
        box->adjustSize();
        QRect frame = box->frameGeometry();
        frame.moveCenter(over->frameGeometry().center());
        box->move(frame.topLeft());
    }
    // Shown, not run: no loop of the box's own holds whatever waits beneath.
    box->show();
    box->raise();
    box->activateWindow();
    return box;
}

bool WidgetDialogs::reword(QObject *box, const QString &prompt, int style, const QString &title)
{
    auto *shown = qobject_cast<QMessageBox *>(box);
    if (!shown || !shown->isVisible())
        return false;
    shown->setIcon(iconOf(style));
    shown->setWindowTitle(titleOr(title));
    shown->setText(prompt);
    shown->adjustSize();
    return true;
}

QString WidgetDialogs::input(const QString &prompt, const QString &title, const QString &defaultText)
{
    bool ok = false;
    const KeysBack keysBack;
    const YieldScope yielding;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), titleOr(title), prompt,
                                               QLineEdit::Normal, defaultText, &ok);
    keysBack.giveBack();
    return ok ? text : QString();
}

QString WidgetDialogs::saveFile(const QString &title, const QString &defaultName, const QString &filterDescription,
                                const QString &extension)
{
    return saveFileAs({title, defaultName, QString(),
                       {filterDescription + QStringLiteral(" (*.") + extension + QLatin1Char(')')}, extension});
}

QString WidgetDialogs::saveFileAs(const SaveFileRequest &request)
{
    const QString folder = request.folder.isEmpty() ? QDir::homePath() : request.folder;
    const KeysBack keysBack;
    SaveFileDialog dialog(QApplication::activeWindow(), request.title, folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(request.filters);
    const QString wanted = QStringLiteral("*.") + request.defaultExtension.toUpper();
    for (const QString &filter : request.filters) {
        if (!request.defaultExtension.isEmpty() && filter.toUpper().contains(wanted)) {
            dialog.selectNameFilter(filter);
            break;
        }
    }
    // The name is proposed after the file type is chosen: choosing it puts
    // the type's extension in place of whatever follows the name's last
    // point, which would make "Quicken pre 5.0" "Quicken pre 5.txt".
    if (!request.defaultName.isEmpty())
        dialog.selectFile(QDir(folder).filePath(request.defaultName));
    // A name typed without an extension gets the one of the file type
    // chosen, as the system dialog does; with no single one, the default.
    const auto suffixFor = [&request](const QString &filter) {
        const qsizetype star = filter.lastIndexOf(QStringLiteral("(*."));
        const QString ext = star < 0 || !filter.endsWith(QLatin1Char(')'))
                                ? QString()
                                : filter.mid(star + 3, filter.size() - star - 4);
        return ext.isEmpty() || ext.contains(QLatin1Char('*')) || ext.contains(QLatin1Char(' '))
                   ? request.defaultExtension
                   : ext;
    };
    dialog.setDefaultSuffix(suffixFor(dialog.selectedNameFilter()));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, suffixFor](const QString &filter) { dialog.setDefaultSuffix(suffixFor(filter)); });
    const YieldScope yielding;
    const bool chosen = dialog.exec() == QDialog::Accepted;
    keysBack.giveBack();
    if (!chosen || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}
