#include "retrieval/ui/NetSetting.h"

#include "core/ui/ClosingGuard.h"
#include "platform/ui/FormInstance.h"
#include "core/Registry.h"
#include "core/ui/WindowEffects.h"
#include "core/ui/frmSplash.h"
#include "platform/Sleep.h"
#include "transport/TransferFetch.h"
#include "services/ui/Thanks.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace {
FormInstance<NetSetting> g_netSetting;

QString checkValue(const QCheckBox *box)
{
    return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}
} // namespace

NetSetting::NetSetting(QWidget *parent) : QWidget(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("NetSetting"));
    setWindowTitle(QStringLiteral("Brindlewick Setting"));

    Label1 = new QLabel(QStringLiteral("Enter your Email server (ex. mail.example.com):"), this);
    Label2 = new QLabel(QStringLiteral("Enter your news server (ex. news.example.com):"), this);
    Label3 = new QLabel(QStringLiteral("Enter your Email address (ex. you@example.com):"), this);
    for (int i = 0; i < 3; ++i)
        txtData << new QLineEdit(this);
    chkProxy = new QCheckBox(QStringLiteral("Use proxy server:"), this);
    txtProxy = new QLineEdit(this);
    Check1 = new QCheckBox(QStringLiteral("Prompt me to dial when connection is neaded"), this);
    cmdclose = new QPushButton(QStringLiteral("&Close"), this);

    // Design state: both boxes unticked, so the proxy box starts disabled.
    txtProxy->setEnabled(false);

    auto *grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0, 1, 2);
    grid->addWidget(txtData[0], 1, 0, 1, 2);
    grid->addWidget(Label2, 2, 0, 1, 2);
    grid->addWidget(txtData[1], 3, 0, 1, 2);
    grid->addWidget(Label3, 4, 0, 1, 2);
    grid->addWidget(txtData[2], 5, 0, 1, 2);
    grid->addWidget(chkProxy, 6, 0);
    grid->addWidget(txtProxy, 6, 1);
    grid->addWidget(Check1, 7, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdclose);
    grid->addLayout(buttons, 8, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    setMinimumWidth(380);

    connect(Check1, &QCheckBox::toggled, this, &NetSetting::Check1_Click);
    connect(chkProxy, &QCheckBox::toggled, this, &NetSetting::chkProxy_Click);
    connect(cmdclose, &QPushButton::clicked, this, &NetSetting::cmdclose_Click);

    adjustSize();
    Form_Load();
}

void NetSetting::Form_Load()
{
    init();
}

void NetSetting::init()
{
    // The splash stays up, painted, for a moment; this dialog is not shown yet.
    PaintedSleep(2000);
    UnloadSplash();
    txtData[1]->setText(QuerySetting(QStringLiteral("NewsServer")).toString());
    txtData[0]->setText(QuerySetting(QStringLiteral("EmailServer")).toString());
    txtData[2]->setText(QuerySetting(QStringLiteral("Email")).toString());
    // Marked at once, so the next start is no first run even if this dialog
    // never closes through its button; a mark not stored is tried again,
    // and said, when it closes.
    m_marked = SaveSetting(QStringLiteral("RunOnce"), QStringLiteral("1"))
               && SaveSetting(QStringLiteral("ShutDown"), QStringLiteral("0"));
    DoEvents();
}

// The boxes store at once; one that cannot be stored is said, with the
// rest, when the dialog closes.
void NetSetting::Check1_Click()
{
    SaveSetting(QStringLiteral("Prompt"), checkValue(Check1));
}

void NetSetting::chkProxy_Click()
{
    txtProxy->setEnabled(chkProxy->isChecked());
    SaveSetting(QStringLiteral("ProxyE"), checkValue(chkProxy));
    ApplyStoredProxy();
}

void NetSetting::closeEvent(QCloseEvent *event)
{
    // Closed by the window's own close box: go on as Close does, or the
    // first run would end with no window and a program still running.
    event->ignore();
    cmdclose_Click();
}

void NetSetting::cmdclose_Click()
{
    // The roll-up lets events run; a second click must not start it again.
    if (!beginClosing(this))
        return;
    QList<SettingValue> values;
    if (!m_marked)
        values << SettingValue{QStringLiteral("RunOnce"), QStringLiteral("1")}
               << SettingValue{QStringLiteral("ShutDown"), QStringLiteral("0")};
    values << SettingValue{QStringLiteral("Prompt"), checkValue(Check1)};
    // Empty boxes keep whatever is stored.
    const QList<std::pair<const char *, int>> boxes = {{"NewsServer", 1}, {"Email", 2}, {"EmailServer", 0}};
    for (const auto &[name, box] : boxes)
        if (!txtData[box]->text().isEmpty())
            values << SettingValue{QString::fromLatin1(name), txtData[box]->text()};
    values << SettingValue{QStringLiteral("Proxy"), txtProxy->text()}
           << SettingValue{QStringLiteral("ProxyE"), checkValue(chkProxy)};
    // Said before the dialog goes, with what was typed, so nothing is lost
    // without a word.
    StoreSettings(values, typedText());
    ApplyStoredProxy();

    RollWindow(this, 25);
    UnloadNetSetting();
    DoEvents();
    // From here on this form is on its way out: touch no member.
    ShowThanks();
    DoEvents();
}

QString NetSetting::typedText() const
{
    const QString proxy = chkProxy->isChecked() ? txtProxy->text() : QStringLiteral("none");
    const QString rows[][2] = {{QStringLiteral("Mail server"), txtData[0]->text()},
                               {QStringLiteral("News server"), txtData[1]->text()},
                               {QStringLiteral("E-mail address"), txtData[2]->text()},
                               {QStringLiteral("Proxy"), proxy}};
    QString text = QStringLiteral("What you entered, to enter again in Options once the file can be written:");
    for (const auto &row : rows)
        text += QStringLiteral("\r\n") + row[0] + QStringLiteral(": ") + row[1];
    return text;
}

NetSetting *netSettingWindow()
{
    return g_netSetting.get();
}

void ShowNetSetting()
{
    g_netSetting.show();
}

void UnloadNetSetting()
{
    g_netSetting.unload();
}
