#include "support/MainWindowParts.h"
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
#include "portfolio/ui/frmPurchace.h"
#include "support/HostileTexts.h"
#include "support/PriceRuns.h"
#include "support/ScriptedDialogs.h"
#include "support/Seed.h"
#include "support/ShownText.h"
#include "support/TreeClicks.h"
#include "support/UserInput.h"
#include "support/site/FixtureSite.h"

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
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

    TreeModel &nodes() { return parts(w).TreeView1()->Nodes(); }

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
        clickTreeNode(parts(w).TreeView1(), node);
        const QPoint at = parts(w).TreeView1()->visualItemRect(parts(w).TreeView1()->itemOf(node)).center();
        QTest::mouseClick(parts(w).TreeView1()->viewport(), Qt::RightButton, {}, at);
        pick(parts(w).mnuTrees(), item);
    }
    // The symbol rows shown bold (the chosen stock's look).
    QList<int> boldRows()
    {
        QList<int> out;
        for (int k = 0; k < parts(w).lblSbl().size(); ++k)
            if (parts(w).lblSbl()[k]->font().bold())
                out << k;
        return out;
    }
    // The stock node the tree highlights ("" none).
    QString highlightedStock()
    {
        const int node = stockNodeOf(nodes(), nodes().SelectedItem());
        return node ? nodes().Key(node) : QString();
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
        clickOn(parts(w).lblSbl()[2]);
        QCOMPARE(selection().record(), short(2));
        QCOMPARE(boldRows(), QList<int>{2});
        QCOMPARE(highlightedStock(), stockNodeKey(2));
        QTest::mouseDClick(parts(w).img()[1], Qt::LeftButton);
        QTest::mouseDClick(parts(w).img()[3], Qt::LeftButton);
        QPointer<Properties> acme, bolt;
        for (Properties *card : w->findChildren<Properties *>())
            (card->stock.symbol == QLatin1String("BOLT") ? bolt : acme) = card;
        QVERIFY(acme && bolt);
        QCOMPARE(acme->txtTarget[0]->text(), QStringLiteral("1"));

        if (way == QLatin1String("tree")) {
            dialogs.answer(Msg::Yes);
            treeMenu(stockNodeKey(0), "&Delete");
        } else if (way == QLatin1String("grid")) {
            clickTreeNode(parts(w).TreeView1(), nodes().find(QStringLiteral("All"))); // the price sheet
            const QPoint at = parts(w).FG()->cellRect(2, 1).center();
            QTest::mouseMove(parts(w).FG()->viewport(), at);
            QTest::mouseClick(parts(w).FG()->viewport(), Qt::RightButton, {}, at);
            dialogs.answer(Msg::Yes);
            pick(parts(w).mnuEdits(), "Delete Share");
        } else {
            clickOn(parts(w).Picture1()[4]);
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
            QCOMPARE(parts(w).NewsTicker1()->text(), QString());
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
        clickTreeNode(parts(w).TreeView1(), nodes().find(stockNodeKey(0)));
        QCOMPARE(CurType, QStringLiteral("Current"));
        clickOn(parts(w).Picture1()[0]);
        QTRY_COMPARE(parts(w).lblDesc()[0]->text(), QStringLiteral("Update"));
        QCOMPARE(Sets[2].Name, QStringLiteral("Crown Foods Co"));
        QCOMPARE(CurSymbol, QStringLiteral("ACME"));
        QCOMPARE(highlightedStock(), stockNodeKey(0));
        QCOMPARE(boldRows(), QList<int>{0});
        QCOMPARE(parts(w).FGModel()->TextMatrix(parts(w).FGModel()->Row(), 1), GetDisplayName());

        clickTreeNode(parts(w).TreeView1(), nodes().find(QStringLiteral("ipo_price")));
        const QString ipoSheet = CurType;
        clickOn(parts(w).Picture1()[0]);
        QTRY_COMPARE(parts(w).lblDesc()[0]->text(), QStringLiteral("Update"));
        QCOMPARE(nodes().Key(nodes().SelectedItem()), QStringLiteral("ipo_price"));
        QCOMPARE(CurType, ipoSheet);
        QCOMPARE(CurSymbol, QStringLiteral("ACME"));
    }

    // The tree's highlight stays on the chosen stock, whatever kind of row
    // a press beside its caption (its margin; the expand arrow, which still
    // opens the branch) or the right button on a page meets.
    void theHighlightIsTheChoice()
    {
        fileSet({stock("ACME", 0, 0), stock("BOLT", 0, 0), stock("CRWN", 0, 0)});
        open();
        enum Where { Margin, Arrow, Caption };
        const struct { const char *key; Qt::MouseButton button; Where where; } presses[] = {
            {"ID1", Qt::LeftButton, Margin},        {"AR1", Qt::LeftButton, Margin},
            {"Y2", Qt::LeftButton, Margin},         {"AR0", Qt::LeftButton, Margin},
            {"ipo_price", Qt::LeftButton, Margin},  {"ID2", Qt::LeftButton, Arrow},
            {"AR1", Qt::RightButton, Caption},      {"Y2", Qt::RightButton, Caption},
            {"ipo_price", Qt::RightButton, Caption}, {"ID1", Qt::RightButton, Margin},
        };
        QStringList wrong;
        for (const auto &press : presses) {
            clickTreeNode(parts(w).TreeView1(), nodes().find(stockNodeKey(0)));
            const int node = nodes().find(QLatin1String(press.key)), indent = parts(w).TreeView1()->indentation();
            for (int p = nodes().Parent(node); p; p = nodes().Parent(p))
                nodes().setExpanded(p, true);
            QTreeWidgetItem *item = parts(w).TreeView1()->itemOf(node), *chosen = parts(w).TreeView1()->itemOf(nodes().find(stockNodeKey(0)));
            parts(w).TreeView1()->scrollToItem(item);
            const QRect row = parts(w).TreeView1()->visualItemRect(item);
            const QPoint at(press.where == Margin ? (row.left() - indent) / 2
                            : press.where == Arrow ? row.left() - indent / 2 : row.center().x(), row.center().y());
            const bool expanded = nodes().Expanded(node);
            QTest::mouseMove(parts(w).TreeView1()->viewport(), at);
            QTest::mouseClick(parts(w).TreeView1()->viewport(), press.button, {}, at);
            if (parts(w).mnuTrees()->isVisible())
                QTest::keyClick(parts(w).mnuTrees(), Qt::Key_Escape);
            if (parts(w).TreeView1()->selectedItems() != QList{chosen} || parts(w).TreeView1()->currentItem() != chosen
                || selection().record() != 0 || nodes().Expanded(node) != (expanded != (press.where == Arrow)))
                wrong << QLatin1String(press.key) + QString::number(press.where);
        }
        QCOMPARE(wrong, QStringList());
    }

    // The Menu key and Shift+F10 open the tree's menu for the chosen stock
    // and the grid's for its current row, as the right button does; an item
    // chosen with the keys acts on that stock or row.
    void menuKeysOpenThePopupMenus()
    {
        fileSet({stock("ACME", 0, 0), stock("BOLT", 0, 0), stock("CRWN", 0, 0), stock("DYNE", 0, 0)});
        open();
        ScriptedDialogs dialogs;
        const struct { bool tree; QKeyCombination key; short record; } asks[] = {
            {true, Qt::Key_Menu, 1}, {true, Qt::ShiftModifier | Qt::Key_F10, 2},
            {false, Qt::Key_Menu, 1}, {false, Qt::ShiftModifier | Qt::Key_F10, 1}};
        for (const auto &ask : asks) {
            const StockRef target = stockSet().refOf(ask.record);
            clickTreeNode(parts(w).TreeView1(), nodes().find(ask.tree ? stockNodeKey(ask.record) : QStringLiteral("All")));
            QMenu *menu = ask.tree ? parts(w).mnuTrees() : parts(w).mnuEdits();
            if (!ask.tree) {
                dialogs.answer(Msg::Yes);
                QTest::mouseClick(parts(w).FG()->viewport(), Qt::LeftButton, {}, parts(w).FG()->cellRect(2, 1).center());
                for (int r = 0; r < ask.record; ++r)
                    QTest::keyClick(parts(w).FG(), Qt::Key_Down);
            }
            QTest::keyClick(ask.tree ? static_cast<QWidget *>(parts(w).TreeView1()) : parts(w).FG(), ask.key.key(),
                            ask.key.keyboardModifiers());
            QTRY_VERIFY2(menu->isVisible(), qPrintable(QKeySequence(ask.key).toString()));
            QStringList shown;
            for (QAction *a : menu->actions())
                if (a->isVisible())
                    shown << a->text();
            QCOMPARE(shown, ask.tree ? QStringList({"&Collapse All", "", "&Buy", "&Sell", "S&plit", "", "&Delete",
                                                    "Empty S&tock Cache", "", "&Update Selected Stock", "", "&Properties"})
                                     : QStringList({"Copy", "", "Select All", "", "Old Style Background", "", "Delete Share"}));
            QTest::keyClick(menu, Qt::Key_Up); // the last item: the card, or Delete Share
            QTest::keyClick(menu, Qt::Key_Return);
            const QList<Properties *> cards = w->findChildren<Properties *>();
            QVERIFY(ask.tree ? cards.size() == 1 && cards[0]->stock == target : stockSet().indexOf(target.id) < 0);
            qDeleteAll(cards);
        }
    }

    // The price sheet stays where the user scrolled it: a limit set on the
    // chosen stock (its card, Enter) redraws its row and keeps the top row
    // and the selection. An Update over more stocks than the sheet shows
    // then brings each quoted row into view, the chosen stock's row still
    // the one selected, and scrolls once at most for a quote, never for a
    // row already shown whole.
    void theSheetScrollsOnlyWhereItMust()
    {
        QFile bolt(FixtureSite::defaultRoot() + QStringLiteral("/fq/quotecom/quote/symbols=BOLT.html"));
        QVERIFY(bolt.open(QIODevice::ReadOnly));
        FixtureSite site;
        site.setPageMaker([page = bolt.readAll()](const QString &target) {
            const QByteArray symbol = target.section(QLatin1Char('='), 1).toLatin1();
            return target.startsWith(QLatin1String("/fq/")) ? QByteArray(page).replace("BOLT", symbol) : QByteArray();
        });
        QVERIFY(startPriceSite(site));
        QList<StockRec> records;
        for (int i = 0; i < 40; ++i)
            records << stock((QByteArray(1, char('A' + i / 26)) + char('A' + i % 26) + 'X').constData(), 0, 0);
        fileSet(records);
        open();
        clickTreeNode(parts(w).TreeView1(), nodes().find(stockNodeKey(3)));
        const qint64 chosen = selection().recordId();
        FlexGrid &g = *parts(w).FGModel();
        QVERIFY(parts(w).FG()->cellRect(g.Rows() - 1, 1).isEmpty()); // out of sight
        const auto selected = [&g] { return QList<int>({g.Row(), g.Col(), g.RowSel(), g.ColSel()}); };
        treeMenu(stockNodeKey(3), "&Properties");
        Properties *card = w->findChild<Properties *>();
        QVERIFY(card);
        const QList<int> selectedBefore = selected();
        parts(w).FG()->verticalScrollBar()->setValue(19); // the user drags the bar to row 20
        QCOMPARE(g.TopRow(), 20);
        typeInto(card->txtTarget[0], QStringLiteral("5"));
        QTest::keyClick(card->txtTarget[0], Qt::Key_Return);
        QTRY_COMPARE(Sets[3].LowTarget, 5.0f);
        QCOMPARE(g.TopRow(), 20);
        QCOMPARE(parts(w).FG()->verticalScrollBar()->value(), 19);
        QCOMPARE(selected(), selectedBefore);

        // Each quote: the rows shown whole before it, and the scrolls it made.
        const auto shownWhole = [this, &g] {
            QList<int> rows;
            for (int r = 2; r < g.Rows(); ++r) {
                const QRect cell = parts(w).FG()->cellRect(r, 1);
                if (!cell.isEmpty() && parts(w).FG()->viewport()->rect().contains(cell))
                    rows << r;
            }
            return rows;
        };
        int scrolls = 0;
        QObject listening;
        connect(parts(w).FG()->verticalScrollBar(), &QScrollBar::valueChanged, &listening, [&scrolls] { ++scrolls; });
        QList<int> shownBefore = shownWhole();
        QStringList quoted, wrong;
        connect(&stockSet(), &StockSet::quoted, &listening, [&](const QString &symbol) {
            const int row = 2 + StockIndex(symbol);
            const QList<int> shown = shownWhole();
            const bool rightScrolls = shownBefore.contains(row) ? scrolls == 0 : scrolls == 1;
            (shown.contains(row) && rightScrolls && g.RowData(g.Row()) == chosen ? quoted : wrong)
                << QStringLiteral("%1: %2 scrolls").arg(symbol).arg(scrolls);
            scrolls = 0;
            shownBefore = shown;
        });
        clickOn(parts(w).Picture1()[0]);
        QTRY_COMPARE_WITH_TIMEOUT(parts(w).lblDesc()[0]->text(), QStringLiteral("Update"), 60000);
        QCOMPARE(wrong, QStringList());
        QCOMPARE(quoted.size(), 40);
    }

    // A quote page's words (a link to a local file, a picture, a script
    // element, bold text, as the page writes them to be read) reach the
    // card and the Buy window as the stock's record holds them, never read
    // as markup.
    void pageWordsShowAsText()
    {
        QHash<QByteArray, QString> words; // page cell -> what the page writes there
        for (const HostileText &h : hostileTexts())
            words[h.name] = h.text.toHtmlEscaped();
        QFile acme(FixtureSite::defaultRoot() + QStringLiteral("/fq/quotecom/quote/symbols=ACME.html"));
        QVERIFY(acme.open(QIODevice::ReadOnly));
        const QByteArray page = QByteArray(acme.readAll())
                                    .replace("Acme Widgets Inc", words["link to a local file"].toLatin1())
                                    .replace("Dec 3 1999 4:01PM ET", words["picture with onerror"].toLatin1())
                                    .replace("NYSE", words["script element"].toLatin1())
                                    .replace("Industrial Machinery", words["bold text"].toLatin1());
        FixtureSite site;
        site.setPageMaker([page](const QString &target) {
            return target.startsWith(QLatin1String("/fq/")) && target.endsWith(QLatin1String("=ACME")) ? page : QByteArray();
        });
        QVERIFY(startPriceSite(site));
        fileSet({stock("ACME", 0, 0)});
        open();
        clickTreeNode(parts(w).TreeView1(), nodes().find(stockNodeKey(0)));
        clickOn(parts(w).Picture1()[0]);
        QTRY_COMPARE_WITH_TIMEOUT(parts(w).lblDesc()[0]->text(), QStringLiteral("Update"), 60000);
        const StockRec quoted = Sets[0];
        QCOMPARE(quoted.Name, words["link to a local file"]);
        treeMenu(stockNodeKey(0), "&Properties");
        const Properties *card = w->findChild<Properties *>();
        treeMenu(stockNodeKey(0), "&Buy");
        QVERIFY(card && purchaseWindow());
        const struct { const char *label; const QLabel *shown; QString words; } labels[] = {
            {"card's name", card->lblName, quoted.Name},          {"card's time", card->lblTime, quoted.LastUpdate},
            {"card's exchange", card->lblData[16], quoted.Exchange}, {"card's industry", card->lblData[17], quoted.Industry},
            {"Buy window's name", purchaseWindow()->lblName, quoted.Name}};
        for (const auto &l : labels)
            QVERIFY2(l.words.contains(QLatin1String("&lt;")) && shownText(l.shown) == l.words,
                     qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(l.label), shownText(l.shown))));
        purchaseWindow()->close();
    }
};

QTEST_MAIN(TestChosenStock)
#include "tst_chosenstock.moc"
