// Every sheet that cuts its page's table without lowering its table words: the
// page with its "tr", "td" and "table" tags written "TR", "Tr" or "tr" (and
// so on) fills the grid as the page as served does, cell for cell, format
// for format. The sheets read those writings where they stand, as the page
// with its table words lowered reads.
#include "core/SharedState.h"
#include "sheets/market/AnalystActions.h"
#include "sheets/market/BigMovers.h"
#include "sheets/market/FundPages.h"
#include "sheets/market/IpoCalendars.h"
#include "sheets/market/IpoLists.h"
#include "sheets/market/MarketMovers.h"
#include "sheets/market/SplitCalendars.h"
#include "sheets/market/WorldMarkets.h"
#include "sheets/symbol/AnalystSheets.h"
#include "support/CachePages.h"
#include "support/GridDump.h"
#include "support/SheetBench.h"

#include <QRegularExpression>
#include <QtTest>

#include <functional>

namespace {

const QByteArray Head = "HTTP/1.0 200 OK\r\n\r\n";

struct Sheet
{
    const char *name;
    const char *cache;
    QByteArray page;
    std::function<void()> fill;
};

QList<Sheet> sheets()
{
    const auto site = [](const char *path) { return sitePage(QLatin1String(path)); };
    return {
        {"IPO pricings", "IPO_Prc.sh", site("ipo/prc_cal.html"), inMainGrid(FG_IPO_Price)},
        {"IPO gainers", "IPO_G3.sh", site("ipo/perf_g3.html"), inMainGrid(FG_IPO_Gain)},
        {"IPO losers", "IPO_L3.sh", site("ipo/perf_l3.html"), inMainGrid(FG_IPO_Loss)},
        {"IPO registrations", "IPO_Reg.sh", site("ipo/reg_cal.html"), inMainGrid(FG_IPO_Reg)},
        {"IPO latest", "IPO_lts.sh", site("ipo/index.html"), inMainGrid(FG_IPO_Last)},
        {"IPO withdrawals", "IPO_wp.sh", site("ipo/wp.html"), inMainGrid(FG_IPO_With)},
        {"upgrades", "UpDown.Sh", site("c/u.html"), inMainGrid(FG_Upgrades)},
        {"coverage", "UpDown.Sh", site("c/u.html"), inMainGrid(FG_Coverage)},
        {"fund list", "F_Conv.Sh", site("cgi-bin/htx.exe/dbcfiles/convbndt.html/SOURCE=blq_ASK.html"),
         [] { FG_Funds(QStringLiteral("F_Conv"), FillTarget::MainGrid); }},
        {"options summary", "OptSum.Sh", site("cgi-bin/htx.exe/dbcfiles/optiont.html/SOURCE=blq_ASK.html"),
         [] { FG_OptSum(1); }},
        {"split calendar", "FMS_Week.Sh", Head + site("splits.asp"), [] { FG_SplitCal(1); }},
        {"splits announced", "FMS_Rec.Sh", Head + site("splits_announced.asp"), [] { FG_SplitCal(3); }},
        {"ranking list", "brPG_Q.Sh", site("reports/bigmovers.asp/date=19990721&data=1&start=1&report=1.html"),
         [] { Pares_BR(QStringLiteral("brPG_Q.Sh"), QStringLiteral("Largest % Gain in Price (NASDAQ)")); }},
        {"winners", "mwwinners.Sh", site("dljd/mwwinners.htm"), [] { FG_WinLos(QStringLiteral("mwwinners.Sh")); }},
        {"earnings surprises", "25_surp.Sh", site("cgi-bin/25_surp"), inMainGrid(FG_Surp)},
        {"world markets", "Market.Sh", site("m2/u.html"), inMainGrid(FG_WMarket)},
        // A stock's own pages (ACME is the stock shown).
        {"upgrades history", "ACME_uph.Sh", Head + site("quote.asp/Symbol=acme&Whattoget=upgrades.html"),
         inMainGrid(FG_UpgradeHistory)},
        {"downgrades history", "ACME_dnh.Sh", Head + site("quote.asp/Symbol=acme&Whattoget=downgrades.html"),
         FG_DowngradeHistory},
    };
}

// The page with each table word a tag is named by ("tr", "td", "table", in
// a writing that lowering makes lower case) written as `writing` makes it.
QByteArray rewritten(const QByteArray &page, const std::function<QString(const QString &)> &writing)
{
    static const QRegularExpression tagName(QStringLiteral("<(/?)(tr|TR|Tr|td|TD|Td|table|TABLE|Table)(?![A-Za-z])"));
    QString text = QString::fromLatin1(page);
    QString out;
    qsizetype copied = 0;
    for (auto match = tagName.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        out += QStringView(text).sliced(copied, m.capturedStart(2) - copied);
        out += writing(m.captured(2).toLower());
        copied = m.capturedEnd(2);
    }
    out += QStringView(text).sliced(copied);
    return out.toLatin1();
}

} // namespace

class TestTableWritings : public QObject
{
    Q_OBJECT

    SheetBench *bench = nullptr;

private slots:
    void init()
    {
        bench = new SheetBench;
        bench->chooseAcme();
    }
    void cleanup() { delete bench; }

    void everyWritingFillsTheSameGrid_data()
    {
        QTest::addColumn<int>("sheet");
        QTest::addColumn<int>("writing");
        const QList<Sheet> all = sheets();
        for (int s = 0; s < all.size(); ++s)
            for (int w : {0, 1, 2})
                QTest::addRow("%s, %s", all[s].name, w == 0 ? "upper" : w == 1 ? "capitalised" : "mixed") << s << w;
    }
    void everyWritingFillsTheSameGrid()
    {
        QFETCH(int, sheet);
        QFETCH(int, writing);
        const Sheet s = sheets().at(sheet);
        writeCachePage(QLatin1String(s.cache), s.page);
        s.fill();
        const QString served = dumpGrid(bench->grid);
        QVERIFY(bench->grid.Rows() > 2); // the page's rows, not a message
        int k = 0;
        const std::function<QString(const QString &)> writings[] = {
            [](const QString &word) { return word.toUpper(); },
            [](const QString &word) { return word.left(1).toUpper() + word.mid(1); },
            [&k](const QString &word) { return ++k % 3 == 0 ? word : k % 3 == 1 ? word.toUpper() : word.left(1).toUpper() + word.mid(1); },
        };
        const QByteArray page = rewritten(s.page, writings[writing]);
        writeCachePage(QLatin1String(s.cache), page);
        s.fill();
        QCOMPARE(dumpGrid(bench->grid), served);
    }
};

QTEST_GUILESS_MAIN(TestTableWritings)
#include "tst_tablewritings.moc"
