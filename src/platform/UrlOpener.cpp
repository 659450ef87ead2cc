#include "platform/UrlOpener.h"

#include "platform/Dialogs.h"
#include "platform/Sleep.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <memory>

namespace {
std::function<bool(const QUrl &)> &handler()
{
    static std::function<bool(const QUrl &)> h;
    return h;
}


// The desktop's openers handed an address: those still running, and how
// many have not said yet whether a browser took the page. A running opener
// has no other owner that could delete it (that would end the browser it
// waits for); one still running when the program ends is held here, not
// lost.
class DesktopOpeners
{
public:
    static DesktopOpeners &instance()
    {
        static DesktopOpeners openers;
        return openers;
    }
    void started(QProcess *opener)
    {
        m_running << opener;
        ++m_undecided;
    }
    void decided() { --m_undecided; }
    void ended(QProcess *opener) { m_running.removeOne(opener); }
    int undecided() const { return m_undecided; }

    // How long an opener is given to say that it failed. One that runs
    // longer is running the browser itself (it waits for the browser to
    // close), so the page is open.
    int verdictMs = 10000;

private:
    QList<QProcess *> m_running;
    int m_undecided = 0;
};

void sayNotOpened(const QUrl &url)
{
    // No browser (or mail program) took the address: the user is told
    // which one, so it can be opened by hand.
    const bool mail = url.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) == 0;
    const QString address = url.isLocalFile() ? url.toLocalFile() : url.toString();
    // It only informs, and may come from the opener's signal inside any
    // wait: shown without a loop of its own.
    Inform((mail ? QStringLiteral("The mail program could not be started for\r\n")
                 : QStringLiteral("The page could not be opened in the browser:\r\n"))
               + address + QStringLiteral("\r\n\r\nCheck that a default ")
               + (mail ? QStringLiteral("mail program") : QStringLiteral("web browser"))
               + QStringLiteral(" is set up on this computer."),
           Msg::OKOnly + Msg::Exclamation, QStringLiteral("Page Not Opened"));
}

// Hands the address to the desktop's opener (xdg-open) without waiting for
// it: its exit status, when it comes within the verdict time, says whether
// a browser took the page, and a failure is said then.
void startDesktopOpener(const QString &program, const QUrl &url)
{
    auto *opener = new QProcess;
    opener->setProgram(program);
    opener->setArguments({url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
    // No pipes: a browser left running after the program ends writes nowhere.
    opener->setStandardInputFile(QProcess::nullDevice());
    opener->setProcessChannelMode(QProcess::ForwardedChannels);
    const auto decided = std::make_shared<bool>(false);
    const auto verdict = [decided, url](bool opened) {
        if (*decided)
            return;
        *decided = true;
        if (opened || programEnding() || QCoreApplication::closingDown()) {
            DesktopOpeners::instance().decided();
            return;
        }
        // Said from the event loop, not from inside the process's signal.
        QTimer::singleShot(0, qApp, [url] {
            sayNotOpened(url);
            DesktopOpeners::instance().decided();
        });
    };
    const auto ended = [opener, verdict](bool opened) {
        verdict(opened);
        DesktopOpeners::instance().ended(opener);
        opener->deleteLater();
    };
    QObject::connect(opener, &QProcess::finished, opener, [ended](int code, QProcess::ExitStatus status) {
        ended(status == QProcess::NormalExit && code == 0);
    });
    QObject::connect(opener, &QProcess::errorOccurred, opener, [ended](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            ended(false);
    });
    QTimer::singleShot(DesktopOpeners::instance().verdictMs, opener, [verdict] { verdict(true); });
    DesktopOpeners::instance().started(opener);
    opener->start();
}

// The desktop's opener where it has one that reports its outcome.
QString desktopOpener()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    return QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
#else
    return QString();
#endif
}
} // namespace

bool isWebUrl(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
           && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

bool isOpenableUrl(const QUrl &url, const QString &ownFolder)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return isWebUrl(url);
    if (scheme == QLatin1String("mailto"))
        return true;
    if (scheme == QLatin1String("file") && !ownFolder.isEmpty()) {
        // Only the program's own generated files, never a path that climbs out.
        const QString own = QDir::cleanPath(QFileInfo(ownFolder).absoluteFilePath()) + QLatin1Char('/');
        const QString target = QDir::cleanPath(QFileInfo(url.toLocalFile()).absoluteFilePath());
        return target.startsWith(own);
    }
    return false;
}

bool openExternalUrl(const QUrl &url, const QString &ownFolder)
{
    if (!isOpenableUrl(url, ownFolder))
        return false;
    if (!handler()) {
        if (const QString opener = desktopOpener(); !opener.isEmpty()) {
            startDesktopOpener(opener, url);
            return true;
        }
    }
    const bool opened = handler() ? handler()(url) : QDesktopServices::openUrl(url);
    if (!opened)
        sayNotOpened(url);
    return opened;
}

bool openWebAddress(const QUrl &url)
{
    return isWebUrl(url) && openExternalUrl(url);
}

int undecidedUrlOpens()
{
    return DesktopOpeners::instance().undecided();
}

void setOpenerVerdictMs(int ms)
{
    DesktopOpeners::instance().verdictMs = qMax(1, ms);
}

void setUrlOpenerHandler(std::function<bool(const QUrl &)> h)
{
    handler() = std::move(h);
}
