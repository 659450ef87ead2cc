#include "services/MimeText.h"

#include "core/ErrorLog.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

#include <cerrno>
#include <optional>

#include <iconv.h>

namespace {

const char Hex[] = "0123456789ABCDEF";

bool isAscii(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() > 127)
            return false;
    return true;
}

// Line ends of any kind as LF.
QString withLf(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Quoted-printable back to bytes; underscoreIsBlank for encoded words.
QByteArray fromQuotedPrintable(const QByteArray &in, bool underscoreIsBlank)
{
    QByteArray out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        const char c = in[i];
        if (c == '_' && underscoreIsBlank) {
            out += ' ';
        } else if (c != '=') {
            out += c;
        } else if (i + 2 < in.size() && hexValue(in[i + 1]) >= 0 && hexValue(in[i + 2]) >= 0) {
            out += char(hexValue(in[i + 1]) * 16 + hexValue(in[i + 2]));
            i += 2;
        } else if (i + 1 < in.size() && (in[i + 1] == '\n' || in[i + 1] == '\r')) {
            // A soft line break: "=" and the line end go.
            i += (in[i + 1] == '\r' && i + 2 < in.size() && in[i + 2] == '\n') ? 2 : 1;
        } else if (i + 1 == in.size()) {
            // "=" at the very end: a soft break with its line end cut off.
        } else {
            out += c; // not an escape: kept as it came
        }
    }
    return out;
}

// The text as UTF-8 encoded words, the first of them starting at column
// used of its line: each word at most 75 characters, and no line that
// holds one longer than MaxEncodedLine, a word that does not fit going on
// a line of its own after CR LF and a blank. Whole characters per word.
QByteArray encodedWords(const QString &text, qsizetype used)
{
    // "=?UTF-8?B?" and "?=" take 12 characters, base64 4 for every 3 bytes:
    // 45 bytes make the longest word (72 characters, after a fold's blank 73).
    const auto room = [](qsizetype column) { return qMin<qsizetype>(45, (MaxEncodedLine - column - 12) / 4 * 3); };
    QByteArray out;
    qsizetype limit = room(used);
    if (limit < 3) {
        out += "\r\n ";
        limit = room(1);
    }
    QByteArray chunk;
    const auto flush = [&] {
        if (chunk.isEmpty())
            return;
        if (!out.isEmpty() && !out.endsWith("\r\n "))
            out += "\r\n ";
        out += "=?UTF-8?B?" + chunk.toBase64() + "?=";
        chunk.clear();
        limit = room(1);
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype width = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray one = text.mid(i, width).toUtf8();
        if (chunk.size() + one.size() > limit)
            flush();
        chunk += one;
        i += width - 1;
    }
    flush();
    return out;
}

// "Name: value" when it can go as plain ASCII within the line limit.
std::optional<QByteArray> plainField(const QString &name, const QString &value)
{
    const QString line = name + QStringLiteral(": ") + value;
    // Text that reads like an encoded word ("=?...") would be decoded by
    // the reader: it goes encoded, and so comes back as it was typed.
    if (!isAscii(line) || line.size() > MaxMailLineOctets || value.contains(QLatin1String("=?")))
        return std::nullopt;
    return line.toLatin1();
}

// A name an address field holds bare: letters, digits, blanks and the
// few signs that need no quotes.
bool bareName(const QString &name)
{
    static const QRegularExpression bare(QStringLiteral("^[A-Za-z0-9!#$%&'*+/=?^_`{|}~ -]+$"));
    return bare.match(name).hasMatch();
}

QString quotedName(const QString &name)
{
    QString q = name;
    q.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    q.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// The name and address of an address field, each on one line and trimmed.
struct Mailbox
{
    QString name, address;
    Mailbox(const QString &n, const QString &a) : name(oneLine(n).trimmed()), address(oneLine(a).trimmed()) {}
    // Only one of the two is written: no address, or a name that says nothing more.
    QString alone() const { return address.isEmpty() ? name : name.isEmpty() || name == address ? address : QString(); }
};

std::optional<QByteArray> plainMailbox(const QString &field, const Mailbox &box)
{
    if (!box.alone().isEmpty() || (box.name.isEmpty() && box.address.isEmpty()))
        return plainField(field, box.alone());
    return plainField(field, (bareName(box.name) ? box.name : quotedName(box.name)) + QStringLiteral(" <")
                                 + box.address + QLatin1Char('>'));
}

// Charsets nobody asked for are logged once each, and no more than a few
// dozen in a run (a damaged group could name a new one in every article).
void noteUnknownCharset(const QString &name)
{
    static QSet<QString> logged;
    if (logged.contains(name) || logged.size() >= 50)
        return;
    logged.insert(name);
    ErrorTrap(QStringLiteral("Unknown character set \"%1\": the text was read as Latin-1").arg(name.left(60)), 0,
              QString::fromLatin1(ErrSource), QStringLiteral("MimeText_decodeCharset"), false);
}

// The bytes through the system's converter (glibc iconv) from the named
// charset; nullopt when it does not know the name. A byte that is no
// character of the charset, or a sequence cut off at the end, reads as
// Latin-1 and the rest goes on.
std::optional<QString> converted(const QByteArray &bytes, const QString &name)
{
    // Only a charset's name: no converter options ("//IGNORE") or paths.
    static const QRegularExpression plainName(QStringLiteral("^[a-z0-9][a-z0-9._:()+-]{0,39}$"));
    if (!plainName.match(name).hasMatch())
        return std::nullopt;
    const iconv_t cd = ::iconv_open("UTF-8", name.toLatin1().constData());
    if (cd == iconv_t(-1))
        return std::nullopt;
    QByteArray utf8;
    utf8.reserve(bytes.size() * 2);
    char piece[4096];
    char *in = const_cast<char *>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    for (;;) {
        char *out = piece;
        size_t outLeft = sizeof piece;
        const size_t done =
            inLeft ? ::iconv(cd, &in, &inLeft, &out, &outLeft) : ::iconv(cd, nullptr, nullptr, &out, &outLeft);
        const int error = errno;
        utf8.append(piece, qsizetype(sizeof piece - outLeft));
        if (done != size_t(-1)) {
            if (inLeft == 0)
                break; // the converter's closing bytes are out too
            continue;
        }
        if (error == E2BIG)
            continue;
        if (inLeft == 0)
            break;
        // No character here: the byte as Latin-1, and on from the next one.
        utf8 += QString(QChar(char16_t(uchar(*in)))).toUtf8();
        ++in;
        --inLeft;
        ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    ::iconv_close(cd);
    return QString::fromUtf8(utf8);
}

} // namespace

QString oneLine(QString value)
{
    value.remove(QLatin1Char('\r'));
    value.remove(QLatin1Char('\n'));
    return value;
}

bool plainAsciiFits(const QString &text)
{
    if (!isAscii(text))
        return false;
    for (const QString &line : withLf(text).split(QLatin1Char('\n')))
        if (line.size() > MaxMailLineOctets)
            return false;
    return true;
}

QByteArray quotedPrintable(const QString &text)
{
    QByteArray out;
    const QStringList lines = withLf(text).split(QLatin1Char('\n'));
    for (qsizetype n = 0; n < lines.size(); ++n) {
        if (n > 0)
            out += "\r\n";
        const QByteArray bytes = lines[n].toUtf8();
        int column = 0;
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const uchar b = uchar(bytes[i]);
            const bool last = i + 1 == bytes.size();
            // A blank at a line's end would be lost on the way: it is escaped.
            const bool literal = (b >= 33 && b <= 126 && b != '=') || ((b == ' ' || b == '\t') && !last);
            const int width = literal ? 1 : 3;
            // Room is kept for the soft break's "=" unless this ends the line.
            if (column + width > (last ? 76 : 75)) {
                out += "=\r\n";
                column = 0;
            }
            if (literal) {
                out += char(b);
            } else {
                out += '=';
                out += Hex[b >> 4];
                out += Hex[b & 15];
            }
            column += width;
        }
    }
    return out;
}

QByteArray headerField(const QString &name, const QString &value)
{
    const QString text = oneLine(value);
    if (const std::optional<QByteArray> plain = plainField(name, text))
        return *plain;
    return name.toLatin1() + ": " + encodedWords(text, name.size() + 2);
}

bool plainHeaderFits(const QString &name, const QString &value)
{
    return plainField(name, oneLine(value)).has_value();
}

QByteArray mailboxField(const QString &field, const QString &name, const QString &address)
{
    const Mailbox box(name, address);
    if (const std::optional<QByteArray> plain = plainMailbox(field, box))
        return *plain;
    if (!box.alone().isEmpty())
        return headerField(field, box.alone());
    // The name in encoded words; the address after them, on their last
    // line when it fits there, else on a line of its own.
    const QByteArray words = encodedWords(box.name, field.size() + 2);
    const qsizetype fold = words.lastIndexOf("\r\n");
    const qsizetype lastLine = fold < 0 ? field.size() + 2 + words.size() : words.size() - fold - 2;
    const QByteArray angled = '<' + box.address.toUtf8() + '>';
    return field.toLatin1() + ": " + words + (lastLine + 1 + angled.size() <= MaxEncodedLine ? " " : "\r\n ")
           + angled;
}

bool plainMailboxFits(const QString &field, const QString &name, const QString &address)
{
    return plainMailbox(field, Mailbox(name, address)).has_value();
}

QString decodeCharset(const QByteArray &bytes, const QString &charset)
{
    const QString name = charset.trimmed().toLower();
    if (name.isEmpty() || name == QLatin1String("iso-8859-1") || name == QLatin1String("us-ascii"))
        return QString::fromLatin1(bytes);
    if (name == QLatin1String("utf-8") || name == QLatin1String("utf8")) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        return utf8(bytes);
    }
    if (const std::optional<QString> text = converted(bytes, name))
        return *text;
    noteUnknownCharset(name);
    return QString::fromLatin1(bytes);
}

QString charsetOf(const QString &contentType)
{
    static const QRegularExpression param(QStringLiteral("(?:^|;)\\s*charset\\s*=\\s*\"?([^\";\\s]+)"),
                                          QRegularExpression::CaseInsensitiveOption);
    return param.match(contentType).captured(1).toLower();
}

QString decodeHeaderText(const QString &raw)
{
    static const QRegularExpression word(QStringLiteral("=\\?([^?\\s]+)\\?([BbQq])\\?([^?\\s]*)\\?="));
    // Outside the encoded words: UTF-8 when the bytes are UTF-8.
    const auto plain = [](const QString &text) {
        const QByteArray bytes = text.toLatin1();
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString asUtf8 = utf8(bytes);
        return utf8.hasError() ? text : asUtf8;
    };
    QString out;
    qsizetype at = 0;
    bool afterWord = false;
    for (QRegularExpressionMatchIterator it = word.globalMatch(raw); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString between = raw.mid(at, m.capturedStart() - at);
        // Blanks between two encoded words are not part of the text.
        if (!(afterWord && between.trimmed().isEmpty()))
            out += plain(between);
        const QByteArray payload = m.captured(3).toLatin1();
        const QByteArray bytes = m.captured(2).compare(QLatin1String("B"), Qt::CaseInsensitive) == 0
                                     ? QByteArray::fromBase64(payload)
                                     : fromQuotedPrintable(payload, true);
        // "charset*language" names a language after the star.
        out += decodeCharset(bytes, m.captured(1).section(QLatin1Char('*'), 0, 0));
        at = m.capturedEnd();
        afterWord = true;
    }
    out += plain(raw.mid(at));
    return out;
}

QString decodeBody(const QString &raw, const QString &contentType, const QString &transferEncoding)
{
    const QString coding = transferEncoding.trimmed().toLower();
    QByteArray bytes = raw.toLatin1();
    if (coding == QLatin1String("quoted-printable"))
        bytes = fromQuotedPrintable(bytes, false);
    else if (coding == QLatin1String("base64"))
        bytes = QByteArray::fromBase64(bytes);
    return decodeCharset(bytes, charsetOf(contentType));
}
