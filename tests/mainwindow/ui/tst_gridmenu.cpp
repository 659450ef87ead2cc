#include "support/MainWindowParts.h"
#include "FreshMainWindow.h"
#include "core/DataDir.h"
#include "core/Portfolio.h"
#include "core/Registry.h"
#include "core/SharedState.h"
#include "core/Stocks.h"
#include "sheets/ColLayout.h"
#include "mainwindow/ui/frmMain.h"
#include "navigation/NodeDispatcher.h"
#include "platform/FlexGrid.h"
#include "platform/ui/FlexGridView.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/TreeView.h"
#include "portfolio/PortfolioSheets.h"
#include "portfolio/StockSetNames.h"
#include "portfolio/ui/LastPar.h"
#include "portfolio/ui/frmPurchace.h"
#include "transport/UpdateRun.h"
#include "sheets/market/PriceSheet.h"
#include "support/FileSizeLimit.h"
#include "support/PriceRuns.h"
#include "support/ScriptedDialogs.h"
#include "support/Seed.h"
#include "support/TempProfile.h"
#include "support/UserInput.h"
#include "support/site/FixtureSite.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

namespace {

void addStock(int i, const char *symbol, const char *name, const char *last)
{
    seedSet([&](SetRecords &records) {
        StockRec &s = records[size_t(i)];
        s.Symbol = QLatin1String(symbol);
        s.Name = QLatin1String(name);
        s.LastSale = QLatin1String(last);
        s.PctChange = QStringLiteral("+1%");
    });
}

void addTrade(int i, const char *symbol, const char *action, int shares, float price, int ref)
{
    seedPortfolio([&](PortArray &entries) {
        PortRec &e = entries[size_t(i)];
        e.Symbol = QLatin1String(symbol);
        e.Action = QLatin1String(action);
        e.DateText = QStringLiteral("1/4/2000");
        e.Shares = qint16(shares);
        e.Price = price;
        e.Commission = 2.5f;
        e.Extra = QStringLiteral("12");
        e.RefId = qint16(ref);
    });
}

QByteArray portfolioBytes()
{
    QFile f(DataDir + QStringLiteral("/Portfolio.dat"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void clickButton(QPushButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

class TestGridMenu : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempProfile> m_profile;
    frmMain *w = nullptr;

    FlexGrid &g() { return *parts(w).FGModel(); }

    void doubleClickCell(int row, int col)
    {
        const QPoint at = parts(w).FG()->cellRect(row, col).center();
        // The first click of the pair selects the cell.
        QTest::mouseClick(parts(w).FG()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(parts(w).FG()->viewport(), Qt::LeftButton, {}, at);
    }
    QStringList column(int col)
    {
        QStringList out;
        for (int r = 0; r < g().Rows(); ++r)
            out << g().TextMatrix(r, col);
        return out;
    }
    void pressRight(int row)
    {
        const QPoint at = parts(w).FG()->cellRect(row, 1).center();
        QTest::mouseMove(parts(w).FG()->viewport(), at);
        QTest::mouseClick(parts(w).FG()->viewport(), Qt::RightButton, {}, at);
    }
    // The right button on the row, then the menu's item.
    void menuOnRow(int row, const char *item)
    {
        pressRight(row);
        pick(parts(w).mnuEdits(), item);
    }
    // A click on the tree node, then the right button on it and the item.
    void treeMenu(const char *key, const char *item)
    {
        TreeModel &nodes = parts(w).TreeView1()->Nodes();
        for (int p = nodes.Parent(nodes.find(QLatin1String(key))); p; p = nodes.Parent(p))
            nodes.setExpanded(p, true);
        QTreeWidgetItem *node = parts(w).TreeView1()->itemOf(nodes.find(QLatin1String(key)));
        parts(w).TreeView1()->scrollToItem(node);
        const QPoint at = parts(w).TreeView1()->visualItemRect(node).center();
        QTest::mouseClick(parts(w).TreeView1()->viewport(), Qt::LeftButton, {}, at);
        if (item) {
            QTest::mouseClick(parts(w).TreeView1()->viewport(), Qt::RightButton, {}, at);
            pick(parts(w).mnuTrees(), item);
        }
    }
    // The items the popup shows after a right press on the row.
    QStringList rightPress(int row)
    {
        pressRight(row);
        QStringList out;
        if (!parts(w).mnuEdits()->isVisible())
            return out;
        for (QAction *a : parts(w).mnuEdit())
            if (a->isVisible())
                out << (a->isSeparator() ? QStringLiteral("-") : a->text() + (a->isEnabled() ? "" : " (off)"));
        parts(w).mnuEdits()->hide();
        return out;
    }
    void selectRow(int row)
    {
        g().setRow(row);
        g().setCol(1);
    }
    void fillTrade(frmPurchace *p, const char *date, const char *shares, const char *price, const char *commission)
    {
        typeInto(p->txtDate, QLatin1String(date));
        typeInto(p->txtShares, QLatin1String(shares));
        typeInto(p->txtPrice, QLatin1String(price));
        typeInto(p->txtComm, QLatin1String(commission));
        clickButton(p->cmdOK);
        QTRY_VERIFY(!purchaseWindow());
    }

private slots:
    void init()
    {
        m_profile = freshMainWindowProfile();
        resetNavigation();
        resetStocks();
        resetStocks(Sets, short(0));
        addStock(0, "ACME", "acme corp", "100");
        addStock(1, "BOLT", "Bolt Industries", "9.5");
        addStock(2, "NOQT", "", "");
        addStock(3, "CRAN", "Crane & Co", "10.25");
        SaveStocks();
        resetStocks();
        resetPortfolio();
        addTrade(1, "ACME", "Buy", 10, 5, 1);
        addTrade(2, "BOLT", "Buy", 20, 8, 2);
        addTrade(3, "BOLT", "Buy", 5, 9, 3);
        addTrade(4, "ACME", "Sell", 4, 7, 1);
        WritePortfolio();
        SetKeyValue(HKEY_CURRENT_USER, QString::fromLatin1(GroupsKey), QStringLiteral("Group0"),
                    QStringLiteral("All Stocks"), REG_SZ);
        frmMain::Show();
        w = frmMain::instance();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        OldStyleBackground = false;
    }
    void cleanup()
    {
        if (purchaseWindow())
            purchaseWindow()->close();
        if (lotChooser())
            lotChooser()->close();
        delete frmMain::instance();
        w = nullptr;
        OldStyleBackground = false;
        m_profile.reset();
    }

    // A double click sorts the price sheet by the clicked column, numbers by
    // value, ascending first, then alternating with the other grids; the
    // holdings sheet is never sorted.
    void doubleClickSortsThePriceSheet()
    {
        FG_Current(FillTarget::MainGrid);
        doubleClickCell(3, 2);
        QCOMPARE(column(2), QStringList({"Last Sale", "", "9.5", "10.25", "100"}));
        QCOMPARE(g().RowHeight(1), 0);
        SortOrder = 2; // as a double click on the news or zoom grid leaves it
        doubleClickCell(3, 1);
        QCOMPARE(column(1), QStringList({"Companey", "", "acme corp", "Bolt Industries", "Crane & Co"}));
        FG_Portfolio_All(FillTarget::MainGrid);
        const QStringList before = column(0);
        doubleClickCell(2, 0);
        QCOMPARE(column(0), before);
    }

    // Titles, spacers, bold total lines and trailing hidden rows keep their
    // places; texts sort without regard to letter case.
    void sortLeavesTitlesAndTotalsInPlace()
    {
        FlexGrid &grid = g();
        grid.setRows(1);
        grid.setCols(2);
        for (const char *row : {"Title\t", "cherry\t3", "Apple\t1", "banana\t2", "Total\t6", "zeta\t9", "Eta\t8", "\t"})
            grid.AddItem(QLatin1String(row));
        grid.setTextMatrix(0, 0, QStringLiteral("Name"));
        grid.setRow(1);
        grid.setCol(0);
        grid.setCellFontBold(true);
        grid.setRow(5);
        grid.setCellFontBold(true);
        grid.setRowHeight(8, 0);
        selection().showSheet(QStringLiteral("QR"));
        grid.setRow(3);
        grid.setCol(0);
        w->grid().FG_DblClick();
        QCOMPARE(column(0), QStringList({"Name", "Title", "Apple", "banana", "cherry", "Total", "Eta", "zeta", ""}));
        QCOMPARE(QList<int>({grid.Row(), grid.Col()}), QList<int>({3, 0}));
        w->grid().FG_DblClick();
        QCOMPARE(column(0), QStringList({"Name", "Title", "cherry", "banana", "Apple", "Total", "zeta", "Eta", ""}));
    }

    // Ctrl+C (Shift or not) copies the selection as tab-separated cells,
    // rows joined by CR LF, so that they paste as rows elsewhere; C alone
    // copies nothing; Ctrl+A selects the whole grid, and Ctrl+C then copies
    // every row the sheet shows, not its hidden empty row.
    void keysCopyAndSelectAll()
    {
        FG_Current(FillTarget::MainGrid);
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        g().setRow(2);
        g().setCol(1);
        g().setRowSel(3);
        g().setColSel(3);
        QTest::keyClick(parts(w).FG(), Qt::Key_C);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        QTest::keyClick(parts(w).FG(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("acme corp\t100\t\r\nBolt Industries\t9.5\t"));
        QTest::keyClick(parts(w).FG(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(QList<int>({g().Row(), g().Col(), g().RowSel(), g().ColSel()}),
                 QList<int>({0, 0, g().Rows() - 1, g().Cols() - 1}));
        QTest::keyClick(parts(w).FG(), Qt::Key_C, Qt::ControlModifier);
        const QStringList rows = QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"));
        QCOMPARE(g().RowHeight(1), 0);
        QCOMPARE(rows.size(), g().Rows() - 1);
        QVERIFY(rows[0].startsWith(g().TextMatrix(0, 0) + '\t' + g().TextMatrix(0, 1) + '\t'));
        QVERIFY2(rows[1].startsWith(QLatin1String("\tacme corp\t100\t\t+1%\t")), qPrintable(rows.join('|')));
        QVERIFY(rows.last().startsWith(QLatin1String("\tCrane & Co\t10.25\t")));
        for (const QString &row : rows)
            QVERIFY2(row.count('\t') == g().Cols() - 1 && !row.contains('\r') && !row.contains('\n'), qPrintable(row));
    }

    // Dragging heading 3 onto heading 1 moves the column and stores the new
    // order; a press that moves less than 50 twips drags nothing.
    void headingDragStoresTheOrder()
    {
        FlexGrid &grid = g();
        grid.setRows(2);
        grid.setCols(5);
        for (int c = 0; c < 5; ++c)
            grid.setTextMatrix(0, c, QStringLiteral("H%1").arg(c));
        grid.setMouseCell(0, 3);
        w->grid().FG_MouseDown(1, 0, 3000, 100);
        QCOMPARE(grid.cellFormat(0, 3).foreColor, OleColor(0xFF0000));
        w->grid().FG_MouseMove(1, 0, 3030, 119);
        QVERIFY(!parts(w).FG()->isDragging());
        w->grid().FG_MouseMove(1, 0, 3030, 120);
        QVERIFY(parts(w).FG()->isDragging());
        grid.setMouseCell(0, 1);
        w->grid().FG_DragOver(1000, 100);
        parts(w).FG()->Drag(0);
        w->grid().FG_DragDrop(1000, 100);
        const QStringList heads = {"H0", "H3", "H1", "H2", "H4"};
        for (int i = 1; i <= 4; ++i)
            QCOMPARE(ColLayout[size_t(i)], (ColLayoutEntry{heads[i], 0, i, i}));
        resetColLayout();
        LoadLayout();
        QCOMPARE(ColLayout[1].Caption, QStringLiteral("H3"));
    }

    // The popup offers per sheet what it can do there, and nothing on the
    // other sheets.
    void menuItemsFollowTheSheet()
    {
        FG_Current(FillTarget::MainGrid);
        const QStringList current = {"Copy", "-", "Select All", "-", "Old Style Background", "-", "Delete Share"};
        QCOMPARE(rightPress(2), current);
        FG_Portfolio_All(FillTarget::MainGrid);
        QCOMPARE(rightPress(2), QStringList({"Copy", "-", "Select All", "-", "Old Style Background", "-", "Sell Share"}));
        // the total line holds no purchase
        QCOMPARE(g().TextMatrix(3, 0), QStringLiteral("    Total:"));
        QCOMPARE(rightPress(3).last(), QStringLiteral("Sell Share (off)"));
        FG_PortfolioLog(FillTarget::MainGrid);
        QCOMPARE(rightPress(2), QStringList({"Copy", "-", "Select All", "-", "Edit Transection", "Delete Transection"}));
        FG_Current(FillTarget::MainGrid);
        QCOMPARE(rightPress(2), current);
        selection().showSheet(QStringLiteral("IT"));
        QCOMPARE(rightPress(2), QStringList());
    }

    // "Delete Share" removes the stock the row shows, after a sort too, and
    // only on Yes; the set file is saved.
    void deleteShareRemovesTheNamedStock()
    {
        FG_Current(FillTarget::MainGrid);
        doubleClickCell(3, 1); // acme, Bolt, Crane
        doubleClickCell(3, 1); // Crane, Bolt, acme
        ScriptedDialogs dialogs;
        dialogs.answer(Msg::No);
        menuOnRow(2, "Delete Share");
        QCOMPARE(dialogs.shown().size(), 1);
        QCOMPARE(dialogs.shown()[0].prompt, QStringLiteral("Are you sure you want to remove CRAN (Crane & Co)?"));
        QCOMPARE(readSetFile(0)[3].Symbol, QStringLiteral("CRAN"));

        dialogs.answer(Msg::Yes);
        menuOnRow(2, "Delete Share");
        QStringList symbols;
        for (const StockRec &s : readSetFile(0))
            if (!s.Symbol.isEmpty())
                symbols << s.Symbol;
        QCOMPARE(symbols, QStringList({"ACME", "BOLT", "NOQT"}));
        QCOMPARE(column(1), QStringList({"Companey", "", "acme corp", "Bolt Industries"}));
    }

    // "Sell Share" on a holding bought once opens the sale filled from its
    // row; a symbol bought twice opens the lot chooser.
    void sellShareOpensTheSale()
    {
        FG_Portfolio_All(FillTarget::MainGrid);
        QCOMPARE(g().TextMatrix(2, 0), QStringLiteral("ACME"));
        menuOnRow(2, "Sell Share");
        frmPurchace *p = purchaseWindow();
        QVERIFY(p);
        QCOMPARE(p->windowTitle(), QStringLiteral("Sell Share"));
        QCOMPARE(p->lblName->text(), QStringLiteral("acme corp"));
        QCOMPARE(p->lblCurrent->text(), QStringLiteral("12"));
        QCOMPARE(p->txtPrice->text(), QStringLiteral("12"));
        QCOMPARE(p->txtShares->text(), QStringLiteral("6"));
        QCOMPARE(p->txtComm->text(), QStringLiteral("2.5"));
        QCOMPARE(p->txtDate->text(), QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
        p->close();
        QTRY_VERIFY(!purchaseWindow());

        QCOMPARE(g().TextMatrix(4, 0), QStringLiteral("BOLT"));
        menuOnRow(4, "Sell Share");
        QVERIFY(lotChooser());
        QVERIFY(!purchaseWindow());
    }

    // The right button makes the row under the pointer current, and the
    // menu sells from that row's lot: the chooser opens with it chosen (so
    // Enter sells it), and the sale names the lot's own stock, whichever
    // stock is selected.
    void rightButtonSellsTheClickedLot()
    {
        selection().chooseStock(QStringLiteral("ACME"));
        FG_Portfolio_All(FillTarget::MainGrid);
        selectRow(2);
        QCOMPARE(g().TextMatrix(5, 10), QStringLiteral("3"));
        menuOnRow(5, "Sell Share");
        QCOMPARE(g().Row(), 5);
        QVERIFY(lotChooser());
        QTest::keyClick(lotChooser(), Qt::Key_Return);
        QTRY_VERIFY(purchaseWindow());
        const frmPurchace *p = purchaseWindow();
        QCOMPARE(QStringList({p->lblSymbol->text(), p->lblName->text(), p->lblID->text(), p->txtShares->text()}),
                 QStringList({"BOLT", "Bolt Industries", "3", "5"}));
    }

    // The chooser lists every purchase of the stock in entries 0 to 99 with
    // its own shares and its price as typed (one its sales have closed too,
    // greyed out: it cannot be chosen); the lot chosen is sold of what it
    // still holds. A holding bought once fills the sale's commission as it
    // was typed.
    void chooserListsEveryPurchase()
    {
        addTrade(3, "BOLT", "Buy", 5, 13.3f, 3);
        addTrade(5, "BOLT", "Buy", 30, 12.1f, 5);
        addTrade(6, "BOLT", "Sell", 20, 15, 2); // entry 2 sold whole
        addTrade(7, "BOLT", "Sell", 2, 14, 3);  // entry 3 in part
        addTrade(8, "CRAN", "Buy", 7, 10, 8);
        addTrade(100, "BOLT", "Buy", 9, 1, 100);
        seedPortfolio([](PortArray &e) { e[1].Commission = 9.99f; });
        WritePortfolio();
        FG_Portfolio_All(FillTarget::MainGrid);
        menuOnRow(2, "Sell Share");
        QVERIFY(purchaseWindow());
        QCOMPARE(QStringList({purchaseWindow()->lblSymbol->text(), purchaseWindow()->txtComm->text()}),
                 QStringList({"ACME", "9.99"}));
        purchaseWindow()->close();
        QTRY_VERIFY(!purchaseWindow());

        int row = 2;
        while (row < g().Rows() && g().TextMatrix(row, 10) != QLatin1String("5"))
            ++row;
        menuOnRow(row, "Sell Share");
        QVERIFY(lotChooser());
        QTableWidget *lots = lotChooser()->FG;
        QStringList listed;
        for (int r = 0; r < lots->rowCount(); ++r)
            for (int c = 0; c < 4; ++c)
                listed << lots->item(r, c)->text();
        QCOMPARE(listed, QStringList({"1/4/2000", "20", "8", "2", "1/4/2000", "5", "13.3", "3", "1/4/2000", "30", "12.1", "5"}));
        const auto chosen = [lots] {
            const QModelIndexList rows = lots->selectionModel()->selectedRows();
            return rows.size() == 1 ? rows.first().row() : -1;
        };
        QCOMPARE(chosen(), 2); // the lot pressed
        QTest::mouseClick(lots->viewport(), Qt::LeftButton, {}, lots->visualItemRect(lots->item(0, 1)).center());
        QCOMPARE(chosen(), 2);
        QTest::mouseClick(lots->viewport(), Qt::LeftButton, {}, lots->visualItemRect(lots->item(1, 1)).center());
        QCOMPARE(chosen(), 1);
        QTest::mouseClick(lotChooser()->cmdOK, Qt::LeftButton);
        QTRY_VERIFY(purchaseWindow());
        QCOMPARE(QStringList({purchaseWindow()->lblID->text(), purchaseWindow()->txtShares->text()}),
                 QStringList({"3", "3"}));
    }

    // "Edit Transection" on a sale row edits that sale, not the purchase it
    // came from; "Delete Transection" asks first, naming the trade whole,
    // does nothing on the total line, and takes a purchase's sales with it
    // and nothing else (one-letter symbols, entry 100 and another symbol's
    // sale naming the same entry stay).
    void logRowsEditAndDelete()
    {
        addTrade(5, "F", "Buy", 3, 4, 5);
        addTrade(6, "BOLT", "Sell", 1, 9, 1);
        addTrade(100, "ZZ", "Buy", 7, 1, 100);
        WritePortfolio();
        FG_PortfolioLog(FillTarget::MainGrid);
        QCOMPARE(g().TextMatrix(5, 1), QStringLiteral("Sell"));
        menuOnRow(5, "Edit Transection");
        frmPurchace *p = purchaseWindow();
        QVERIFY(p);
        QCOMPARE(p->windowTitle(), QStringLiteral("Edit Transection"));
        QCOMPARE(p->lblID->text(), QStringLiteral("4"));
        QCOMPARE(p->lblName->text(), QStringLiteral("acme corp"));
        QCOMPARE(p->txtShares->text(), QStringLiteral("4"));
        p->close();
        QTRY_VERIFY(!purchaseWindow());

        ScriptedDialogs dialogs;
        menuOnRow(g().Rows() - 1, "Delete Transection");
        QVERIFY(dialogs.shown().isEmpty());

        dialogs.answer(Msg::No);
        menuOnRow(2, "Delete Transection");
        QCOMPARE(dialogs.shown().last().prompt,
                 QStringLiteral("Are you sure you want to remove this transaction (ACME-Buy, 1/4/2000, 10 shares)?\r\n"
                                "Its sale will be removed too."));
        QCOMPARE(g().Rows(), 10);
        PortArray expected = Port;
        expected[1] = expected[4] = PortRec{};
        dialogs.answer(Msg::Yes);
        menuOnRow(2, "Delete Transection");
        QCOMPARE(column(0), QStringList({"Symbol", "", "BOLT", "BOLT", "F", "BOLT", "ZZ", "  =Total"}));
        resetPortfolio();
        QVERIFY(ReadPortfolio().done());
        QVERIFY(Port == expected);
    }

    // A trade named before a wait is the one acted on after it: "Delete
    // Transection" answered Yes after an Update wrote the last sale into
    // every trade removes the purchase and its sale; answered during a run
    // it is refused with the run's word. An edit whose trade was removed,
    // and its entry taken by a new purchase, while its price was asked for
    // says so and leaves the new trade as it is.
    void tradeNamedBeforeAWait_data()
    {
        QTest::addColumn<QString>("wait");
        QTest::addColumn<QString>("said");         // the last box's title
        QTest::addColumn<QStringList>("symbols");  // entries 1 to 4 filed afterwards
        QTest::newRow("Yes after a run") << "question" << "Delete Transaction?" << QStringList{"", "BOLT", "BOLT", ""};
        QTest::newRow("Yes during a run") << "run" << "Update running" << QStringList{"ACME", "BOLT", "BOLT", "ACME"};
        QTest::newRow("edit of a replaced trade") << "edit" << "Edit Transection" << QStringList{"ACME", "BOLT", "BOLT", "ACME"};
    }
    void tradeNamedBeforeAWait()
    {
        QFETCH(QString, wait);
        QFETCH(QString, said);
        QFETCH(QStringList, symbols);
        FixtureSite site;
        QVERIFY(startPriceSite(site));
        FG_PortfolioLog(FillTarget::MainGrid);
        ScriptedDialogs dialogs;
        dialogs.answer(Msg::Yes);
        const auto update = [&] {
            clickOn(parts(w).Picture1()[0]);
            QTRY_VERIFY_WITH_TIMEOUT(!w->runActive(), 30000);
        };
        QByteArray bought;
        if (wait == QLatin1String("edit")) {
            menuOnRow(3, "Edit Transection"); // entry 2
            const QPointer<frmPurchace> p = purchaseWindow();
            QVERIFY(p);
            typeInto(p->txtPrice, QString());
            QTest::keyClick(p->txtPrice, Qt::Key_Delete);
            dialogs.answerInput(QStringLiteral("11"));
            dialogs.whileShown([&] {
                menuOnRow(3, "Delete Transection");
                treeMenu("ID1", "&Buy");
                fillTrade(purchaseWindow(), "3/3/2000", "7", "11", "1");
                bought = portfolioBytes();
            });
            clickButton(p->cmdOK);
            QVERIFY(p && p->isVisible());
            QCOMPARE(portfolioBytes(), bought);
            p->close();
        } else if (wait == QLatin1String("run")) {
            // Asked once CRAN's quote is, the trades' last sales written.
            site.setBehaviour(QStringLiteral("/fq/quotecom/quote?symbols=CRAN"), {FixtureSite::Mode::Hold});
            QTimer user;
            connect(&user, &QTimer::timeout, w, [&] {
                if (!site.requests().join().contains("symbols=CRAN"))
                    return;
                user.stop();
                menuOnRow(2, "Delete Transection");
                site.releaseHeld();
            });
            user.start(20);
            update();
        } else {
            dialogs.whileShown(update);
            menuOnRow(2, "Delete Transection");
        }
        QCOMPARE(dialogs.shown().last().title, said);
        resetPortfolio();
        QVERIFY(ReadPortfolio().done());
        QCOMPARE((QStringList{Port[1].Symbol, Port[2].Symbol, Port[3].Symbol, Port[4].Symbol}), symbols);
        if (wait != QLatin1String("edit"))
            QVERIFY(Port[3].Extra != QLatin1String("12")); // the run wrote the last sale
    }

    // The fields keep what is typed; OK refuses what is not a valid entry,
    // naming the field. A portfolio that cannot be saved is said, the
    // window keeps the entries and the file stays as it was; OK tried again
    // stores the trade once.
    void purchaseWindowKeepsWhatWasTyped()
    {
        const QByteArray file = portfolioBytes();
        treeMenu("ID0", "&Buy");
        const QPointer<frmPurchace> p = purchaseWindow();
        QVERIFY(p);
        ScriptedDialogs dialogs;
        typeInto(p->txtShares, QStringLiteral("1e9"));
        clickButton(p->cmdOK);
        QVERIFY(p);
        typeInto(p->txtShares, QStringLiteral("-5"));
        QVERIFY(!p->cmdOK->isEnabled());
        typeInto(p->txtShares, QStringLiteral("12"));
        typeInto(p->txtPrice, QStringLiteral("1,5"));
        clickButton(p->cmdOK);
        QVERIFY(p);
        typeInto(p->txtPrice, QStringLiteral("7.5"));
        {
            FileSizeLimit full(1024);
            clickButton(p->cmdOK);
        }
        QStringList said;
        for (const ScriptedDialogs::Shown &box : dialogs.shown())
            said << box.prompt.section(QLatin1Char('\r'), 0, 0);
        QCOMPARE(said, QStringList({"Quantity: \"1e9\" is not a number of shares.", "Price: \"1,5\" is not an amount.",
                                    "Could not save " + QDir::toNativeSeparators(DataDir + "/Portfolio.dat") + ":"}));
        QVERIFY(dialogs.shown().last().prompt.contains(QLatin1String("File too large")));
        QCOMPARE(purchaseWindow(), p.data());
        QCOMPARE(QStringList({p->txtShares->text(), p->txtPrice->text()}), QStringList({"12", "7.5"}));
        QCOMPARE(portfolioBytes(), file);

        clickButton(p->cmdOK);
        QTRY_VERIFY(!purchaseWindow());
        resetPortfolio();
        QVERIFY(ReadPortfolio().done());
        QCOMPARE(QList<int>({Port[5].Shares, int(Port[5].Price * 10), PortCount}), QList<int>({12, 75, 5}));
    }

    // A day's use through the windows: two lots of one stock and one of
    // another bought, part of a lot sold, the other lot's date changed (the
    // edit shows the lot as its record holds it, not as the log rounds it),
    // the other stock's trade removed; the file then holds exactly what was
    // entered.
    void aDayOfTrading()
    {
        resetPortfolio();
        QVERIFY(QFile::remove(DataDir + QStringLiteral("/Portfolio.dat")));
        treeMenu("ID0", "&Buy");
        fillTrade(purchaseWindow(), "1/5/2000", "100", "7.50", "9.95");
        treeMenu("ID0", "&Buy");
        fillTrade(purchaseWindow(), "2/7/2000", "50", "10.125", "1,234.50");
        treeMenu("ID1", "&Buy");
        fillTrade(purchaseWindow(), "3/1/2000", "30", "9.5", "5");

        treeMenu("PortDetail", nullptr);
        menuOnRow(2, "Sell Share");
        QVERIFY(lotChooser());
        clickButton(lotChooser()->cmdOK);
        QTRY_VERIFY(purchaseWindow());
        fillTrade(purchaseWindow(), "4/3/2000", "40", "8.25", "4.95");

        treeMenu("PortLog", nullptr); // a row for each entry, from row 2
        QCOMPARE(QStringList({g().TextMatrix(3, 4), g().TextMatrix(3, 5)}), QStringList({"10.13", "1,234.50"}));
        menuOnRow(3, "Edit Transection");
        QVERIFY(purchaseWindow());
        QCOMPARE(QStringList({purchaseWindow()->txtPrice->text(), purchaseWindow()->txtComm->text()}),
                 QStringList({"10.125", "1234.5"}));
        typeInto(purchaseWindow()->txtDate, QStringLiteral("2/8/2000"));
        clickButton(purchaseWindow()->cmdOK);
        QTRY_VERIFY(!purchaseWindow());
        ScriptedDialogs dialogs;
        dialogs.answer(Msg::Yes);
        menuOnRow(4, "Delete Transection");
        QCOMPARE(g().TextMatrix(4, 6), QStringLiteral("21.07"));

        resetPortfolio();
        QVERIFY(ReadPortfolio().done());
        std::array<PortRec, PortSize> expected;
        const QString acme = QStringLiteral("ACME"), price = QStringLiteral("100"), buy = QStringLiteral("Buy");
        expected[1] = {acme, QStringLiteral("1/5/2000"), 7.5f, 100, 9.95f, price, buy, 0, 1};
        expected[2] = {acme, QStringLiteral("2/8/2000"), 10.125f, 50, 1234.5f, price, buy, 0, 2};
        expected[4] = {acme, QStringLiteral("4/3/2000"), 8.25f, 40, 4.95f, price, QStringLiteral("Sell"), 21.07, 1};
        for (int i = 0; i < PortSize; ++i)
            QCOMPARE(Port[i], expected[i]);
    }

    // What the trades made, realised (the log's total) plus unrealised (each
    // holding's value less its cost at the last sale, 12), counts every
    // commission once: 300 bought at 12.1, then the sales, each entered
    // through the windows as a user does.
    void realisedPlusUnrealisedIsWhatTheTradesMade_data()
    {
        QTest::addColumn<QString>("commission"); // the purchase's
        QTest::addColumn<QStringList>("sales");  // shares, price, commission of each
        QTest::addColumn<QString>("made");
        QTest::newRow("part sale") << "9.99" << QStringList{"100", "50 1/4", "10"} << "3775.01";
        QTest::newRow("whole sale") << "9.99" << QStringList{"300", "50 1/4", "10"} << "11425.01";
        QTest::newRow("two part sales") << "9.99" << QStringList{"100", "50 1/4", "10", "100", "13", "5"} << "3870.01";
        QTest::newRow("sold out in thirds") << "10" << QStringList{"100", "50 1/4", "10", "100", "50 1/4", "10", "100", "50 1/4", "10"}
                                            << "11405.00";
    }
    void realisedPlusUnrealisedIsWhatTheTradesMade()
    {
        QFETCH(QString, commission);
        QFETCH(QStringList, sales);
        QFETCH(QString, made);
        seedSet([](SetRecords &records) { records[1].LastSale = QStringLiteral("12"); });
        resetPortfolio();
        QVERIFY(QFile::remove(DataDir + QStringLiteral("/Portfolio.dat")));
        treeMenu("ID1", "&Buy");
        fillTrade(purchaseWindow(), "1/5/2000", "300", "12.1", qPrintable(commission));
        for (int i = 0; i + 2 < sales.size(); i += 3) {
            treeMenu("PortDetail", nullptr);
            menuOnRow(2, "Sell Share");
            QVERIFY(purchaseWindow());
            fillTrade(purchaseWindow(), "2/7/2000", qPrintable(sales[i]), qPrintable(sales[i + 1]), qPrintable(sales[i + 2]));
        }
        treeMenu("PortLog", nullptr);
        QString realised = g().TextMatrix(g().Rows() - 1, 6);
        QVERIFY(realised.endsWith(QLatin1String(" $")));
        realised.chop(2);
        double total = realised.toDouble();
        treeMenu("PortDetail", nullptr);
        for (int r = 2; r < g().Rows(); ++r)
            if (g().TextMatrix(r, 0) == QLatin1String("BOLT")) // a holding: value less cost
                total += g().TextMatrix(r, 6).toDouble() - g().TextMatrix(r, 5).toDouble();
        QCOMPARE(QString::number(total, 'f', 2), made);
    }

    // A heading dragged with the mouse: pressed, moved over, released on
    // the target heading.
    QPoint headingUnderPointer(int col)
    {
        // Found by moving the pointer along the heading row, as the grid tells.
        const int y = parts(w).FG()->cellRect(0, col).center().y();
        QList<int> xs;
        for (int x = 1; x < parts(w).FG()->viewport()->width(); x += 3) {
            QTest::mouseMove(parts(w).FG()->viewport(), QPoint(x, y));
            if (g().MouseRow() == 0 && g().MouseCol() == col)
                xs << x;
        }
        return xs.isEmpty() ? QPoint() : QPoint(xs[xs.size() / 2], y);
    }
    void dragHeading(int from, int to)
    {
        const QPoint start = headingUnderPointer(from);
        const QPoint end = headingUnderPointer(to);
        QTest::mouseMove(parts(w).FG()->viewport(), start);
        QTest::mousePress(parts(w).FG()->viewport(), Qt::LeftButton, {}, start);
        QTest::mouseMove(parts(w).FG()->viewport(), start + QPoint(end.x() > start.x() ? 5 : -5, 0)); // the drag begins here
        for (int i = 1; i <= 8; ++i)
            QTest::mouseMove(parts(w).FG()->viewport(), start + (end - start) * i / 8);
        QTest::mouseRelease(parts(w).FG()->viewport(), Qt::LeftButton, {}, end);
    }

    // Every row a menu acts on carries its own record: after a column
    // drag the sale fills from the holding's record (not from the columns
    // as they now stand); of two rows that read alike, the one pressed is
    // the one removed; the question names the stock by its symbol. A stock
    // after free records has its row and its node.
    void rowsCarryTheirRecords()
    {
        FG_Portfolio_All(FillTarget::MainGrid);
        QCOMPARE(g().TextMatrix(0, 2), QStringLiteral("Qun."));
        dragHeading(2, 9);
        QCOMPARE(g().TextMatrix(0, 2), QStringLiteral("Cost"));
        QVERIFY(g().TextMatrix(0, 8) == QLatin1String("Qun.") || g().TextMatrix(0, 9) == QLatin1String("Qun."));
        menuOnRow(2, "Sell Share");
        frmPurchace *p = purchaseWindow();
        QVERIFY(p);
        QCOMPARE(QStringList({p->lblSymbol->text(), p->txtShares->text(), p->txtPrice->text(), p->txtComm->text()}),
                 QStringList({"ACME", "6", "12", "2.5"}));
        p->close();
        QTRY_VERIFY(!purchaseWindow());

        resetStocks();
        addStock(0, "ACME", "acme corp", "100");
        addStock(2, "ZZQ", "", "");
        addStock(5, "ZZR", "", "");
        addStock(9, "LATE", "Late Corp", "3");
        for (short k : {2, 5}) {
            ClearStockRec(k); // as an update leaves a symbol the quote service does not know
            seedSet([&](SetRecords &s) { s[size_t(k)].LowTarget = float(k); });
        }
        SaveStocks();
        w->menus().mnuSet_Click(0);
        FG_Current(FillTarget::MainGrid);
        QCOMPARE(column(1), QStringList({"Companey", "", "acme corp", "No Current Stock", "No Current Stock", "Late Corp"}));
        QVERIFY(parts(w).TreeView1()->Nodes().find(QStringLiteral("ID9")));
        ScriptedDialogs dialogs;
        dialogs.answer(Msg::Yes);
        menuOnRow(4, "Delete Share");
        QCOMPARE(dialogs.shown().last().prompt, QStringLiteral("Are you sure you want to remove ZZR (No Current Stock)?"));
        resetStocks();
        QVERIFY(ReadStocks().done());
        QCOMPARE(StockIndex(QStringLiteral("ZZR")), short(-1));
        const short kept = StockIndex(QStringLiteral("ZZQ"));
        QVERIFY(kept >= 0);
        QCOMPARE(Sets[size_t(kept)].LowTarget, 2.0f);
    }

    // A heading dragged quickly (the pointer already over another heading
    // when the drag is recognised) moves the column pressed.
    void quickHeadingDragMovesThePressedColumn()
    {
        FG_Current(FillTarget::MainGrid);
        const QString pressed = g().TextMatrix(0, 4);
        const QPoint start = headingUnderPointer(4), end = headingUnderPointer(2);
        QTest::mouseMove(parts(w).FG()->viewport(), start);
        QTest::mousePress(parts(w).FG()->viewport(), Qt::LeftButton, {}, start);
        QTest::mouseMove(parts(w).FG()->viewport(), end);
        QTest::mouseMove(parts(w).FG()->viewport(), end + QPoint(1, 0));
        QTest::mouseRelease(parts(w).FG()->viewport(), Qt::LeftButton, {}, end + QPoint(1, 0));
        QCOMPARE(g().TextMatrix(0, 2), pressed);
        QCOMPARE(ColLayout[2].Caption, pressed);
    }

    // A column order that LayOut.dat cannot take (a full disk) is said,
    // naming the file; the columns stay as dragged.
    void unsavedColumnOrderIsSaid()
    {
        FG_Current(FillTarget::MainGrid);
        ScriptedDialogs dialogs;
        {
            FileSizeLimit full(16);
            dragHeading(2, 4);
        }
        QCOMPARE(dialogs.shown().size(), 1);
        QCOMPARE(dialogs.shown().first().title, QStringLiteral("Column order not saved"));
        QVERIFY(dialogs.shown().first().prompt.contains(QLatin1String("LayOut.dat")));
        QCOMPARE(g().TextMatrix(0, 2), QStringLiteral("Change"));
    }

    // A right press on a stock's tree node or gauge makes that stock the
    // current one before its menu opens: the menu acts on it, not on the
    // stock selected before, and the question names it.
    void stockMenusActOnTheStockPressed()
    {
        const QString cache = DataDir + QStringLiteral("/Cache/DataSheet/");
        QVERIFY(QDir().mkpath(cache));
        for (const char *page : {"BOLT_ABS.Sh", "BOLT_qr.Sh", "CRAN_ABS.Sh", "CRAN_qr.Sh"}) {
            QFile f(cache + QLatin1String(page));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("page");
        }
        treeMenu("ID1", nullptr); // BOLT selected
        QCOMPARE(CurSymbol, QStringLiteral("BOLT"));
        TreeModel &nodes = parts(w).TreeView1()->Nodes();
        QTreeWidgetItem *cran = parts(w).TreeView1()->itemOf(nodes.find(QStringLiteral("ID3")));
        const QPoint at = parts(w).TreeView1()->visualItemRect(cran).center();
        QTest::mouseMove(parts(w).TreeView1()->viewport(), at);
        ScriptedDialogs dialogs;
        dialogs.answer(Msg::Yes);
        QTest::mouseClick(parts(w).TreeView1()->viewport(), Qt::RightButton, {}, at);
        pick(parts(w).mnuTrees(), "Empty S&tock Cache");
        QCOMPARE(CurSymbol, QStringLiteral("CRAN"));
        QVERIFY(dialogs.shown().last().prompt.contains(QLatin1String("CRAN")));
        QStringList left = QDir(cache).entryList(QDir::Files);
        left.sort();
        QCOMPARE(left, QStringList({"BOLT_ABS.Sh", "BOLT_qr.Sh"}));

        for (int i = 0; i < 4; ++i)
            seedSet([&](SetRecords &s) { s[size_t(i)].Rating = 2.0f; });
        QVERIFY(SaveStocks());
        w->menus().mnuSet_Click(0);
        QCOMPARE(parts(w).lblSbl()[1]->text(), QStringLiteral("BOLT"));
        QTest::mouseClick(parts(w).img()[0], Qt::LeftButton); // ACME current
        QCOMPARE(CurSymbol, QStringLiteral("ACME"));
        QTest::mouseMove(parts(w).img()[1]);
        QTest::mouseClick(parts(w).img()[1], Qt::RightButton);
        pick(parts(w).mnuTrees(), "&Buy");
        QTRY_VERIFY(purchaseWindow());
        QCOMPARE(purchaseWindow()->lblSymbol->text(), QStringLiteral("BOLT"));
    }

    // The purchase window reads numbers and dates as the sheets write
    // them (fractions too) and as the user's regional settings do; it
    // offers the stock's exact price, and the holdings value at it. Its own
    // default date always passes; a number that reads two ways is refused,
    // naming both readings.
    void purchaseNumbersInEveryForm()
    {
        const QLocale before;
        resetStocks();
        QVERIFY(ReadStocks().done());
        seedSet([&](SetRecords &s) { s[0].LastSale = QStringLiteral("45 3/8"); });
        QVERIFY(SaveStocks());
        resetPortfolio();
        QVERIFY(QFile::remove(DataDir + QStringLiteral("/Portfolio.dat")));
        QVERIFY(ReadPortfolio().done());
        ScriptedDialogs dialogs;
        const auto buy = [&](const char *shares, const char *price) {
            treeMenu("ID0", "&Buy");
            frmPurchace *p = purchaseWindow();
            if (price)
                typeInto(p->txtPrice, QString::fromUtf8(price));
            typeInto(p->txtShares, QLatin1String(shares));
            clickButton(p->cmdOK);
        };
        treeMenu("ID0", "&Buy");
        QCOMPARE(purchaseWindow()->txtPrice->text(), QStringLiteral("45 3/8"));
        QCOMPARE(purchaseWindow()->lblCurrent->text(), QStringLiteral("45 3/8"));
        purchaseWindow()->close();
        QTRY_VERIFY(!purchaseWindow());
        buy("10", nullptr);
        QTRY_VERIFY(!purchaseWindow());
        buy("20", "8 1/4");
        QTRY_VERIFY(!purchaseWindow());
        for (const char *name : {"ar_EG", "fa_IR", "mr_IN", "bn_IN"}) {
            QLocale::setDefault(QLocale(QLatin1String(name)));
            buy("1", nullptr);
            QTRY_VERIFY2(!purchaseWindow(), name);
        }
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        buy("5", "2,125");
        QVERIFY(purchaseWindow());
        const QString said = dialogs.shown().last().prompt;
        QVERIFY2(said.contains(QLatin1String("2.125")) && said.contains(QLatin1String("2125")), qPrintable(said));
        typeInto(purchaseWindow()->txtPrice, QStringLiteral("2,1250"));
        clickButton(purchaseWindow()->cmdOK);
        QTRY_VERIFY(!purchaseWindow());
        QLocale::setDefault(before);

        resetPortfolio();
        QVERIFY(ReadPortfolio().done());
        QCOMPARE(PortCount, short(7));
        QCOMPARE(QList<float>({Port[1].Price, Port[2].Price, Port[7].Price}), QList<float>({45.375f, 8.25f, 2.125f}));
        QCOMPARE(Port[1].Extra, QStringLiteral("45 3/8"));
        // Other digits than Latin-1 holds are filed as month/day/year, the
        // default date's two-digit year as this year.
        for (int i = 3; i <= 6; ++i)
            QCOMPARE(Port[i].DateText, QDate::currentDate().toString(QStringLiteral("M/d/yyyy")));
        QCOMPARE(Port[7].DateText, QLocale(QLocale::German, QLocale::Germany).toString(QDate::currentDate(), QLocale::ShortFormat));
        FG_Portfolio_All(FillTarget::MainGrid);
        QCOMPARE(g().TextMatrix(2, 9), QStringLiteral("45.375"));
    }

    // "Old Style Background" toggles its check and draws the striped price
    // sheet, whatever sheet was shown.
    void oldStyleBackgroundDrawsThePriceSheet()
    {
        FG_Portfolio_All(FillTarget::MainGrid);
        w->gridMenu().mnuEdit_Click(4);
        QVERIFY(OldStyleBackground && parts(w).mnuEdit()[4]->isChecked());
        QCOMPARE(CurType, QStringLiteral("Current"));
        QCOMPARE(g().cellFormat(3, 1).backColor, OleColor(0xC0FFFF));
        w->gridMenu().mnuEdit_Click(4);
        QVERIFY(!OldStyleBackground);
        QCOMPARE(g().cellFormat(3, 1).backColor, OleColor(0));
    }
};

QTEST_MAIN(TestGridMenu)
#include "tst_gridmenu.moc"
