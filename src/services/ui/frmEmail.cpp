/*
 * Collects the fields of one outgoing mail, checks them and sends it through SmtpClient, showing
 * progress in the status label. The window is a single instance held in g_email. ShowEmail creates
 * it or reuses it, and it stays modal until Close, the close box or a successful send calls
 * cmdclose_Click. A send runs through the SendMail command and activity(), and m_inFlight tracks
 * it. If the window is unloaded during a send, UnloadEmail releases the window to m_inFlight, and
 * send then returns without touching it.
 */
#include "services/ui/frmEmail.h"

#include "core/Connection.h"
#include "core/ErrorLog.h"
#include "core/Activity.h"
#include "core/Registry.h"
#include "core/ui/ClosingGuard.h"
#include "core/ui/CommandActions.h"
#include "core/ui/WindowEffects.h"
#include "platform/Dialogs.h"
#include "platform/Twips.h"
#include "platform/ui/CloseBox.h"
#include "platform/ui/FormInstance.h"
#include "services/MailJobs.h"
#include "services/SmtpClient.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Cleared by UnloadEmail, or automatically when the window is destroyed; liveWindow(g_email)
// decides whether ShowEmail builds a new window.
QPointer<frmEmail> g_email;
} // namespace

frmEmail::frmEmail(QWidget *parent) : QWidget(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("frmEmail"));
    setWindowTitle(QStringLiteral("New Massage"));

    // A null tip leaves the box without a tooltip, as the recipient's name, subject and server
    // boxes show.
    const auto field = [this](const char *name, const char *tip) {
        auto *box = new QLineEdit(this);
        box->setObjectName(QLatin1String(name));
        if (tip)
            box->setToolTip(QLatin1String(tip));
        return box;
    };
    txtFromEmail = field("txtFromEmail", "Email");
    txtFromName = field("txtFromName", "Name");
    txtToEmail = field("txtToEmail", "Recipient Email");
    txtToName = field("txtToName", nullptr);
    txtSubject = field("txtSubject", nullptr);
    txtBody = new QPlainTextEdit(this);
    txtBody->setObjectName(QStringLiteral("txtBody"));
    txtServer = field("txtServer", nullptr);
    chkError = new QCheckBox(QStringLiteral("Send Errors Log"), this);
    cmdSend = new QPushButton(QStringLiteral("&Send"), this);
    cmdSend->setToolTip(QStringLiteral("Send Email"));
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setToolTip(QStringLiteral("Close Window"));
    StatusTxt = new QLabel(this);
    StatusTxt->setFrameShape(QFrame::StyledPanel);
    StatusTxt->setFrameShadow(QFrame::Sunken);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("From:"), txtFromEmail);
    form->addRow(QStringLiteral("Name:"), txtFromName);
    form->addRow(QStringLiteral("To:"), txtToEmail);
    form->addRow(QStringLiteral("Recipient's Name:"), txtToName);
    form->addRow(QStringLiteral("Subject:"), txtSubject);
    form->addRow(QStringLiteral("Body:"), txtBody);
    form->addRow(QStringLiteral("E-Mail Server:"), txtServer);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(chkError);
    buttons->addStretch();
    buttons->addWidget(cmdSend);
    buttons->addWidget(cmdClose);
    auto *all = new QVBoxLayout(this);
    all->addLayout(form);
    all->addLayout(buttons);
    all->addWidget(StatusTxt);

    // Send waits while another long action runs.
    commands().define(Command::SendMail, this, [this](const CommandArg &) { cmdSend_Click(); });
    // The click only triggers the command; cmdSend_Click runs when the command's handler does.
    commands().follow(cmdSend, Command::SendMail);
    connect(cmdSend, &QPushButton::clicked, this, [] { commands().trigger(Command::SendMail); });
    connect(cmdClose, &QPushButton::clicked, this, &frmEmail::cmdclose_Click);
    // The close box unloads the window as Close does: a new message starts empty.
    onCloseBox(this, [this] { cmdclose_Click(); });
    resize(Twips::toPixelsX(6600, this), Twips::toPixelsY(5400, this));
    // Only the server and the sender's address come from settings; every other box starts empty.
    Form_Load();
}

void frmEmail::Form_Load()
{
    txtServer->setText(QuerySetting(QStringLiteral("EmailServer")).toString());
    txtFromEmail->setText(QuerySetting(QStringLiteral("Email")).toString());
}

void frmEmail::cmdSend_Click()
{
    // A window that is already closing also refuses a new send.
    if (m_inFlight.busy() || isClosing(this))
        return; // one mail at a time
    activity().run(LongKind::Mail, [this] { send(); });
}

void frmEmail::send()
{
    if (!CheckConnection())
        return;
    // Shows a critical box and puts the cursor in the empty field, so the user can type straight
    // into it.
    const auto missing = [](const QString &text, QLineEdit *box) {
        MsgBox(text, Msg::OKOnly + Msg::Critical, QStringLiteral("Please fill empty fileds"));
        box->setFocus();
    };
    // Checks run in order (server, recipient, sender), and only the first gap is reported.
    if (txtServer->text().isEmpty()) {
        missing(QStringLiteral("You must enter your Email server (Ex.: \"") + QString::fromLatin1(ExampleSmtpServer)
                    + QStringLiteral("\")"),
                txtServer);
        return;
    }
    if (txtToEmail->text().isEmpty()) {
        missing(QStringLiteral("You must enter Recipient's E-mail address (Ex.: \"friend@example.com\")"), txtToEmail);
        return;
    }
    // A mail needs a sender: a name alone or an address alone fills the
    // "From:" header, with neither it would hold nothing.
    if (txtFromEmail->text().trimmed().isEmpty() && txtFromName->text().trimmed().isEmpty()) {
        missing(QStringLiteral("You must enter your E-mail address (Ex.: \"you@example.com\")"), txtFromEmail);
        return;
    }
    if (!CheckConnection())
        return;
    // The log follows the body after a CRLF; unticked, the body still gets the trailing CRLF
    // followed by nothing.
    const QString log = chkError->isChecked() ? ReadErrorLog() : QString();
    SmtpClient mail;
    mail.statusChanged = [this](const QString &s) { StatusTxt->setText(s); };
    // The body lambda captures the fields by reference, so it reads them at the moment it runs
    // inside m_inFlight.run.
    const bool sent = m_inFlight.run(mail, [&] {
        return mail.SendEmail(txtServer->text(), txtFromName->text(), txtFromEmail->text(), txtToName->text(),
                              txtToEmail->text(), txtSubject->text(),
                              txtBody->toPlainText() + QStringLiteral("\r\n") + log);
    });
    // Once released, the window belongs to the unload path, so no widget may be touched here.
    if (m_inFlight.released())
        return; // closed while it was sent
    if (!sent) {
        // What was typed stays for another try.
        // The box only informs: the window takes the user's keys again at
        // once, and a second failure while it is up takes its place.
        StatusTxt->setText(QStringLiteral("Mail Not Sent"));
        Inform(mail.LastFailure, Msg::OKOnly + Msg::Information, QString(), this);
        return;
    }
    // On success the window unloads, so the next ShowEmail opens an empty message.
    StatusTxt->setText(QStringLiteral("Mail Sent"));
    QApplication::beep();
    cmdclose_Click();
}

void frmEmail::cmdclose_Click()
{
    // A second close request made while one is in progress does nothing.
    if (!beginClosing(this))
        return;
    // The pending send is aborted before the roll effect, so the window is not left waiting on it.
    m_inFlight.abort();
    RollWindow(this, 25);
    UnloadEmail();
}

frmEmail *emailWindow()
{
    return liveWindow(g_email);
}

// A window that is still loaded keeps what was typed. For example, an owner 800 px wide and a
// window 400 px wide give left = 200, and the top is placed 700 twips below tickerTopTwips.
frmEmail *ShowEmail(QWidget *owner, int tickerTopTwips)
{
    if (!liveWindow(g_email)) {
        g_email = new frmEmail(owner);
        g_email->setWindowModality(Qt::ApplicationModal);
    }
    frmEmail *w = g_email;
    if (owner) {
        const int left = owner->width() / 2 - w->width() / 2;
        w->move(owner->mapToGlobal(QPoint(left, Twips::toPixelsY(tickerTopTwips + 700, owner))));
    } else {
        FormInstance<frmEmail>::centreOnScreen(w);
    }
    w->show();
    w->raise();
    return w;
}

// g_email is cleared first, so emailWindow returns nullptr and the next ShowEmail builds a new
// window. The window is then passed to m_inFlight.release, and released() is what send checks
// after its mail returns.
void UnloadEmail()
{
    frmEmail *w = g_email;
    if (!w)
        return;
    g_email.clear();
    w->hide();
    w->m_inFlight.release(w);
}
