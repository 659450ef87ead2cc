// The stored adviser tip, FTP server replies, a news server's group list
// and the text of mail and news articles, from any bytes.
#include "FuzzProfile.h"
#include "services/Adviser.h"
#include "services/FtpDownload.h"
#include "services/GroupList.h"
#include "services/MimeText.h"
#include "platform/Latin1File.h"
#include "platform/LineReader.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzProgramFolder();
    const QByteArray bytes = fuzzBytes(data, size);
    (void)cutTip(QString::fromLatin1(bytes));
    // The replies arrive in two pieces cut at the first byte's value.
    const qsizetype cut = size ? qsizetype(data[0]) % (bytes.size() + 1) : 0;
    FtpReplyReader replies;
    QList<FtpReply> taken = replies.take(bytes.left(cut));
    taken += replies.take(bytes.mid(cut));
    for (const FtpReply &r : std::as_const(taken))
        if (r.code < 0 || r.code > 999 || r.line.size() > MaxLineBytes)
            __builtin_trap();

    // The line reader of the mail and news clients, the bytes cut into
    // arrivals of the sizes the first bytes name: the lines it takes are
    // those of the bytes split at CR LF, each within its bound, and once it
    // has given up on an overlong line it takes nothing more.
    {
        const qint64 bound = 1 + (size ? data[size - 1] % 64 : 0);
        LineReader reader(bound);
        QList<QByteArray> taken;
        for (qsizetype at = 0, step = 0; at < bytes.size(); ++step) {
            const qsizetype piece = 1 + (step < qsizetype(size) ? data[step] % 17 : 16);
            reader.append(QByteArrayView(bytes.constData() + at, qMin(piece, bytes.size() - at)));
            at += piece;
            while (const std::optional<QByteArray> line = reader.next())
                taken << *line;
        }
        QByteArray joined;
        for (const QByteArray &line : std::as_const(taken)) {
            if (line.size() > bound)
                __builtin_trap();
            joined += line + "\r\n";
        }
        if (!bytes.startsWith(joined))
            __builtin_trap();
        const QByteArray rest = bytes.mid(joined.size());
        const qsizetype nextEnd = rest.indexOf("\r\n");
        // What is left is no whole line, unless the reader gave up on it.
        if (nextEnd >= 0 && !(reader.overlong() && nextEnd > bound))
            __builtin_trap();
        if (!reader.overlong() && reader.pending() != rest.size())
            __builtin_trap();
    }

    // The news client's group list within a small bound: what it takes
    // never costs more, each name is the first word of its line, and no
    // name it keeps holds a line break (it goes to the server as one line).
    {
        GroupListBound::MaxCost = 4096;
        GroupListBound cost;
        qint64 spent = 0;
        for (const QByteArray &line : bytes.split('\n')) {
            const QByteArray name = listedGroupName(line);
            if (name.contains(' ') || !line.contains(name))
                __builtin_trap();
            if (!cost.take(name.size()))
                break;
            spent += GroupListBound::EntryCost + name.size();
            if (isOneLine(keptTextFrom(name)) && (name.contains('\r') || name.contains('\0')))
                __builtin_trap();
        }
        if (spent > GroupListBound::MaxCost)
            __builtin_trap();
    }

    // Article headers and bodies as they come; typed text there and back.
    const QString raw = QString::fromLatin1(bytes);
    (void)decodeHeaderText(raw);
    (void)decodeBody(raw, QStringLiteral("text/plain; charset=windows-1252"), QStringLiteral("base64"));
    (void)charsetOf(raw);
    const QString typed = QString::fromUtf8(bytes);
    QString expected = typed;
    expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    expected.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    const QByteArray wire = quotedPrintable(typed);
    for (const QByteArray &line : wire.split('\n'))
        if (line.size() > 77)
            __builtin_trap();
    if (decodeBody(QString::fromLatin1(wire), QStringLiteral("text/plain; charset=UTF-8"),
                   QStringLiteral("quoted-printable"))
        != expected)
        __builtin_trap();
    // A header field keeps within its line limits: 998 octets, and 76
    // characters on a line that holds an encoded word. Text beyond ASCII
    // goes wholly as encoded words, and comes back whole; so does a name in
    // an address field.
    const auto fits = [](const QByteArray &field) {
        for (const QByteArray &line : field.split('\n')) {
            const qsizetype octets = line.size() - (line.endsWith('\r') ? 1 : 0);
            if (octets > 998 || (line.contains("=?") && octets > MaxEncodedLine))
                return false;
        }
        return true;
    };
    const QString oneLine = QString(typed).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    const QByteArray subject = headerField(QStringLiteral("Subject"), typed);
    if (!fits(subject))
        __builtin_trap();
    const bool ascii = std::all_of(typed.cbegin(), typed.cend(), [](QChar c) { return c.unicode() < 128; });
    if (!ascii && decodeHeaderText(QString::fromLatin1(subject.mid(9))) != oneLine)
        __builtin_trap();
    // The name as the field takes it: blanks at its ends (non-breaking ones
    // too) are no part of it, so a name that is ASCII within them goes plain.
    const QString name = oneLine.trimmed();
    const bool asciiName = std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() < 128; });
    const QByteArray from = mailboxField(QStringLiteral("From"), typed, QStringLiteral("jo@example.org"));
    if (!fits(from) || !from.contains("jo@example.org")
        || (!asciiName && !decodeHeaderText(QString::fromLatin1(from.mid(6))).startsWith(name)))
        __builtin_trap();
    // Articles in any charset the system knows, and names it does not.
    (void)decodeCharset(bytes, QStringLiteral("koi8-r"));
    (void)decodeCharset(bytes, QStringLiteral("iso-2022-jp"));
    (void)decodeCharset(bytes, QString::fromLatin1(bytes.left(20)));
    return 0;
}
