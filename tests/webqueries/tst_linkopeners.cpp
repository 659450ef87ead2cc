#include "core/Registry.h"
#include "core/Sites.h"
#include "core/SharedState.h"
#include "platform/UrlOpener.h"
#include "support/ScriptedDialogs.h"
#include "support/TempProfile.h"
#include "webqueries/LinkOpeners.h"
#include "webqueries/QueryWindows.h"

#include <QtTest>

#include <functional>

class TestLinkOpeners : public QObject
{
    Q_OBJECT

    TempProfile *profile = nullptr;
    // Filled by the handler installed in `init`, in call order, with percent escapes kept, so
    // expected strings must carry the same escapes.
    QStringList opened;

    // Clearing first matters where one test calls several openers in turn, as `symbolsAreEncoded`
    // does.
    void open(const std::function<void()> &opener)
    {
        opened.clear();
        opener();
    }

private slots:
    void init()
    {
        profile = new TempProfile;
        profile->createProgramKey();
        resetSharedState();
        setAllSiteHosts(QStringLiteral("127.0.0.1"));
        // The lambda captures `this`, so `cleanup` must remove it before the test object goes
        // away.
        setUrlOpenerHandler([this](const QUrl &url) {
            opened << url.toString(QUrl::FullyEncoded);
            return true;
        });
    }
    void cleanup()
    {
        setUrlOpenerHandler({});
        delete profile;
    }

    // Which form of the symbol each page carries: as stored, upper-cased,
    // or its first letter in lower case.
    void addresses_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<std::function<void()>>("opener");
        QTest::addColumn<QString>("address"); // "" = nothing opened
        const QString h = QStringLiteral("http://127.0.0.1");
        // Adds one row of the given name with symbol, opener and expected address, keeping each
        // case on one line.
        const auto row = [](const char *name, const char *symbol, std::function<void()> f, const QString &url) {
            QTest::newRow(name) << QString::fromLatin1(symbol) << f << url;
        };
        // The stored "IBM" appears upper-cased, and its lower-cased first letter appears as the
        // "i" path segment.
        row("1 Year", "IBM", [] { OpenChartPage(2); }, h + "/c/1y/i/IBM.gif");
        // The chart has nine rows (0 to 8 in `everyRow_data`), so 9 is one past the end and
        // nothing is expected to open.
        row("chart past the rows", "IBM", [] { OpenChartPage(9); }, QString());
        // This news row keeps the symbol as stored ("ibm"), while row 9 below upper-cases it.
        row("Money Central", "ibm", [] { OpenNewsPage(6); }, h + "/news/pressrel.asp?Symbol=ibm");
        row("MorningStar", "ibm", [] { OpenNewsPage(9); }, h + "/StockQT/NV_News/_IBM.msshtml");
        // Row 14 is one past the 14 news addresses; it shows the query window instead, so no
        // address is recorded here.
        row("news query window", "IBM", [] { OpenNewsPage(14); }, QString());
        // Index 21 is one past the last of the 21 ratio fields, yet an address is still expected,
        // with `field=` left empty.
        row("ratio past the rows", "IBM", [] { OpenRatioChart(21); },
            h + "/home/wchart/chart.html?id=00019590&symbol=IBM&field=");
        row("Yahoo! Message Board", "ibm", [] { OpenBoards(1); }, h + "/?action=q&board=IBM");
        // In `everyRow` this row opens a fixed board address, but with no stock chosen nothing
        // opens and no dialog appears.
        row("IPO boards need a symbol", "", [] { OpenBoards(2); }, QString());
        // Unlike the boards row, the industry page still opens without a symbol, sending `Symbol=`
        // empty.
        row("industry without symbol", "", [] { OpenIndustryGroup(7); },
            h + "/wsc/Industry_Group_Analysis.html?Symbol=&Button=RANKINGS");
        // Audio has 17 streams (0 to 16), so 17 is out of range.
        row("no such stream", "", [] { PlayAudio(17); }, QString());
    }
    void addresses()
    {
        QFETCH(QString, symbol);
        QFETCH(std::function<void()>, opener);
        QFETCH(QString, address);
        // Constructed before the opener runs so that any message box it raises is captured; the
        // last check expects none for every row here.
        ScriptedDialogs dialogs;
        selection().chooseStock(symbol);
        open(opener);
        // An empty expected address means the list must be empty, otherwise it must hold exactly
        // that one address.
        QCOMPARE(opened, address.isEmpty() ? QStringList() : QStringList{address});
        QCOMPARE(dialogs.shown().size(), 0);
    }

    // Every row of every opener, for a stock "IBM": the exact address.
    void everyRow_data()
    {
        QTest::addColumn<std::function<void()>>("opener");
        QTest::addColumn<QString>("path");
        // Makes one row per path, named "<name> <i>", whose opener calls `open` with `i` as a
        // short. For example, chart path 2 becomes row "chart 2", which calls `OpenChartPage(2)`
        // and expects "/c/1y/i/IBM.gif".
        const auto rows = [](const char *name, void (*open)(short), const QStringList &paths) {
            for (int i = 0; i < paths.size(); ++i)
                QTest::addRow("%s %d", name, i) << std::function<void()>([open, i] { open(short(i)); }) << paths[i];
        };
        rows("chart", OpenChartPage,
             {"/b?s=IBM", "/c/3m/i/IBM.gif", "/c/1y/i/IBM.gif", "/c/2y/i/IBM.gif", "/c/5y/i/IBM.gif",
              "/c/my/i/IBM.gif", "/c/mym/i/IBM.gif", "/c/mys/i/IBM.gif", "/quote.asp?Mode=JAVACHART&Symbol=IBM"});
        // Fourteen news paths, indices 0 to 13; rows 1 and 6 expect the same address.
        rows("news", OpenNewsPage,
             {"/n/i/IBM.html", "/news/pressrel.asp?Symbol=IBM", "/bin/headlines?SearchOption=ticker&Query=IBM",
              "/search/news?Action=FILTERSEARCH&Filter=EquitySnapshotFilter.hts&ResultTemplate=EquitySnapshotResults3.hts"
              "&SortField=Date&SortOrder=Desc&ResultCount=10&type=ticker&TickerSymbols=IBM",
              "/industry_list_new.asp?mode=news&ticker=IBM", "/fq/quotecom/headlines?mode?symbols=IBM&mode=NewsHeadlines",
              "/news/pressrel.asp?Symbol=IBM", "/bin/headlines?Query=IBM&SearchOption=ticker",
              "/investments/news/?symbol=IBM", "/StockQT/NV_News/_IBM.msshtml", "/quote.asp?Symbol=IBM&Mode=NEWS",
              "/news/news.asp?symbols=IBM", "/free/digest?Symbol=IBM#news", "/analytics/bquote.cgi?view=news&ticker=IBM"});
        QStringList ratio;
        // The ratio paths follow this field order, so index 0 sends "bookvalue" and index 20 sends
        // "sharesout".
        for (const char *field : {"bookvalue", "commonequity", "currassets", "currliabilities", "deratio", "depreciation",
                                  "dividends", "payout", "ebit", "eps", "longtermdebt", "icoverage", "netincome",
                                  "peratio", "pricebook", "pricesales", "profitmargin", "roe", "roa", "revenues",
                                  "sharesout"})
            ratio << QStringLiteral("/home/wchart/chart.html?id=00019590&symbol=IBM&field=") + field;
        rows("ratio", OpenRatioChart, ratio);
        // The third board address carries no symbol at all.
        rows("boards", OpenBoards,
             {"/~wsapi/investor/search?s=IBM&domain=Titles", "/?action=q&board=IBM",
              "/bbs?action=topics&board=yahoo.a2.0b.8516425&type=r"});
        QStringList industry;
        // Index 7 is "RANKINGS", the view expected in the industry row of `addresses_data`.
        for (const char *view : {"GRAPH", "STOCKS", "STBRK", "ITBRK", "LTBRK", "FUND", "INSIDERS", "RANKINGS"})
            industry << QStringLiteral("/wsc/Industry_Group_Analysis.html?Symbol=IBM&Button=") + view;
        rows("industry", OpenIndustryGroup, industry);
        QStringList video, audio;
        // Each video name gets ".ram" from the format, while the audio names carry their own
        // endings, since some end in a query or ".html".
        for (const char *f : {"bloomberg/financial", "bloomberg/business", "bloomberg/launchlive", "bloomberg/stockpicks",
                              "bloomberg/tech", "ft/newsupdate", "ft/openingbusiness", "ft/bondsroundup", "ft/preview",
                              "investoronline", "bbc"})
            video << QStringLiteral("/tv/%1.ram").arg(QLatin1String(f));
        rows("video", PlayVideo, video);
        for (const char *f : {"bloomberg/financial.ram", "bloomberg/business.ram", "bloomberg/launchlive.ram",
                              "bloomberg/world.ram", "bloomberg/morning.ram", "abs/regular.ram", "abs/forecasts.ram",
                              "abs/wisdom.ram", "abs/tradingtalk.ram", "abs/macro.ram", "abs/liberty.ram",
                              "abs/sreport.ram", "internetnews.ram", "letstalk.ram?live=1", "dailyrocket.ram",
                              "avdaily.html?play=news", "bbcnews.ram"})
            audio << QStringLiteral("/radio/%1").arg(QLatin1String(f));
        rows("audio", PlayAudio, audio);
    }
    void everyRow()
    {
        QFETCH(std::function<void()>, opener);
        QFETCH(QString, path);
        ScriptedDialogs dialogs;
        // The symbol is already upper case, so case handling does not show here; `addresses`
        // covers it.
        selection().chooseStock(QStringLiteral("IBM"));
        open(opener);
        QCOMPARE(opened, QStringList{QStringLiteral("http://127.0.0.1") + path});
        QCOMPARE(dialogs.shown().size(), 0);
    }

    // A symbol is one value of the address, whatever it holds: "&", "#",
    // "?", "/" and blanks cannot add a parameter or cut the address.
    void symbolsAreEncoded()
    {
        // The symbol holds every character that could end or split a query or path: "&", a blank,
        // "#", "?" and "/".
        selection().chooseStock(QStringLiteral("A&B #?/x"));
        open([] { OpenNewsPage(13); });
        // Each one is escaped: "&" becomes %26, the blank %20, "#" %23, "?" %3F and "/" %2F.
        QCOMPARE(opened, QStringList{"http://127.0.0.1/analytics/bquote.cgi?view=news&ticker=A%26B%20%23%3F%2Fx"});
        open([] { OpenChartPage(2); });
        // Here the symbol sits in the path, and the segment before it is its first letter
        // lower-cased: "A" gives "a".
        QCOMPARE(opened, QStringList{"http://127.0.0.1/c/1y/a/A%26B%20%23%3F%2Fx.gif"});
    }

    // The news query row shows the query window with the stock, upper-cased.
    void newsQueryRowShowsTheWindow()
    {
        QStringList shown;
        QueryWindowOpeners openers;
        // Records the symbol the news query window would be shown with, in place of showing it.
        openers.newsQuery = [&](const QString &symbol) { shown << symbol; };
        setQueryWindowOpeners(openers);
        selection().chooseStock(QStringLiteral("ibm"));
        open([] { OpenNewsPage(14); });
        // Removed before the checks, so a failing `QCOMPARE` cannot leave installed a lambda that
        // refers to the local `shown`.
        setQueryWindowOpeners({});
        // The stored "ibm" reaches the window upper-cased.
        QCOMPARE(shown, QStringList{"IBM"});
        QVERIFY(opened.isEmpty());
    }

    // Without a stock the chart, news and ratio leaves say so; a
    // one-letter symbol is no symbol to the ratio charts only.
    void noSymbolMessages_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<std::function<void()>>("opener");
        QTest::addColumn<QString>("message");
        QTest::newRow("chart") << QString() << std::function<void()>([] { OpenChartPage(1); })
                               << QStringLiteral("Select any stock graph.");
        QTest::newRow("news") << QString() << std::function<void()>([] { OpenNewsPage(0); })
                              << QStringLiteral("Select any stock.");
        // The ratio row gets the one-letter "F" rather than an empty symbol, to show that one
        // letter counts as none there.
        QTest::newRow("ratio") << QStringLiteral("F") << std::function<void()>([] { OpenRatioChart(0); })
                               << QStringLiteral("Select Some Stock Symbol.");
    }
    void noSymbolMessages()
    {
        QFETCH(QString, symbol);
        QFETCH(std::function<void()>, opener);
        QFETCH(QString, message);
        ScriptedDialogs dialogs;
        selection().chooseStock(symbol);
        open(opener);
        QVERIFY(opened.isEmpty());
        // Exactly one dialog with the row's prompt; the title and style value 64 are the same for
        // all three rows.
        QCOMPARE(dialogs.shown().size(), 1);
        QCOMPARE(dialogs.shown().at(0).prompt, message);
        QCOMPARE(dialogs.shown().at(0).title, QStringLiteral("No stock symbol selected"));
        QCOMPARE(dialogs.shown().at(0).style, 64);
        // The same one-letter symbol does open a chart, so the one-letter rule belongs to the
        // ratio charts alone.
        selection().chooseStock(QStringLiteral("F"));
        open([] { OpenChartPage(1); });
        QCOMPARE(opened.size(), 1);
    }
};

// The GUI-less main is enough because these openers are called directly and no widget is shown.
QTEST_GUILESS_MAIN(TestLinkOpeners)
#include "tst_linkopeners.moc"
