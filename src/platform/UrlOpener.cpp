#include "platform/UrlOpener.h"

#include "platform/Dialogs.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

namespace {
std::function<bool(const QUrl &)> &handler()
{
    static std::function<bool(const QUrl &)> h;
    return h;
}
} // namespace

bool isOpenableUrl(const QUrl &url, const QString &ownFolder)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty();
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
    const bool opened = handler() ? handler()(url) : QDesktopServices::openUrl(url);
    if (!opened) {
        // No browser (or mail program) took the address: the user is told
        // which one, so it can be opened by hand.
        const bool mail = url.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) == 0;
        const QString address = url.isLocalFile() ? url.toLocalFile() : url.toString();
        MsgBox((mail ? QStringLiteral("The mail program could not be started for\r\n")
                     : QStringLiteral("The page could not be opened in the browser:\r\n"))
                   + address + QStringLiteral("\r\n\r\nCheck that a default ")
                   + (mail ? QStringLiteral("mail program") : QStringLiteral("web browser"))
                   + QStringLiteral(" is set up on this computer."),
               Msg::OKOnly + Msg::Exclamation, QStringLiteral("Page Not Opened"));
    }
    return opened;
}

void setUrlOpenerHandler(std::function<bool(const QUrl &)> h)
{
    handler() = std::move(h);
}
