// Outside text in the reports and the summary stays text. One table of
// hostile texts goes into the chain's fields, the insider and filings
// pages' link targets, a stock's fields and the chosen symbol; every report
// is read back by an HTML parser and held against the same report written
// from a harmless text: no element or attribute more, every link on the web.
#include "core/DataDir.h"
#include "core/Stocks.h"
#include "platform/NetworkState.h"
#include "platform/PathResolver.h"
#include "reports/Reports.h"
#include "reports/Summery.h"
#include "support/CachePages.h"
#include "support/HostileTexts.h"
#include "support/ReportBench.h"
#include "support/Seed.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Pairs of pages (harmless, hostile) and the text each must show; prints a
// line for each hostile page with more markup or a link off the web.
const char *const Parser = R"(
import re, sys
from html.parser import HTMLParser
class Page(HTMLParser):
    def __init__(s, name):
        super().__init__(); s.kinds = []; s.links = []; s.text = ''
        s.feed(open(name, encoding='latin-1', newline='').read()); s.close()
    def handle_starttag(s, tag, attrs):
        s.kinds.append(' '.join([tag] + sorted(k for k, v in attrs)))
        s.links += [v or '' for k, v in attrs if k in ('href', 'src')]
    def handle_data(s, d): s.text += d
def web(a):
    a = re.sub('[\t\r\n]', '', a).strip(''.join(map(chr, range(33))))
    m = re.match('([A-Za-z][A-Za-z0-9+.-]*):', a)
    if m: return m.group(1).lower() in ('http', 'https') and a[m.end():].startswith('//')
    return a[:2].replace('\\', '/') != '//'
a = sys.argv[1:]
for calm, hostile, shown in zip(a[0::3], a[1::3], a[2::3]):
    c, h = Page(calm), Page(hostile)
    more = [k for k in set(h.kinds) if h.kinds.count(k) > c.kinds.count(k)]
    off = [l for l in h.links if not web(l)]
    if more or off or shown not in h.text: print(hostile, more, off, shown not in h.text)
)";

QByteArray report(const QString &relative)
{
    QFile f(resolvePath(DataDir + QStringLiteral("/Cache/Reports/") + relative));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString harmless(QString text, const char *markup)
{
    for (; *markup; ++markup)
        text.replace(QLatin1Char(*markup), QLatin1Char('x'));
    return text;
}

// The chain's commas and line breaks are its shape, not its text.
QString chainField(const QString &text)
{
    return QString(text).replace(QLatin1Char(','), QLatin1Char(';')).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Every report carrying text (the filings page's link target: target),
// by name, with the text each shows as it stands.
QList<std::tuple<QString, QByteArray, QString>> reportsCarrying(const QString &text, const QString &target)
{
    const QByteArray t = chainField(text).toLatin1();
    writeCachePage(QStringLiteral("ACME_op.Sh"), "Calls,Puts,Open Int\r\nC (" + t + ") " + t + "," + t + ",1,2,3,4,5,P (" + t + ") " + t +
                                                     "," + t + ",1,2,3,4,5,\r\n");
    writeCachePage(QStringLiteral("ACME_it.Sh"), fixturePage(QStringLiteral("IBM_it.Sh")).replace("t/i/ibm/palmisano_s", text.toLatin1()));
    writeCachePage(QStringLiteral("ACME_qr.Sh"),
                   fixturePage(QStringLiteral("IBM_qr.Sh")).replace("/doc/ibm/sc13g-000214.htm", target.toLatin1()));
    seedSet([&](SetRecords &s) {
        s[0].Name = s[0].LastSale = s[0].PctChange = s[0].Industry = text;
        s[1].Symbol = text;
    });
    Reports r;
    r.H_Calls(QStringLiteral("ACME")), r.H_Puts(QStringLiteral("ACME")), r.H_IT(QStringLiteral("ACME")), r.H_QR(QStringLiteral("ACME"));
    r.H_Current(), r.H_SI(QStringLiteral("ACME"));
    Summery(QStringLiteral("ACME")).GanarateHTML(1, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 1, 1, 0);
    QList<std::tuple<QString, QByteArray, QString>> reports;
    for (const char *name : {"Options/ACME Calls.htm", "Options/ACME Puts.htm", "Summary/ACME.htm"})
        reports.append({QLatin1String(name), report(QLatin1String(name)), chainField(text)});
    for (const char *name : {"Insiders Traders/ACME.htm", "Quarterly Reports/ACME Quarterly Reports.htm", "Stock Prices.Htm",
                             "Misc/ACME Short Interest.Htm"})
        reports.append({QLatin1String(name), report(QLatin1String(name)), QString()});
    // The symbol names the page's file.
    if (!text.contains(QLatin1Char('/')) && !text.contains(QLatin1Char('\\'))) {
        Summery(text).GanarateHTML(1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        reports.append({QStringLiteral("Summary of the symbol"), report(QStringLiteral("Summary/") + text + QStringLiteral(".htm")), QString()});
    }
    return reports;
}

} // namespace

class TestOutsideText : public QObject
{
    Q_OBJECT

private slots:
    void hostileTextStaysText()
    {
        ReportBench bench;
        setNetworkReachableHandler([] { return true; }); // the chart's picture is shown
        // Targets that only a link's address makes harmful.
        const QList<HostileText> targets = {{"tab in the scheme", QStringLiteral("jav&#x09;ascript&#58;alert(1)")},
                                            {"named colon", QStringLiteral("JAVASCRIPT&colon;alert(1)")},
                                            {"blank first", QStringLiteral(" javascript&#58;alert(1)")},
                                            {"another host", QStringLiteral("//evil.example/x")},
                                            {"another host, backslashes", QStringLiteral("\\\\evil.example\\x")}};
        QTemporaryDir dir;
        QStringList args{QStringLiteral("-c"), QLatin1String(Parser)};
        for (const HostileText &h : hostileTexts() + targets) {
            // A filings cell's double quotes are its page's own link syntax.
            const auto calm = reportsCarrying(harmless(h.text, "<>\"'&"), harmless(h.text, "<>'&"));
            const auto hostile = reportsCarrying(h.text, h.text);
            QCOMPARE(calm.size(), hostile.size());
            for (qsizetype i = 0; i < hostile.size(); ++i) {
                const auto &[name, bytes, shown] = hostile[i];
                const QString file = dir.filePath(QString(name).replace(QLatin1Char('/'), QLatin1Char('_')) + QLatin1String(" - ") +
                                                  QLatin1String(h.name));
                QFile a(file + QStringLiteral(".calm")), b(file);
                QVERIFY(!bytes.isEmpty() && a.open(QIODevice::WriteOnly) && b.open(QIODevice::WriteOnly));
                QVERIFY(a.write(std::get<1>(calm[i])) > 0 && b.write(bytes) == bytes.size());
                args << a.fileName() << b.fileName() << shown;
            }
        }
        setNetworkReachableHandler({});
        QProcess python;
        python.start(QStringLiteral("python3"), args);
        QVERIFY2(python.waitForFinished(60000) && python.exitCode() == 0, python.readAllStandardError().constData());
        const QByteArray faults = python.readAllStandardOutput();
        if (!faults.isEmpty())
            qWarning().noquote() << faults;
        QVERIFY2(faults.isEmpty(), "outside text made markup or a link off the web (above)");
        QVERIFY(args.size() > 3 * 150);
    }
};

QTEST_MAIN(TestOutsideText)
#include "tst_outsidetext.moc"
