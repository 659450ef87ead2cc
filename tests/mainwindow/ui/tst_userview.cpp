// What the user sees follow what the user does, with the pointer and the
// window's own resize: the ticker and the sheet after a click in the symbol
// column, the dividers and the rows after a resize, the frames that stay
// where they were drawn, one stock's trades, the voice and the speech
// window, the links of the IPO and world-market sheets, the names of the
// insider sheet, and sheet texts that are whole at the window's first size.
#include "support/MainWindowParts.h"
#include "FreshMainWindow.h"
#include "core/Portfolio.h"
#include "core/Registry.h"
#include "core/SharedState.h"
#include "core/Sites.h"
#include "core/Stocks.h"
#include "core/ui/DesktopSnapshot.h"
#include "mainwindow/TickerText.h"
#include "mainwindow/ui/frmMain.h"
#include "navigation/NodeDispatcher.h"
#include "platform/FlexGrid.h"
#include "platform/Speech.h"
#include "platform/Twips.h"
#include "platform/UrlOpener.h"
#include "platform/ui/FlexGridView.h"
#include "platform/ui/NewsTicker.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/TreeView.h"
#include "portfolio/Trades.h"
#include "reports/ui/Zoom.h"
#include "services/ui/frmSpeech.h"
#include "support/CachePages.h"
#include "support/DropDeleted.h"
#include "support/GridDump.h"
#include "support/Seed.h"
#include "support/TreeClicks.h"
#include "support/UserInput.h"

#include <QAction>
#include <QFile>
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTreeWidgetItemIterator>
#include <QtTest>

namespace {

class VoiceEngine : public SpeechEngine
{
public:
    QList<int> modes;
    QStringList said;
    QStringList voiceNames() override { return {QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")}; }
    bool isSpeaking() override { return false; }
    void stop() override {}
    void setVoiceMode(int mode) override { modes << mode; }
    void say(const QString &text) override { said << text; }
    bool available() override { return false; } // no sound output
};

void addStock(int i, const char *symbol, const char *name)
{
    seedSet([&](SetRecords &s) {
        s[size_t(i)].Symbol = QLatin1String(symbol);
        s[size_t(i)].Name = QLatin1String(name);
        s[size_t(i)].LastSale = QStringLiteral("10 1/2");
        s[size_t(i)].Change = QStringLiteral("+1/4");
        s[size_t(i)].PctChange = QStringLiteral("+1%");
        s[size_t(i)].LastUpdate = QStringLiteral("4:00PM");
        s[size_t(i)].Rating = 2;
    });
}

} // namespace

class TestUserView : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempProfile> m_profile;
    frmMain *w = nullptr;
    QStringList opened;

    TreeModel &nodes() { return parts(w).TreeView1()->Nodes(); }
    void clickNode(const QString &key)
    {
        const int index = nodes().find(key);
        QVERIFY2(index, qPrintable(key));
        clickTreeNode(parts(w).TreeView1(), index);
    }
    QString gridText()
    {
        QStringList cells;
        for (int r = 0; r < parts(w).FGModel()->Rows(); ++r)
            for (int c = 0; c < parts(w).FGModel()->Cols(); ++c)
                cells << parts(w).FGModel()->TextMatrix(r, c);
        return cells.join(QLatin1Char('|'));
    }
    double twY(int px) { return Twips::fromPixelsY(px, w); }
    // Every symbol row shows exactly when it has room above the down arrow.
    bool rowsShowWhereTheyHaveRoom()
    {
        bool ok = true;
        for (int i = 0; i < 7; ++i) {
            const bool room = twY(parts(w).ImgDn()->y()) - 60 >= twY(parts(w).lblSbl()[i]->y());
            if (room == parts(w).lblSbl()[i]->isHidden()) {
                qWarning() << "row" << i << (room ? "hidden with room" : "shown without room");
                ok = false;
            }
        }
        return ok;
    }
    void resizeBy(double rx, double ry)
    {
        const QSize to(qRound(w->width() * rx), qRound(w->height() * ry));
        w->resize(to);
        QTRY_COMPARE(w->size(), to);
    }
    // A left-button drag on a bar by (dx, dy) pixels: pressed at its corner,
    // the pointer moved to (dx, dy) in the bar, which follows it there.
    void drag(QWidget *bar, int dx, int dy)
    {
        QTest::mouseMove(bar, QPoint(0, 0));
        QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(0, 0));
        QTest::mouseMove(bar, QPoint(dx, dy));
        QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(dx, dy));
    }
    // A click on a grid cell at its place.
    void clickCell(int row, int col)
    {
        parts(w).FGModel()->setTopRow(qMax(2, row));
        if (parts(w).FG()->cellRect(row, col).isEmpty()) // scrolled to, as the user scrolls
            parts(w).FGModel()->setLeftCol(qMax(parts(w).FGModel()->FixedCols(), col));
        const QRect cell = parts(w).FG()->cellRect(row, col);
        QVERIFY2(!cell.isEmpty(), qPrintable(QStringLiteral("%1,%2").arg(row).arg(col)));
        QTest::mouseMove(parts(w).FG()->viewport(), cell.center());
        QTest::mouseClick(parts(w).FG()->viewport(), Qt::LeftButton, {}, cell.center());
    }
    void cacheSitePage(const char *cache, const char *page)
    {
        QFile f(fixturePath(QStringLiteral("site/") + QLatin1String(page)));
        QVERIFY(f.open(QIODevice::ReadOnly));
        writeCachePage(QLatin1String(cache), f.readAll());
    }

private slots:
    void init()
    {
        m_profile = freshMainWindowProfile();
        resetNavigation();
        resetStocks();
        resetStocks(Sets, short(0));
        addStock(0, "ACME", "Acme Corp");
        addStock(1, "BOLT", "Bolt Industries");
        addStock(2, "CRAN", "Crane & Co");
        SaveStocks();
        resetStocks();
        SetKeyValue(HKEY_CURRENT_USER, QString::fromLatin1(GroupsKey), QStringLiteral("Group0"),
                    QStringLiteral("Technology Picks"), REG_SZ);
        resetPortfolio();
        QCOMPARE(BuyStock(QStringLiteral("BOLT"), {"10 Dec 2026", "100", "12.5", "10"}, QStringLiteral("13")).why(), QString());
        opened.clear();
        setUrlOpenerHandler([this](const QUrl &url) {
            opened << url.toString();
            return true;
        });
        frmMain::Show();
        w = frmMain::instance();
        QVERIFY(QTest::qWaitForWindowExposed(w));
    }
    void cleanup()
    {
        UnloadSpeech();
        delete frmMain::instance();
        w = nullptr;
        setSpeechEngine(nullptr);
        setUrlOpenerHandler({});
        dropDeleted();
        m_profile.reset();
    }

    // A click on a stock's gauge shows its prices in the ticker while
    // "Selected Stock Prices" is chosen, its headlines otherwise; the
    // downgrades history follows the click as the other stock sheets do.
    void gaugeClickFollowsTheTickerAndTheSheet()
    {
        parts(w).mnuTicker()[1]->trigger();
        clickOn(parts(w).img()[1]);
        QCOMPARE(CurSymbol, QStringLiteral("BOLT"));
        QCOMPARE(parts(w).NewsTicker1()->text(), tickerQuote(Sets[1]));
        parts(w).mnuTicker()[0]->trigger();
        clickOn(parts(w).lblSbl()[2]);
        QCOMPARE(CurSymbol, QStringLiteral("CRAN"));
        QVERIFY2(parts(w).NewsTicker1()->text().startsWith(QLatin1String("... Latest Crane & Co News ...;")),
                 qPrintable(parts(w).NewsTicker1()->text()));

        clickNode(QStringLiteral("DN1"));
        QCOMPARE(CurType, QStringLiteral("DNH"));
        QVERIFY2(gridText().contains(QLatin1String("Bolt Industries")), qPrintable(gridText()));
        QCOMPARE(parts(w).lblSbl()[1]->text(), QStringLiteral("CRAN"));
        clickOn(parts(w).img()[1]);
        QCOMPARE(CurType, QStringLiteral("DNH"));
        QVERIFY2(gridText().contains(QLatin1String("Crane & Co")) && !gridText().contains(QLatin1String("Bolt")),
                 qPrintable(gridText()));
    }

    // The dividers stay where the user left them through later resizes, and
    // the rows show wherever they have room.
    void resizeKeepsTheDividersAndShowsRowsWithRoom()
    {
        QVERIFY(rowsShowWhereTheyHaveRoom());
        // The horizontal bar dragged to its top hides the rows...
        drag(parts(w).Splitter(), 0, -parts(w).Splitter()->y() + 3);
        QCOMPARE(parts(w).Splitter()->y(), Twips::toPixelsY(400, w));
        for (QLabel *row : parts(w).lblSbl())
            QVERIFY(row->isHidden());
        // ...and stays there when the window grows, the rows still hidden.
        int top = parts(w).Splitter()->y();
        resizeBy(1.25, 1.25);
        QVERIFY2(qAbs(parts(w).Splitter()->y() - top * 1.25) <= 2, qPrintable(QString::number(parts(w).Splitter()->y())));
        QVERIFY(rowsShowWhereTheyHaveRoom());
        // Dragged down again the rows come back, and stay through a resize.
        drag(parts(w).Splitter(), 0, Twips::toPixelsY(2400, w));
        QVERIFY(!parts(w).lblSbl()[0]->isHidden());
        QVERIFY(rowsShowWhereTheyHaveRoom());
        top = parts(w).Splitter()->y();
        const int oldHeight = w->height();
        resizeBy(0.9, 0.9);
        QVERIFY2(qAbs(parts(w).Splitter()->y() - top * double(w->height()) / oldHeight) <= 2,
                 qPrintable(QString::number(parts(w).Splitter()->y())));
        QVERIFY(rowsShowWhereTheyHaveRoom());
        QVERIFY(!parts(w).lblSbl()[0]->isHidden());

        // A row just short of room shows once a larger window gives it room.
        drag(parts(w).Splitter(), 0, Twips::toPixelsY(400, w) - parts(w).Splitter()->y());
        while (parts(w).lblSbl()[3]->isHidden() && parts(w).Splitter()->y() < parts(w).FG()->y())
            drag(parts(w).Splitter(), 0, 1);
        drag(parts(w).Splitter(), 0, -1);
        QVERIFY(parts(w).lblSbl()[3]->isHidden() && !parts(w).lblSbl()[2]->isHidden());
        resizeBy(1.5, 1.5);
        QVERIFY(!parts(w).lblSbl()[3]->isHidden());
        QVERIFY(rowsShowWhereTheyHaveRoom());

        // The tree's divider dragged to the right stays right of its
        // designed place through a resize, as "LastTreePos" keeps it.
        drag(parts(w).picSplit2(), 120, 0);
        const int stored = QuerySetting(QStringLiteral("LastTreePos")).toString().toInt();
        QCOMPARE(parts(w).picSplit2()->x(), Twips::toPixelsX(stored, w));
        const int left = parts(w).picSplit2()->x(), oldWidth = w->width();
        resizeBy(1.2, 1.0);
        const double ratio = double(w->width()) / oldWidth;
        QVERIFY2(qAbs(parts(w).picSplit2()->x() - left * ratio) <= 2, qPrintable(QString::number(parts(w).picSplit2()->x())));
        QVERIFY(qAbs(parts(w).lblSbl()[0]->x() - (left + Twips::toPixelsX(250, w)) * ratio) <= 3);
    }

    // The hover frame of the label bar stays on its label as the window is
    // made larger or smaller, and the pressed row's frame keeps its height
    // and top when the window is resized.
    void framesKeepTheirPlaceOnResize()
    {
        QTest::mouseMove(parts(w).Panel1()[2], parts(w).Panel1()[2]->rect().center());
        QVERIFY(parts(w).Rect()->isVisible());
        QCOMPARE(parts(w).Rect()->geometry(), parts(w).Panel1()[2]->geometry());
        const QRect hover = parts(w).Rect()->geometry();
        QTest::mousePress(parts(w).lblSbl()[1], Qt::LeftButton, {}, parts(w).lblSbl()[1]->rect().center());
        QVERIFY(parts(w).Shape1()->isVisible());
        const QRect pressed = parts(w).Shape1()->geometry();
        resizeBy(1.3, 1.3);
        QVERIFY(parts(w).Panel1()[2]->x() > hover.x());
        QCOMPARE(parts(w).Rect()->geometry(), parts(w).Panel1()[2]->geometry());
        QCOMPARE(parts(w).Shape1()->height(), pressed.height());
        QCOMPARE(parts(w).Shape1()->y(), pressed.y());
        QTest::mouseRelease(parts(w).lblSbl()[1], Qt::LeftButton, {}, parts(w).lblSbl()[1]->rect().center());
        const QSize smallest = w->minimumSize();
        w->resize(smallest);
        QTRY_COMPARE(w->size(), smallest);
        QVERIFY(parts(w).Panel1()[2]->x() < hover.x());
        QVERIFY(parts(w).Rect()->isVisible());
        QCOMPARE(parts(w).Rect()->geometry(), parts(w).Panel1()[2]->geometry());
    }

    // One stock's trades write the commission as plain number text, like
    // the sheet's other figures.
    void oneStocksTradesShowPlainCommission()
    {
        int node = 0;
        for (int i = 1; i <= nodes().Count() && !node; ++i)
            if (nodes().Key(i).startsWith(QLatin1String("TID")) && nodes().Text(i) == QLatin1String("BOLT"))
                node = i;
        QVERIFY(node);
        clickTreeNode(parts(w).TreeView1(), node);
        QCOMPARE(CurType, QStringLiteral("PortSelected"));
        QCOMPARE(parts(w).FGModel()->TextMatrix(2, 0), QStringLiteral("BOLT"));
        QCOMPARE(parts(w).FGModel()->TextMatrix(2, 3), QStringLiteral("12.5"));
        QCOMPARE(parts(w).FGModel()->TextMatrix(2, 4), QStringLiteral("10"));
    }

    // A spoken quote after a restart speaks with the stored voice; with no
    // sound output the window says speech is unavailable and offers no
    // Pause; its backdrop is as large as the window; moved over the main
    // window, its backdrop shows what lies under it now.
    void speechUsesTheStoredVoiceAndSaysWhenItCannot()
    {
        VoiceEngine engine;
        setSpeechEngine(&engine);
        SaveSetting(QStringLiteral("VoiceMode"), 2);
        clickOn(parts(w).img()[0]);
        parts(w).mnuTicker()[9]->trigger(); // "Put on air selected stock Prices"
        QVERIFY(!engine.modes.isEmpty());
        QCOMPARE(engine.modes.last(), 3);
        QVERIFY(engine.said.last().contains(QLatin1String("Acme Corp, Last Price: 10 1/2")));
        frmSpeech *speech = speechWindow();
        QVERIFY(speech && speech->isVisible());
        // The backdrop is the screen under the window as it shows, whole:
        // not a smaller picture repeated across it.
        QCOMPARE(speech->property("backdrop").value<QPixmap>().size(), speech->size());
        QVERIFY(speech->lblUnavailable->isVisible());
        QVERIFY(!speech->lblNav[1]->isEnabled()); // Pause
        QVERIFY(!speech->lblNav[0]->isEnabled()); // Resume
        QVERIFY(speech->lblNav[5]->isEnabled());  // Close

        // Dragged by its background to stand over the gauges.
        const QPoint grip(4, 4);
        const QPoint target = parts(w).img()[0]->mapToGlobal(QPoint(-20, -10));
        QTest::mousePress(speech, Qt::LeftButton, {}, grip);
        QTest::mouseMove(speech, grip + (target - speech->pos()));
        QTest::mouseRelease(speech, Qt::LeftButton, {}, grip);
        QTRY_COMPARE(speech->pos(), target);
        const QImage backdrop = speech->property("backdrop").value<QPixmap>().toImage();
        const QImage under = w->grab().toImage();
        const QPoint origin = w->mapToGlobal(QPoint(0, 0));
        int compared = 0, differing = 0;
        for (int y = 0; y < backdrop.height(); y += 7) {
            for (int x = 0; x < backdrop.width(); x += 7) {
                const QPoint at = speech->pos() + QPoint(x, y) - origin;
                if (!under.rect().contains(at))
                    continue;
                ++compared;
                const QRgb expected = tintedByAnd(under.copy(QRect(at, QSize(1, 1))), QColor(129, 217, 239)).pixel(0, 0);
                if ((backdrop.pixel(x, y) & 0xffffff) != (expected & 0xffffff))
                    ++differing;
            }
        }
        QVERIFY(compared > 100);
        QCOMPARE(differing, 0);
    }

    // The links of the latest-IPO and world-market sheets open pages of the
    // row's own symbol.
    void linksOpenTheRowsSymbol()
    {
        cacheSitePage("IPO_lts.sh", "ipo/index.html");
        clickNode(QStringLiteral("ipo_last"));
        QCOMPARE(CurType, QStringLiteral("IPO_Last"));
        QCOMPARE(parts(w).FGModel()->TextMatrix(2, 1), QStringLiteral("BRCD"));
        clickCell(2, 6); // "Chart"
        clickCell(2, 1);
        cacheSitePage("Market.Sh", "m2/u.html");
        clickNode(QStringLiteral("W_Market"));
        QCOMPARE(CurType, QStringLiteral("WM"));
        QCOMPARE(parts(w).FGModel()->TextMatrix(4, 3), QStringLiteral("^GSPTSE"));
        clickCell(4, 8); // "Chart"
        clickCell(3, 9); // "News" of ^BVSP
        const auto page = [](Site site, const char *path) { return QUrl(siteUrl(site, QLatin1String(path))).toString(); };
        QCOMPARE(opened, (QStringList{page(Site::QuotePortal, "/q?s=BRCD&d=3m"), page(Site::QuotePortal, "/q?s=BRCD&d=t"),
                                      page(Site::QuotePortal, "/q?s=%5EGSPTSE&d=3m"),
                                      page(Site::FinancePortal, "/n/i/^BVSP.html")}));
    }

    // Names on the insider sheet are shown as the page writes them.
    void insiderNamesKeepTheirLetters()
    {
        QByteArray page = fixturePage(QStringLiteral("IBM_it.Sh"));
        page.replace("YORK JEROME B", "SMITH &amp; JONES TRUST");
        writeCachePage(QStringLiteral("ACME_it.Sh"), page);
        clickNode(QStringLiteral("IT0"));
        QCOMPARE(CurType, QStringLiteral("IT"));
        QStringList names;
        for (int r = 2; r < parts(w).FGModel()->Rows(); ++r)
            names << parts(w).FGModel()->TextMatrix(r, 2);
        QVERIFY2(names.contains(QLatin1String("THOMPSON JOHN M")), qPrintable(names.join(QLatin1Char('|'))));
        QVERIFY2(names.contains(QLatin1String("SMITH & JONES TRUST")), qPrintable(names.join(QLatin1Char('|'))));
    }

    // At the window's first size every label of the tree can be read whole
    // (the set's long name, a stock's branches): the pane scrolls sideways
    // as far as the longest.
    void treeLabelsAreWholeAtTheFirstSize()
    {
        TreeView *tree = parts(w).TreeView1();
        QTreeWidgetItem *root = tree->topLevelItem(0);
        QCOMPARE(root->text(0), QStringLiteral("Stocks-Technology Picks"));
        root->setExpanded(true);
        root->child(0)->setExpanded(true);
        QCoreApplication::processEvents();
        const QFontMetrics metrics(tree->font());
        QStringList cut;
        for (QTreeWidgetItemIterator it(tree, QTreeWidgetItemIterator::NotHidden); *it; ++it) {
            QTreeWidgetItem *item = *it;
            if (item->parent() && !item->parent()->isExpanded())
                continue;
            const QRect shown = tree->visualItemRect(item);
            const int need = tree->iconSize().width() + metrics.horizontalAdvance(item->text(0));
            const int reach = tree->viewport()->width() + tree->horizontalScrollBar()->maximum();
            if (shown.width() < need || shown.left() + need > reach)
                cut << item->text(0);
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('|'))));
        QVERIFY(tree->horizontalScrollBar()->isVisible());
    }

    // At the window's first size no text of the trade log, the holdings,
    // the latest IPO events or the price sheet is cut; nor in the zoom window that the
    // toolbar's Zoom opens on each, which is no smaller than the main grid.
    void sheetTextsAreWholeAtTheFirstSize()
    {
        const auto cutCells = [](FlexGrid *g, FlexGridView *view) {
            QStringList cut;
            for (int r = 0; r < g->Rows(); ++r) {
                for (int c = 0; c < g->Cols(); ++c) {
                    const QString text = g->TextMatrix(r, c);
                    if (text.isEmpty() || g->RowHeight(r) == 0 || g->ColWidth(c) == 0)
                        continue;
                    g->setTopRow(qMax(g->FixedRows(), r));
                    g->setLeftCol(qMax(g->FixedCols(), c));
                    const QRect cell = view->cellRect(r, c);
                    const QFontMetrics metrics(view->cellStyle(r, c).font);
                    for (const QString &line : text.split(QStringLiteral("\r\n")))
                        if (metrics.horizontalAdvance(line) > cell.width() - 6)
                            cut << QStringLiteral("%1 (column %2, %3 for %4)").arg(line).arg(c).arg(metrics.horizontalAdvance(line) + 6).arg(cell.width());
                }
            }
            return cut;
        };
        const auto zoomed = [this, &cutCells] {
            const QSize main = parts(w).FG()->size();
            QStringList cut;
            clickOn(parts(w).Picture1()[3]);
            Zoom *z = nullptr;
            const auto find = [&z] {
                for (QWidget *top : QApplication::topLevelWidgets())
                    if (auto *found = qobject_cast<Zoom *>(top); found && found->isVisible())
                        z = found;
                return z != nullptr;
            };
            if (!QTest::qWaitFor(find, 5000))
                return QStringList{QStringLiteral("no zoom window")};
            const QSize room = z->screen()->availableGeometry().size();
            if (z->FG->width() < qMin(main.width(), room.width() - 20) || z->FG->height() < qMin(main.height(), room.height() - 60))
                cut << QStringLiteral("zoom grid %1x%2 for %3x%4").arg(z->FG->width()).arg(z->FG->height()).arg(main.width()).arg(main.height());
            // The grid fits its columns to their texts once it has drawn.
            (void)QTest::qWaitFor([&] { return cutCells(z->FGModel, z->FG).isEmpty(); }, 2000);
            cut << cutCells(z->FGModel, z->FG);
            z->CloseZoom();
            dropDeleted();
            return cut;
        };
        cacheSitePage("IPO_lts.sh", "ipo/index.html");
        const QList<std::pair<const char *, const char *>> sheets = {
            {"PortLog", "PortLog"}, {"PortDetail", "Port"}, {"ipo_last", "IPO_Last"}, {"ID0", "Current"}};
        for (const auto &[node, key] : sheets) {
            clickNode(QLatin1String(node));
            QCOMPARE(CurType, QLatin1String(key));
            if (CurType == QLatin1String("Port"))
                QCOMPARE(parts(w).FGModel()->TextMatrix(0, 9), QStringLiteral("Current Price"));
            const QStringList cut = cutCells(parts(w).FGModel(), parts(w).FG());
            QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
        }
        installZoomWindows(); // as the program's start does
        const QSize larger = w->size() * 1.3; // a main grid larger than the zoom window's own size
        w->resize(larger);
        QTRY_COMPARE(w->size(), larger);
        for (const auto &[node, key] : sheets) {
            clickNode(QLatin1String(node));
            const QStringList cut = zoomed();
            QVERIFY2(cut.isEmpty(), qPrintable(QLatin1String(key) + QStringLiteral(": ") + cut.join(QStringLiteral("; "))));
        }
    }
};

QTEST_MAIN(TestUserView)
#include "tst_userview.moc"
