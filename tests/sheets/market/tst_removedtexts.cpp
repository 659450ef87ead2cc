// Every sheet whose clean-up takes a text out of its page after putting the
// page's table words in lower case, with that text put between two letters
// of a table word or a marker of the page. The sheet reads what its
// clean-up leaves, in the clean-up's order, with searches that keep letter
// case: letters that the removal joins are the word or marker where a
// search made after the removal finds them as they stand (a lower-case
// "td", or "Date"), and no word where the lowering would have changed their
// writing ("<T&nbsp;D>" is no cell) or the search comes before the removal.
// Such letters read as the same letters with a "-" between them do.
#include "core/GridMessage.h"
#include "sheets/market/AnalystActions.h"
#include "sheets/market/BigMovers.h"
#include "sheets/market/FundPages.h"
#include "sheets/market/MarketMovers.h"
#include "sheets/symbol/AnalystSheets.h"
#include "sheets/symbol/QuarterlyReports.h"
#include "sheets/symbol/Statements.h"
#include "support/CachePages.h"
#include "support/GridDump.h"
#include "support/SheetBench.h"

#include <QtTest>

#include <functional>

namespace {

// When the sheet looks for the word or marker.
enum class Reading {
    After,      // after the removal; "TABLE", "TR", "TD", "TH" and "Table", "Tr", ... lowered before it
    AfterTags,  // the same where only "<TABLE" and "</TABLE>" (and "Table") were lowered, brackets and all
    Before,     // before the removal
};

struct Spot
{
    const char *before; // the page's text the word follows (its first place)
    const char *word;   // a table word ("<td", "</table>") or a marker, put in place of what stands there
    Reading reading = Reading::After;
    const char *writings = "ucl"; // a table word's: upper case, capitalised, lower case
};

struct Family
{
    const char *name;
    const char *cache;
    QByteArray page;
    std::function<void()> fill;
    QList<QByteArray> removed;
    QList<Spot> spots;
};

const QByteArray Head = "HTTP/1.0 200 OK\r\n\r\n";

QList<Family> families()
{
    const auto site = [](const char *path) { return sitePage(QLatin1String(path)); };
    const auto analyst = [&](const char *what) {
        return Head + site(qPrintable(QStringLiteral("quote.asp/Symbol=acme&Whattoget=%1.html").arg(QLatin1String(what))));
    };
    const QByteArray actions = site("c/u.html");
    const QList<QByteArray> provider = {"Zacks", "zacks"};
    return {
        {"upgrades", "UpDown.Sh", actions, inMainGrid(FG_Upgrades), {"&#187;"},
         {{"<big><b>", "Upgrades"},
          {"<big><b>Upgrades</b></big>\n", "<table"},
          {"<table border=\"1\" cellpadding=\"2\">\n<tr><TH>Date</TH>", "<th", Reading::After, "uc"},
          {"Acme Widgets Inc</td><td>Smith Barney</td><td>Neutral</td><td>Buy</td></tr>\n", "<tr"},
          {"<td>Bolt Electric Corp</td>", "<td"},
          {"<td>Bolt Electric Corp", "</td>"},
          {"<td>Bolt Electric Corp</td><td>Prudential</td><td>Neutral</td><td>Buy</td>", "</tr>"},
          {"<td>Dynex Systems</td><td>Prudential</td><td>Neutral</td><td>Buy</td></tr>\n", "</table>"}}},
        {"downgrades", "UpDown.Sh", actions, inMainGrid(FG_Downgrades), {"&#187;"},
         {{"<big><b>Downgrades</b></big>\n", "<table"}, {"<td>Merrill Lynch</td>", "<td"}}},
        {"coverage", "UpDown.Sh", actions, inMainGrid(FG_Coverage), {"&#187;"},
         {{"", "<html", Reading::Before, "l"}, {"<td>Goldman Sachs</td>", "<td"}, {"<td>Goldman Sachs", "</td>"}}},
        {"fund list", "F_Conv.Sh", site("cgi-bin/htx.exe/dbcfiles/convbndt.html/SOURCE=blq_ASK.html"),
         [] { FG_Funds(QStringLiteral("F_Conv"), FillTarget::MainGrid); }, {"&nbsp;"},
         {{"<TD>NAV</TD><TD>Change</TD><TD>", "Date"},
          {"<TD>12/08</TD></TR>\n", "<tr"},
          {"Fund C</TD><TD>12.22</TD><TD>+0.03</TD>", "<td"},
          {"Fund C</TD><TD>12.22", "</td>"},
          {"Fund D</TD><TD>13.33</TD><TD>-0.04</TD><TD>12/08</TD>", "</tr>"},
          {"Fund B</TD><TD>11.11</TD><TD>+0.02</TD><TD>12/08</TD></TR>\n", "</table>"}}},
        {"money market list", "F_LMM.Sh", site("cgi-bin/htx.exe/dbcfiles/mon11t.html/SOURCE=blq_ASK.html"),
         [] { FG_Funds(QStringLiteral("F_LMM"), FillTarget::MainGrid); }, {"&nbsp;"},
         {{"<TD>Fund</TD><TD>", "Last"}}},
        {"upgrades history", "ACME_uph.Sh", analyst("upgrades"), inMainGrid(FG_UpgradeHistory), provider,
         {{"<!-- ", "If Upgrades", Reading::Before},
          {"<p>", "TimeStamp"},
          {"5:00 PM <!-- ", "End TimeStamp"},
          {"End TimeStamp --></p>\n", "<table"},
          {"<TD>Upgraded to Buy from Neutral on strong orders</TD></TR>\n", "<tr"},
          {"<TD>Smith Barney</TD>", "<td"},
          {"<TD>Smith Barney", "</td>"},
          {"<TD>Upgraded to Buy from Neutral on strong orders</TD>", "</tr>"},
          {"<TD>Prudential</TD><TD>", "About"},
          {"<TD>Prudential</TD><TD", "AbouTR"}, // inside the tag: "TR" lowered, or not where split
          {"<TD>Upgraded to Accumulate</TD></TR>\n", "</table>"}}},
        {"downgrades history", "ACME_dnh.Sh", analyst("downgrades"), FG_DowngradeHistory, provider,
         {{"<TD>Merrill Lynch</TD>", "<td"}, {"<TD>Downgraded to Neutral on margin pressure</TD></TR>\n", "</table>"}}},
        {"momentum rating", "ACME_mr.Sh", analyst("momentum"), inMainGrid(FG_Momentum), provider,
         {{"<td>Hold recommendations: 3</td></tr>\n<tr>", "<td"},
          {"<td>Hold recommendations: 3", "</td>"}}},
        {"broker reports", "ACME_brp.Sh", analyst("reports"), inMainGrid(FG_BrokerReports), provider,
         {{"Broker reports on ACME from Zacks</TD>", "</tr", Reading::After, "l"},
          {"<TD>Smith Barney</TD>", "<td"},
          {"<TD>Smith Barney", "</td>"},
          {"<TD>Industrial outlook 2000</TD></tr>\n", "</table>"}}},
        {"ranking list", "brPG_Q.Sh", site("reports/bigmovers.asp/date=19990721&data=1&start=1&report=1.html"),
         [] { Pares_BR(QStringLiteral("brPG_Q.Sh"), QStringLiteral("Largest % Gain in Price (NASDAQ)")); }, {"&#187;"},
         {{"P/E<BR>", "Ratio"},
          {"<TD>+1 1/4</TD><TD>14.1</TD></TR>\n", "<tr"},
          {"<TD>2</TD>", "<td"},
          {"<TD>2", "</td>"},
          {"<TD>+2 1/4</TD><TD>15.1</TD>", "</tr>"},
          {"<A HREF=\"?start=26\">", "Show"}}},
        {"winners, a tab", "mwwinners.Sh", site("dljd/mwwinners.htm"), [] { FG_WinLos(QStringLiteral("mwwinners.Sh")); }, {"\t"},
         {{"<h2>", "Percentage Winners", Reading::Before},
          {"<td>+24.8%</td><td></td></tr>\n", "</table>", Reading::AfterTags},
          {"<td>+3.1%</td><td></td></tr>\n", "<tr"},
          {"<td>2</td>", "<td"},
          {"<td>2", "</td>"}}},
        {"winners, a row's space", "mwwinners.Sh", site("dljd/mwwinners.htm"),
         [] { FG_WinLos(QStringLiteral("mwwinners.Sh")); }, {"&nbsp;"},
         {{"<td>+3.1%</td><td></td></tr>\n", "<tr", Reading::Before},
          {"<td>2</td>", "<td"},
          {"<td>2", "</td>"}}},
        {"quarterly reports", "ACME_qr.Sh", site("brand/yahoo/search/sym=ACME.html"), inMainGrid(FG_QR), {"/A"},
         {{"<td>Quarterly report for the period ended September 30</td></tr>\n", "<tr"},
          {"<td>08/13/1999</td>", "<td"},
          {"<td>08/13/1999", "</td>"},
          {"Quarterly report for the period ended June 30</td>", "</tr>"},
          {"Annual report for the year ended December 31</td></tr>\n", "</table>", Reading::After, "ul"}}},
        {"balance sheet", "ACME_Abs.Sh", site("cgi-bin/JMFR/FreeReport/ref=DEF&ticker=ACME&hist=2.html"), inMainGrid(FG_ABS), {"ii"},
         {{"<td>75.3</td></tr>\n", "<tr"},
          {"<td>Receivables</td>", "<td"},
          {"<td>Receivables", "</td>"},
          {"<td>Receivables</td><td>310.5</td><td>290.1</td><td>265.7</td><td>240.2</td><td>221.8</td>", "</tr>"}}},
    };
}

bool isTableWord(const QByteArray &word)
{
    return word.startsWith('<');
}

// The word in the writing w: 'u' upper, 'c' capitalised, 'l' as given.
QByteArray written(const QByteArray &word, char w)
{
    if (!isTableWord(word) || w == 'l')
        return word;
    const qsizetype name = word.startsWith("</") ? 2 : 1;
    QByteArray out = word;
    for (qsizetype i = name; i < out.size() && out[i] != '>'; ++i)
        if (w == 'u' || i == name)
            out[i] = char(QChar::toUpper(uint(out[i])));
    return out;
}

// Whether the split falls inside a writing that the sheet's lowering
// changes: the removal then joins letters that were never lowered.
bool splitsLoweredWriting(const QByteArray &written, int split, Reading reading)
{
    static const QList<QByteArray> words = {"TABLE", "Table", "TR", "Tr", "TD", "Td", "TH", "Th"};
    static const QList<QByteArray> tags = {"<TABLE", "</TABLE>", "<Table", "</Table>"};
    for (const QByteArray &w : reading == Reading::AfterTags ? tags : words)
        for (qsizetype at = written.indexOf(w); at >= 0; at = written.indexOf(w, at + 1))
            if (split > at && split < at + w.size())
                return true;
    return false;
}

} // namespace

class TestRemovedTexts : public QObject
{
    Q_OBJECT

    SheetBench *bench = nullptr;

    // The grid the family's sheet fills from the page.
    QString gridOf(const Family &f, const QByteArray &page)
    {
        bench->grid.setCols(1);
        bench->grid.setColAlignment(0, 9);
        FG_Message(QStringLiteral("(the grid before the fill)"));
        writeCachePage(QLatin1String(f.cache), page);
        f.fill();
        return dumpGrid(bench->grid);
    }

private slots:
    // One bench for every row: each row writes its pages and sets the grid
    // back before each fill.
    void initTestCase()
    {
        bench = new SheetBench;
        bench->chooseAcme();
    }
    void cleanupTestCase() { delete bench; }

    void joinedLettersReadAsTheCleanUpLeavesThem_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("spot");
        QTest::addColumn<char>("writing");
        QTest::addColumn<int>("split");
        const QList<Family> all = families();
        for (int f = 0; f < all.size(); ++f)
            for (int s = 0; s < all[f].spots.size(); ++s) {
                const Spot &spot = all[f].spots[s];
                const QByteArray word(spot.word);
                for (const char w : QByteArray(isTableWord(word) ? spot.writings : "l"))
                    for (qsizetype at = 1; at < word.size(); ++at) {
                        const QByteArray shown = written(word, w);
                        QTest::addRow("%s: %s|%s", all[f].name, shown.left(at).constData(), shown.mid(at).constData())
                            << f << s << w << int(at);
                    }
            }
    }
    void joinedLettersReadAsTheCleanUpLeavesThem()
    {
        QFETCH(int, family);
        QFETCH(int, spot);
        QFETCH(char, writing);
        QFETCH(int, split);
        const Family f = families().at(family);
        const Spot &s = f.spots.at(spot);
        const QByteArray word(s.word), shown = written(word, writing);
        QByteArray before(s.before);
        if (!f.page.contains(before)) // a page whose lines end in CR LF
            before.replace("\n", "\r\n");
        QVERIFY2(f.page.contains(before), s.before);
        const qsizetype at = f.page.indexOf(before) + before.size();
        const qsizetype replaced = f.page.mid(at, word.size()).compare(word, Qt::CaseInsensitive) == 0 ? word.size() : 0;
        const auto pageWith = [&](const QByteArray &inside) {
            return f.page.left(at) + shown.left(split) + inside + shown.mid(split) + f.page.mid(at + replaced);
        };
        const QString plain = gridOf(f, pageWith(QByteArray())), apart = gridOf(f, pageWith("-"));
        QVERIFY2(plain != apart, "the word has no part in this sheet here");
        const bool read = s.reading != Reading::Before && !splitsLoweredWriting(shown, split, s.reading);
        for (const QByteArray &removed : f.removed)
            QCOMPARE(gridOf(f, pageWith(removed)), read ? plain : apart);
    }
};

QTEST_GUILESS_MAIN(TestRemovedTexts)
#include "tst_removedtexts.moc"
