#include "FreshMainWindow.h"
#include "core/Registry.h"
#include "core/SharedState.h"
#include "core/StockSet.h"
#include "core/Stocks.h"
#include "mainwindow/ui/frmMain.h"
#include "navigation/NodeDispatcher.h"
#include "navigation/NodeTable.h"
#include "platform/FlexGrid.h"
#include "platform/ui/FlexGridView.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/TreeView.h"
#include "portfolio/ui/Properties.h"
#include "portfolio/ui/StkSet.h"
#include "support/PriceRuns.h"
#include "support/ScriptedDialogs.h"
#include "support/Seed.h"
#include "support/TreeClicks.h"
#include "support/UserInput.h"
#include "support/site/FixtureSite.h"

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

namespace {

StockRec stock(const char *symbol, float low, float high)
{
    StockRec s;
    s.Symbol = QLatin1String(symbol);
    s.Name = QLatin1String(symbol) + QStringLiteral(" Corp");
    s.LastSale = QStringLiteral("10");
    s.PctChange = QStringLiteral("+1%");
    s.Rating = 2;
    s.LowTarget = low;
    s.HighTarget = high;
    return s;
}

// Set 0 as the file holds it, read by the next start.
void fileSet(const QList<StockRec> &records)
{
    resetStocks();
    seedSet([&](SetRecords &s) {
        for (int i = 0; i < records.size(); ++i)
            s[size_t(i)] = records[i];
    }, 0);
    QVERIFY(SaveStocks());
    resetStocks();
}

QStringList fileRecords()
{
    QStringList out;
    for (const StockRec &s : readSetFile(0))
        if (!s.Symbol.isEmpty())
            out << QStringLiteral("%1 %2/%3").arg(s.Symbol).arg(s.LowTarget).arg(s.HighTarget);
    return out;
}

} // namespace

class TestChosenStock : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempProfile> m_profile;
    frmMain *w = nullptr;

    TreeModel &nodes() { return w->TreeView1->Nodes(); }

    void open()
    {
        frmMain::Show();
        w = frmMain::instance();
        QVERIFY(QTest::qWaitForWindowExposed(w));
    }
    // The right button on the tree's node, then the menu's item.
    void treeMenu(const QString &key, const char *item)
    {
        const int node = nodes().find(key);
        clickTreeNode(w->TreeView1, node);
        const QPoint at = w->TreeView1->visualItemRect(w->TreeView1->itemOf(node)).center();
        QTest::mouseClick(w->TreeView1->viewport(), Qt::RightButton, {}, at);
        pick(w->mnuTrees, item);
    }
    // The symbol rows shown bold (the chosen stock's look).
    QList<int> boldRows()
    {
        QList<int> out;
        for (int k = 0; k < w->lblSbl.size(); ++k)
            if (w->lblSbl[k]->font().bold())
                out << k;
        return out;
    }
    // The stock node the tree highlights ("" none).
    QString highlightedStock()
    {
        const int node = stockNodeOf(nodes(), nodes().SelectedItem());
        return node ? nodes().Key(node) : QString();
    }

    // The tree's row of the node, its branch opened and the row in sight.
    QRect treeRow(const QString &key)
    {
        const int node = nodes().find(key);
        for (int p = nodes().Parent(node); p; p = nodes().Parent(p))
            nodes().setExpanded(p, true);
        QTreeWidgetItem *item = w->TreeView1->itemOf(node);
        w->TreeView1->scrollToItem(item);
        return w->TreeView1->visualItemRect(item);
    }
    // The tree shows the chosen stock's node highlighted, and no other.
    bool treeShowsOnly(const QString &key)
    {
        QTreeWidgetItem *item = w->TreeView1->itemOf(nodes().find(key));
        return nodes().SelectedItem() == nodes().find(key) && w->TreeView1->currentItem() == item
               && w->TreeView1->selectedItems() == QList<QTreeWidgetItem *>{item};
    }
    static QStringList shownItems(const QList<QAction *> &items)
    {
        QStringList out;
        for (QAction *a : items)
            if (a->isVisible())
                out << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return out;
    }

private slots:
    void init() { m_profile = freshMainWindowProfile(); }
    void cleanup()
    {
        delete frmMain::instance();
        w = nullptr;
        m_profile.reset();
    }

    // Cards stay on their own records, and the chosen stock on its record,
    // whichever way a stock above them leaves the set: the first of two
    // ACME records and BOLT get what their cards say, the second ACME stays
    // chosen where it moved. A removed chosen stock leaves no stock chosen,
    // and every view says so.
    void recordsKeepTheirHolders_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("tree Delete") << "tree";
        QTest::newRow("grid Delete Share") << "grid";
        QTest::newRow("set editor Remove, OK") << "editor";
    }
    void recordsKeepTheirHolders()
    {
        QFETCH(QString, way);
        fileSet({stock("XRAY", 0, 0), stock("ACME", 1, 2), stock("ACME", 7, 8), stock("BOLT", 3, 4)});
        open();
        ScriptedDialogs dialogs;
        // The second ACME chosen in the symbol column; cards of the first
        // ACME and of BOLT opened from their gauges.
        clickOn(w->lblSbl[2]);
        QCOMPARE(selection().record(), short(2));
        QCOMPARE(boldRows(), QList<int>{2});
        QCOMPARE(highlightedStock(), stockNodeKey(2));
        QTest::mouseDClick(w->img[1], Qt::LeftButton);
        QTest::mouseDClick(w->img[3], Qt::LeftButton);
        QPointer<Properties> acme, bolt;
        for (Properties *card : w->findChildren<Properties *>())
            (card->stock.symbol == QLatin1String("BOLT") ? bolt : acme) = card;
        QVERIFY(acme && bolt);
        QCOMPARE(acme->txtTarget[0]->text(), QStringLiteral("1"));

        if (way == QLatin1String("tree")) {
            dialogs.answer(Msg::Yes);
            treeMenu(stockNodeKey(0), "&Delete");
        } else if (way == QLatin1String("grid")) {
            clickTreeNode(w->TreeView1, nodes().find(QStringLiteral("All"))); // the price sheet
            const QPoint at = w->FG->cellRect(2, 1).center();
            QTest::mouseMove(w->FG->viewport(), at);
            QTest::mouseClick(w->FG->viewport(), Qt::RightButton, {}, at);
            dialogs.answer(Msg::Yes);
            pick(w->mnuEdits, "Delete Share");
        } else {
            clickOn(w->Picture1[4]);
            StkSet *editor = setEditor();
            QVERIFY(editor);
            const QRect first = editor->lstStk->visualItemRect(editor->lstStk->item(0));
            QTest::mouseClick(editor->lstStk->viewport(), Qt::LeftButton, {}, first.center());
            clickOn(editor->lblAction[1]);
            clickOn(editor->cmdOK);
            QTRY_VERIFY(!setEditor());
        }
        QCOMPARE(fileRecords(), QStringList({"ACME 1/2", "ACME 7/8", "BOLT 3/4"}));

        typeInto(acme->txtTarget[0], QStringLiteral("3"));
        QTest::keyClick(acme->txtTarget[0], Qt::Key_Return);
        typeInto(bolt->txtTarget[1], QStringLiteral("45"));
        QTest::keyClick(bolt->txtTarget[1], Qt::Key_Return);
        QTRY_VERIFY(!acme && !bolt);
        QCOMPARE(fileRecords(), QStringList({"ACME 3/2", "ACME 7/8", "BOLT 3/45"}));

        if (way == QLatin1String("tree")) {
            // The stock right-clicked was chosen, and removed: none is now.
            QCOMPARE(CurSymbol, QString());
            QCOMPARE(boldRows(), QList<int>{});
            QCOMPARE(highlightedStock(), QString());
            QCOMPARE(w->NewsTicker1->text(), QString());
        } else {
            QCOMPARE(CurSymbol, QStringLiteral("ACME"));
            QCOMPARE(selection().record(), short(1));
            QCOMPARE(boldRows(), QList<int>{1});
            QCOMPARE(highlightedStock(), stockNodeKey(1));
        }
        for (const ScriptedDialogs::Shown &box : dialogs.shown())
            QVERIFY2(box.title == QLatin1String("Delete share?"), qPrintable(box.prompt));
    }

    // An Update writes every stock's quote, and what is chosen stays chosen:
    // the tree keeps its highlight on the chosen stock (or on the IPO page
    // shown), the symbol column its bold row, the price sheet its row.
    void anUpdateLeavesTheChoiceAlone()
    {
        FixtureSite site;
        QVERIFY(startPriceSite(site));
        fileSet({stock("ACME", 0, 0), stock("BOLT", 0, 0), stock("CRWN", 0, 0)});
        open();
        clickTreeNode(w->TreeView1, nodes().find(stockNodeKey(0)));
        QCOMPARE(CurType, QStringLiteral("Current"));
        clickOn(w->Picture1[0]);
        QTRY_COMPARE(w->lblDesc[0]->text(), QStringLiteral("Update"));
        QCOMPARE(Sets[2].Name, QStringLiteral("Crown Foods Co"));
        QCOMPARE(CurSymbol, QStringLiteral("ACME"));
        QCOMPARE(highlightedStock(), stockNodeKey(0));
        QCOMPARE(boldRows(), QList<int>{0});
        QCOMPARE(w->FGModel->TextMatrix(w->FGModel->Row(), 1), GetDisplayName());

        clickTreeNode(w->TreeView1, nodes().find(QStringLiteral("ipo_price")));
        const QString ipoSheet = CurType;
        clickOn(w->Picture1[0]);
        QTRY_COMPARE(w->lblDesc[0]->text(), QStringLiteral("Update"));
        QCOMPARE(nodes().Key(nodes().SelectedItem()), QStringLiteral("ipo_price"));
        QCOMPARE(CurType, ipoSheet);
        QCOMPARE(CurSymbol, QStringLiteral("ACME"));
    }

    // The tree's highlight is the chosen stock's: a press beside a row's
    // caption (its margin; its expand arrow, which still opens the branch)
    // and the right button on a page highlight nothing the choice does not
    // hold, whatever kind of row they meet.
    void theHighlightIsTheChoice()
    {
        fileSet({stock("ACME", 0, 0), stock("BOLT", 0, 0), stock("CRWN", 0, 0)});
        open();
        struct Press
        {
            const char *what;
            const char *key;
            Qt::MouseButton button;
            enum { Margin, Arrow, Caption } where;
        };
        const Press presses[] = {
            {"margin of another stock's node", "ID1", Qt::LeftButton, Press::Margin},
            {"margin of another stock's page", "AR1", Qt::LeftButton, Press::Margin},
            {"margin of another stock's news page", "Y2", Qt::LeftButton, Press::Margin},
            {"margin of the chosen stock's page", "AR0", Qt::LeftButton, Press::Margin},
            {"margin of a market page", "ipo_price", Qt::LeftButton, Press::Margin},
            {"arrow of another stock's node", "ID2", Qt::LeftButton, Press::Arrow},
            {"right button on another stock's page", "AR1", Qt::RightButton, Press::Caption},
            {"right button on another stock's news page", "Y2", Qt::RightButton, Press::Caption},
            {"right button on a market page", "ipo_price", Qt::RightButton, Press::Caption},
            {"right button in another stock's margin", "ID1", Qt::RightButton, Press::Margin},
        };
        const QString chosen = stockNodeKey(0);
        QStringList wrong;
        for (const Press &press : presses) {
            clickTreeNode(w->TreeView1, nodes().find(chosen));
            QVERIFY2(treeShowsOnly(chosen), press.what);
            const QRect row = treeRow(QLatin1String(press.key));
            const int indent = w->TreeView1->indentation();
            QVERIFY2(press.where == Press::Caption || row.left() > indent, press.what); // a row with a margin
            const int x = press.where == Press::Margin  ? (row.left() - indent) / 2
                          : press.where == Press::Arrow ? row.left() - indent / 2
                                                        : row.center().x();
            const QPoint at(x, row.center().y());
            const int node = nodes().find(QLatin1String(press.key));
            const bool expanded = nodes().Expanded(node);
            QTest::mouseMove(w->TreeView1->viewport(), at);
            QTest::mouseClick(w->TreeView1->viewport(), press.button, {}, at);
            if (w->mnuTrees->isVisible())
                QTest::keyClick(w->mnuTrees, Qt::Key_Escape);
            if (!treeShowsOnly(chosen) || CurSymbol != QLatin1String("ACME") || selection().record() != 0)
                wrong << QLatin1String(press.what) + QStringLiteral(": another node highlighted or chosen");
            if (nodes().Expanded(node) != (expanded != (press.where == Press::Arrow)))
                wrong << QLatin1String(press.what) + QStringLiteral(": the branch opened or closed wrongly");
        }
        QCOMPARE(wrong, QStringList());
    }

    // The Menu key and Shift+F10 open the tree's menu for the stock chosen
    // and the grid's for its current row; an item chosen with the keys acts
    // on that stock or row.
    void menuKeysOpenThePopupMenus()
    {
        fileSet({stock("ACME", 0, 0), stock("BOLT", 0, 0), stock("CRWN", 0, 0), stock("DYNE", 0, 0)});
        open();
        ScriptedDialogs dialogs;
        struct Ask
        {
            bool tree;
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            short record; // the stock chosen, or the row made current
        };
        const Ask asks[] = {
            {true, Qt::Key_Menu, Qt::NoModifier, 1},
            {true, Qt::Key_F10, Qt::ShiftModifier, 2},
            {false, Qt::Key_Menu, Qt::NoModifier, 1},
            {false, Qt::Key_F10, Qt::ShiftModifier, 1},
        };
        QStringList wrong; // the requests that opened no menu
        for (const Ask &ask : asks) {
            const QByteArray what = (ask.tree ? "tree, " : "grid, ") + QKeySequence(ask.key | ask.modifiers).toString().toLatin1();
            if (ask.tree) {
                clickTreeNode(w->TreeView1, nodes().find(stockNodeKey(ask.record)));
                const StockRef target = stockSet().refOf(ask.record);
                QTest::keyClick(w->TreeView1, ask.key, ask.modifiers);
                if (!QTest::qWaitFor([this] { return w->mnuTrees->isVisible(); }, 5000)) {
                    wrong << QString::fromLatin1(what);
                    continue;
                }
                QCOMPARE(shownItems(w->mnuTree), QStringList({"&Collapse All", "-", "&Buy", "&Sell", "S&plit", "-",
                                                              "&Delete", "Empty S&tock Cache", "-",
                                                              "&Update Selected Stock", "-", "&Properties"}));
                QTest::keyClick(w->mnuTrees, Qt::Key_Up);
                QTest::keyClick(w->mnuTrees, Qt::Key_Return);
                QPointer<Properties> card;
                for (Properties *c : w->findChildren<Properties *>())
                    if (c->isVisible())
                        card = c;
                QVERIFY2(card && card->stock == target, what);
                card->close();
                QTRY_VERIFY(!card || !card->isVisible());
            } else {
                clickTreeNode(w->TreeView1, nodes().find(QStringLiteral("All"))); // the price sheet
                const QPoint first = w->FG->cellRect(2, 1).center();
                QTest::mouseClick(w->FG->viewport(), Qt::LeftButton, {}, first);
                for (int r = 0; r < ask.record; ++r)
                    QTest::keyClick(w->FG, Qt::Key_Down);
                const StockRef target = stockSet().refOfId(RecordId(w->FGModel->RowData(w->FGModel->Row())));
                QCOMPARE(target, stockSet().refOf(ask.record));
                const short count = SetCount;
                QTest::keyClick(w->FG, ask.key, ask.modifiers);
                if (!QTest::qWaitFor([this] { return w->mnuEdits->isVisible(); }, 5000)) {
                    wrong << QString::fromLatin1(what);
                    continue;
                }
                QCOMPARE(shownItems(w->mnuEdit),
                         QStringList({"Copy", "-", "Select All", "-", "Old Style Background", "-", "Delete Share"}));
                dialogs.answer(Msg::Yes);
                QTest::keyClick(w->mnuEdits, Qt::Key_Up);
                QTest::keyClick(w->mnuEdits, Qt::Key_Return);
                QVERIFY2(stockSet().indexOf(target.id) < 0 && SetCount == count - 1, what);
            }
        }
        QCOMPARE(wrong, QStringList());
        QStringList left;
        for (short i = 0; i < SetCount; ++i)
            left << Sets[size_t(i)].Symbol;
        QCOMPARE(left, QStringList({"ACME", "DYNE"}));
    }

    // An Update over more stocks than the price sheet shows at once brings
    // each stock's row into view as its quote comes, and the chosen stock's
    // row stays the one selected.
    void anUpdateShowsEachQuotedRow()
    {
        QFile bolt(FixtureSite::defaultRoot() + QStringLiteral("/fq/quotecom/quote/symbols=BOLT.html"));
        QVERIFY(bolt.open(QIODevice::ReadOnly));
        const QByteArray page = bolt.readAll();
        FixtureSite site;
        site.setPageMaker([page](const QString &target) {
            const QString asked = QStringLiteral("/fq/quotecom/quote?symbols=");
            if (!target.startsWith(asked))
                return QByteArray();
            const QByteArray symbol = target.mid(asked.size()).toLatin1();
            return QByteArray(page).replace("Bolt Electric Corp", symbol + " Corp").replace("BOLT", symbol);
        });
        QVERIFY(startPriceSite(site));
        QList<StockRec> records;
        QByteArray symbols[40];
        for (int i = 0; i < 40; ++i) {
            symbols[i] = QByteArray(1, char('A' + i / 26)) + char('A' + i % 26) + "X";
            records << stock(symbols[i].constData(), 0, 0);
        }
        fileSet(records);
        open();
        clickTreeNode(w->TreeView1, nodes().find(stockNodeKey(3)));
        QCOMPARE(CurType, QStringLiteral("Current"));
        const RecordId chosen = selection().recordId();
        FlexGrid &g = *w->FGModel;
        QVERIFY(w->FG->cellRect(g.Rows() - 1, 1).isEmpty()); // the last row is out of sight
        QStringList quoted, wrong;
        connect(&stockSet(), &StockSet::quoted, this, [&](const QString &symbol) {
            quoted << symbol;
            int row = 2;
            while (row < g.Rows() && stockSet().refOfId(RecordId(g.RowData(row))).symbol != symbol)
                ++row;
            const QRect cell = w->FG->cellRect(row, 1);
            if (cell.isEmpty() || !w->FG->viewport()->rect().contains(cell))
                wrong << symbol + QStringLiteral(" out of sight");
            if (g.RowData(g.Row()) != qint64(chosen) || g.RowSel() != g.Row())
                wrong << symbol + QStringLiteral(": another row selected");
        });
        clickOn(w->Picture1[0]);
        QTRY_COMPARE_WITH_TIMEOUT(w->lblDesc[0]->text(), QStringLiteral("Update"), 60000);
        QCOMPARE(quoted.size(), 40);
        QCOMPARE(wrong, QStringList());
        QCOMPARE(selection().recordId(), chosen);
    }
};

QTEST_MAIN(TestChosenStock)
#include "tst_chosenstock.moc"
