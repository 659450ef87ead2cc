#include "transport/HttpReply.h"

#include "text/ReadableCut.h"

#include <QRegularExpression>

namespace {

// When the headers promise a body longer than what came (the server
// closed in the middle of the page): what happened, in words; "" otherwise.
QString cutShort(const QString &reply)
{
    const int headEnd = reply.indexOf(QLatin1String("\r\n\r\n"));
    if (headEnd < 0)
        return QString();
    static const QRegularExpression lengthLine(QStringLiteral("(?:^|\\r\\n)content-length:[ \\t]*(\\d+)"),
                                               QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = lengthLine.match(reply.left(headEnd));
    if (!m.hasMatch())
        return QString();
    const qint64 promised = m.captured(1).toLongLong();
    const qint64 came = reply.size() - (headEnd + 4);
    if (came >= promised)
        return QString();
    return QStringLiteral("reply cut short: the server closed after %1 of %2 bytes").arg(came).arg(promised);
}

// "HTTP/1.x 200 ..." on the first line: anything else is an error page.
bool statusOk(const QString &reply)
{
    static const QRegularExpression statusLine(QStringLiteral("^HTTP/\\d+\\.\\d+[ \\t]+200(?:[ \\t\\r\\n]|$)"));
    return statusLine.match(reply).hasMatch();
}

} // namespace

QString replyFault(const QString &reply)
{
    if (reply.isEmpty())
        return QStringLiteral("no reply");
    // An error page is named by its status line, as much of it as a status line shows.
    if (!statusOk(reply))
        return readableCut(QStringView(reply).left(reply.indexOf(QLatin1String("\r\n"))), StatusWords);
    return cutShort(reply);
}
