#include "platform/Help.h"

#include "platform/Dialogs.h"
#include "platform/Latin1File.h"
#include "platform/UrlOpener.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QUrl>

namespace {
// Copies the built-in pages out, so the browser can open them as files.
// The first page that could not be written and why ("" when all were).
QString writePages(const QString &folder)
{
    QString failed;
    if (!QDir().mkpath(folder))
        return QDir::toNativeSeparators(folder);
    QDirIterator it(QStringLiteral(":/help"), QDir::Files);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = folder + QLatin1Char('/') + it.fileName();
        QFile in(source);
        if (!in.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = in.readAll();
        const auto current = readBinaryFile(target);
        QString why;
        if ((!current || *current != bytes) && !saveFileAtomically(target, bytes, &why) && failed.isEmpty())
            failed = QDir::toNativeSeparators(target) + QStringLiteral("\r\n(") + why + QLatin1Char(')');
    }
    return failed;
}
} // namespace

QString helpPagePath(int contextId, const QString &programFolder)
{
    return programFolder + QStringLiteral("/help/") + QString::number(contextId) + QStringLiteral(".html");
}

bool OpenHelpTopic(int contextId, const QString &programFolder)
{
    if (!QFile::exists(QStringLiteral(":/help/%1.html").arg(contextId)))
        return false;
    // Pages that could not be written (a full disk) would show the old
    // help or none: said, and nothing is opened.
    if (const QString failed = writePages(programFolder + QStringLiteral("/help")); !failed.isEmpty()) {
        MsgBox(QStringLiteral("The help pages could not be written to\r\n") + failed
                   + QStringLiteral(".\r\n\r\nMake room on the disk and try again."),
               Msg::OKOnly + Msg::Exclamation, QStringLiteral("Help"));
        return false;
    }
    return openExternalUrl(QUrl::fromLocalFile(helpPagePath(contextId, programFolder)), programFolder);
}
