#include "support/MainWindowParts.h"
#include "FreshMainWindow.h"
#include "core/DataDir.h"
#include "core/Registry.h"
#include "core/SharedState.h"
#include "core/Stocks.h"
#include "sheets/ColLayout.h"
#include "mainwindow/ui/frmMain.h"
#include "navigation/NodeDispatcher.h"
#include "navigation/NodeTable.h"
#include "platform/FlexGrid.h"
#include "platform/ui/NewsTicker.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/TreeView.h"
#include "platform/UrlOpener.h"
#include "core/StockSet.h"
#include "platform/ui/FlexGridView.h"
#include "core/Sites.h"
#include "transport/UpdateRun.h"
#include "support/CachePages.h"
#include "support/DropDeleted.h"
#include "support/FileSizeLimit.h"
#include "support/GridDump.h"
#include "support/ScriptedDialogs.h"
#include "support/Seed.h"
#include "support/TempProfile.h"
#include "support/TreeClicks.h"
#include "support/UserInput.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QHelpEvent>
#include "core/Portfolio.h"
#include "portfolio/PortfolioSheets.h"
#include "portfolio/ui/LastPar.h"
#include "portfolio/ui/Properties.h"
#include "portfolio/ui/StkSet.h"
#include "portfolio/ui/frmPurchace.h"
#include "reports/ui/SummaryOpt.h"
#include "reports/ui/Zoom.h"
#include "platform/ui/ResourcePictures.h"
#include "services/ui/News.h"
#include <QWindow>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QDir>
#include <QFile>
#include <QStyle>
#include <QApplication>
#include <QPointer>
#include <QtTest>

namespace {

void addStock(int i, const char *symbol, const char *name)
{
    seedSet([&](SetRecords &s) {
        s[size_t(i)].Symbol = QLatin1String(symbol);
        s[size_t(i)].Name = QLatin1String(name);
        s[size_t(i)].LastSale = QStringLiteral("10 1/2");
        s[size_t(i)].PctChange = QStringLiteral("+1%");
        s[size_t(i)].Rating = 2;
    });
}

// Set 0 holds three stocks, set 1 one.
void writeSets()
{
    resetStocks();
    resetStocks(Sets, short(1));
    addStock(0, "DYNE", "Dyne Labs");
    SaveStocks();
    resetStocks();
    resetStocks(Sets, short(0));
    addStock(0, "ACME", "Acme Corp");
    addStock(1, "BOLT", "Bolt Industries");
    addStock(2, "CRAN", "Crane & Co");
    SaveStocks();
    resetStocks();
}

} // namespace

class TestFrmMainTree : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempProfile> m_profile;
    frmMain *w = nullptr;

    TreeModel &nodes() { return parts(w).TreeView1()->Nodes(); }
    int node(const char *key) { return nodes().find(QLatin1String(key)); }

    // A left click on the node, as the user makes it (its branch opened first).
    void clickNode(const char *key)
    {
        const int index = node(key);
        QVERIFY2(index, key);
        clickTreeNode(parts(w).TreeView1(), index);
    }

    QPoint nodeCentre(const char *key)
    {
        return parts(w).TreeView1()->visualItemRect(parts(w).TreeView1()->itemOf(node(key))).center();
    }

    // Set n chosen from the set menu (F2).
    void chooseSet(int n)
    {
        QTest::keyClick(w, Qt::Key_F2);
        QTRY_VERIFY(parts(w).mnuSets()->isVisible());
        QTest::mouseClick(parts(w).mnuSets(), Qt::LeftButton, {}, parts(w).mnuSets()->actionGeometry(parts(w).mnuSet()[n]).center());
        QTRY_COMPARE(CurSetNo, short(n));
    }

    QStringList visibleMenuItems()
    {
        QStringList out;
        for (QAction *a : parts(w).mnuTree())
            if (a->isVisible())
                out << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return out;
    }

private slots:
    void init()
    {
        m_profile = freshMainWindowProfile();
        resetNavigation();
        writeSets();
        SetKeyValue(HKEY_CURRENT_USER, QString::fromLatin1(GroupsKey), QStringLiteral("Group0"),
                    QStringLiteral("All Stocks"), REG_SZ);
        frmMain::Show();
        w = frmMain::instance();
        QVERIFY(QTest::qWaitForWindowExposed(w));
    }
    void cleanup()
    {
        delete frmMain::instance();
        w = nullptr;
        m_profile.reset();
    }

    // The set chosen at start builds the tree.
    void theSetBuildsTheTree()
    {
        QCOMPARE(nodes().Count(), FixedNodeCount + 3 * StockSubtreeSize);
        QCOMPARE(nodes().Text(1), QStringLiteral("Stocks-All Stocks"));
        QCOMPARE(parts(w).TreeView1()->topLevelItemCount(), 5);
        QVERIFY(!parts(w).TreeView1()->itemOf(node("ID1"))->icon(0).isNull());
    }

    // The last stock clicked in the tree goes to the top of the symbol
    // column: the rows below it list nothing and show no gauge, the up arrow
    // leaves the scale's captions clear.
    void onlyListedStocksHaveGauges()
    {
        for (int i = 0; i < 3; ++i)
            QVERIFY(parts(w).img()[i]->isVisible());
        clickNode("ID2");
        QCOMPARE(parts(w).lblSbl()[0]->text(), QStringLiteral("CRAN"));
        QVERIFY(parts(w).img()[0]->isVisible());
        for (int i = 1; i < 7; ++i) {
            QCOMPARE(parts(w).lblSbl()[i]->text(), QString());
            QVERIFY2(!parts(w).img()[i]->isVisible(), qPrintable(QString::number(i)));
        }
        // Not a pixel of a caption changes with the arrows taken away.
        const QImage with = parts(w).PicCont()->grab().toImage();
        parts(w).ImgUp()->hide(), parts(w).ImgDn()->hide();
        const QImage without = parts(w).PicCont()->grab().toImage();
        parts(w).ImgUp()->show(), parts(w).ImgDn()->show();
        QList<QLabel *> captions(parts(w).lblDsc());
        captions << parts(w).lblSbl()[0];
        for (QLabel *caption : captions) {
            const QRect text = QStyle::alignedRect(Qt::LeftToRight, caption->alignment(),
                                                   caption->fontMetrics().size(Qt::TextSingleLine, caption->text()),
                                                   caption->geometry());
            QVERIFY2(with.copy(text) == without.copy(text), qPrintable(caption->text()));
        }
    }

    // A stock node shows the price sheet with the stock's row selected and
    // puts the stock at the top of the symbol column.
    void stockNodeSelectsItsRow()
    {
        clickNode("ID1");
        QCOMPARE(CurSymbol, QStringLiteral("BOLT"));
        QCOMPARE(CurType, QStringLiteral("Current"));
        FlexGrid *g = parts(w).FGModel();
        QCOMPARE(g->TextMatrix(3, 1), QStringLiteral("Bolt Industries"));
        QCOMPARE(QList<int>({g->Row(), g->Col(), g->RowSel(), g->ColSel()}), QList<int>({3, 0, 3, 1}));
        QCOMPARE(parts(w).lblSbl()[0]->text(), QStringLiteral("BOLT"));
        QCOMPARE(parts(w).lblSbl()[1]->text(), QStringLiteral("CRAN"));
        QVERIFY(parts(w).lblSbl()[0]->font().bold());
        QCOMPARE(NodeIndex, short(node("ID1")));
    }

    // The road of one request: "Insider Trade" under a stock that is not
    // current makes it current and draws its insider trades from the cache.
    void insiderTradeLeafDrawsItsStocksSheet()
    {
        clickNode("ID0");
        QCOMPARE(CurSymbol, QStringLiteral("ACME"));
        copyFixturePage(QStringLiteral("IBM_it.Sh"), QStringLiteral("CRAN_it.Sh"));
        clickNode("IT2");
        QCOMPARE(CurSymbol, QStringLiteral("CRAN"));
        QCOMPARE(CurType, QStringLiteral("IT"));
        FlexGrid *g = parts(w).FGModel();
        QCOMPARE(g->TextMatrix(1, 2), QStringLiteral("Crane & Co\r\nInsider Trades"));
        QCOMPARE(g->TextMatrix(2, 2), QStringLiteral("PALMISANO SAMUEL J"));
        QCOMPARE(parts(w).lblSbl()[0]->text(), QStringLiteral("CRAN"));

        // A click in the symbol column draws the same sheet for that row's stock.
        clickNode("IT0");
        QCOMPARE(CurType, QStringLiteral("IT"));
        QCOMPARE(parts(w).lblSbl()[1]->text(), QStringLiteral("BOLT"));
        copyFixturePage(QStringLiteral("IBM_it.Sh"), QStringLiteral("BOLT_it.Sh"));
        w->symbols().img_Click(1);
        QCOMPARE(CurSymbol, QStringLiteral("BOLT"));
        QCOMPARE(nodes().SelectedItem(), node("ID1"));
        QCOMPARE(g->TextMatrix(1, 2), QStringLiteral("Bolt Industries\r\nInsider Trades"));
        QVERIFY(parts(w).lblSbl()[1]->font().bold() && !parts(w).lblSbl()[0]->font().bold());
        // A row without a gauge changes nothing.
        w->symbols().img_Click(5);
        QCOMPARE(CurSymbol, QStringLiteral("BOLT"));
    }

    // With a profile shown, clicking another stock shows that stock's profile.
    void stockNodeWhileAProfileIsShown()
    {
        writeCachePage(QStringLiteral("ACME_P.Sh"), "<html><hr>Acme makes anvils. Mostly.<hr></html>");
        writeCachePage(QStringLiteral("CRAN_P.Sh"), "<html><hr>Crane lifts things. Heavy ones.<hr></html>");
        clickNode("AR0");
        QCOMPARE(CurType, QStringLiteral("Profile"));
        clickNode("ID2");
        QCOMPARE(CurSymbol, QStringLiteral("CRAN"));
        QCOMPARE(CurType, QStringLiteral("Profile"));
        QCOMPARE(parts(w).FGModel()->TextMatrix(0, 1), QStringLiteral("Crane & Co (CRAN) Profile"));
        QCOMPARE(parts(w).FGModel()->TextMatrix(1, 1), QStringLiteral("Crane lifts things\r\nHeavy ones."));
        QCOMPARE(parts(w).lblSbl()[0]->text(), QStringLiteral("CRAN"));
    }

    // With the price sheet shown, a change of set shows the new set's prices.
    void ipoNodesDrawTheirSheets()
    {
        const struct { const char *key, *type, *cache, *page; } ipo[] = {
            {"ipo_price", "IPO_Price", "IPO_Prc.sh", "ipo/prc_cal.html"},
            {"ipo_gain", "IPO_Gain", "IPO_G3.sh", "ipo/perf_g3.html"},
            {"ipo_Loss", "IPO_Loss", "IPO_L3.sh", "ipo/perf_l3.html"},
            {"ipo_reg", "IPO_Reg", "IPO_Reg.sh", "ipo/reg_cal.html"},
            {"ipo_last", "IPO_Last", "IPO_lts.sh", "ipo/index.html"},
            {"ipo_news", "IPO_News", "IPO_News.sh", "reports/ipo.html"},
            {"ipo_with", "IPO_With", "IPO_wp.sh", "ipo/wp.html"},
        };
        for (const auto &sheet : ipo) {
            QFile page(fixturePath(QStringLiteral("site/") + QLatin1String(sheet.page)));
            QVERIFY(page.open(QIODevice::ReadOnly));
            writeCachePage(QLatin1String(sheet.cache), page.readAll());
            clickNode(sheet.key);
            QCOMPARE(CurType, QLatin1String(sheet.type));
            QVERIFY2(parts(w).FGModel()->Rows() > 4, sheet.key);
        }
        // A headline of the news sheet opens its article.
        clickNode("ipo_news");
        QStringList opened;
        setUrlOpenerHandler([&](const QUrl &u) {
            opened << u.toString();
            return true;
        });
        parts(w).FGModel()->setRow(2);
        parts(w).FGModel()->setCol(1);
        emit parts(w).FG()->Click();
        setUrlOpenerHandler({});
        QCOMPARE(opened, QStringList{siteUrl(Site::FinancePortal, QStringLiteral("/n/000614/brcd.html"))});
    }

    // Section and region nodes scroll their row to the top.
    void sectionNodesScrollToTheirRow()
    {
        clickNode("US_SP");
        QCOMPARE(CurType, QStringLiteral("US"));
        QCOMPARE(parts(w).FGModel()->TopRow(), 17);
        QFile page(fixturePath(QStringLiteral("site/m2/u.html")));
        QVERIFY(page.open(QIODevice::ReadOnly));
        writeCachePage(QStringLiteral("Market.Sh"), page.readAll());
        clickNode("mkt_E");
        QCOMPARE(CurType, QStringLiteral("WM"));
        QCOMPARE(parts(w).FGModel()->TextMatrix(parts(w).FGModel()->TopRow(), 1), QStringLiteral("Europe"));
    }

    // The tooltip over the tree: the current stock's profile, one line.
    void profileTooltip()
    {
        clickNode("ID0");
        writeCachePage(CurSymbol + QStringLiteral("_P.Sh"), "<html><hr>It makes computers. It sells services.<hr></html>");
        const QRect at = parts(w).TreeView1()->visualItemRect(parts(w).TreeView1()->itemOf(node("ID0")));
        QHelpEvent help(QEvent::ToolTip, at.center(), parts(w).TreeView1()->viewport()->mapToGlobal(at.center()));
        QApplication::sendEvent(parts(w).TreeView1()->viewport(), &help);
        QCOMPARE(parts(w).TreeView1()->ToolTipText(), QStringLiteral("It makes computers. It sells services."));
    }

    // Buying and selling through the popup menu and the real windows.
    void buyAndSellThroughTheMenus()
    {
        resetPortfolio();
        WritePortfolio();
        clickNode("ID0");
        const QString symbol = CurSymbol;
        const auto buy = [&](const char *shares, const char *price) {
            w->tree().mnuTree_Click(2);
            frmPurchace *p = purchaseWindow();
            QVERIFY(p);
            QCOMPARE(p->windowTitle(), QStringLiteral("Parchase Share"));
            QVERIFY(!p->cmdOK->isEnabled());
            p->txtShares->selectAll();
            QTest::keyClicks(p->txtShares, QLatin1String(shares));
            p->txtPrice->setText(QLatin1String(price));
            QVERIFY(p->cmdOK->isEnabled());
            QTest::mouseClick(p->cmdOK, Qt::LeftButton);
            QTRY_VERIFY(!purchaseWindow());
        };
        buy("100", "10");
        buy("50", "12");
        QCOMPARE(Port[1].Symbol, symbol);
        QCOMPARE(Port[2].Shares, qint16(50));
        ::FG_Portfolio_All(FillTarget::MainGrid);
        QCOMPARE(parts(w).FGModel()->TextMatrix(2, 0), symbol);
        QCOMPARE(parts(w).FGModel()->TextMatrix(3, 2), QStringLiteral("50"));

        // Two lots: the chooser; the first lot sold whole.
        w->tree().mnuTrees_Click();
        QVERIFY(parts(w).mnuTree()[3]->isEnabled());
        w->tree().mnuTree_Click(3);
        QVERIFY(lotChooser());
        QCOMPARE(lotChooser()->FG->rowCount(), 2);
        // Nothing is sold until a lot is chosen, by OK or by Enter.
        QVERIFY(!lotChooser()->cmdOK->isEnabled());
        QTest::keyClick(lotChooser(), Qt::Key_Return);
        QVERIFY(lotChooser() && !purchaseWindow());
        QTableWidget *lots = lotChooser()->FG;
        QTest::mouseClick(lots->viewport(), Qt::LeftButton, {}, lots->visualItemRect(lots->item(0, 0)).center());
        QTest::mouseClick(lotChooser()->cmdOK, Qt::LeftButton);
        QTRY_VERIFY(purchaseWindow());
        QCOMPARE(purchaseWindow()->windowTitle(), QStringLiteral("Sell Share"));
        QCOMPARE(purchaseWindow()->txtShares->text(), QStringLiteral("100"));
        QTest::mouseClick(purchaseWindow()->cmdOK, Qt::LeftButton);
        QTRY_VERIFY(!purchaseWindow());
        // One lot left: the sale opens at once, for what it holds.
        w->tree().mnuTree_Click(3);
        QVERIFY(!lotChooser());
        QVERIFY(purchaseWindow());
        QCOMPARE(purchaseWindow()->txtShares->text(), QStringLiteral("50"));
        purchaseWindow()->close();
        QTRY_VERIFY(!purchaseWindow());
    }

    // A stock bought for the first time is listed under "Portfolio Detail"
    // at once, with no restart; the trade is in Portfolio.dat.
    void aFirstPurchaseJoinsThePortfolioBranch()
    {
        const auto branch = [this] {
            QStringList texts;
            for (const int child : nodes().children(node("PortDetail")))
                texts << nodes().Text(child);
            return texts;
        };
        QVERIFY(!branch().contains(QStringLiteral("BOLT")));
        clickNode("ID1");
        QTest::mouseClick(parts(w).TreeView1()->viewport(), Qt::RightButton, {}, QPoint(5, 5));
        QVERIFY(parts(w).mnuTrees()->isVisible());
        QAction *buy = parts(w).mnuTree()[2];
        QCOMPARE(buy->text(), QStringLiteral("&Buy"));
        QTest::mouseClick(parts(w).mnuTrees(), Qt::LeftButton, {}, parts(w).mnuTrees()->actionGeometry(buy).center());
        QTRY_VERIFY(purchaseWindow());
        frmPurchace *p = purchaseWindow();
        p->txtShares->setFocus();
        p->txtShares->selectAll();
        QTest::keyClicks(p->txtShares, QStringLiteral("30"));
        p->txtPrice->setFocus();
        p->txtPrice->selectAll();
        QTest::keyClicks(p->txtPrice, QStringLiteral("20.5"));
        QTest::mouseClick(p->cmdOK, Qt::LeftButton);
        QTRY_VERIFY(!purchaseWindow());
        QCOMPARE(branch().count(QStringLiteral("BOLT")), 1);
        QVERIFY(ReadPortfolio().done());
        QVERIFY(std::any_of(Port.begin(), Port.end(),
                            [](const PortRec &e) { return e.Symbol == QLatin1String("BOLT") && e.Shares == 30; }));
    }

    // The ticker follows the selected stock. A click on a headline as it
    // scrolls by opens its own page, and only a web page: an address the
    // page chose for mail (any letter case), a file or a script opens
    // nothing and says so, as a headline without an address does.
    void headlineTicker()
    {
        clickNode("ID0");
        struct Headline { const char *line; const char *opens; };
        const Headline headlines[] = {
            {"\" Contract won #http://n.example/1# ;\"", "http://n.example/1"},
            {"\" Shares rise;\"", nullptr},
            {"\" m#mailto:ir@acme.example?subject=Hi&attach=/etc/passwd#;\"", nullptr},
            {"\" M#MAILTO:ir@acme.example#;\"", nullptr},
            {"\" f#file:///etc/passwd#;\"", nullptr},
            {"\" j#javascript:alert(1)#;\"", nullptr},
            {"\" w#https://n.example/2#;\"", "https://n.example/2"},
        };
        QDir().mkpath(DataDir + QStringLiteral("/Cache/News"));
        QFile news(DataDir + QStringLiteral("/Cache/News/") + CurSymbol + QStringLiteral(".txt"));
        QVERIFY(news.open(QIODevice::WriteOnly));
        for (const Headline &h : headlines)
            news.write(QByteArray(h.line) + "\r\n");
        news.close();
        w->SelectSymbol(CurSymbol);
        NewsTicker *ticker = parts(w).NewsTicker1();
        QCOMPARE(ticker->items().size(), 8);
        QVERIFY(ticker->items().first().contains(QLatin1String("News")));
        QStringList opened;
        setUrlOpenerHandler([&](const QUrl &u) {
            opened << u.toString();
            return true;
        });
        const auto panel = [this] {
            const QString full = parts(w).Panel1()[6]->property("fullText").toString();
            return full.isEmpty() ? parts(w).Panel1()[6]->text() : full;
        };
        for (int i = 0; i < int(std::size(headlines)); ++i) {
            const int item = i + 2; // item 1 is the heading
            // Where the item is in sight (it scrolls in from the right).
            int x = -1;
            const auto inSight = [&] {
                for (int at = ticker->width() - 1; at >= 0; --at)
                    if (ticker->itemAt(at) == item)
                        x = at;
                return x >= 0;
            };
            QTRY_VERIFY_WITH_TIMEOUT(inSight(), 60000);
            opened.clear();
            w->setPanelText(6, QString());
            QTest::mouseClick(ticker, Qt::LeftButton, {}, QPoint(x, ticker->height() / 2));
            const char *tag = headlines[i].line;
            QCOMPARE(opened, headlines[i].opens ? QStringList{QLatin1String(headlines[i].opens)} : QStringList());
            QVERIFY2(headlines[i].opens ? panel().isEmpty()
                                        : panel() == QLatin1String("Wrong web address, Try updating ugain and click for full story.."),
                     tag);
        }
        setUrlOpenerHandler({});
        // Prices, then "All Stocks Headlines" (coming soon) puts the check back on item 0.
        w->ticker().mnuTicker_Click(1);
        QVERIFY(parts(w).NewsTicker1()->text().contains(QLatin1String("Last Price:")));
        ScriptedDialogs dialogs;
        w->ticker().mnuTicker_Click(3);
        QCOMPARE(dialogs.shown().size(), 1);
        QVERIFY(parts(w).mnuTicker()[0]->isChecked());
        QVERIFY(!parts(w).mnuTicker()[3]->isChecked());
    }

    // A stock chosen in a set that the set shown now lacks has no quote
    // here: the ticker shows none, not another stock's.
    void tickerHasNoQuoteOfAStockTheSetLacks()
    {
        clickNode("ID1");
        QCOMPARE(CurSymbol, QStringLiteral("BOLT"));
        chooseSet(1);
        QCOMPARE(CurSymbol, QStringLiteral("BOLT"));
        parts(w).mnuTicker()[1]->trigger();
        QCOMPARE(parts(w).NewsTicker1()->text(), QString());
    }

    // Building a set in the editor from the toolbar, alerts that stay with
    // their stocks, and a set switch that cannot mix two sets' files.
    void setEditor()
    {
        ScriptedDialogs dialogs;
        w->menus().mnuSet_Click(4); // an empty set to start from
        w->toolbar().Picture1_Click(4);
        StkSet *editor = ::setEditor();
        QVERIFY(editor);
        editor->lstSets->setCurrentRow(4);
        editor->lstSets_Click();
        dialogs.answerInput(QStringLiteral("Watch list"));
        editor->lstSets_DblClick();
        for (const char *typed : {"aaa", " bbb ", "ccc", "b/d"})
            dialogs.answerInput(QLatin1String(typed)), editor->lblAction_Click(0);
        QCOMPARE(editor->lstStk->count(), 3); // "b/d" refused with a message
        QVERIFY(dialogs.shown().last().prompt.contains(QLatin1String("letters, digits")));
        editor->lstStk->setCurrentRow(2);
        editor->lstStk_Click();
        editor->txtAlert[1]->setText(QStringLiteral("12.5"));
        editor->cmdApply_Click();
        QCOMPARE(QueryValue(HKEY_CURRENT_USER, QString::fromLatin1(GroupsKey), QStringLiteral("Group4")).toString(),
                 QStringLiteral("Watch list"));
        // The main window switches sets meanwhile: Apply still writes set 4.
        w->menus().mnuSet_Click(0);
        editor->lstStk->setCurrentRow(1);
        editor->lblAction_Click(1); // remove BBB
        editor->cmdApply_Click();
        resetStocks(Sets, short(4));
        QVERIFY(ReadStocks().done());
        QCOMPARE(QStringList({Sets[0].Symbol, Sets[1].Symbol, Sets[2].Symbol}), (QStringList{"AAA", "CCC", ""}));
        QCOMPARE(Sets[1].HighTarget, 12.5f); // CCC kept its alert
        resetStocks(Sets, short(0));
        QVERIFY(ReadStocks().done());
        QVERIFY(Sets[0].Symbol != QLatin1String("AAA")); // set 0 untouched
        editor->cmdOK_Click();
        QTRY_VERIFY(!::setEditor());
        QCOMPARE(CurSetNo, short(4));
        QCOMPARE(parts(w).lblSbl()[0]->text(), QStringLiteral("AAA"));
        QVERIFY(nodes().find(QStringLiteral("ID1")));
        QCOMPARE(nodes().Text(nodes().find(QStringLiteral("ID1"))), QStringLiteral("CCC"));
    }

    // The shown set renamed in the editor: the label bar and the tree's root
    // take the new name at once, not at the next choice of the set.
    void renamedSetShowsItsName()
    {
        ScriptedDialogs dialogs;
        QTest::mouseMove(parts(w).Picture1()[4]);
        QTest::mouseClick(parts(w).Picture1()[4], Qt::LeftButton);
        StkSet *editor = ::setEditor();
        QVERIFY(editor);
        const QRect row = editor->lstSets->visualItemRect(editor->lstSets->item(0));
        dialogs.answerInput(QStringLiteral("Tech Picks"));
        QTest::mouseClick(editor->lstSets->viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseDClick(editor->lstSets->viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseClick(editor->cmdOK, Qt::LeftButton);
        QTRY_VERIFY(!::setEditor());
        QCOMPARE(parts(w).Panel1()[1]->text(), QStringLiteral("Tech Picks"));
        QCOMPARE(nodes().Text(1), QStringLiteral("Stocks-Tech Picks"));
        QCOMPARE(parts(w).mnuSet()[0]->text(), QStringLiteral("Tech Picks"));
    }

    // Two cards for two stocks: OK writes only its own stock's alert and
    // saves the set; a card whose record no longer holds its stock stores
    // nothing.
    void propertiesCards()
    {
        ScriptedDialogs dialogs;
        w->symbols().img_DblClick(0);
        w->symbols().img_DblClick(1);
        const QList<Properties *> cards = w->findChildren<Properties *>();
        QCOMPARE(cards.size(), 2);
        Properties *first = cards[0]->stock.symbol == parts(w).lblSbl()[0]->text() ? cards[0] : cards[1];
        Properties *second = first == cards[0] ? cards[1] : cards[0];
        QVERIFY(!first->pic1->pixmap().isNull()); // "+1%": the up arrow
        // OK closes the card, which deletes itself: keep what is read after.
        const QString firstSymbol = first->stock.symbol;
        const QString secondSymbol = second->stock.symbol;
        first->txtTarget[0]->setText(QStringLiteral("x"));
        QCOMPARE(first->txtTarget[0]->text(), QStringLiteral("0"));
        first->txtTarget[0]->setText(QStringLiteral("7.25"));
        const float otherLow = Sets[size_t(FindSymbol(secondSymbol))].LowTarget;
        first->cmdOK_Click();
        QCOMPARE(Sets[size_t(FindSymbol(firstSymbol))].LowTarget, 7.25f);
        QCOMPARE(Sets[size_t(FindSymbol(secondSymbol))].LowTarget, otherLow);
        QVERIFY(ReadStocks().done()); // saved at once
        QCOMPARE(Sets[size_t(FindSymbol(firstSymbol))].LowTarget, 7.25f);
        // The second card's stock leaves the set: nothing is written.
        const short gone = FindSymbol(secondSymbol);
        seedSet([&](SetRecords &s) { s[size_t(gone)].Symbol = QStringLiteral("ZZZ"); });
        second->txtTarget[1]->setText(QStringLiteral("99"));
        second->cmdOK_Click();
        QVERIFY(dialogs.shown().last().prompt.contains(QLatin1String("is no longer in the stock group")));
        QCOMPARE(Sets[size_t(gone)].HighTarget, 0.0f);
        second->close();
    }

    // A card acts on the record it shows: the second record of a symbol
    // listed twice shows its own limits, and a card of set 0 writes into
    // set 0's record even after set 1, which holds the symbol too, was
    // chosen from the set menu.
    void cardKeepsItsRecord()
    {
        const auto record = [](const char *symbol, float low, float high) {
            StockRec r;
            r.Symbol = QLatin1String(symbol);
            r.Rating = 2;
            r.LowTarget = low;
            r.HighTarget = high;
            return r;
        };
        resetStocks();
        resetStocks(Sets, short(1));
        seedSet([&](SetRecords &s) { s[0] = record("ACME", 5, 6); });
        QVERIFY(SaveStocks());
        resetStocks();
        seedSet([&](SetRecords &s) {
            s[0] = record("ACME", 1, 2);
            s[1] = record("BOLT", 3, 4);
            s[2] = record("ACME", 7, 8);
        });
        QVERIFY(SaveStocks());
        chooseSet(1);
        chooseSet(0);
        const auto openCard = [this](int row) {
            QTest::mouseDClick(parts(w).img()[row], Qt::LeftButton, {}, parts(w).img()[row]->rect().center());
            const QList<Properties *> cards = w->findChildren<Properties *>();
            return cards.size() == 1 ? QPointer<Properties>(cards.first()) : QPointer<Properties>();
        };
        QPointer<Properties> card = openCard(2);
        QVERIFY(card);
        QCOMPARE(QStringList({card->txtTarget[0]->text(), card->txtTarget[1]->text()}), QStringList({"7", "8"}));
        QTest::keyClick(card->txtTarget[0], Qt::Key_Escape);
        QTRY_VERIFY(!card);
        card = openCard(0);
        QVERIFY(card);
        chooseSet(1);
        card->txtTarget[0]->setFocus();
        card->txtTarget[0]->selectAll();
        QTest::keyClicks(card->txtTarget[0], QStringLiteral("3"));
        QTest::mouseClick(card->cmdOK, Qt::LeftButton);
        QTRY_VERIFY(!card || !card->isVisible());
        const SetRecords set0 = readSetFile(0), set1 = readSetFile(1);
        QCOMPARE(QList<float>({set0[0].LowTarget, set0[0].HighTarget, set0[2].LowTarget, set1[0].LowTarget,
                               set1[0].HighTarget}),
                 QList<float>({3, 2, 7, 5, 6}));
    }

    // A limit the disk cannot take is not stored, and the words say so
    // truly, whether its set is current or not: the card (opened while its
    // set was shown) or the set editor keeps what was typed, and with room
    // again the same Enter or Apply files it. Cancel after such an Apply
    // leaves the file as the words said.
    void fullDiskKeepsTheTypedLimit_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("other"); // the limit's set is not the current one
        for (const char *way : {"card", "Apply"})
            for (const bool other : {true, false})
                QTest::addRow("%s, %s set", way, other ? "another" : "the current") << way << other;
        QTest::newRow("Cancel after Apply") << "Cancel" << true;
    }
    void fullDiskKeepsTheTypedLimit()
    {
        QFETCH(QString, way);
        QFETCH(bool, other);
        const short n = other ? 1 : 0; // the set whose first stock gets the limit
        ScriptedDialogs dialogs;
        QPointer<QWidget> window;
        QLineEdit *low = nullptr;
        QPushButton *confirm = nullptr;
        if (way == QLatin1String("card")) {
            chooseSet(n);
            QTest::mouseDClick(parts(w).img()[0], Qt::LeftButton, {}, parts(w).img()[0]->rect().center());
            Properties *card = w->findChild<Properties *>();
            QVERIFY(card);
            chooseSet(0);
            window = card;
            low = card->txtTarget[0];
        } else {
            clickOn(parts(w).Picture1()[4]);
            StkSet *editor = ::setEditor();
            QVERIFY(editor);
            for (QListWidget *list : {editor->lstSets, editor->lstStk}) {
                const QPoint at = list->visualItemRect(list->item(list == editor->lstSets ? n : 0)).center();
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            }
            window = editor;
            low = editor->txtAlert[0];
            confirm = editor->cmdApply;
        }
        const auto press = [&] { // Enter on the card, the editor's Apply
            if (confirm)
                clickOn(confirm);
            else
                QTest::keyClick(low, Qt::Key_Return);
        };
        typeInto(low, QStringLiteral("5"));
        {
            FileSizeLimit full(4096);
            press();
        }
        QVERIFY(dialogs.shown().last().prompt.endsWith(QLatin1String("Nothing was changed. Make room on the disk and try again.")));
        QVERIFY(window && window->isVisible());
        QCOMPARE(low->text(), QStringLiteral("5"));
        QCOMPARE(QList<float>({readSetFile(n)[0].LowTarget, stockSet().recordsOf(n)[0].LowTarget}), QList<float>({0, 0}));
        if (way == QLatin1String("Cancel"))
            clickOn(::setEditor()->cmdCancel);
        else
            press();
        QCOMPARE(readSetFile(n)[0].LowTarget, way == QLatin1String("Cancel") ? 0.0f : 5.0f);
        QTRY_VERIFY(!window || !window->isVisible() || way == QLatin1String("Apply"));
    }

    // A card opened with a double click on a gauge takes the keyboard at
    // its OK button: Enter confirms it and Esc closes it at once, without a
    // click into it first.
    void propertiesCardTakesTheKeyboard()
    {
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
            QTest::mouseDClick(parts(w).img()[0], Qt::LeftButton, {}, parts(w).img()[0]->rect().center());
            const QList<Properties *> cards = w->findChildren<Properties *>();
            QCOMPARE(cards.size(), 1);
            const QPointer<Properties> card = cards.first();
            QTRY_COMPARE(QApplication::focusWidget(), card->cmdOK);
            QTest::keyClick(QApplication::focusWidget(), key);
            QTRY_VERIFY(!card || !card->isVisible());
            dropDeleted();
        }
    }

    // Enter in a card presses OK from a limit box, storing what was typed,
    // and presses the button that has the focus otherwise (Cancel: nothing
    // stored).
    void cardEnterPressesOk()
    {
        const auto openCard = [this] {
            QTest::mouseDClick(parts(w).img()[1], Qt::LeftButton, {}, parts(w).img()[1]->rect().center());
            const QList<Properties *> cards = w->findChildren<Properties *>();
            return cards.size() == 1 ? QPointer<Properties>(cards.first()) : QPointer<Properties>();
        };
        const auto typeHigh = [](Properties *card, const char *text) {
            QTest::mouseClick(card->txtTarget[1], Qt::LeftButton);
            QTest::keyClick(card->txtTarget[1], Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(card->txtTarget[1], QLatin1String(text));
        };
        const auto high = [] { return Sets[size_t(StockIndex(QStringLiteral("BOLT")))].HighTarget; };
        QPointer<Properties> card = openCard();
        QVERIFY(card);
        typeHigh(card, "45");
        QTest::keyClick(card->txtTarget[1], Qt::Key_Return);
        QTRY_VERIFY(!card || !card->isVisible());
        QCOMPARE(high(), 45.0f);
        QCOMPARE(readSetFile(0)[1].HighTarget, 45.0f);
        dropDeleted();

        card = openCard();
        QVERIFY(card);
        typeHigh(card, "50");
        for (int i = 0; i < 10 && card->focusWidget() && card->focusWidget() != card->cmdCancel; ++i)
            QTest::keyClick(card->focusWidget(), Qt::Key_Tab);
        QCOMPARE(card->focusWidget(), card->cmdCancel);
        QTest::keyClick(card->cmdCancel, Qt::Key_Enter, Qt::KeypadModifier);
        QTRY_VERIFY(!card || !card->isVisible());
        QCOMPARE(high(), 45.0f);
        dropDeleted();
    }

    // A card, a zoom window and the news reader tell the window system that
    // the main window owns them (a kind of window for which it is told, and
    // the main window as the owner), so they stay above it.
    void ownedWindowsStayAboveTheMainWindow()
    {
        QTest::mouseDClick(parts(w).img()[0], Qt::LeftButton, {}, parts(w).img()[0]->rect().center());
        installZoomWindows(); // as the program's start does
        clickNode("PortLog");
        for (PictureBox *button : {parts(w).Picture1()[3], parts(w).Picture1()[2]}) { // Zoom; Zedero, the news reader
            QTest::mouseMove(button);
            QTest::mouseClick(button, Qt::LeftButton);
        }
        QStringList owned;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top == w || !top->isVisible() || !top->windowHandle())
                continue;
            const Qt::WindowType type = top->windowType();
            if ((type == Qt::Dialog || type == Qt::Tool) && top->windowHandle()->transientParent() == w->windowHandle())
                owned << top->objectName();
            top->close();
        }
        owned.sort();
        QCOMPARE(owned, QStringList({"News", "Properties", "Zoom"}));
        UnloadNews();
        dropDeleted();
    }

    // The set editor shows the "Investor" picture along its left edge and
    // no title text (an empty title would show the program's name).
    void setEditorPictureAndTitle()
    {
        QTest::mouseClick(parts(w).Picture1()[4], Qt::LeftButton);
        QPointer<StkSet> editor = ::setEditor();
        QVERIFY(editor);
        QVERIFY(QTest::qWaitForWindowExposed(editor));
        const QLabel *pic = editor->findChild<QLabel *>(QStringLiteral("Pic"));
        QVERIFY(pic && pic->isVisible());
        QCOMPARE(pic->pixmap().toImage(), LoadResPicture(QStringLiteral("Investor")).toImage());
        QCOMPARE(pic->geometry().left(), 0);
        QVERIFY(pic->geometry().right() < editor->lstSets->mapTo(editor, QPoint(0, 0)).x());
        QVERIFY(pic->geometry().top() <= editor->lstSets->mapTo(editor, QPoint(0, 0)).y());
        const QString title = editor->windowHandle()->title();
        QVERIFY2(!title.isEmpty() && title.trimmed().isEmpty(), qPrintable(title));
        QTest::keyClick(editor, Qt::Key_Escape);
        QTRY_VERIFY(!editor || !editor->isVisible());
    }

    // The Reports label: what the menu offers for the sheet shown, and its
    // HTML item writing the insider report of the selected stock.
    void reportsMenu()
    {
        const auto enabled = [this] {
            emit parts(w).mnuReports()->aboutToShow();
            QList<int> on;
            for (int i = 0; i < parts(w).mnuReport().size(); ++i)
                if (parts(w).mnuReport()[i]->isEnabled())
                    on << i;
            return on;
        };
        clickNode("All");
        QCOMPARE(enabled(), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 15, 16}));
        {
            // "Comma Delimited Text": the save dialog, then the set's file.
            ScriptedDialogs dialogs;
            const QString file = m_profile->root() + QStringLiteral("/set.txt");
            dialogs.answerSave(file);
            parts(w).mnuReport()[2]->trigger();
            QCOMPARE(dialogs.saveRequests().size(), 1);
            QFile exported(file);
            QVERIFY(exported.open(QIODevice::ReadOnly) && exported.readAll().startsWith("ACME,Acme Corp,"));
        }
        clickNode("PortDetail");
        QCOMPARE(enabled(), QList<int>{});
        copyFixturePage(QStringLiteral("IBM_it.Sh"), QStringLiteral("CRAN_it.Sh"));
        clickNode("IT2");
        QCOMPARE(enabled(), QList<int>{0});
        QStringList opened;
        setUrlOpenerHandler([&](const QUrl &u) {
            opened << u.toLocalFile();
            return true;
        });
        w->status().Panel1_Click(5);
        QVERIFY(parts(w).mnuReports()->isVisible());
        parts(w).mnuReports()->hide();
        parts(w).mnuReport()[0]->trigger();
        QCOMPARE(opened.size(), 1);
        QVERIFY(opened[0].endsWith(QLatin1String("/Cache/Reports/Insiders Traders/CRAN.htm")));
        QFile report(opened[0]);
        QVERIFY(report.open(QIODevice::ReadOnly) && report.readAll().contains("PALMISANO SAMUEL J"));
        // A report folder that cannot be written: a message, nothing opened.
        ScriptedDialogs dialogs;
        QDir(QFileInfo(opened[0]).absolutePath()).removeRecursively();
        QFile blocker(QFileInfo(opened[0]).absolutePath());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        parts(w).mnuReport()[0]->trigger();
        QCOMPARE(opened.size(), 1);
        QCOMPARE(dialogs.shown().size(), 1);
        setUrlOpenerHandler({});
        // The Summary label with a stock selected: the options form.
        w->status().Panel1_Click(4);
        QVERIFY(summaryOptions() && summaryOptions()->isVisible());
        summaryOptions()->cmdCancel_Click();
    }

    // A right click on another stock's node (the menu dismissed) and a
    // click on its news leaf make that stock current: the sheet on screen
    // follows it, so Zoom and Reports act on the stock the user sees.
    void anotherStockCurrentShowsItsSheet()
    {
        for (const char *stock : {"ACME", "BOLT"})
            copyFixturePage(QStringLiteral("IBM_it.Sh"), QLatin1String(stock) + QStringLiteral("_it.Sh"));
        QStringList opened;
        setUrlOpenerHandler([&](const QUrl &u) {
            opened << (u.isLocalFile() ? u.toLocalFile() : u.toString());
            return true;
        });
        installZoomWindows();
        const auto reportMenuItem = [this](int item) {
            QTest::mouseMove(parts(w).Panel1()[5]);
            QTest::mouseClick(parts(w).Panel1()[5], Qt::LeftButton);
            QTRY_VERIFY(parts(w).mnuReports()->isVisible());
            const QPoint at = parts(w).mnuReports()->actionGeometry(parts(w).mnuReport()[item]).center();
            QTest::mouseMove(parts(w).mnuReports(), at);
            QTest::mouseClick(parts(w).mnuReports(), Qt::LeftButton, {}, at);
        };
        const std::function<void()> routes[] = {
            [this] {
                const QPoint at = nodeCentre("ID1");
                QTest::mouseMove(parts(w).TreeView1()->viewport(), at);
                QTest::mouseClick(parts(w).TreeView1()->viewport(), Qt::RightButton, {}, at);
                QTRY_VERIFY(parts(w).mnuTrees()->isVisible());
                QTest::keyClick(parts(w).mnuTrees(), Qt::Key_Escape);
            },
            [this] { clickNode("Y1"); },
        };
        for (const auto &route : routes) {
            clickNode("IT0");
            QCOMPARE(parts(w).FGModel()->TextMatrix(1, 2), QStringLiteral("Acme Corp\r\nInsider Trades"));
            route();
            QCOMPARE(CurSymbol, QStringLiteral("BOLT"));
            QCOMPARE(parts(w).FGModel()->TextMatrix(1, 2), QStringLiteral("Bolt Industries\r\nInsider Trades"));
            QTest::mouseMove(parts(w).Picture1()[3]);
            QTest::mouseClick(parts(w).Picture1()[3], Qt::LeftButton); // Zoom
            Zoom *zoom = nullptr;
            for (QWidget *top : QApplication::topLevelWidgets())
                if (auto *z = qobject_cast<Zoom *>(top); z && z->isVisible())
                    zoom = z;
            QVERIFY(zoom);
            QCOMPARE(zoom->FGModel->TextMatrix(1, 2), QStringLiteral("Bolt Industries\r\nInsider Trades"));
            zoom->close();
            opened.clear();
            reportMenuItem(0); // the sheet's HTML report
            QCOMPARE(opened.size(), 1);
            QVERIFY2(opened[0].endsWith(QLatin1String("/Insiders Traders/BOLT.htm")), qPrintable(opened[0]));
        }
        setUrlOpenerHandler({});
    }

    void aNewSetRedrawsThePriceSheet()
    {
        clickNode("All");
        QCOMPARE(parts(w).FGModel()->TextMatrix(2, 1), QStringLiteral("Acme Corp"));
        w->menus().mnuSet_Click(1);
        QCOMPARE(parts(w).FGModel()->Rows(), 3);
        QCOMPARE(parts(w).FGModel()->TextMatrix(2, 1), QStringLiteral("Dyne Labs"));
        QCOMPARE(nodes().Text(node("ID0")), QStringLiteral("DYNE"));
    }

    // The right button opens the popup menu of the node pressed; P on a
    // collapsed stock node opens it at its profile page.
    void popupMenuAndKeys()
    {
        clickNode("ID2");
        QTest::mouseClick(parts(w).TreeView1()->viewport(), Qt::RightButton, {}, nodeCentre("ID1"));
        QCOMPARE(visibleMenuItems().size(), 12);
        parts(w).mnuTrees()->hide();
        QCOMPARE(nodes().SelectedItem(), node("ID1"));
        QCOMPARE(CurSymbol, nodes().Text(node("ID1")));

        clickNode("QR1");
        QTest::mouseClick(parts(w).TreeView1()->viewport(), Qt::RightButton, {}, nodeCentre("QR1"));
        QCOMPARE(visibleMenuItems(), QStringList{"&Collapse All"});
        parts(w).mnuTrees()->hide();

        w->symbols().img_MouseDown(0, 2);
        QCOMPARE(visibleMenuItems().size(), 10);
        parts(w).mnuTrees()->hide();

        clickNode("ID2");
        nodes().setExpanded(node("ID1"), false);
        const QString sheet = CurType;
        parts(w).TreeView1()->setFocus();
        QTest::keyClick(parts(w).TreeView1(), Qt::Key_P);
        QVERIFY(nodes().Expanded(node("ID2")));
        QCOMPARE(nodes().SelectedItem(), node("AR2"));
        QCOMPARE(CurType, sheet);

        parts(w).mnuTree()[0]->trigger();
        QVERIFY(!nodes().Expanded(node("ID2")) && !nodes().Expanded(node("All")));
    }
};

QTEST_MAIN(TestFrmMainTree)
#include "tst_frmmain_tree.moc"
