// Every data sheet's grid written out after its fill, for comparing what
// one build's sheets show with another's, byte for byte: every cell's text
// and format, the row heights, the column widths and the current cell.
// The pages are those an update run over the fixture site caches, in
// writings a server might send: as they are, their table words in other
// letter cases, with attributes, tabs, entities, cells and rows without
// their end tags, nested tables, other line ends, the texts the clean-ups
// take out put inside table words, table ends and markers, line breaks
// inside table words, pages cut short, the clean-ups' texts inside the
// words of every table's first rows, those rows cut short or their end
// tags spaced, and random edits of their tags.
// Each writing is read at the pages' own size and grown to about 100 KB
// (as sheet_fill grows them); the plainer writings at about 5 MB too, where
// only a hash of each grid is written. U.S. Markets reads its page again
// each time. After each sheet the HTML report of the sheet shown is written
// (as the report menu writes it), and after the sheets the summary with
// every section: those files are written out too.
//
//   sheet_dump DIR [random writings [writing ...]]   (default 12 random
//                                                     writings, every writing)
//
// Writes DIR/<writing>/<size>/<sheet>.txt; `diff -r` of two such folders
// made by two builds shows every sheet that reads a page differently.
#include "support/MainWindowParts.h"
#include "BenchSite.h"
#include "SheetPages.h"

#include "core/DataDir.h"
#include "core/SharedState.h"
#include "core/Stocks.h"
#include "mainwindow/ui/frmMain.h"
#include "platform/FlexGrid.h"
#include "platform/PathResolver.h"
#include "platform/UrlOpener.h"
#include "reports/Reports.h"
#include "reports/Summery.h"
#include "sheets/market/UsIndices.h"
#include "support/GridDump.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string_view>

namespace {

using Writing = std::function<QByteArray(const QByteArray &)>;

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Each tag's name (after "<" or "</") passed to f, which gives its new writing.
QByteArray renamedTags(const QByteArray &page, const std::function<QByteArray(const QByteArray &)> &f)
{
    QByteArray out;
    out.reserve(page.size() + page.size() / 8);
    for (qsizetype i = 0; i < page.size();) {
        const char c = page[i];
        out += c;
        ++i;
        if (c != '<')
            continue;
        if (i < page.size() && page[i] == '/')
            out += page[i++];
        qsizetype end = i;
        while (end < page.size() && isLetter(page[end]))
            ++end;
        out += f(page.mid(i, end - i));
        i = end;
    }
    return out;
}

// The table words in a writing given by f.
Writing tableWords(const std::function<QByteArray(const QByteArray &)> &f)
{
    return [f](const QByteArray &page) {
        return renamedTags(page, [&](const QByteArray &name) {
            const QByteArray lower = name.toLower();
            return lower == "td" || lower == "tr" || lower == "th" || lower == "table" ? f(lower) : name;
        });
    };
}

// Text after each match of `after` (and before each match of `before`).
Writing inserted(const QByteArray &after, const QByteArray &text, int every = 1)
{
    return [=](const QByteArray &page) {
        QByteArray out;
        int seen = 0;
        qsizetype copied = 0;
        for (qsizetype at = page.indexOf(after); at >= 0; at = page.indexOf(after, at + after.size())) {
            if (++seen % every)
                continue;
            out += page.mid(copied, at + after.size() - copied);
            out += text;
            copied = at + after.size();
        }
        return out + page.mid(copied);
    };
}

// Every `every`-th match of `what` dropped.
Writing dropped(const QByteArray &what, int every)
{
    return [=](const QByteArray &page) {
        QByteArray out;
        int seen = 0;
        qsizetype copied = 0;
        for (qsizetype at = page.indexOf(what); at >= 0; at = page.indexOf(what, at + what.size())) {
            if (++seen % every)
                continue;
            out += page.mid(copied, at - copied);
            copied = at + what.size();
        }
        return out + page.mid(copied);
    };
}

Writing both(const Writing &a, const Writing &b)
{
    return [=](const QByteArray &page) { return b(a(page)); };
}

// A cell's text after the ">" of each "<td ...>" whose tag closes (the first
// one in each tag); `wrap` takes the ">" of the cell's tag and the text up to
// the cell's end tag.
Writing cellsWrapped(const QByteArray &open, const QByteArray &close, int every)
{
    return [=](const QByteArray &page) {
        QByteArray out;
        int seen = 0;
        qsizetype copied = 0;
        const QByteArray lower = page.toLower();
        for (qsizetype at = lower.indexOf("<td"); at >= 0; at = lower.indexOf("<td", at + 3)) {
            const qsizetype gt = lower.indexOf('>', at);
            const qsizetype end = lower.indexOf("</td>", at);
            if (gt < 0 || end < 0 || end < gt || ++seen % every)
                continue;
            out += page.mid(copied, gt + 1 - copied) + open + page.mid(gt + 1, end - gt - 1) + close;
            copied = end;
        }
        return out + page.mid(copied);
    };
}

// Random edits of the page's tags, the same for one seed.
Writing randomEdits(quint32 seed)
{
    return [seed](const QByteArray &page) {
        QRandomGenerator random(seed ^ quint32(page.size()));
        QByteArray out = page;
        static const char *const tokens[] = {"</td>", "<td>", "<tr>", "</tr>", "<TD>", "</TR>", "\t", "&amp;",
                                             "&nbsp;", "<table>", "</table>", "<br>", "\r\n", ">", "<", "&#187;",
                                             "<A HREF=\"/x y.html\">", "</A>", "\"", ":", ",", "<Th>"};
        const int edits = 8 + int(out.size() / 2000);
        for (int e = 0; e < edits && !out.isEmpty(); ++e) {
            qsizetype at = random.bounded(out.size());
            const qsizetype tag = out.indexOf('<', at);
            if (tag >= 0 && random.bounded(3))
                at = tag;
            switch (random.bounded(6)) {
            case 0: // letters of the tag in another case
                for (qsizetype i = at + 1; i < out.size() && i < at + 8 && out[i] != '>'; ++i)
                    if (isLetter(out[i]) && random.bounded(2))
                        out[i] = char(out[i] ^ 0x20);
                break;
            case 1: { // the tag dropped
                const qsizetype gt = out.indexOf('>', at);
                if (gt >= 0 && gt - at < 200)
                    out.remove(at, gt - at + 1);
                break;
            }
            case 2: { // the tag twice
                const qsizetype gt = out.indexOf('>', at);
                if (gt >= 0 && gt - at < 200)
                    out.insert(at, out.mid(at, gt - at + 1));
                break;
            }
            case 3: // a letter dropped
                out.remove(at, 1);
                break;
            default:
                out.insert(at, tokens[random.bounded(int(std::size(tokens)))]);
                break;
            }
        }
        return out;
    };
}

// The texts the sheets' clean-ups take out after putting the table words
// in lower case: "&#187;", "&nbsp;", the analyst data's provider in both
// writings, a tab, a link end's "/A", "ii".
const QByteArray Removed[] = {"&#187;", "&nbsp;", "Zacks", "zacks", "\t", "/A", "ii"};

// The line breaks some clean-ups take out or make blanks of.
const QByteArray Breaks[] = {"\r\n", "\r", "\n"};

// Every third row, cell or heading word written "TD", "Td" or "td" in
// turn, with one of the texts put between two of its letters (or after
// its "<" or "</").
template <size_t count>
Writing removedInCellWords(const QByteArray (&texts)[count])
{
    return [&texts](const QByteArray &page) {
        int k = 0;
        return tableWords([&k, &texts](const QByteArray &name) -> QByteArray {
            if (name == "table" || ++k % 3)
                return name;
            const int i = k / 3;
            const QByteArray written = i % 3 == 0 ? name.toUpper() : i % 3 == 1 ? name.left(1).toUpper() + name.mid(1) : name;
            const qsizetype at = (i / 3) % written.size(); // 0: after the "<" or "</"
            return written.left(at) + texts[i % count] + written.mid(at);
        })(page);
    };
}

// After every fourth row's end tag, a table's end tag ("</TABLE>" or
// "</Table>") with one of those texts between two of its letters.
Writing removedInTableEnds()
{
    return [](const QByteArray &page) {
        QByteArray out;
        const QByteArray lower = page.toLower();
        qsizetype copied = 0;
        int k = 0;
        for (qsizetype at = lower.indexOf("</tr>"); at >= 0; at = lower.indexOf("</tr>", at + 5)) {
            if (++k % 4)
                continue;
            const int i = k / 4;
            const QByteArray end = i % 2 ? "</TABLE>" : "</Table>";
            const qsizetype split = 3 + (i / 2) % 4;
            out += page.mid(copied, at + 5 - copied) + end.left(split) + Removed[i % std::size(Removed)] + end.mid(split);
            copied = at + 5;
        }
        return out + page.mid(copied);
    };
}

// One of those texts put between two letters of each of the markers the
// sheets look for after their clean-up, in turn.
Writing removedInMarkers()
{
    static const QByteArray markers[] = {"Date", "Last", "About", "TimeStamp", "<b>Upgrades", "<b>Downgrades",
                                         "<b>Coverage", "Ratio", "Show", "Sort By", "If ", "End "};
    return [](const QByteArray &page) {
        QByteArray out = page;
        int k = 0;
        for (const QByteArray &marker : markers)
            for (qsizetype at = out.indexOf(marker); at >= 0; at = out.indexOf(marker, at + marker.size())) {
                const QByteArray &removed = Removed[k % std::size(Removed)];
                out.insert(at + 1 + k % (marker.size() - 1), removed);
                at += removed.size();
                ++k;
            }
        return out;
    };
}

// In every table's first four rows, each row and cell word with `text` put
// after its "<" or "</" or between its two letters, in turn; written in
// lower case, or else in upper case and capitalised in turn: the words a
// sheet reads its sections' titles, its first filing and its ratings by.
Writing inFirstRows(const QByteArray &text, bool lower)
{
    return [text, lower](const QByteArray &page) {
        int rowWords = 0, k = 0;
        return renamedTags(page, [&](const QByteArray &name) -> QByteArray {
            const QByteArray word = name.toLower();
            if (word == "table")
                rowWords = 0;
            if (word != "tr" && word != "td" && word != "th")
                return name;
            if (word == "tr")
                ++rowWords;
            if (rowWords > 8) // past the fourth row's end
                return name;
            const int i = k++;
            const QByteArray written = lower ? word : i % 2 ? word.left(1).toUpper() + word.mid(1) : word.toUpper();
            const int at = (lower ? i : i / 2) % 2;
            return written.left(at) + text + written.mid(at);
        });
    };
}

// Each table's second row taken out: a section's title or captions, a
// first filing, a rating.
QByteArray secondRowsDropped(const QByteArray &page)
{
    QByteArray out;
    const QByteArray lower = page.toLower();
    qsizetype copied = 0;
    for (qsizetype at = lower.indexOf("<table"); at >= 0; at = lower.indexOf("<table", at + 6)) {
        const qsizetype first = lower.indexOf("<tr", at);
        const qsizetype second = first < 0 ? -1 : lower.indexOf("<tr", first + 3);
        const qsizetype end = second < 0 ? -1 : lower.indexOf("</tr>", second);
        const qsizetype next = lower.indexOf("<table", at + 6);
        if (end < 0 || second < copied || (next >= 0 && end > next))
            continue;
        out += page.mid(copied, second - copied);
        copied = end + 5;
    }
    return out + page.mid(copied);
}

// Each table's first row and cell end tags with a blank before their ">".
QByteArray firstEndsSpaced(const QByteArray &page)
{
    const QByteArray lower = page.toLower();
    QList<qsizetype> ends; // the ">"s, each once
    for (qsizetype at = lower.indexOf("<table"); at >= 0; at = lower.indexOf("<table", at + 6))
        for (const char *end : {"</td>", "</tr>"})
            if (const qsizetype e = lower.indexOf(end, at); e >= 0 && !ends.contains(e + 4))
                ends << e + 4;
    std::sort(ends.begin(), ends.end());
    QByteArray out = page;
    for (auto e = ends.crbegin(); e != ends.crend(); ++e)
        out.insert(*e, ' ');
    return out;
}

struct NamedWriting
{
    QString name;
    Writing write;
    bool large; // read at 5 MB too
};

QList<NamedWriting> writings(int randomCount)
{
    const auto same = [](const QByteArray &p) { return p; };
    QList<NamedWriting> w = {
        {"as-is", same, true},
        {"upper", tableWords([](const QByteArray &n) { return n.toUpper(); }), true},
        {"mixed", tableWords([](const QByteArray &n) { return n.left(1).toUpper() + n.mid(1); }), true},
        {"lower", tableWords([](const QByteArray &n) { return n; }), false},
        {"unread", tableWords([](const QByteArray &n) { return n.left(1) + n.mid(1).toUpper(); }), false},
        {"alternating",
         [](const QByteArray &page) {
             int k = 0;
             return tableWords([&k](const QByteArray &n) {
                 return ++k % 2 ? n.toUpper() : n.left(1).toUpper() + n.mid(1);
             })(page);
         },
         false},
        {"attributes", both(inserted("<td", " nowrap class=\"c TD\""), inserted("<TD", " align=right")), true},
        {"tabs", both(inserted(">", "\t", 2), inserted("</td>", "\t\t")), true},
        {"entities", both(inserted("<td>", "&amp;&nbsp;", 3), inserted("<TD>", " &amp;amp; &#187;", 2)), false},
        {"no-cell-ends", both(dropped("</td>", 5), dropped("</TD>", 4)), false},
        {"no-row-ends", both(dropped("</tr>", 4), dropped("</TR>", 3)), false},
        {"nested", cellsWrapped("<table><tr><td>", "</td></tr></table>", 3), false},
        {"line-ends", both(inserted("\n", "\r"), inserted(">", "\n", 3)), false},
        {"breaks-in-cells", cellsWrapped("\r\n", "<br>\n", 2), false},
        // The page's own word in its tags and text, wherever a sheet lowers it
        // before or after it cuts its table: in the table's tags, in the
        // table's opening, beside the markers, in cells, in tags left open.
        {"html-words",
         both(both(both(inserted("<td>", "Html HTML ", 2), inserted("</b>", "<HTML", 3)),
                   both(inserted("<td", " class=HTML"), inserted("<tr", " id=\"Html THTML\""))),
              both(inserted("<table", " summary=\"HTML\""), inserted("<p>", "<HTML><Html x=HTML>Html "))),
         true},
        {"removed-in-cell-words", removedInCellWords(Removed), false},
        {"removed-in-table-ends", removedInTableEnds(), false},
        {"removed-in-markers", removedInMarkers(), false},
    };
    // Line breaks inside table words; pages cut short, at two thirds and
    // inside the first tag after their middle.
    w.push_back({"breaks-in-cell-words", removedInCellWords(Breaks), false});
    w.push_back({"cut", [](const QByteArray &page) { return page.left(page.size() * 2 / 3); }, false});
    w.push_back({"cut-in-tag",
                 [](const QByteArray &page) {
                     const qsizetype tag = page.indexOf('<', page.size() / 2);
                     return tag < 0 ? page : page.left(tag + 2);
                 },
                 false});
    // The texts the clean-ups take out or turn (a colon into a cell's end
    // and start), in the words of every table's first rows; those rows cut
    // short, and their end tags spaced.
    static const std::pair<const char *, QByteArray> firstRowTexts[] = {
        {"tab", "\t"},      {"crlf", "\r\n"},       {"lf", "\n"},         {"cr", "\r"},
        {"nbsp", "&nbsp;"}, {"provider", "Zacks"}, {"provider-lower", "zacks"}, {"link-end", "/A"},
        {"colon", ":"},     {"raquo", "&#187;"},   {"ii", "ii"}};
    for (const auto &[name, text] : firstRowTexts) {
        w.push_back({QStringLiteral("in-first-rows-") + QLatin1String(name), inFirstRows(text, true), false});
        w.push_back({QStringLiteral("in-first-rows-upper-") + QLatin1String(name), inFirstRows(text, false), false});
    }
    w.push_back({"second-rows-dropped", secondRowsDropped, false});
    w.push_back({"first-ends-spaced", firstEndsSpaced, false});
    for (int k = 1; k <= randomCount; ++k)
        w.push_back({QStringLiteral("random-%1").arg(k), randomEdits(quint32(k)), false});
    return w;
}

QString fileNameOf(const char *sheet)
{
    QString name = QString::fromLatin1(sheet);
    for (QChar &c : name)
        if (!c.isLetterOrNumber())
            c = u'_';
    return name;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: sheet_dump DIR [random writings]\n");
        return 2;
    }
    const QString outDir = QString::fromLocal8Bit(argv[1]);
    const int randomCount = argc > 2 ? atoi(argv[2]) : 12;
    QStringList named;
    for (int a = 3; a < argc; ++a)
        named << QString::fromLocal8Bit(argv[a]);

    bench::CachedSheets cached; // the real main window, offscreen or on the display
    if (!cached.start())
        return 1;
    const QString stock = bench::CachedSheets::stock();
    bench::Window &view = cached.view();

    const QHash<QString, QByteArray> pages = bench::cachedPages();
    if (const Outcome read = ReadStocks(); !read.done())
        qFatal("The stock set was not read: %s", qPrintable(read.why()));
    selection().chooseStock(stock);
    frmMain *w = view.window();
    const std::vector<bench::Sheet> all = bench::sheets();
    int written = 0;
    const QString host = cached.host();

    // The reports' pages, as the browser would be handed them; their clock fixed.
    QStringList opened;
    setUrlOpenerHandler([&opened](const QUrl &u) {
        opened << u.toLocalFile();
        return true;
    });
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    setReportClock([] { return QDateTime(QDate(2026, 12, 9), QTime(10, 30)); });
    const auto dumped = [&](QString text, qsizetype size, const QString &file) {
        text.replace(host, QStringLiteral("SITE"));
        QByteArray bytes = text.toUtf8();
        if (size > 100 * 1024)
            bytes = QByteArray::number(text.size()) + " letters, sha1 "
                + QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex() + "\n";
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "sheet_dump: %s not written\n", qPrintable(out.fileName()));
            return false;
        }
        return true;
    };
    // Each page the reports opened since the last call, by its place in the
    // reports' folder, then forgotten.
    const auto dumpReports = [&](qsizetype size, const QString &prefix) {
        bool ok = true;
        for (const QString &path : std::as_const(opened)) {
            QFile f(path);
            const QString text = f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QStringLiteral("(unread)");
            QString name = QDir(resolvePath(DataDir + QStringLiteral("/Cache/Reports"))).relativeFilePath(path);
            for (QChar &c : name)
                if (!c.isLetterOrNumber() && c != u'.')
                    c = u'_';
            ok = dumped(text, size, prefix + QStringLiteral(" report ") + name + QStringLiteral(".txt")) && ok;
            f.close();
            QFile::remove(path);
            ++written;
        }
        opened.clear();
        return ok;
    };

    const auto writePages = [&](const NamedWriting &writing, qsizetype size, const bench::Sheet *own) {
        for (auto p = pages.cbegin(); p != pages.cend(); ++p) {
            QByteArray page = p.value();
            if (size > 0) {
                const bool ownTable = own && own->file && p.key().endsWith(QLatin1Char('/') + QLatin1String(own->file));
                const QByteArray g = ownTable ? bench::grown(page, size, own->after) : bench::grown(page, size);
                if (!g.isEmpty())
                    page = g;
            }
            QFile f(p.key());
            if (f.open(QIODevice::WriteOnly))
                f.write(writing.write(page));
        }
    };
    for (const NamedWriting &writing : writings(randomCount)) {
        if (!named.isEmpty() && !named.contains(writing.name))
            continue;
        for (const qsizetype size : {qsizetype(0), qsizetype(100 * 1024), qsizetype(5 * 1024 * 1024)}) {
            if (size > 100 * 1024 && !writing.large)
                continue;
            const QString sizeName = size == 0 ? QStringLiteral("own") : size < 1024 * 1024 ? QStringLiteral("100KB")
                                                                                            : QStringLiteral("5MB");
            const QString dir = outDir + QLatin1Char('/') + writing.name + QLatin1Char('/') + sizeName;
            QDir().mkpath(dir);
            writePages(writing, size, nullptr);
            for (size_t s = 0; s < all.size(); ++s) {
                if (all[s].file)
                    writePages(writing, size, &all[s]);
                if (std::string_view(all[s].name) == "U.S. Markets")
                    Parse_US();
                all[s].fill();
                QCoreApplication::processEvents();
                const FlexGrid &g = *parts(w).FGModel();
                QString text = dumpGrid(g) + QStringLiteral("current=%1,%2 key=%3\n").arg(g.Row()).arg(g.Col()).arg(CurType);
                text.replace(host, QStringLiteral("SITE"));
                QByteArray bytes = text.toUtf8();
                if (size > 100 * 1024)
                    bytes = QByteArray::number(g.Rows()) + " rows, sha1 "
                        + QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex() + "\n";
                const QString prefix = dir + QStringLiteral("/%1 %2").arg(s, 2, 10, QLatin1Char('0')).arg(fileNameOf(all[s].name));
                QFile out(prefix + QStringLiteral(".txt"));
                if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
                    std::fprintf(stderr, "sheet_dump: %s not written\n", qPrintable(out.fileName()));
                    return 1;
                }
                ReportSheet(CurType, stock);
                if (!dumpReports(size, prefix))
                    return 1;
                if (all[s].file)
                    writePages(writing, size, nullptr);
                ++written;
            }
            Summery(stock).GanarateHTML(1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1);
            if (!dumpReports(size, dir + QStringLiteral("/summary")))
                return 1;
            std::printf("%s at %s: %zu sheets\n", qPrintable(writing.name), qPrintable(sizeName), all.size());
            std::fflush(stdout);
        }
    }
    setUrlOpenerHandler({});
    setReportClock({});
    std::printf("%d grids and report pages written under %s\n", written, qPrintable(outDir));
    return 0;
}
