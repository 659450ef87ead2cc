/*
 * Tests the main window's panes: the limits of the horizontal splitter and the vertical divider,
 * the seven-row symbol column and its scrolling, the rating gauges, and switching between stock
 * sets. Every test starts from a fresh temporary profile with reset stocks. Sets a test needs are
 * written to file with writeSet before the window opens, so the window reads them at load. The
 * tests then call the window's pane, symbol and menu handlers directly and check widget positions
 * in twips and the settings stored.
 */
#include "support/MainWindowParts.h"
#include "core/DataDir.h"
#include "core/Registry.h"
#include "core/StockSet.h"
#include "core/ui/BarSkin.h"
#include "core/ui/BitBltModule.h"
#include "mainwindow/SymbolColumn.h"
#include "mainwindow/ui/frmMain.h"
#include "platform/Twips.h"
#include "platform/ui/FlexGridView.h"
#include "platform/ui/PictureBox.h"
#include "support/Seed.h"
#include "support/TempProfile.h"

#include <QAction>
#include <QLabel>
#include <QTreeWidget>
#include <QtTest>

namespace {
// Writes set n with the given symbols (and ratings) to its file.
void writeSet(short n, const QStringList &symbols, const QList<float> &ratings = {})
{
    // The stocks are reset, then reset again for set n, so that seeding fills that set. A missing
    // rating defaults to 0 through QList::value. The last reset leaves nothing in memory, so the
    // window has to read the set from its file.
    resetStocks();
    resetStocks(Sets, short(n));
    for (int i = 0; i < symbols.size(); ++i) {
        seedSet([&](SetRecords &s) {
            s[i].Symbol = symbols[i];
            s[i].Rating = ratings.value(i, 0);
        });
    }
    SaveStocks();
    resetStocks();
}

// Each symbol label's text in row order, with an empty string for an empty row.
QStringList rows(frmMain *w)
{
    QStringList r;
    for (QLabel *l : parts(w).lblSbl())
        r << l->text();
    return r;
}

// The list SY0 to SY9, one more than a full column of seven, plus two to scroll through.
QStringList tenSymbols()
{
    QStringList s;
    for (int i = 0; i < 10; ++i)
        s << QStringLiteral("SY%1").arg(i);
    return s;
}
} // namespace

class TestPanes : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempProfile> m_profile;

    frmMain *open()
    {
        frmMain::Show();
        return frmMain::instance();
    }

    double twY(frmMain *w, QWidget *c) { return Twips::fromPixelsY(c->y(), w); }
    double twX(frmMain *w, QWidget *c) { return Twips::fromPixelsX(c->x(), w); }

private slots:
    // Each test gets its own profile and program key, and stocks are reset so that no earlier
    // test's set leaks in.
    void init()
    {
        m_profile = std::make_unique<TempProfile>();
        m_profile->createProgramKey();
        resetStocks();
    }

    void cleanup()
    {
        // The window is deleted while the test's profile still exists; the profile goes
        // afterwards.
        delete frmMain::instance();
        m_profile.reset();
    }

    void horizontalBarKeepsItsLimits()
    {
        frmMain *w = open();
        // The grid's top at load is the lowest place the splitter may reach.
        const int grid0 = w->panes().GridTopAtLoad;
        // Dragged up to 100 twips: it stops at 400, the grid 250 below it.
        w->panes().Splitter_MouseDown(1, 0, 0, 15);
        parts(w).Splitter()->move(0, Twips::toPixelsY(100, w));
        w->panes().Splitter_MouseUp(1, 0, 0, 0);
        QCOMPARE(parts(w).Splitter()->y(), Twips::toPixelsY(400, w));
        QCOMPARE(parts(w).FG()->y(), Twips::toPixelsY(650, w));
        // After the release, the drag's start is back at the int maximum.
        QCOMPARE(w->panes().SplitterStartY, 2147483647);
        QCOMPARE(parts(w).picSplit()->y(), parts(w).FG()->y());
        QCOMPARE(parts(w).picSplit()->height(), parts(w).FG()->height());
        // Below the grid's top at load it stops there.
        parts(w).Splitter()->move(0, Twips::toPixelsY(grid0 + 900, w));
        w->panes().Splitter_MouseUp(1, 0, 0, 0);
        QCOMPARE(parts(w).Splitter()->y(), Twips::toPixelsY(grid0, w));
        // Double clicks go between 400 and 3120.
        parts(w).Splitter()->move(0, Twips::toPixelsY(400, w));
        w->panes().Splitter_DblClick();
        // From 400 the first double click goes to 3120, or to the grid's top at load if that is
        // higher up.
        QCOMPARE(parts(w).Splitter()->y(), Twips::toPixelsY(qMin(3120, grid0), w));
        w->panes().Splitter_DblClick();
        QCOMPARE(parts(w).Splitter()->y(), Twips::toPixelsY(400, w));
        // A right press without a drag does nothing.
        const int before = parts(w).Splitter()->y();
        w->panes().Splitter_MouseDown(2, 0, 0, 0);
        QCOMPARE(parts(w).Splitter()->y(), before);
    }

    void dividerIsLimitedAndStored()
    {
        frmMain *w = open();
        // The container's inner width in twips sets the divider's right limit.
        const double inner = Twips::fromPixelsX(parts(w).PicCont()->width(), w);
        w->panes().picSplit2_MouseDown(1, 0, 10, 0);
        w->panes().picSplit2_MouseMove(1, 0, -3000, 0); // far to the left
        w->panes().picSplit2_MouseUp(1, 0, 0, 0);
        // A drag to -3000 twips is clamped to 400. The symbol labels then sit 250 twips to its
        // right (650), and the gauges at 1250.
        QCOMPARE(QuerySetting(QStringLiteral("LastTreePos")).toString(), QStringLiteral("400"));
        QCOMPARE(parts(w).picSplit2()->x(), Twips::toPixelsX(400, w));
        QCOMPARE(parts(w).lblSbl()[3]->x(), Twips::toPixelsX(650, w));
        QCOMPARE(parts(w).img()[3]->x(), Twips::toPixelsX(1250, w));

        parts(w).picSplit2()->move(Twips::toPixelsX(inner - 100, w), 0);
        w->panes().picSplit2_MouseUp(1, 0, 0, 0);
        // The right limit is 500 twips short of the container's width; for an inner width of 6000,
        // the stored position is 5500.
        QCOMPARE(QuerySetting(QStringLiteral("LastTreePos")).toString(), QString::number(qRound(inner - 500)));

        w->panes().picSplit2_DblClick();
        // A double click puts the divider at 2280 twips.
        QCOMPARE(QuerySetting(QStringLiteral("LastTreePos")).toString(), QStringLiteral("2280"));
        // "Sell" over the gauge's left edge, "Strong Buy" ending at its right.
        QVERIFY(qAbs(parts(w).lblDsc()[0]->x() - parts(w).img()[0]->x()) <= 1);
        QVERIFY(qAbs(parts(w).lblDsc()[4]->geometry().right() - parts(w).img()[0]->geometry().right()) <= 2);
    }

    void columnShowsSevenAndScrolls()
    {
        writeSet(0, tenSymbols());
        frmMain *w = open();
        QCOMPARE(rows(w), tenSymbols().mid(0, 7));
        // Argument 0 scrolls one record down, and 1 scrolls one up.
        w->symbols().ScrollSymbols(0);
        QCOMPARE(rows(w), tenSymbols().mid(1, 7));
        w->symbols().ScrollSymbols(1);
        QCOMPARE(rows(w), tenSymbols().mid(0, 7));
        w->symbols().ScrollSymbols(1); // top of the set: nothing changes
        QCOMPARE(rows(w), tenSymbols().mid(0, 7));
        // Past the end the column empties row by row.
        for (int i = 0; i < 4; ++i)
            w->symbols().ScrollSymbols(0);
        // Four steps down from the top leave SY4 at the top. The seventh row would be record 10,
        // past the last record, so it is empty.
        QCOMPARE(rows(w), (QStringList{QStringLiteral("SY4"), QStringLiteral("SY5"), QStringLiteral("SY6"),
                                       QStringLiteral("SY7"), QStringLiteral("SY8"), QStringLiteral("SY9"), QString()}));

        // The timer moves one record a tick while the pointer rests on an arrow.
        w->symbols().ScrollSymbols(1);
        // One step up puts SY3 on top. Resting on the down arrow starts the navigation timer.
        w->symbols().ImgDn_MouseMove();
        QVERIFY(parts(w).TmrNav()->isActive());
        // However many ticks pass on a loaded machine, the column moves down.
        QTRY_VERIFY_WITH_TIMEOUT(rows(w).first() != QLatin1String("SY3"), 5000);
        const QString top = rows(w).first();
        // Comparing as strings, any later symbol sorts after SY3. An empty top means the column
        // has scrolled past the end.
        QVERIFY2(top.isEmpty() || top > QLatin1String("SY3"), qPrintable(top));
        // Moving onto a symbol label stops the timer.
        w->symbols().lblSbl_MouseMove();
        QVERIFY(!parts(w).TmrNav()->isActive());
    }

    void gaugesFollowTheRatings()
    {
        // The ratings are 1, 2, 0 and 5 for IBM, X, MSFT and ORCL. With X skipped, the rows are
        // IBM (1), MSFT (0) and ORCL (5), so the rating-5 marker is checked on gauge 2.
        writeSet(0, {QStringLiteral("IBM"), QStringLiteral("X"), QStringLiteral("MSFT"), QStringLiteral("ORCL")},
                 {1.0f, 2.0f, 0.0f, 5.0f});
        frmMain *w = open();
        // The one-letter symbol is skipped; the rest move up.
        QCOMPARE(rows(w).mid(0, 3), (QStringList{QStringLiteral("IBM"), QStringLiteral("MSFT"), QStringLiteral("ORCL")}));
        QVERIFY(!parts(w).img()[0]->isHidden());
        QVERIFY(parts(w).img()[1]->isHidden()); // rating 0: symbol kept, no gauge
        QVERIFY(!parts(w).lblSbl()[1]->isHidden());
        QVERIFY(!parts(w).img()[2]->isHidden());
        // The marker is the skin's top-left 8 x 10 block, at the rating's place.
        const int W = qRound(parts(w).img()[0]->scaleWidth());
        // Both images are converted to ARGB32, so the comparison is pixel by pixel whatever their
        // source formats.
        const QImage marker = memSurface(SkinDC).toImage().copy(0, 0, 8, 10).convertToFormat(QImage::Format_ARGB32);
        const int x1 = GaugeMarkerX(1, W), x5 = GaugeMarkerX(5, W);
        QCOMPARE(parts(w).img()[0]->surface().toImage().copy(x1, 0, 8, 10).convertToFormat(QImage::Format_ARGB32), marker);
        QCOMPARE(parts(w).img()[2]->surface().toImage().copy(x5, 0, 8, 10).convertToFormat(QImage::Format_ARGB32), marker);
    }

    void switchingSetsKeepsEverythingInStep()
    {
        writeSet(3, {QStringLiteral("AAPL"), QStringLiteral("DELL")});
        writeSet(0, {QStringLiteral("IBM")});
        // Only group 3 gets a name in the registry; group 4 falls back to "Group4".
        SetKeyValue(HKEY_CURRENT_USER, GroupsKey, QStringLiteral("Group3"), QStringLiteral("Hardware"), REG_SZ);
        frmMain *w = open();
        QCOMPARE(parts(w).mnuSet()[3]->text(), QStringLiteral("Hardware"));
        QCOMPARE(parts(w).mnuSet()[4]->text(), QStringLiteral("Group4"));

        // An alert limit typed for IBM is not lost by leaving the set.
        QVERIFY(stockSet().setLimits(stockSet().refOf(StockIndex(QStringLiteral("IBM"))), 95.0f, std::nullopt).done());
        w->menus().mnuSet_Click(3);
        QCOMPARE(QuerySetting(QStringLiteral("LastGroup")).toString(), QStringLiteral("3"));
        QCOMPARE(CurSetNo, short(3));
        QCOMPARE(Sets[0].Symbol, QStringLiteral("AAPL"));
        QCOMPARE(parts(w).Panel1()[1]->text(), QStringLiteral("Hardware"));
        QVERIFY(parts(w).mnuSet()[3]->isChecked());
        QVERIFY(!parts(w).mnuSet()[0]->isChecked());
        // Set 3 has two symbols, so the third row is empty.
        QCOMPARE(rows(w).mid(0, 3), (QStringList{QStringLiteral("AAPL"), QStringLiteral("DELL"), QString()}));

        w->menus().mnuSet_Click(0);
        QCOMPARE(Sets[0].Symbol, QStringLiteral("IBM"));
        QCOMPARE(Sets[0].LowTarget, 95.0f);

        // A damaged "LastGroup" falls back to set 0.
        w->menus().mnuSet_Click(42);
        QCOMPARE(CurSetNo, short(0));
    }

    void lastGroupIsSelectedAtLoad()
    {
        writeSet(2, {QStringLiteral("GE"), QStringLiteral("GM")});
        // The stored LastGroup makes the window load set 2. With no name in the registry, its
        // label reads "Group2".
        SaveSetting(QStringLiteral("LastGroup"), 2);
        frmMain *w = open();
        QCOMPARE(CurSetNo, short(2));
        QCOMPARE(rows(w).mid(0, 2), (QStringList{QStringLiteral("GE"), QStringLiteral("GM")}));
        QCOMPARE(parts(w).Panel1()[1]->text(), QStringLiteral("Group2"));
    }
};

QTEST_MAIN(TestPanes)
#include "tst_panes.moc"
