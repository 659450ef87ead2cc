// Text from outside written into the reports and the summary stays text:
// one table of hostile texts carried by each route (the chain's fields, the
// insider and filings pages' link targets, the set's records, the chosen
// symbol), each report read back by an HTML parser and held against the
// same report written from a harmless text.
#include "core/DataDir.h"
#include "core/SharedState.h"
#include "core/Stocks.h"
#include "platform/NetworkState.h"
#include "platform/PathResolver.h"
#include "reports/Reports.h"
#include "reports/Summery.h"
#include "support/CachePages.h"
#include "support/HostileTexts.h"
#include "support/ParsedHtml.h"
#include "support/ReportBench.h"
#include "support/Seed.h"

#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

QByteArray report(const QString &relative)
{
    QFile f(resolvePath(DataDir + QStringLiteral("/Cache/Reports/") + relative));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray summaryOf(const QString &symbol, const QList<int> &sections)
{
    QList<quint8> f(19, 0);
    for (int s : sections)
        f[s] = 1;
    Summery(symbol).GanarateHTML(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10], f[11], f[12], f[13], f[14],
                                 f[15], f[16], f[17], f[18]);
    return report(QStringLiteral("Summary/") + symbol + QStringLiteral(".htm"));
}

// The same text with each character that could make markup a letter.
QString harmless(QString text, const char *markup)
{
    for (; *markup; ++markup)
        text.replace(QLatin1Char(*markup), QLatin1Char('x'));
    return text;
}

const char *const Markup = "<>\"'&";
// A filings cell's double quotes are the page's own link syntax: the
// target between them is what the link check reads.
const char *const FilingsMarkup = "<>'&";

// Targets that only a link address makes harmful.
QList<HostileText> linkTargets()
{
    return {
        {"tab inside the scheme", QStringLiteral("jav&#x09;ascript&#58;alert(1)")},
        {"named colon, capitals", QStringLiteral("JAVASCRIPT&colon;alert(1)")},
        {"blank before the scheme", QStringLiteral(" javascript&#58;alert(1)")},
        {"another host", QStringLiteral("//evil.example/x")},
        {"another host, backslashes", QStringLiteral("\\\\evil.example\\x")},
    };
}

void writeChain(const QString &text)
{
    // The chain's commas and line breaks are its shape, not its text.
    const QByteArray t = QString(text).replace(QLatin1Char(','), QLatin1Char(';')).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).toLatin1();
    writeCachePage(QStringLiteral("ACME_op.Sh"),
                   "Calls,Last Sale,Net,Bid,Ask,Vol,Open Int,Puts,Last Sale,Net,Bid,Ask,Vol,Open Int\r\n" + t + " (" + t + ")," + t +
                       ",+1/8,6,6 1/2,120,1500,P " + t + " (" + t + ")," + t + ",-1/4,1 1/4,1 1/2,80,900,\r\n");
}

void writeInsiders(const QString &path)
{
    QByteArray page = fixturePage(QStringLiteral("IBM_it.Sh"));
    page.replace("t/i/ibm/palmisano_s", path.toLatin1());
    writeCachePage(QStringLiteral("ACME_it.Sh"), page);
}

void writeFilings(const QString &target)
{
    QByteArray page = fixturePage(QStringLiteral("IBM_qr.Sh"));
    page.replace("/doc/ibm/sc13g-000214.htm", target.toLatin1());
    writeCachePage(QStringLiteral("ACME_qr.Sh"), page);
}

void seedRecord(const QString &text)
{
    seedSet([&](SetRecords &s) {
        StockRec &r = s[0];
        r.Name = text, r.LastSale = text, r.PctChange = text, r.Industry = text, r.LastUpdate = text;
    });
}

struct Route
{
    const char *name;
    // Writes the route's reports carrying text; their bytes.
    std::function<QList<QByteArray>(const QString &text)> write;
    bool plainText; // the text is shown as it stands
    bool symbol;    // the text names files, so it holds no folder separator
    const char *markup = Markup;
};

} // namespace

class TestOutsideText : public QObject
{
    Q_OBJECT

private slots:
    void hostileTextStaysText()
    {
        ReportBench bench;
        setNetworkReachableHandler([] { return true; });
        QList<Route> routes = {
            {"call and put reports",
             [](const QString &t) {
                 writeChain(t);
                 Reports().H_Calls(QStringLiteral("ACME")), Reports().H_Puts(QStringLiteral("ACME"));
                 return QList<QByteArray>{report(QStringLiteral("Options/ACME Calls.htm")), report(QStringLiteral("Options/ACME Puts.htm"))};
             },
             true, false},
            {"summary's option sections",
             [](const QString &t) {
                 writeChain(t);
                 return QList<QByteArray>{summaryOf(QStringLiteral("ACME"), {15, 16})};
             },
             true, false},
            {"insider report",
             [](const QString &t) {
                 writeInsiders(t);
                 Reports().H_IT(QStringLiteral("ACME"));
                 return QList<QByteArray>{report(QStringLiteral("Insiders Traders/ACME.htm"))};
             },
             false, false},
            {"summary's insider section",
             [](const QString &t) {
                 writeInsiders(t);
                 return QList<QByteArray>{summaryOf(QStringLiteral("ACME"), {9})};
             },
             false, false},
            {"filings report",
             [](const QString &t) {
                 writeFilings(t);
                 Reports().H_QR(QStringLiteral("ACME"));
                 return QList<QByteArray>{report(QStringLiteral("Quarterly Reports/ACME Quarterly Reports.htm"))};
             },
             false, false, FilingsMarkup},
            {"summary's filings section",
             [](const QString &t) {
                 writeFilings(t);
                 return QList<QByteArray>{summaryOf(QStringLiteral("ACME"), {17})};
             },
             false, false, FilingsMarkup},
            {"the set's records: quote table, report title, summary",
             [](const QString &t) {
                 seedRecord(t);
                 Reports().H_Current(), Reports().H_SI(QStringLiteral("ACME"));
                 return QList<QByteArray>{report(QStringLiteral("Stock Prices.Htm")), report(QStringLiteral("Misc/ACME Short Interest.Htm")),
                                          summaryOf(QStringLiteral("ACME"), {0, 2})};
             },
             false, false},
            {"chosen symbol in the summary",
             [](const QString &t) {
                 seedSet([&](SetRecords &s) { s[1].Symbol = t; });
                 return QList<QByteArray>{summaryOf(t, {0, 2})};
             },
             false, true},
        };

        QTemporaryDir keep;
        QStringList files;
        struct Case
        {
            QString what;
            QString text;
            bool plainText;
        };
        QList<Case> cases;
        for (const Route &route : routes)
            for (const HostileText &h : hostileTexts() + linkTargets()) {
                if (route.symbol && (h.text.contains(QLatin1Char('/')) || h.text.contains(QLatin1Char('\\'))))
                    continue;
                const QList<QByteArray> calm = route.write(harmless(h.text, route.markup));
                const QList<QByteArray> hostile = route.write(h.text);
                for (int i = 0; i < hostile.size(); ++i) {
                    QVERIFY2(!calm[i].isEmpty() && !hostile[i].isEmpty(), route.name);
                    for (const QByteArray &bytes : {calm[i], hostile[i]}) {
                        files << keep.filePath(QString::number(files.size()));
                        QFile out(files.last());
                        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size());
                    }
                    cases.append({QStringLiteral("%1, %2, page %3").arg(QLatin1String(route.name), QLatin1String(h.name)).arg(i + 1),
                                  QString(h.text).replace(QLatin1Char(','), QLatin1Char(';')).replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                                  route.plainText});
                }
            }
        setNetworkReachableHandler({});

        QString error;
        const QList<ParsedPage> pages = parseHtmlFiles(files, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QStringList faults;
        for (int c = 0; c < cases.size(); ++c) {
            const ParsedPage &calm = pages[2 * c];
            const ParsedPage &hostile = pages[2 * c + 1];
            // No element, and no attribute on one, that the harmless text's
            // report lacks (a text may end a page's table early: fewer is fine).
            QHash<QString, int> allowed;
            for (const ParsedElement &e : calm.elements)
                ++allowed[e.kind()];
            for (const ParsedElement &e : hostile.elements) {
                if (--allowed[e.kind()] < 0)
                    faults << cases[c].what + QStringLiteral(": <") + e.kind() + QLatin1Char('>');
                for (const auto &[name, value] : e.attributes)
                    if ((name == QLatin1String("href") || name == QLatin1String("src")) && !isWebOrLocalPath(value))
                        faults << cases[c].what + QStringLiteral(": ") + name + QStringLiteral("=") + value;
            }
            if (cases[c].plainText && !hostile.text.contains(cases[c].text))
                faults << cases[c].what + QStringLiteral(": the text is not shown as it stands");
        }
        faults.removeDuplicates();
        for (const QString &fault : std::as_const(faults))
            qWarning().noquote() << fault;
        QVERIFY2(faults.isEmpty(), "outside text made markup or a link off the web (see above)");
        QVERIFY(cases.size() > 150);
    }
};

QTEST_MAIN(TestOutsideText)
#include "tst_outsidetext.moc"
