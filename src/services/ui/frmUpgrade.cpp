/*
 * A frameless notice of a new version with four link labels: start an FTP download of the upgrade
 * archive, open the maker's page or its download anchor, or close. StartDownload asks for a save
 * path, fills the FtpDownload fields and starts the transfer. From then on the download's signals
 * append sent commands to Text1, report unexpected replies, show byte counts in Label1 and end in
 * downloadEnded. Timer1 recomputes the rate and time left every second from BytesReceived. The
 * window lives in a FormInstance: ShowUpgrade stores a callback for Close, and CloseUpgrade
 * cancels the download before unloading.
 */
#include "services/ui/frmUpgrade.h"

#include "core/Connection.h"
#include "core/Sites.h"
#include "core/ui/ClosingGuard.h"
#include "core/ui/WindowEffects.h"
#include "platform/Dialogs.h"
#include "platform/Sleep.h"
#include "platform/SocketControl.h"
#include "platform/Twips.h"
#include "platform/ui/DesignRow.h"
#include "platform/ui/FormInstance.h"
#include "services/FtpDownload.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTimer>

namespace {

FormInstance<frmUpgrade> g_upgrade;

const char *const NavCaptions[] = {"Start Download", "Get More Information", "Take Me To Download Area", "Close"};
// The left edge of each caption, in twips, in the same order as NavCaptions.
constexpr int NavLeft[] = {120, 1560, 3240, 5520};

void place(QWidget *w, int left, int top, int width, int height)
{
    // Design positions are in twips and are converted to pixels for the widget's own screen.
    w->setGeometry(Twips::toPixelsX(left, w), Twips::toPixelsY(top, w), Twips::toPixelsX(width, w),
                   Twips::toPixelsY(height, w));
}

void colour(QLabel *label, const QColor &c)
{
    QPalette p = label->palette();
    // eventFilter reads this same palette colour back to tell whether a label is already marked
    // red.
    p.setColor(QPalette::WindowText, c);
    label->setPalette(p);
}

} // namespace

QString plainNumber(double value)
{
    // 15 significant digits; a leading zero before the point is dropped. For example, 0.5 gives
    // ".5", -0.25 gives "-.25" and 1.5 stays "1.5".
    QString text = QString::number(value, 'g', 15);
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    else if (text.startsWith(QLatin1String("-0.")))
        text.remove(1, 1);
    return text;
}

frmUpgrade::frmUpgrade(QWidget *parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmUpgrade"));
    setWindowTitle(QString());
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setMouseTracking(true);
    // 1485 twips tall: Text1, Label2 and Label3, placed from 1560 down, lie below this and show
    // only once StartDownload doubles the height.
    resize(Twips::toPixelsX(6030, this), Twips::toPixelsY(1485, this));

    Label1 = new QLabel(QStringLiteral("Pellor is pleased to announced the new version of Brindlewick."), this);
    QFont f(QStringLiteral("Times New Roman"), 12);
    f.setItalic(true);
    Label1->setFont(f);
    Label1->setWordWrap(true);
    colour(Label1, QColor(64, 64, 64));
    place(Label1, 240, 120, 5535, 615);

    QList<DesignCell> row;
    for (int i = 0; i < 4; ++i) {
        auto *nav = new QLabel(QString::fromLatin1(NavCaptions[i]), this);
        QFont u = nav->font();
        u.setUnderline(true);
        nav->setFont(u);
        colour(nav, QColor(0, 0, 255));
        nav->setCursor(Qt::PointingHandCursor);
        nav->setMouseTracking(true);
        nav->installEventFilter(this);
        lblNav << nav;
        row << DesignCell{nav, NavLeft[i], 0};
    }
    const int right = placeRow(row, 1200, 195);
    // The window widens when needed so the last label's right edge, as returned by placeRow, keeps
    // a 120-twip margin.
    resize(qMax(width(), right + Twips::toPixelsX(120, this)), height());
    lblNav[0]->setEnabled(false);

    Text1 = new QPlainTextEdit(this);
    Text1->setReadOnly(true);
    place(Text1, 120, 1560, 5775, 855);
    Label2 = new QLabel(this);
    place(Label2, 120, 2520, 1935, 255);
    Label3 = new QLabel(this);
    place(Label3, 2160, 2520, 3135, 255);

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    // The timer runs from creation, with or without a download.
    Timer1->start();

    ftp = new FtpDownload(this);
    connect(ftp, &FtpDownload::commandSent, this,
            [this](const QString &line) { Text1->moveCursor(QTextCursor::End); Text1->insertPlainText(line + QStringLiteral("\r\n")); });
    // The download's words come from its sockets' signals: said without a
    // loop of their own, so that nothing beneath is held, and one box at a
    // time (later words take the open box's place).
    connect(ftp, &FtpDownload::unexpectedReply, this, [this](const QString &reply) {
        Inform(QStringLiteral("Error! ") + reply, Msg::OKOnly | Msg::Critical, QStringLiteral("DOZiva"), this);
    });
    connect(ftp, &FtpDownload::progress, this, [this](qint64 received, qint64 total) {
        // The announcement in Label1 is replaced by "received / total" as bytes arrive.
        Label1->setText(QString::number(received) + QStringLiteral(" / ") + QString::number(total));
    });
    connect(ftp, &FtpDownload::finished, this, [this](bool complete, const QString &why) { downloadEnded(complete, why); });
}

void frmUpgrade::lblNav_Click(int Index)
{
    if (isClosing(this))
        return;
    switch (Index) {
    case 0:
        if (lblNav[0]->isEnabled())
            StartDownload();
        break;
    case 1:
    case 2:
        // Index 1 opens the page and index 2 its download anchor. Either way the window then
        // closes.
        OpenUrl(siteUrl(Site::MakerSite, Index == 1 ? QStringLiteral("/brindlewick.htm")
                                                    : QStringLiteral("/brindlewick.htm#download")));
        CloseUpgrade();
        break;
    case 3: {
        // The callback is copied before CloseUpgrade, which can unload the window and with it the
        // member, and only the copy is called.
        const std::function<void()> back = backToSettings;
        CloseUpgrade();
        if (back)
            back();
        break;
    }
    default: break;
    }
}

void frmUpgrade::StartDownload()
{
    if (ftp->active())
        return;
    // The save dialog and the download's start; the transfer then runs on
    // events of its own and holds no wait, so nothing asks whether another
    // action runs.
    resize(width(), Twips::toPixelsY(1485 * 2, this));
    if (!CheckConnection())
        return;
    lblNav[0]->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The flag records that this window set the override cursor, so downloadEnded restores it only
    // once and only when it was set.
    m_hourglass = true;

    const QString local = ShowSave(QStringLiteral("Brindlewick Upgrade"), QStringLiteral("Brw504U.zip"),
                                   QStringLiteral("Zip File"), QStringLiteral("zip"));
    // A cancelled save dialog restores the cursor and starts nothing.
    if (local.isEmpty()) {
        QApplication::restoreOverrideCursor();
        m_hourglass = false;
        return;
    }
    // "host" or "host:port" of the maker's FTP server.
    const ServerAddress server = serverAddress(siteHost(Site::MakerFtp), 21);
    ftp->FtpHost = server.host;
    ftp->FtpPort = quint16(server.port);
    ftp->LocalFile = local;
    ftp->RemoteFile = QStringLiteral("/pellor/Brw504U.zip");
    // The rate baseline is reset so the first tick measures only this transfer.
    m_bytesAtLastTick = 0;
    ftp->start();
}

void frmUpgrade::downloadEnded(bool complete, const QString &why)
{
    if (m_hourglass) {
        QApplication::restoreOverrideCursor();
        m_hourglass = false;
    }
    // Success tells the user, then closes. A failure keeps the window open and shows the reason
    // with the note.
    if (complete) {
        Inform(QStringLiteral("Download complate.\r\nClose Brindlewick, unzip Brw504U.zip and run setup.exe"),
               Msg::OKOnly | Msg::Information, QStringLiteral("Done"), this);
        CloseUpgrade();
        return;
    }
    Inform(why + QStringLiteral("\r\nThe upgrade was not downloaded; nothing of it was kept."),
           Msg::OKOnly | Msg::Critical, QStringLiteral("DOZiva"), this);
}

void frmUpgrade::Timer1_Timer()
{
    // The bytes since the last tick, one second ago at this interval. For example, 1,048,576 bytes
    // gives "1024 KB/s", and with 5,242,880 in total it leaves (5,242,880 − 1,048,576) / 1,048,576
    // = 4, so "4 Sec left.".
    const qint64 d = ftp->BytesReceived - m_bytesAtLastTick;
    Label2->setText(plainNumber(double(d) / 1024) + QStringLiteral(" KB/s"));
    // Zero or fewer new bytes, as before any download, shows the idle text instead of a division.
    if (d < 1)
        Label3->setText(QStringLiteral("Dun"));
    else
        Label3->setText(plainNumber(double(ftp->TotalBytes - ftp->BytesReceived) / double(d)) +
                        QStringLiteral(" Sec left."));
    m_bytesAtLastTick = ftp->BytesReceived;
}

void frmUpgrade::CloseUpgrade()
{
    if (!beginClosing(this))
        return;
    // The transfer is cancelled before the window rolls up and unloads.
    ftp->cancel();
    RollWindow(this, 25);
    DoEvents();
    UnloadUpgrade();
}

bool frmUpgrade::eventFilter(QObject *watched, QEvent *event)
{
    const int index = lblNav.indexOf(qobject_cast<QLabel *>(watched));
    if (index >= 0) {
        if (event->type() == QEvent::MouseMove) {
            // The labels are recoloured only when the one under the pointer is not red yet. Then
            // every label goes blue and this one red.
            if (lblNav[index]->palette().color(QPalette::WindowText) != QColor(255, 0, 0)) {
                for (QLabel *nav : std::as_const(lblNav))
                    colour(nav, QColor(0, 0, 255));
                colour(lblNav[index], QColor(255, 0, 0));
            }
        } else if (event->type() == QEvent::MouseButtonRelease && lblNav[index]->isEnabled()) {
            lblNav_Click(index);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmUpgrade::mouseMoveEvent(QMouseEvent *event)
{
    // A move over the window's background resets every label to blue.
    for (QLabel *nav : std::as_const(lblNav))
        colour(nav, QColor(0, 0, 255));
    QWidget::mouseMoveEvent(event);
}

frmUpgrade *upgradeWindow()
{
    return g_upgrade.get();
}

void ShowUpgrade(std::function<void()> backToSettings)
{
    // Each call replaces the stored callback, so Close uses the one from the latest ShowUpgrade.
    g_upgrade.show()->backToSettings = std::move(backToSettings);
}

void UnloadUpgrade()
{
    g_upgrade.unload();
}
