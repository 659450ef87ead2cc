#include "reports/OutsideText.h"

#include "platform/UrlOpener.h"

#include <QHash>
#include <QRegularExpression>
#include <QUrl>

namespace {

// The references of an attribute value as a browser reads them: numeric
// ones (with or without their ";") and the named ones an address might
// spell its colon, slashes or blanks with. Any other stays as written.
QString readReferences(const QString &s)
{
    static const QHash<QString, QChar> named = {
        {QStringLiteral("amp"), u'&'},   {QStringLiteral("lt"), u'<'},     {QStringLiteral("gt"), u'>'},
        {QStringLiteral("quot"), u'"'},  {QStringLiteral("apos"), u'\''},  {QStringLiteral("colon"), u':'},
        {QStringLiteral("sol"), u'/'},   {QStringLiteral("bsol"), u'\\'},  {QStringLiteral("Tab"), u'\t'},
        {QStringLiteral("NewLine"), u'\n'}, {QStringLiteral("nbsp"), QChar(0xA0)}, {QStringLiteral("period"), u'.'},
        {QStringLiteral("num"), u'#'}};
    static const QRegularExpression reference(QStringLiteral("&(?:#([0-9]+);?|#[xX]([0-9A-Fa-f]+);?|([A-Za-z]+);)"));
    QString out;
    qsizetype done = 0;
    for (auto it = reference.globalMatch(s); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString character;
        if (m.capturedLength(3)) {
            const auto found = named.constFind(m.captured(3));
            if (found == named.cend())
                continue;
            character = *found;
        } else {
            const QString digits = m.capturedLength(1) ? m.captured(1) : m.captured(2);
            bool ok = false;
            uint code = digits.size() <= 8 ? digits.toUInt(&ok, m.capturedLength(1) ? 10 : 16) : 0;
            if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
                code = 0xFFFD;
            const char32_t c = code;
            character = QString::fromUcs4(&c, 1);
        }
        out += QStringView(s).sliced(done, m.capturedStart() - done);
        out += character;
        done = m.capturedEnd();
    }
    out += QStringView(s).sliced(done);
    return out;
}

// What a browser follows: blanks and controls at either end dropped, and
// tabs and line breaks anywhere.
QString asFollowed(QString a)
{
    a.remove(u'\t').remove(u'\r').remove(u'\n');
    qsizetype from = 0, to = a.size();
    while (from < to && a[from].unicode() <= 0x20)
        ++from;
    while (to > from && a[to - 1].unicode() <= 0x20)
        --to;
    return a.mid(from, to - from);
}

} // namespace

namespace report {

QString asText(const QString &text)
{
    if (!text.contains(u'<') && !text.contains(u'>'))
        return text;
    return QString(text).replace(u'<', QStringLiteral("&lt;")).replace(u'>', QStringLiteral("&gt;"));
}

QString plainText(const QString &text)
{
    return text.toHtmlEscaped();
}

std::optional<QString> linkAddress(const QString &address)
{
    const QString a = asFollowed(readReferences(address));
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    if (scheme.match(a).hasMatch()) {
        if (!isWebUrl(QUrl(a, QUrl::TolerantMode)))
            return std::nullopt;
    } else if (QString(a.left(2)).replace(u'\\', u'/') == QLatin1String("//")) {
        return std::nullopt; // another host, reached with the page's own scheme
    }
    return plainText(a);
}

} // namespace report
