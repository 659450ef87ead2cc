// Hostile texts in the chain's fields, the insider and filings link targets, a stock's fields and the symbol: each
// report read back against the one from a harmless text has no element or attribute more and no link off the web.
#include "core/DataDir.h"
#include "platform/NetworkState.h"
#include "platform/PathResolver.h"
#include "reports/Reports.h"
#include "reports/Summery.h"
#include "support/CachePages.h"
#include "support/HostileTexts.h"
#include "support/ReportBench.h"
#include "support/Seed.h"
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Reads (harmless page, hostile page, text shown) triples; a line for each fault.
static const char *const Parser = R"(
import re, sys
from html.parser import HTMLParser
class Page(HTMLParser):
    def __init__(s, name):
        super().__init__(); s.kinds, s.links, s.text = [], [], ''
        s.feed(open(name, encoding='latin-1', newline='').read())
    def handle_starttag(s, tag, attrs):
        s.kinds.append(' '.join([tag] + sorted(k for k, v in attrs)))
        s.links += [v or '' for k, v in attrs if k in ('href', 'src')]
    def handle_data(s, d): s.text += d
def web(a):
    a = re.sub('[\t\r\n]', '', a).strip(''.join(map(chr, range(33))))
    m = re.match('([A-Za-z][A-Za-z0-9+.-]*):', a)
    return m.group(1).lower() in ('http', 'https') and a[m.end():][:2] == '//' if m else a[:2].replace('\\', '/') != '//'
for calm, hostile, shown in zip(*[iter(sys.argv[1:])] * 3):
    c, h = Page(calm), Page(hostile)
    more, off = [k for k in set(h.kinds) if h.kinds.count(k) > c.kinds.count(k)], [l for l in h.links if not web(l)]
    if more or off or shown not in h.text: print(hostile, more, off, shown not in h.text)
)";

// Every report carrying text (the filings link's target: target), copied to `as` + its name, with the text it shows.
static QList<QPair<QString, QString>> reportsCarrying(const QString &text, const QString &target, const QString &as)
{
    // The chain's commas and line breaks are its shape, not its text.
    const QString field = QString(text).replace(QLatin1Char(','), QLatin1Char(';')).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QByteArray t = field.toLatin1();
    writeCachePage("ACME_op.Sh", "Puts,Open Int\r\nC (" + t + ") " + t + "," + t + ",1,2,3,4,5,P (" + t + ") " + t + "," + t + ",1,2,3,4,5,\r\n");
    writeCachePage("ACME_it.Sh", fixturePage("IBM_it.Sh").replace("t/i/ibm/palmisano_s", text.toLatin1()));
    writeCachePage("ACME_qr.Sh", fixturePage("IBM_qr.Sh").replace("/doc/ibm/sc13g-000214.htm", target.toLatin1()));
    seedSet([&](SetRecords &s) { s[0].Name = s[0].LastSale = s[0].PctChange = s[0].Industry = s[1].Symbol = text; });
    const QString acme = QStringLiteral("ACME");
    Reports r;
    r.H_Calls(acme), r.H_Puts(acme), r.H_IT(acme), r.H_QR(acme), r.H_Current(), r.H_SI(acme);
    Summery(acme).GanarateHTML(1, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 1, 1, 0);
    QStringList files = {"Options/ACME Calls.htm", "Options/ACME Puts.htm", "Summary/ACME.htm", "Insiders Traders/ACME.htm",
                         "Quarterly Reports/ACME Quarterly Reports.htm", "Stock Prices.Htm", "Misc/ACME Short Interest.Htm"};
    if (!text.contains(QLatin1Char('/')) && !text.contains(QLatin1Char('\\'))) // the symbol names a file
        Summery(text).GanarateHTML(1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), files << "Summary/" + text + ".htm";
    QList<QPair<QString, QString>> written;
    for (const QString &file : files) { // a report not written is no file: the parser fails
        written.append({as + QString(file).replace(QLatin1Char('/'), QLatin1Char('_')), written.size() < 3 ? field : QString()});
        QFile::copy(resolvePath(DataDir + QStringLiteral("/Cache/Reports/") + file), written.last().first);
    }
    return written;
}

class TestOutsideText : public QObject
{
    Q_OBJECT

private slots:
    void hostileTextStaysText()
    {
        ReportBench bench;
        setNetworkReachableHandler([] { return true; }); // the chart's picture is shown
        const QList<HostileText> targets = {{"tab in the scheme", "jav&#x09;ascript&#58;alert(1)"}, {"named colon", "JAVASCRIPT&colon;alert(1)"},
            {"blank first", " javascript&#58;alert(1)"}, {"another host", "//evil.example/x"}, {"backslashes", "\\\\evil.example\\x"}};
        QTemporaryDir dir;
        QStringList args{QStringLiteral("-c"), QLatin1String(Parser)};
        for (const HostileText &h : hostileTexts() + targets) {
            const QString as = dir.filePath(QLatin1String(h.name) + " - ");
            // A filings cell's double quotes are its page's own link syntax.
            const auto calm = reportsCarrying(QString(h.text).replace(QRegularExpression("[<>\"'&]"), "x"),
                                              QString(h.text).replace(QRegularExpression("[<>'&]"), "x"), as + "calm ");
            const auto hostile = reportsCarrying(h.text, h.text, as);
            for (qsizetype i = 0; i < hostile.size(); ++i)
                args << calm[i].first << hostile[i].first << hostile[i].second;
        }
        QProcess python;
        python.start(QStringLiteral("python3"), args);
        QVERIFY2(python.waitForFinished(60000) && python.exitCode() == 0, python.readAllStandardError().constData());
        const QByteArray faults = python.readAllStandardOutput();
        QVERIFY2(faults.isEmpty(), faults.constData());
    }
};

QTEST_MAIN(TestOutsideText)
#include "tst_outsidetext.moc"
