// A stock chosen while the grid is still being filled for another: the
// newer fill owns the grid, and the one it interrupted writes nothing more.
#include "support/MainWindowParts.h"
#include "FreshMainWindow.h"
#include "core/Registry.h"
#include "core/Stocks.h"
#include "mainwindow/ui/frmMain.h"
#include "navigation/NodeDispatcher.h"
#include "platform/FlexGrid.h"
#include "platform/ui/PictureBox.h"
#include "support/CachePages.h"
#include "support/Seed.h"
#include "support/TreeClicks.h"

#include <QTimer>
#include <QtTest>

namespace {

// The sheet's cached page for symbol: the fixture site's insider trades
// (their links under the symbol's path) or option chain, or broker reports
// (many for BOLT), each noted "SYMBOL note k".
void cachePages(const QString &sheet, const QString &symbol)
{
    const QByteArray sym = symbol.toLatin1();
    if (sheet == QLatin1String("IT"))
        return writeCachePage(symbol + "_it.Sh", fixturePage("IBM_it.Sh").replace("t/i/ibm/", "t/i/" + sym + "/"));
    if (sheet == QLatin1String("Options"))
        return writeCachePage(symbol + "_op.Sh", sitePage("QuoteTable.dat/TICKER=" + symbol + ".html"));
    QByteArray page = "<!-- If Broker -->TimeStamp <!-- End TimeStamp --><TABLE><tr><TD>Reports</TD></tr>"
                      "<tr><TD>Date</TD><TD>Broker</TD><TD>Report</TD></tr>";
    for (int k = 0; k < (sym == "BOLT" ? 3000 : 40); ++k)
        page += "<tr><TD>12/01/99</TD><TD>Prudential</TD><TD>" + sym + " note " + QByteArray::number(k) + "</TD></tr>";
    writeCachePage(symbol + "_brp.Sh", page + "</TABLE><!-- End Broker -->");
}

// The grid's cells holding text.
int cellsWith(const FlexGrid &g, const QString &text)
{
    int cells = 0;
    for (int r = 0; r < g.Rows(); ++r)
        for (int c = 0; c < g.Cols(); ++c)
            cells += g.TextMatrix(r, c).contains(text);
    return cells;
}

} // namespace

class TestNestedFills : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempProfile> m_profile;

private slots:
    void init()
    {
        m_profile = freshMainWindowProfile();
        resetNavigation();
        seedSet([](SetRecords &s) {
            const char *stocks[][2] = {{"BOLT", "Bolt Electric Corp"}, {"ACME", "Acme Corp"}};
            for (size_t i = 0; i < 2; ++i) {
                s[i].Symbol = QLatin1String(stocks[i][0]);
                s[i].Name = QLatin1String(stocks[i][1]);
                s[i].Rating = 2; // a gauge to click in the symbol column
            }
        }, 0);
        SaveStocks();
        resetStocks();
        SetKeyValue(HKEY_CURRENT_USER, QString::fromLatin1(GroupsKey), QStringLiteral("Group0"),
                    QStringLiteral("All Stocks"), REG_SZ);
        frmMain::Show();
        QVERIFY(QTest::qWaitForWindowExposed(frmMain::instance()));
    }
    void cleanup()
    {
        delete frmMain::instance();
        m_profile.reset();
    }

    void stockChosenInsideAFill_data()
    {
        QTest::addColumn<QString>("node");  // BOLT's leaf in the tree
        QTest::addColumn<QString>("sheet"); // its key
        QTest::addColumn<bool>("inWalk");   // ACME chosen once the walk has turned drawing off
        QTest::addColumn<QString>("boltMark");
        QTest::addColumn<QString>("acmeMark");
        QTest::addColumn<int>("acmeCells");
        QTest::addColumn<QString>("title");
        QTest::newRow("insider trades, yield after the read")
            << "IT0" << "IT" << false << "t/i/BOLT/" << "t/i/ACME/" << 6 << "Acme Corp\r\nInsider Trades";
        QTest::newRow("broker reports, paced yield in the walk")
            << "BR0" << "BRP" << true << "BOLT note" << "ACME note" << 40 << "";
        QTest::newRow("options, a fill of its own") // a call and a put in each row
            << "Options0" << "Options" << false << "(BOL " << "(ACM " << 24 << "ACME Options";
    }
    void stockChosenInsideAFill()
    {
        QFETCH(QString, node);
        QFETCH(QString, sheet);
        QFETCH(bool, inWalk);
        QFETCH(QString, title);
        frmMain *w = frmMain::instance();
        FlexGrid *g = parts(w).FGModel();
        cachePages(sheet, QStringLiteral("BOLT"));
        cachePages(sheet, QStringLiteral("ACME"));
        // ACME's row in the symbol column, clicked inside the yield of BOLT's fill.
        ClickLabel *acme = nullptr;
        QTimer user;
        user.setInterval(0);
        connect(&user, &QTimer::timeout, this, [&] {
            if (CurType != sheet || CurSymbol != QLatin1String("BOLT") || (inWalk && g->Redraw()))
                return;
            user.stop();
            for (ClickLabel *row : parts(w).lblSbl())
                if (row->text() == QLatin1String("ACME"))
                    QTest::mouseClick(acme = row, Qt::LeftButton, {}, row->rect().center());
        });
        user.start();
        const int leaf = parts(w).TreeView1()->Nodes().find(node);
        QVERIFY(leaf);
        clickTreeNode(parts(w).TreeView1(), leaf);
        QVERIFY2(acme, "ACME was not chosen inside BOLT's fill");
        QCOMPARE(CurSymbol, QStringLiteral("ACME"));
        QCOMPARE(CurType, sheet);
        QVERIFY(g->Redraw());
        QFETCH(QString, boltMark);
        QFETCH(QString, acmeMark);
        QCOMPARE(cellsWith(*g, boltMark), 0);
        QTEST(cellsWith(*g, acmeMark), "acmeCells");
        if (!title.isEmpty())
            QCOMPARE(cellsWith(*g, title), 1);
    }
};

QTEST_MAIN(TestNestedFills)
#include "tst_nestedfills.moc"
