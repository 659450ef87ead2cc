/*
 * Runs one python3 process over all the given HTML files and rebuilds its JSON output into
 * ParsedPage lists of start tags, attributes and text, in file order. Also judges a link address
 * as a browser would before following it. The two parts share no state.
 */
#include "support/ParsedHtml.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>

QString ParsedElement::kind() const
{
    // Only attribute names go into the kind, sorted, so their order in the page does not matter:
    // <a title=x href=y> gives "a href title".
    QStringList names;
    for (const auto &attribute : attributes)
        names << attribute.first;
    names.sort();
    return (QStringList{name} + names).join(QLatin1Char(' '));
}

QList<ParsedPage> parseHtmlFiles(const QStringList &files, QString *error)
{
    // Each file is read as Latin-1 with newlines untouched, so every byte becomes one character
    // and no file fails to decode. An attribute without a value is given as an empty string. A
    // self-closing tag counts as a start tag.
    static const QString script = QStringLiteral(R"(
import json, sys
from html.parser import HTMLParser
class Page(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True); self.elements = []; self.text = []
    def handle_starttag(self, tag, attrs):
        self.elements.append([tag, [[k, v or ''] for k, v in attrs]])
    def handle_startendtag(self, tag, attrs):
        self.handle_starttag(tag, attrs)
    def handle_data(self, data):
        self.text.append(data)
pages = []
for name in sys.argv[1:]:
    p = Page(); p.feed(open(name, encoding='latin-1', newline='').read()); p.close()
    pages.append({'elements': p.elements, 'text': ''.join(p.text)})
json.dump(pages, sys.stdout)
)");
    // Without python3 on the path, no pages are read and *error says so.
    if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty()) {
        *error = QStringLiteral("python3 is not installed");
        return {};
    }
    QProcess python;
    python.start(QStringLiteral("python3"), QStringList{QStringLiteral("-c"), script} + files);
    // A run longer than a minute, a crash or a Python error, such as an unreadable file, gives no
    // pages and puts the process's error output into *error.
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        *error = QString::fromUtf8(python.readAllStandardError());
        return {};
    }
    QList<ParsedPage> pages;
    for (const QJsonValue &p : QJsonDocument::fromJson(python.readAllStandardOutput()).array()) {
        ParsedPage page;
        page.text = p[QLatin1String("text")].toString();
        for (const QJsonValue &e : p[QLatin1String("elements")].toArray()) {
            ParsedElement element{e[0].toString(), {}};
            for (const QJsonValue &a : e[1].toArray())
                element.attributes.append({a[0].toString(), a[1].toString()});
            page.elements.append(element);
        }
        pages.append(page);
    }
    // A short array still returns the pages that were read, with *error set. Output that does not
    // parse as JSON gives an empty array, so that case lands here too.
    if (pages.size() != files.size())
        *error = QStringLiteral("the parser read %1 of %2 pages").arg(pages.size()).arg(files.size());
    return pages;
}

bool isWebOrLocalPath(const QString &address)
{
    // As a browser reads an address: blanks and controls at either end
    // dropped, tabs and line breaks anywhere.
    QString a = address;
    a.remove(QRegularExpression(QStringLiteral("[\\t\\r\\n]")));
    const auto inside = [](QChar c) { return c.unicode() > 0x20; };
    // For an all-blank address, from is its length and to is 0, so the max below gives an empty
    // string.
    const auto from = std::find_if(a.cbegin(), a.cend(), inside) - a.cbegin();
    const auto to = a.crend() - std::find_if(a.crbegin(), a.crend(), inside);
    a = a.mid(from, std::max<qsizetype>(0, to - from));
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):"));
    const auto match = scheme.match(a);
    if (match.hasMatch()) {
        const QString s = match.captured(1).toLower();
        // A scheme other than http or https fails, and so does one not followed by "//", such as
        // "http:x". A drive path such as C:\x matches the scheme pattern as "c" and fails here
        // too.
        return (s == QLatin1String("http") || s == QLatin1String("https")) && a.mid(s.size() + 1).startsWith(QLatin1String("//"));
    }
    // Without a scheme, an address that starts with two slashes, two backslashes or one of each
    // names a host of its own and fails. "/x" and "x" pass.
    return !QString(a.left(2)).replace(QLatin1Char('\\'), QLatin1Char('/')).startsWith(QLatin1String("//"));
}
