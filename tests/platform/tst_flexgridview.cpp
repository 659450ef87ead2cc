#include "platform/ui/FlexGridView.h"
#include "platform/ui/TextWidths.h"

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QRandomGenerator>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

#include <functional>

namespace {

int countPixels(const QImage &image, const QRect &area, const QColor &color)
{
    int n = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (image.pixelColor(x, y) == color)
                ++n;
    return n;
}

QImage viewportImage(FlexGridView &view)
{
    return view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestFlexGridView : public QObject
{
    Q_OBJECT

private:
    FlexGrid grid;
    FlexGridView *view = nullptr;

    // Every paint asked for so far, done.
    void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(view, QEvent::UpdateRequest);
    }

private slots:
    void init()
    {
        grid.setRedraw(false);
        grid.setFixedRows(1);
        grid.setFixedCols(1);
        grid.setCols(4);
        grid.setRows(30);
        grid.Clear();
        for (int r = 0; r < 30; ++r) {
            grid.setRowHeight(r, FlexGrid::DefaultRowHeight);
            for (int c = 0; c < 4; ++c)
                grid.setTextMatrix(r, c, QStringLiteral("%1.%2").arg(r).arg(c));
        }
        for (int c = 0; c < 4; ++c)
            grid.setColWidth(c, 1200); // 80 pixels
        grid.setTopRow(1);
        grid.setBackColor(0xFFFFFF);
        grid.setGridLines(1);
        grid.setRedraw(true);
        view = new FlexGridView(&grid);
        view->resize(400, 300);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view));
    }

    void cleanup()
    {
        delete view;
        view = nullptr;
    }

    void widthFollowsTheWidgetInTwips()
    {
        QCOMPARE(grid.Width(), 400 * 15);
    }

    void hiddenRowIsNotDrawn()
    {
        const QColor red(255, 0, 0);
        for (int c = 0; c < 4; ++c) {
            grid.setCol(c);
            grid.setRow(3);
            grid.setCellBackColor(0x0000FF);
        }
        grid.setRow(1);
        QVERIFY(countPixels(viewportImage(*view), view->viewport()->rect(), red) > 0);

        const QRect below = view->cellRect(4, 1);
        grid.setRowHeight(3, 0);
        QVERIFY(view->cellRect(3, 1).isEmpty());
        QCOMPARE(view->rowAt(view->cellRect(2, 1).bottom() + 1), 4);
        QCOMPARE(view->cellRect(4, 1).top(), below.top() - 16);
        QCOMPARE(countPixels(viewportImage(*view), view->viewport()->rect(), red), 0);
    }

    void linkCellIsDrawnBlueAndUnderlined()
    {
        grid.setCol(2);
        grid.setRow(5);
        grid.setCellFontUnderline(true);
        grid.setCellForeColor(0xFF0000);
        grid.setTextMatrix(5, 2, QStringLiteral("WWWWWW"));
        grid.setRow(1);
        const FlexGridView::CellStyle link = view->cellStyle(5, 2);
        QCOMPARE(link.foreColor, QColor(0, 0, 255));
        QVERIFY(link.font.underline());
        const FlexGridView::CellStyle plain = view->cellStyle(6, 2);
        QVERIFY(!plain.font.underline());
        QCOMPARE(plain.foreColor, view->palette().color(QPalette::Text));
        QCOMPARE(plain.backColor, QColor(255, 255, 255));
        // A fixed cell without a colour of its own takes the button face.
        QCOMPARE(view->cellStyle(0, 2).backColor, view->palette().color(QPalette::Button));

        const QImage image = viewportImage(*view);
        QVERIFY(countPixels(image, view->cellRect(5, 2), QColor(0, 0, 255)) > 0);
        QCOMPARE(countPixels(image, view->cellRect(6, 2), QColor(0, 0, 255)), 0);
    }

    void mouseRowAndColFollowThePointer()
    {
        QSignalSpy moves(view, &FlexGridView::MouseMove);
        const QRect cell = view->cellRect(4, 2);
        QTest::mouseMove(view->viewport(), cell.center());
        QTRY_COMPARE(grid.MouseRow(), 4);
        QCOMPARE(grid.MouseCol(), 2);
        QVERIFY(!moves.isEmpty());
        // X and Y in twips from the control's corner.
        const QPoint inView = cell.center() + view->viewport()->geometry().topLeft();
        QCOMPARE(moves.last().at(2).toFloat(), float(inView.x() * 15));
        QCOMPARE(moves.last().at(3).toFloat(), float(inView.y() * 15));

        QTest::mouseMove(view->viewport(), view->cellRect(0, 1).center());
        QTRY_COMPARE(grid.MouseRow(), 0);
        QCOMPARE(grid.MouseCol(), 1);
    }

    void pressesSelectAsTheControlDoes()
    {
        QSignalSpy clicks(view, &FlexGridView::Click);
        QSignalSpy downs(view, &FlexGridView::MouseDown);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->cellRect(6, 3).center());
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(downs.count(), 1);
        QCOMPARE(downs.first().at(0).toInt(), 1);
        QCOMPARE((QList<int>{grid.Row(), grid.Col(), grid.RowSel(), grid.ColSel()}), (QList<int>{6, 3, 6, 3}));

        // A heading selects its column below the fixed row.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->cellRect(0, 2).center());
        QCOMPARE((QList<int>{grid.Row(), grid.Col(), grid.RowSel(), grid.ColSel()}), (QList<int>{1, 2, 29, 2}));

        // The right button leaves the current cell alone.
        QTest::mouseClick(view->viewport(), Qt::RightButton, {}, view->cellRect(4, 1).center());
        QCOMPARE(grid.Col(), 2);
        QCOMPARE(clicks.count(), 2);
    }

    void topRowScrollsAsFarAsTheRowsAllow()
    {
        // 300 pixels less the frame hold about 17 rows of 16 pixels.
        QVERIFY(grid.setTopRow(10));
        QCOMPARE(view->cellRect(10, 1).top(), 16);
        QCOMPARE(view->rowAt(20), 10);
        QVERIFY(view->cellRect(9, 1).isEmpty());
        QVERIFY(!view->cellRect(0, 1).isEmpty()); // the fixed row stays

        QVERIFY(grid.setTopRow(29));
        QVERIFY(grid.TopRow() < 29);
        const QRect last = view->cellRect(29, 1);
        QVERIFY(!last.isEmpty());
        QVERIFY(last.bottom() < view->viewport()->height());
        QVERIFY(view->cellRect(grid.TopRow() - 1, 1).isEmpty());
    }

    // The last picture stays on screen while Redraw is off, even where a
    // paint is asked for meanwhile.
    void nothingIsDrawnWhileRedrawIsOff()
    {
        const auto onScreen = [this] {
            settle();
            return view->screen()->grabWindow(view->winId()).toImage();
        };
        const QImage before = onScreen();
        grid.setRedraw(false);
        grid.setRows(200);
        grid.setCols(20);
        grid.setTextMatrix(2, 1, QStringLiteral("WWWW"));
        view->viewport()->update();
        QCOMPARE(onScreen(), before);
        grid.setRedraw(true);
        QVERIFY(view->verticalScrollBar()->maximum() > 150);
        QVERIFY(onScreen() != before);
    }

    // A change repaints the shown rows it touched (a quote's row), a scroll
    // the whole view once, a column's look every cell, a text that widens
    // its column its row and the columns from it on; a row out of sight
    // nothing.
    void changesRepaintWhatTheyTouch()
    {
        struct Painted : QObject
        {
            QRegion region;
            int paints = 0;
            bool eventFilter(QObject *, QEvent *e) override
            {
                if (e->type() == QEvent::Paint) {
                    region += static_cast<QPaintEvent *>(e)->region();
                    ++paints;
                }
                return false;
            }
        } painted;
        view->setCellsFitTexts(true);
        grid.setRow(1);
        grid.setCol(1);
        settle();
        view->viewport()->installEventFilter(&painted);
        const int width = view->viewport()->width();
        const auto whole = [this] { return QRegion(view->viewport()->rect()); };
        const auto rows = [&](std::initializer_list<int> shown) {
            QRegion band;
            for (const int r : shown)
                band += QRect(0, view->cellRect(r, 1).top(), width, view->cellRect(r, 1).height());
            return band;
        };
        const auto quote = [this](int row, const QString &text) {
            grid.setRedraw(false);
            grid.setTextMatrix(row, 2, text);
            grid.setRedraw(true);
        };
        const struct
        {
            const char *what;
            std::function<void()> change;
            std::function<QRegion()> painted;
        } steps[] = {
            {"a quote in sight", [&] { quote(5, QStringLiteral("9.99")); }, [&] { return rows({5}); }},
            {"the current cell moved down", [&] { QTest::keyClick(view, Qt::Key_Down); }, [&] { return rows({1, 2}); }},
            {"a quote out of sight", [&] { quote(25, QStringLiteral("9.99")); }, [] { return QRegion(); }},
            {"its row scrolled into sight", [&] { grid.setTopRow(grid.topRowShowing(25)); }, whole},
            {"a column's alignment", [&] { grid.setColAlignment(3, 4); }, whole},
            {"a text wider than its column", [&] { quote(grid.TopRow(), QStringLiteral("wider than 80 pixels")); },
             [&] {
                 const int from = view->cellRect(0, 2).left();
                 return rows({grid.TopRow()}) + QRect(from, 0, width - from, view->viewport()->height());
             }},
        };
        for (const auto &step : steps) {
            painted.region = QRegion();
            painted.paints = 0;
            step.change();
            settle();
            QVERIFY2(painted.region == step.painted(), step.what);
            QVERIFY2(painted.paints == (painted.region.isEmpty() ? 0 : 1), step.what);
        }
    }

    // A fill ends with every shown column as wide as its widest text and
    // every shown row as tall as its lines; a text wider than the view can
    // show wraps in a taller row; hidden rows and columns stay hidden, and
    // a column its texts fit keeps its width. Resizes scale the widths the
    // program set, never the raised ones, and the fit follows.
    void cellsFitTheirTextsThroughAResize()
    {
        view->setColumnsFollowWidth(true);
        view->setCellsFitTexts(true);
        const QString wide = QStringLiteral("A heading far wider than eighty pixels");
        const QString wider = QStringLiteral("A text so long that no column of a view four hundred pixels wide "
                                             "could show it on one line");
        grid.setRedraw(false);
        grid.setColWidth(2, 0);
        grid.setRowHeight(5, 0);
        grid.setTextMatrix(0, 1, wide);
        grid.setRow(7);
        grid.setCol(1);
        grid.setCellFontBold(true);
        grid.setTextMatrix(7, 1, wide);
        grid.setTextMatrix(8, 2, wider);
        grid.setTextMatrix(5, 3, wider);
        grid.setTextMatrix(3, 3, QStringLiteral("one\r\ntwo"));
        grid.setTextMatrix(4, 3, wider);
        const quint64 drawn = grid.editCount();
        grid.setRedraw(true);

        QFont bold = view->font();
        bold.setBold(true);
        const int boldWidth = QFontMetrics(bold).horizontalAdvance(wide) + 6;
        const auto px = [this](int col) { return view->cellRect(0, col).width(); };
        QCOMPARE(px(0), 80);
        QCOMPARE(grid.ColWidth(1), boldWidth * 15);
        QCOMPARE(grid.ColWidth(2), 0);
        QCOMPARE(grid.RowHeight(5), 0);
        // The raised sizes are the view's: the grid still holds what the
        // sheet drew, so a sheet may rewrite only its changed rows.
        QCOMPARE(grid.editCount(), drawn);
        QVERIFY(grid.RowHeight(3) >= 2 * QFontMetrics(view->font()).height() * 15);
        grid.setLeftCol(3);
        QVERIFY2(view->cellRect(4, 3).right() < view->viewport()->width(), "a wrapped text's column is seen whole");
        QVERIFY(view->cellStyle(4, 3).wordWrap);
        QVERIFY(!view->cellStyle(3, 3).wordWrap);
        QVERIFY(grid.RowHeight(4) >= 2 * QFontMetrics(view->font()).height() * 15);
        const int wrappedWidth = grid.ColWidth(3);
        grid.setLeftCol(1);

        // Twice as wide: the set widths doubled, the raised one raised again.
        view->resize(800, 300);
        QTRY_COMPARE(px(0), 160);
        QTRY_COMPARE(grid.ColWidth(1), boldWidth * 15);
        QTRY_VERIFY(grid.ColWidth(3) > wrappedWidth); // more room for the long text
        view->resize(400, 300);
        QTRY_COMPARE(px(0), 80);
        QTRY_COMPARE(grid.ColWidth(1), boldWidth * 15);
        QTRY_COMPARE(grid.ColWidth(3), wrappedWidth);
        // Too narrow for the heading: as wide as the view shows beside the
        // fixed column, the heading wrapped.
        view->resize(200, 300);
        QTRY_COMPARE(px(0), 40);
        QTRY_VERIFY(view->cellStyle(7, 1).wordWrap);
        QVERIFY(px(0) + px(1) <= view->viewport()->width());

        // Short texts again: what was raised goes back to the program's sizes.
        view->resize(400, 300);
        QTRY_COMPARE(px(0), 80);
        grid.setRedraw(false);
        for (const auto &[r, c] : {std::pair{0, 1}, {7, 1}, {4, 3}, {3, 3}})
            grid.setTextMatrix(r, c, QStringLiteral("short"));
        grid.setRedraw(true);
        QCOMPARE(grid.ColWidth(1), 1200);
        QCOMPARE(grid.ColWidth(3), 1200);
        QCOMPARE(grid.RowHeight(3), FlexGrid::DefaultRowHeight);
        QCOMPARE(grid.RowHeight(4), FlexGrid::DefaultRowHeight);
        QCOMPARE(grid.RowHeight(5), 0);
    }

    // Texts of Latin-1 letters past ASCII (kept one byte a letter) and
    // past Latin-1 are measured as they read; what the fit measured is
    // forgotten when the grid is cleared.
    void fitMeasuresTextsAsTheyReadAndForgetsThemOnClear()
    {
        const QStringList texts{u"Z\u00fcrich \u00e9t\u00e9 \u00e0 \u00ff\u00ff\u00ff\u00ff\u00ff"_qs,
                                u"\u20ac 1.250.000,00 \u20ac"_qs};
        grid.setTextMatrix(2, 1, texts[0]);
        grid.setTextMatrix(3, 2, texts[1]);
        view->setCellsFitTexts(true);
        const QFontMetrics metrics(view->font());
        for (int c : {1, 2})
            QTRY_COMPARE(view->cellRect(0, c).width(), metrics.horizontalAdvance(texts[c - 1]) + 6);
        QVERIFY(TextWidths::keptTexts() > 0);
        grid.Clear();
        QCOMPARE(TextWidths::keptTexts(), 0);
    }

    // A view that follows the grid's changes row by row sizes every row and
    // column exactly as one that fits the whole grid again after each step,
    // over fills, rewritten rows, rows added and taken away, bold cells,
    // hidden rows and columns, the program's own widths, texts that break or
    // wrap, and a sort.
    void incrementalFitMatchesAWholeRefit()
    {
        FlexGrid whole;
        FlexGridView wholeView(&whole);
        for (FlexGridView *v : {view, &wholeView}) {
            v->resize(500, 300);
            v->setCellsFitTexts(true);
        }
        wholeView.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wholeView));
        const QString wraps = QStringLiteral("a text far too long for any column of a view five hundred pixels wide to "
                                             "show on one line, so it wraps");
        const auto text = [](int r, int c, int round) {
            return QString(QLatin1Char('x')).repeated((r * 7 + c * 3 + round * 5) % 17) + QString::number(r);
        };
        const auto fill = [&](FlexGrid &g, int rows, int round) {
            g.setRedraw(false);
            g.Clear();
            g.setRows(rows);
            g.setCols(5);
            for (int c = 0; c < 5; ++c)
                g.setColWidth(c, 1000);
            for (int r = 0; r < rows; ++r) {
                g.setRowHeight(r, FlexGrid::DefaultRowHeight);
                for (int c = 0; c < 5; ++c)
                    g.setTextMatrix(r, c, text(r, c, round));
            }
            g.setRedraw(true);
        };
        const auto rewrite = [&](FlexGrid &g, QList<int> rows, int round) {
            g.setRedraw(false);
            for (const int r : rows)
                for (int c = 0; c < 5; ++c)
                    g.setTextMatrix(r, c, text(r, c, round));
            g.setRedraw(true);
        };
        const auto boldCell = [](FlexGrid &g, int r, int c, bool on) {
            g.setRow(r);
            g.setCol(c);
            g.setCellFontBold(on);
        };
        using Step = std::function<void(FlexGrid &, FlexGridView &)>;
        const auto onGrid = [](std::function<void(FlexGrid &)> f) -> Step { return [f](FlexGrid &g, FlexGridView &) { f(g); }; };
        const QList<std::pair<const char *, Step>> steps = {
            {"a fill", onGrid([&](FlexGrid &g) { fill(g, 30, 0); })},
            {"a few rows rewritten", onGrid([&](FlexGrid &g) { rewrite(g, {3, 17, 29}, 1); })},
            {"the widest text shortened", onGrid([&](FlexGrid &g) { rewrite(g, {16, 28, 12, 11, 27}, 2); })},
            {"a cell written while drawing", onGrid([](FlexGrid &g) { g.setTextMatrix(8, 2, QStringLiteral("mid")); })},
            {"a text that wraps", onGrid([&](FlexGrid &g) { g.setTextMatrix(5, 3, wraps); })},
            {"a text that breaks", onGrid([](FlexGrid &g) { g.setTextMatrix(6, 1, QStringLiteral("one\r\ntwo\rthree")); })},
            {"the wrapping text shortened", onGrid([](FlexGrid &g) { g.setTextMatrix(5, 3, QStringLiteral("short")); })},
            {"a bold cell", onGrid([&](FlexGrid &g) { boldCell(g, 9, 4, true); })},
            {"rows added", onGrid([&](FlexGrid &g) {
                 g.AddItem(QStringLiteral("added\twider than the rest of its column\tc\td\te"));
                 g.AddItem(wraps + QStringLiteral("\tb"));
             })},
            {"rows taken away", onGrid([](FlexGrid &g) { g.setRows(26); })},
            {"the widest text of a column", onGrid([](FlexGrid &g) { g.setTextMatrix(4, 1, QStringLiteral("the widest of its column")); })},
            {"its row hidden", onGrid([](FlexGrid &g) { g.setRowHeight(4, 0); })},
            {"the text rewritten while hidden", onGrid([](FlexGrid &g) { g.setTextMatrix(4, 1, QStringLiteral("hidden, wide, unseen")); })},
            {"the row shown again", onGrid([](FlexGrid &g) { g.setRowHeight(4, FlexGrid::DefaultRowHeight); })},
            {"a column hidden", onGrid([](FlexGrid &g) { g.setColWidth(2, 0); })},
            {"its cells rewritten", onGrid([&](FlexGrid &g) { rewrite(g, {1, 2}, 7); })},
            {"the column shown again", onGrid([](FlexGrid &g) { g.setColWidth(2, 1500); })},
            {"a text that wraps again", onGrid([&](FlexGrid &g) { g.setTextMatrix(7, 2, wraps); })},
            {"a narrower view", [](FlexGrid &, FlexGridView &v) { v.resize(380, 300); }},
            {"the program's width for a column", onGrid([](FlexGrid &g) { g.setColWidth(3, 300); })},
            {"bold taken off", onGrid([&](FlexGrid &g) { boldCell(g, 9, 4, false); })},
            {"a sort", onGrid([](FlexGrid &g) {
                 g.setCol(1);
                 g.setRow(1);
                 g.setSort(2);
             })},
            {"a row inserted", onGrid([](FlexGrid &g) { g.AddItem(QStringLiteral("in\tthe middle"), 3); })},
            {"a smaller fill", onGrid([&](FlexGrid &g) { fill(g, 6, 3); })},
            {"a larger fill", onGrid([&](FlexGrid &g) { fill(g, 40, 4); })},
            {"many rows rewritten", onGrid([&](FlexGrid &g) { rewrite(g, {0, 5, 10, 15, 20, 25, 30, 35, 39}, 5); })},
        };
        for (const auto &[what, step] : steps) {
            step(grid, *view);
            step(whole, wholeView);
            wholeView.setCellsFitTexts(true); // the whole grid measured again
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            QCOMPARE(grid.Rows(), whole.Rows());
            for (int c = 0; c < grid.Cols(); ++c)
                QVERIFY2(grid.ColWidth(c) == whole.ColWidth(c),
                         qPrintable(QStringLiteral("%1: column %2 is %3, a whole fit gives %4")
                                        .arg(QLatin1String(what)).arg(c).arg(grid.ColWidth(c)).arg(whole.ColWidth(c))));
            for (int r = 0; r < grid.Rows(); ++r) {
                QVERIFY2(grid.RowHeight(r) == whole.RowHeight(r),
                         qPrintable(QStringLiteral("%1: row %2 is %3, a whole fit gives %4")
                                        .arg(QLatin1String(what)).arg(r).arg(grid.RowHeight(r)).arg(whole.RowHeight(r))));
                for (int c = 0; c < grid.Cols(); ++c) {
                    const FlexGridView::CellStyle style = view->cellStyle(r, c);
                    QVERIFY2(style.wordWrap == wholeView.cellStyle(r, c).wordWrap,
                             qPrintable(QStringLiteral("%1: cell %2, %3").arg(QLatin1String(what)).arg(r).arg(c)));
                    // Measured here, apart from the views' kept measures:
                    // even the whole width of its cell leaves a wrapped text
                    // no fewer lines than its row shows.
                    const QRect cell = view->cellRect(r, c);
                    if (style.wordWrap && cell.height() > 0)
                        QVERIFY2(cell.height() >= QFontMetrics(style.font)
                                                      .boundingRect(QRect(0, 0, cell.width(), 1 << 20), Qt::TextWordWrap,
                                                                    style.text)
                                                      .height(),
                                 qPrintable(QStringLiteral("%1: cell %2, %3 too low for its lines")
                                                .arg(QLatin1String(what)).arg(r).arg(c)));
                }
            }
        }
        // The walk met raised widths and a wrapped, raised row.
        QVERIFY(grid.ColWidth(0) > 1200 || grid.ColWidth(1) > 1200);
    }

    // Sizes told from the letters' advances are those that measuring every
    // text gives: a seeded walk of 10,000 cell texts (figures, words, kerned
    // pairs, ligatures, combining and right-to-left letters, letters the
    // font lacks, line breaks, tabs), plain and bold, at fonts that kern and
    // join letters differently, in views wide enough for every text and too
    // narrow for some, each grid filled and then a few of its rows
    // rewritten. The first column's widest is a kerned or joined text a
    // pixel wider than the many-lettered ones below it; in the narrow views
    // a column holds joined texts of every width around the room it has.
    void lettersGiveTheMeasuredSizes()
    {
        FlexGrid told, measured;
        FlexGridView toldView(&told), measuredView(&measured);
        for (FlexGridView *v : {&toldView, &measuredView}) {
            v->setCellsFitTexts(true);
            v->show();
            QVERIFY(QTest::qWaitForWindowExposed(v));
        }
        const QStringList words = {"AV", "To", "Ty", "Wa", "Yo", "LT", "P.", "r,", "f", "fi", "fl", "ff", "ffi", "ffl",
                                   "office", "Profit", "e\u0301", "a\u0308", "\u05e9\u05dc\u05d5\u05dd",
                                   "\u0645\u0631\u062d\u0628\u0627", "\u4e2d\u6587", "\u00e9t\u00e9", "\u2019s", " ",
                                   "Inc.", "&", "\r\n", "\t"};
        const QStringList deciders = {"AVAWAYATAV", "office affluence", "To Ty Yo. P.V.", "fiffffl\u00e9"};
        const QList<QFont> fonts = {toldView.font(), QFont("DejaVu Serif", 10), QFont("Lato", 11)};
        QRandomGenerator random(20261214);
        const auto figure = [&] {
            QString f = QString::number(random.bounded(100000)) + QLatin1Char('.') + QString::number(random.bounded(100));
            if (f.size() > 6)
                f.insert(f.indexOf(QLatin1Char('.')) - 3, QLatin1Char(','));
            const char *const around[][2] = {{"", ""}, {"-", ""}, {"(", ")"}, {"$", ""}, {"", "%"}};
            const auto &a = around[random.bounded(5)];
            return QLatin1String(a[0]) + f + QLatin1String(a[1]);
        };
        int texts = 0;
        const auto text = [&] {
            ++texts;
            if (random.bounded(2))
                return figure();
            QString t;
            for (int n = 1 + random.bounded(5); n > 0; --n) {
                const int pick = random.bounded(words.size() + 6);
                t += pick < words.size() ? words[pick]
                    : pick < words.size() + 3 ? QString(QChar(u'A' + random.bounded(58)))
                                              : figure();
            }
            return t;
        };
        const int rows = 41, cols = 12;
        for (int round = 0; texts < 10000; ++round) {
            const QFont font = fonts[round % fonts.size()];
            const int width = round % 3 == 0 ? 2400 : round % 3 == 1 ? 700 : 260;
            for (FlexGridView *v : {&toldView, &measuredView}) {
                v->setFont(font);
                v->resize(width, 400);
            }
            QCoreApplication::processEvents();
            std::vector<QString> cells(size_t(rows * cols));
            std::vector<char> bold(cells.size());
            std::vector<int> colWidths(cols), rowHeights(rows);
            for (int c = 0; c < cols; ++c)
                colWidths[size_t(c)] = c == 0 ? 300 : random.bounded(12) ? 300 + 300 * random.bounded(5) : 0;
            for (int r = 0; r < rows; ++r)
                rowHeights[size_t(r)] = r == 0 || random.bounded(15) ? FlexGrid::DefaultRowHeight : 0;
            const QString decider = deciders[round % deciders.size()];
            QString filler;
            for (const QFontMetrics m(font); m.horizontalAdvance(filler + QLatin1Char('i')) < m.horizontalAdvance(decider);)
                filler += QLatin1Char('i');
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < cols; ++c) {
                    const bool around = width < 300 && c == 1;
                    cells[size_t(r * cols + c)] = c == 0 ? (r == 0 ? decider : filler)
                        : around ? QStringLiteral("office ") + QString(3 * r, QLatin1Char('l'))
                                 : text();
                    bold[size_t(r * cols + c)] = c > 0 && random.bounded(4) == 0;
                }
            const auto write = [&](FlexGrid &g, const QList<int> &only) {
                g.setRedraw(false);
                if (only.isEmpty()) {
                    g.Clear();
                    g.setRows(rows);
                    g.setCols(cols);
                    for (int c = 0; c < cols; ++c)
                        g.setColWidth(c, colWidths[size_t(c)]);
                }
                for (int r = 0; r < rows; ++r) {
                    if (!only.isEmpty() && !only.contains(r))
                        continue;
                    g.setRowHeight(r, rowHeights[size_t(r)]);
                    for (int c = 0; c < cols; ++c) {
                        g.setTextMatrix(r, c, cells[size_t(r * cols + c)]);
                        g.setRow(r);
                        g.setCol(c);
                        g.setCellFontBold(bold[size_t(r * cols + c)]);
                    }
                }
                g.setRedraw(true);
                QCoreApplication::processEvents();
            };
            const auto compare = [&](const QList<int> &only) {
                write(told, only);
                TextWidths::tellFromLetters(false);
                write(measured, only);
                TextWidths::tellFromLetters(true);
                const QString where = QStringLiteral("round %1%2 (%3, %4 px)")
                                          .arg(round).arg(only.isEmpty() ? "" : " rewritten").arg(font.family()).arg(width);
                for (int c = 0; c < cols; ++c)
                    QVERIFY2(told.ColWidth(c) == measured.ColWidth(c),
                             qPrintable(QStringLiteral("%1: column %2 is %3, measured %4")
                                            .arg(where).arg(c).arg(told.ColWidth(c)).arg(measured.ColWidth(c))));
                for (int r = 0; r < rows; ++r) {
                    QVERIFY2(told.RowHeight(r) == measured.RowHeight(r),
                             qPrintable(QStringLiteral("%1: row %2 is %3, measured %4")
                                            .arg(where).arg(r).arg(told.RowHeight(r)).arg(measured.RowHeight(r))));
                    for (int c = 0; c < cols; ++c)
                        QVERIFY2(toldView.cellStyle(r, c).wordWrap == measuredView.cellStyle(r, c).wordWrap,
                                 qPrintable(QStringLiteral("%1: cell %2, %3 \"%4\"").arg(where).arg(r).arg(c).arg(told.TextMatrix(r, c))));
                }
            };
            compare({});
            if (width > 300)
                QCOMPARE(told.ColWidth(0), (QFontMetrics(font).horizontalAdvance(decider) + 6) * 15);
            // The widest of the first column gone, a few rows rewritten.
            QList<int> rewritten = {0};
            for (int k = 0; k < 4; ++k)
                rewritten << 1 + random.bounded(rows - 1);
            for (const int r : rewritten)
                for (int c = 0; c < cols; ++c)
                    cells[size_t(r * cols + c)] = c == 0 ? filler.left(r) : text();
            compare(rewritten);
        }
    }

    // A sheet filled again as it was (the same sheet shown once more)
    // repaints its cells, and not its scroll bars (nor what lies under them),
    // although the widths the program sets fit in the view and only the
    // fitted ones need the horizontal bar.
    void refillAsItWasRepaintsTheCellsOnly()
    {
        struct Paints : QObject
        {
            QHash<QObject *, int> count;
            bool eventFilter(QObject *o, QEvent *e) override
            {
                count[o] += e->type() == QEvent::Paint;
                return false;
            }
        } paints;
        QScrollBar *across = view->horizontalScrollBar(), *down = view->verticalScrollBar();
        for (QWidget *w : {view->viewport(), static_cast<QWidget *>(across), static_cast<QWidget *>(down)})
            w->installEventFilter(&paints);
        view->setCellsFitTexts(true);
        const auto fill = [&] {
            grid.setRedraw(false);
            grid.setRows(30);
            grid.Clear();
            for (int c = 0; c < 4; ++c)
                grid.setColWidth(c, 1200);
            for (int r = 0; r < 30; ++r)
                grid.setTextMatrix(r, 3, QStringLiteral("A text wider than the eighty pixels given"));
            grid.setRedraw(true);
        };
        fill();
        QTRY_VERIFY(paints.count.value(across) > 0 && paints.count.value(view->viewport()) > 0);
        const int range = across->maximum();
        QVERIFY(range > 0);
        paints.count.clear();
        fill(); // the view settled on the bar it showed
        QTRY_VERIFY(paints.count.value(view->viewport()) > 0);
        paints.count.clear();
        fill();
        QTRY_VERIFY(paints.count.value(view->viewport()) > 0);
        QCOMPARE(across->maximum(), range);
        QCOMPARE(paints.count.value(across), 0);
        QCOMPARE(paints.count.value(down), 0);
    }

    void systemColoursComeFromThePalette()
    {
        const QPalette pal = view->palette();
        QCOMPARE(oleToColor(0x80000005, pal), pal.color(QPalette::Base));
        QCOMPARE(oleToColor(0xC0FFFF, pal), QColor(255, 255, 192));
        QCOMPARE(oleToColor(0x404040, pal), QColor(64, 64, 64));
    }

    // Each alignment places a cell's text where drawText lays it out, the
    // raised look adds its light copy, a text wider than its cell stays
    // inside it, and a repaint after a change shows the new text.
    void textsSitWhereTheirAlignmentPutsThem()
    {
        grid.setRedraw(false);
        for (int r = 1; r < 30; ++r)
            grid.setRowHeight(r, 600); // 40 pixels
        const QString wide = QStringLiteral("Wider than any eighty-pixel column");
        for (int a = 0; a < 9; ++a) {
            const int r = 1 + a / 3, c = 1 + a % 3;
            grid.setTextMatrix(r, c, QStringLiteral("Ab"));
            grid.setRow(r);
            grid.setCol(c);
            grid.setCellAlignment(a);
            grid.setCellFontBold(a % 2 == 1);
        }
        grid.setTextMatrix(4, 3, wide); // the last column: the empty area beside it
        grid.setRow(1);
        grid.setCol(0);
        grid.setRedraw(true);
        const auto inkBox = [](const QImage &image, const QRect &area) {
            QRect box;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    if (qGray(image.pixel(x, y)) < 128)
                        box |= QRect(x, y, 1, 1);
            return box;
        };
        QTRY_VERIFY(!inkBox(viewportImage(*view), view->cellRect(1, 1).adjusted(0, 0, -1, -1)).isEmpty());
        for (int round = 0; round < 2; ++round) { // laid out, then the kept layouts
            const QImage image = viewportImage(*view);
            for (int a = 0; a < 9; ++a) {
                const int r = 1 + a / 3, c = 1 + a % 3;
                const FlexGridView::CellStyle style = view->cellStyle(r, c);
                const QRect cell = view->cellRect(r, c);
                const QRect room = cell.adjusted(3, 1, -3, -1);
                const QRect laid = QFontMetrics(style.font).boundingRect(room, FlexGridView::textFlags(style), style.text);
                const QRect ink = inkBox(image, cell.adjusted(0, 0, -1, -1));
                QVERIFY2(!ink.isEmpty() && laid.adjusted(-1, -1, 1, 1).contains(ink),
                         qPrintable(QStringLiteral("alignment %1").arg(a)));
            }
            const QRect wideCell = view->cellRect(4, 3);
            QVERIFY(!inkBox(image, wideCell.adjusted(0, 0, -1, -1)).isEmpty());
            QCOMPARE(inkBox(image, QRect(wideCell.right() + 1, wideCell.top(), 60, wideCell.height() - 1)), QRect());
            view->viewport()->update();
        }
        grid.setTextMatrix(4, 3, QString());
        QTRY_COMPARE(inkBox(viewportImage(*view), view->cellRect(4, 3).adjusted(0, 0, -1, -1)), QRect());
    }
};

QTEST_MAIN(TestFlexGridView)
#include "tst_flexgridview.moc"
