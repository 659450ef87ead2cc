/*
 * A support-request dialog that asks for name, address, system, three multiple-choice answers, an
 * error text and a description, with label buttons Exit, Submit and Reset. Each radio click stores
 * its answer as text in ConnectAnswer, ProxyAnswer or ErrorAnswer. requestText joins these with
 * the fields into lines separated by CR LF and adds the error log when it is ticked. The Submit
 * label, Alt+S and the command table all reach Command::SubmitSupport. That command runs SendData
 * under the activity runner, and sendRequest asks for a server, mails through SmtpClient guarded
 * by m_inFlight, and closes the window only once the mail went. CloseSupport aborts a send in
 * flight, rolls the window up and unloads it; g_support holds the single window.
 */
#include "services/ui/frmSupport.h"

#include "core/ui/CommandActions.h"

#include "core/Connection.h"
#include "core/ErrorLog.h"
#include "core/Activity.h"
#include "core/Registry.h"
#include "core/Version.h"
#include "core/ui/ClosingGuard.h"
#include "core/ui/WindowEffects.h"
#include "platform/Dialogs.h"
#include "platform/Sleep.h"
#include "platform/Twips.h"
#include "platform/ui/CloseBox.h"
#include "platform/ui/FormInstance.h"
#include "platform/ui/WindowKeys.h"
#include "services/MailJobs.h"
#include "services/SmtpClient.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QPointer<frmSupport> g_support;

// Builds one horizontal row of radio buttons in frame, in caption order, so a button's list index
// is the index its click handler gets. Buttons sharing a parent are mutually exclusive. selected
// must be a valid index into captions.
QList<QRadioButton *> options(QGroupBox *frame, const QStringList &captions, int selected)
{
    auto *layout = new QHBoxLayout(frame);
    QList<QRadioButton *> buttons;
    for (const QString &caption : captions) {
        auto *b = new QRadioButton(caption, frame);
        layout->addWidget(b);
        buttons << b;
    }
    buttons[selected]->setChecked(true);
    return buttons;
}

} // namespace

frmSupport::frmSupport(QWidget *parent) : QWidget(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("frmSupport"));
    setWindowTitle(QStringLiteral("Brindlewick Technical Support "));
    setMouseTracking(true);

    Label1 = new QLabel(QStringLiteral("Brindlewick Technical Support "), this);
    QFont title(QStringLiteral("Times New Roman"));
    title.setPointSize(14);
    title.setBold(true);
    Label1->setFont(title);
    // lbl1 keeps this order: 0 is the intro line, 1 to 7 label the form rows, and 8 sits above the
    // description box.
    const char *const texts[] = {" If you have any questions, feel free to ask. Just click and submit for a prompt reply.",
                                 "Name:",
                                 "E-Mail:",
                                 "Which operating system are you using:",
                                 "How do you connect to the Internet ?",
                                 "Are you connecting through a proxy server?",
                                 "Did you get an error message?",
                                 "If yes, what exactly did it say",
                                 "Please describe your problem being as specific as possible:"};
    for (const char *t : texts)
        lbl1 << new QLabel(QString::fromLatin1(t), this);
    txtName = new QLineEdit(this);
    txtEmail = new QLineEdit(this);
    cboSystem = new QComboBox(this);
    Frame1 = new QGroupBox(this);
    Frame2 = new QGroupBox(this);
    Frame3 = new QGroupBox(this);
    // The preselected buttons (2, 2, 1) match the answers Form_Load sets: "Don't Know", "Don't
    // Know" and "No".
    optConnect = options(Frame1, {QStringLiteral("Network"), QStringLiteral("Modem"), QStringLiteral("Don't Know")}, 2);
    optProxy = options(Frame2, {QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Don't Know")}, 2);
    optError = options(Frame3, {QStringLiteral("Yes"), QStringLiteral("No")}, 1);
    // clicked is emitted only by the user, not by setChecked, so code that checks a button must
    // also set the stored answer; Reset does both.
    for (int i = 0; i < optConnect.size(); ++i)
        connect(optConnect[i], &QRadioButton::clicked, this, [this, i] { optConnect_Click(i); });
    for (int i = 0; i < optProxy.size(); ++i)
        connect(optProxy[i], &QRadioButton::clicked, this, [this, i] { optProxy_Click(i); });
    for (int i = 0; i < optError.size(); ++i)
        connect(optError[i], &QRadioButton::clicked, this, [this, i] { optError_Click(i); });
    txtError = new QPlainTextEdit(this);
    txtError->setFixedHeight(48);
    txtDesc = new QPlainTextEdit(this);
    chkError = new QCheckBox(QStringLiteral("Send Error Log"), this);
    chkError->setToolTip(QStringLiteral("Click to attach the error log"));
    // The error log is attached unless the user unticks it.
    chkError->setChecked(true);

    // The label buttons, with a marker behind the one under the pointer.
    Shape1 = new QFrame(this);
    Shape1->setFrameShape(QFrame::Box);
    Shape1->hide();
    // The list order gives the indexes Panel1_Click switches on: 0 Exit, 1 Submit, 2 Reset.
    const char *const buttons[][2] = {{"Exit", "Close (Alt X or Escape)"}, {"Submit", "Submit (Alt S)"},
                                      {"Reset", "Reset (Alt R)"}};
    auto *bar = new QHBoxLayout;
    for (const auto &b : buttons) {
        auto *label = new QLabel(QString::fromLatin1(b[0]), this);
        label->setToolTip(QString::fromLatin1(b[1]));
        label->setStyleSheet(QStringLiteral("QLabel { color: #0000ff; padding: 2px 10px; } QLabel:disabled { color: #808080; }"));
        label->setMouseTracking(true);
        label->installEventFilter(this);
        bar->addWidget(label);
        Panel1 << label;
    }
    bar->addStretch();
    // The checkbox sits after the stretch, at the right end of the button row.
    bar->addWidget(chkError);

    auto *form = new QFormLayout;
    form->addRow(lbl1[1], txtName);
    form->addRow(lbl1[2], txtEmail);
    form->addRow(lbl1[3], cboSystem);
    form->addRow(lbl1[4], Frame1);
    form->addRow(lbl1[5], Frame2);
    form->addRow(lbl1[6], Frame3);
    form->addRow(lbl1[7], txtError);
    auto *all = new QVBoxLayout(this);
    all->addWidget(Label1);
    all->addWidget(lbl1[0]);
    all->addLayout(form);
    all->addWidget(lbl1[8]);
    all->addWidget(txtDesc);
    all->addLayout(bar);
    // Shape1 is in no layout; it is placed at a label's geometry, which is in the window's
    // coordinates because the labels are children of the window. It is lowered so the labels draw
    // over it.
    Shape1->lower();
    // Submit waits while another long action runs (its key too).
    commands().define(Command::SubmitSupport, this, [this](const CommandArg &) { SendData(); });
    commands().follow(Panel1[1], Command::SubmitSupport);
    // The window's close box takes the same path as Exit: the guarded rolling close and the abort
    // of any send.
    onCloseBox(this, [this] { CloseSupport(); });
    // The window sees these keys before its fields do.
    addWindowKeys(this,
                  {Qt::ALT | Qt::Key_X, Qt::ALT | Qt::Key_S, Qt::ALT | Qt::Key_R, QKeyCombination(Qt::Key_Escape),
                   Qt::ALT | Qt::Key_Escape},
                  [this](int key, Qt::KeyboardModifiers modifiers) { Form_KeyDown(key, modifiers); });

    // Runs last, once the combo box and the fields it fills exist.
    Form_Load();
}

void frmSupport::Form_Load()
{
    cboSystem->addItems({QStringLiteral("Windows 95"), QStringLiteral("Windows 98"), QStringLiteral("Windows NT"),
                         QStringLiteral("Windows 2000"), QStringLiteral("Other"), QStringLiteral("Don't Know")});
    ConnectAnswer = QStringLiteral("Don't Know");
    ProxyAnswer = QStringLiteral("Don't Know");
    ErrorAnswer = QStringLiteral("No");
    txtEmail->setText(QuerySetting(QStringLiteral("Email")).toString());
    // Index 1 selects the second entry of the list.
    cboSystem->setCurrentIndex(1);
}

void frmSupport::Reset()
{
    txtName->clear();
    txtError->clear();
    txtDesc->clear();
    // setChecked emits no clicked, so the answers are reset by hand below. The error-log box keeps
    // its state.
    optConnect[2]->setChecked(true);
    optProxy[2]->setChecked(true);
    optError[1]->setChecked(true);
    ConnectAnswer = QStringLiteral("Don't Know");
    ProxyAnswer = QStringLiteral("Don't Know");
    ErrorAnswer = QStringLiteral("No");
    // The address is refilled from the stored setting rather than left empty.
    txtEmail->setText(QuerySetting(QStringLiteral("Email")).toString());
    cboSystem->setCurrentIndex(1);
}

void frmSupport::optConnect_Click(int Index)
{
    const char *const answers[] = {"Internet", "Modem", "Don't Know"};
    // An index outside the array, such as 3, leaves the answer unchanged.
    if (Index >= 0 && Index < 3)
        ConnectAnswer = QString::fromLatin1(answers[Index]);
}

void frmSupport::optProxy_Click(int Index)
{
    const char *const answers[] = {"Yes", "No", "Don't Know"};
    if (Index >= 0 && Index < 3)
        ProxyAnswer = QString::fromLatin1(answers[Index]);
}

void frmSupport::optError_Click(int Index)
{
    const char *const answers[] = {"Yes", "No"};
    if (Index >= 0 && Index < 2)
        ErrorAnswer = QString::fromLatin1(answers[Index]);
}

void frmSupport::Panel1_Click(int Index)
{
    switch (Index) {
    case 0: CloseSupport(); break;
    // Submit triggers the command rather than calling SendData, so the label, Alt+S and the
    // command table share one path.
    case 1: commands().trigger(Command::SubmitSupport); break;
    case 2: Reset(); break;
    default: break;
    }
}

void frmSupport::Form_KeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    // Escape closes with or without Alt; both forms are among the window keys.
    if (key == Qt::Key_Escape) {
        Panel1_Click(0);
        return;
    }
    // Any other key counts only with Alt held.
    if (!(modifiers & Qt::AltModifier))
        return;
    switch (key) {
    case Qt::Key_X: Panel1_Click(0); break;
    case Qt::Key_S: Panel1_Click(1); break;
    case Qt::Key_R: Panel1_Click(2); break;
    default: break;
    }
}

QString frmSupport::requestText() const
{
    const QStringList lines = {
        QStringLiteral("Date: ") + QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat),
        QStringLiteral("From: ") + txtName->text(),
        QStringLiteral("Email: ") + txtEmail->text(),
        QStringLiteral("Brindlewick version: ") + QString::fromLatin1(TrademarkText),
        QStringLiteral("Operating system: ") + cboSystem->currentText(),
        QStringLiteral("Internet Connection: ") + ConnectAnswer,
        QStringLiteral("Proxy: ") + ProxyAnswer,
        QStringLiteral("Error Massage: ") + ErrorAnswer,
        QStringLiteral("Error Descreption: ") + txtError->toPlainText(),
        QString(41, QLatin1Char('*')),
        QStringLiteral("Note: ") + txtDesc->toPlainText(),
    };
    QString text = lines.join(QStringLiteral("\r\n"));
    if (chkError->isChecked())
        text += QStringLiteral("\r\n*************************ErrorLog***********************\r\n")
                + ReadErrorLog();
    return text;
}

void frmSupport::SendData()
{
    // A send already in flight or a closing window makes Submit do nothing.
    if (m_inFlight.busy() || isClosing(this))
        return; // one request at a time
    activity().run(LongKind::Mail, [this] { sendRequest(); });
}

void frmSupport::sendRequest()
{
    // A request whose four boxes are all empty is dropped with no message. Any one filled box lets
    // it go on.
    if (txtName->text().isEmpty() && txtEmail->text().isEmpty() && txtError->toPlainText().isEmpty()
        && txtDesc->toPlainText().isEmpty())
        return;
    // Any server name given here is a server; without one the request stays
    // in the window as typed.
    const QString server = mailServerOrAsk({}, false, 1);
    if (server.isEmpty())
        return;
    // A server that cannot be stored is said and serves this request all the same.
    StoreSettings({{QStringLiteral("EmailServer"), server}});
    // The address the user typed is the one used; the stored one fills an empty box.
    if (txtEmail->text().isEmpty())
        txtEmail->setText(QuerySetting(QStringLiteral("Email")).toString());
    // The text is fixed before events run, so edits made during the send do not change what is
    // mailed.
    const QString request = requestText();
    DoEvents();
    // The events just run can have closed the window, so it is checked again before mailing.
    if (isClosing(this))
        return;
    SmtpClient mail;
    // With no connection, CheckConnection short-circuits and no mail is tried, so LastFailure
    // stays empty and only the general message is shown. The lambda captures by reference and runs
    // inside m_inFlight.run.
    const bool sent = CheckConnection() && m_inFlight.run(mail, [&] {
        return mail.SendEmail(server, QStringLiteral("Brindlewick User"), txtEmail->text(), QStringLiteral("Pellor"),
                              QString::fromLatin1(SupportAddress),
                              QStringLiteral("Brindlewick Technical Support Request"), request);
    });
    // UnloadSupport hands the window to m_inFlight.release. Once that has happened nothing here
    // may touch the window's fields.
    if (m_inFlight.released())
        return; // closed while it was sent
    DoEvents();
    if (!sent) {
        // What was typed stays for another try.
        Inform((mail.LastFailure.isEmpty() ? QString() : mail.LastFailure + QStringLiteral("\r\n"))
                   + QStringLiteral("Your support request was not sent. It stays in the window; submit it again when "
                                    "the mail server can be reached."),
               Msg::OKOnly + Msg::Exclamation, QStringLiteral("Brindlewick Technical Support "), this);
        return;
    }
    // Only a request that went closes the window.
    CloseSupport();
}

void frmSupport::CloseSupport()
{
    // The close goes on only if beginClosing allows it.
    if (!beginClosing(this))
        return;
    // Any send in flight is aborted before the window rolls up and unloads.
    m_inFlight.abort();
    RollWindow(this, 25);
    UnloadSupport();
}

void frmSupport::Panel1_MouseMove(int Index)
{
    QLabel *button = Panel1[Index];
    const QRect at = button->geometry();
    // A marker already at this label's left edge is left as it is, so pointer moves within one
    // label do no extra work.
    if (Shape1->isVisible() && Shape1->geometry().left() == at.left())
        return;
    Shape1->setGeometry(at);
    Shape1->show();
    DoEvents();
}

bool frmSupport::eventFilter(QObject *watched, QEvent *event)
{
    const int index = Panel1.indexOf(qobject_cast<QLabel *>(watched));
    if (index >= 0) {
        switch (event->type()) {
        case QEvent::MouseMove: Panel1_MouseMove(index); break;
        // Pressing turns the marker's box green; releasing turns it back to yellow.
        case QEvent::MouseButtonPress: Shape1->setStyleSheet(QStringLiteral("color: #00ff00;")); break;
        case QEvent::MouseButtonRelease:
            Shape1->setStyleSheet(QStringLiteral("color: #ffff00;"));
            // Unlike the speech bar, the release always clicks, with no enabled check, and the
            // event is consumed.
            Panel1_Click(index);
            return true;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmSupport::mouseMoveEvent(QMouseEvent *event)
{
    // A move over the window itself, away from the labels, hides the marker.
    Shape1->hide();
    QWidget::mouseMoveEvent(event);
}

frmSupport *supportWindow()
{
    return liveWindow(g_support);
}

void ShowSupport(QWidget *owner, int tickerTopTwips)
{
    // The window is created once and made application-modal before its first show. Later calls
    // only move and raise it.
    if (!liveWindow(g_support)) {
        g_support = new frmSupport(owner);
        g_support->setWindowModality(Qt::ApplicationModal);
    }
    frmSupport *w = g_support;
    if (owner) {
        // The window is centred horizontally on the owner: an owner 800 pixels wide and a window
        // 400 wide give a left of 200. The top is tickerTopTwips converted to pixels, and both are
        // mapped to screen coordinates.
        const int left = owner->width() / 2 - w->width() / 2;
        w->move(owner->mapToGlobal(QPoint(left, Twips::toPixelsY(tickerTopTwips, owner))));
    } else {
        FormInstance<frmSupport>::centreOnScreen(w);
    }
    w->show();
    w->raise();
}

void UnloadSupport()
{
    frmSupport *w = g_support;
    if (!w)
        return;
    // The pointer is cleared first, so supportWindow reads null at once and a second call returns
    // early.
    g_support.clear();
    w->hide();
    // The window is hidden and passed to m_inFlight.release instead of being deleted here.
    // sendRequest checks released() when its send returns.
    w->m_inFlight.release(w);
}
