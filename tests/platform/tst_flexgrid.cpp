/*
 * Unit tests for FlexGrid, a grid of text cells with per-cell formats, column layout, sorting and
 * change signals, run by Qt Test without a GUI. Two helpers write a grid from tab-separated lines
 * and read it back the same way, so most checks compare whole rows as strings. Fixed cases cover
 * indexing, AddItem, Clear, the current cell, Clip, number reading, sorting, column moves, redraw
 * signals and range checks. The randomized tests use fixed seeds so a failure repeats, and after
 * every step they compare each cell against a plain table of what was written.
 */
#include "platform/FlexGrid.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QtTest>

namespace {

// A grid of rows x cols filled from a table of rows, each a tab-separated line.
void fill(FlexGrid &g, const QStringList &lines)
{
    // Rows are sized to the table but columns are not, so callers set Cols first, as every test
    // here does.
    g.setRows(int(lines.size()));
    for (int r = 0; r < lines.size(); ++r) {
        // Splitting keeps empty pieces, so "\t\t" writes three empty cells rather than none.
        const QStringList cells = lines[r].split(QLatin1Char('\t'));
        for (int c = 0; c < cells.size(); ++c)
            g.setTextMatrix(r, c, cells[c]);
    }
}

// Every row as a tab-separated line.
QStringList rowsOf(const FlexGrid &g)
{
    QStringList out;
    // Empty cells still produce their separators, so an empty row of three columns reads back as
    // "\t\t".
    for (int r = 0; r < g.Rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < g.Cols(); ++c)
            cells << g.TextMatrix(r, c);
        out << cells.join(QLatin1Char('\t'));
    }
    return out;
}

} // namespace

class TestFlexGrid : public QObject
{
    Q_OBJECT

private slots:
    // The flat index counts row by row: with 4 columns, index 5 is row 1, column 1 (1 x 4 + 1),
    // and a 3 x 4 grid takes indexes 0 to 11, so 12 is the first one past the end.
    void textArrayCountsRowByRow()
    {
        FlexGrid g;
        g.setCols(4);
        g.setRows(3);
        QVERIFY(g.setTextArray(5, QStringLiteral("x")));
        QCOMPARE(g.TextMatrix(1, 1), QStringLiteral("x"));
        QCOMPARE(g.TextArray(5), QStringLiteral("x"));
        QVERIFY(!g.setTextArray(12, QStringLiteral("past the end")));
        QVERIFY(!g.setTextArray(-1, QStringLiteral("before the start")));
    }

    // The grid starts with one empty row; "d" has no fourth column and is dropped, and the index 1
    // puts "first" before the appended rows, while 9 is past the row count and is refused.
    void addItemFillsFromColumnZeroAndDropsExtraTexts()
    {
        FlexGrid g;
        g.setCols(3);
        g.setRows(1);
        QVERIFY(g.AddItem(QStringLiteral("a\tb\tc\td")));
        QVERIFY(g.AddItem(QStringLiteral("\tmid")));
        QVERIFY(g.AddItem(QStringLiteral("first"), 1));
        QVERIFY(!g.AddItem(QStringLiteral("x"), 9));
        QCOMPARE(rowsOf(g), (QStringList{"\t\t", "first\t\t", "a\tb\tc", "\tmid\t"}));
        // Row 3 was added by AddItem and must carry the default height.
        QCOMPARE(g.RowHeight(3), FlexGrid::DefaultRowHeight);
        // Texts given apart land as the same texts joined by tabs do.
        // A text holding a tab of its own is split as AddItem splits it.
        for (const QStringList &texts :
             {QStringList{"p", "q", "r", "s"}, QStringList{"", "mid"}, QStringList{}, QStringList{"a\tb", "c"},
              QStringList{"a text of twenty letters\twith a tab late", "c"}, QStringList{"a long text, no tab", "d"}}) {
            // Each pass adds two rows, one from the separate texts and one from the same texts
            // each followed by a tab, and the two new last rows must read alike; the empty list
            // yields an all-empty row.
            QVarLengthArray<QString, 16> parts(texts.cbegin(), texts.cend());
            const QStringList before = rowsOf(g);
            g.AddItemParts(parts);
            QString line;
            for (const QString &text : texts)
                line += text + QLatin1Char('\t');
            QVERIFY(g.AddItem(line));
            const QStringList after = rowsOf(g);
            QCOMPARE(after.size(), before.size() + 2);
            QCOMPARE(after.at(after.size() - 2), after.last());
        }
    }

    // Clear empties the texts and resets cell formats but keeps the row count, column widths and
    // row heights, including a height of 0.
    void clearKeepsSizesAndLayout()
    {
        FlexGrid g;
        g.setCols(3);
        fill(g, {"h0\th1\th2", "a\tb\tc"});
        g.setRow(1);
        // The format calls apply to the current cell, which setRow has just moved to row 1.
        g.setCellForeColor(0xFF);
        g.setCellFontUnderline(true);
        g.setColWidth(2, 500);
        g.setRowHeight(1, 0);
        g.Clear();
        QCOMPARE(rowsOf(g), (QStringList{"\t\t", "\t\t"}));
        QCOMPARE(g.CellForeColor(), 0u);
        QVERIFY(!g.CellFontUnderline());
        QCOMPARE(g.ColWidth(2), 500);
        QCOMPARE(g.RowHeight(1), 0);
        QCOMPARE(g.Rows(), 2);
    }

    // With 4 rows, valid rows are 0 to 3, so 4 is refused and the previous Row and Col stay.
    void refusedPositionsLeaveTheCurrentCell()
    {
        FlexGrid g;
        g.setCols(3);
        g.setRows(4);
        g.setCol(2);
        g.setRow(3);
        QVERIFY(!g.setRow(4));
        QVERIFY(!g.setCol(-1));
        QCOMPARE(g.Row(), 3);
        QCOMPARE(g.Col(), 2);
        // Shrinking pulls the current cell and the selection back inside.
        g.setRowSel(3);
        g.setRows(2);
        // After shrinking to 2 rows the last row is 1, so both Row and RowSel are pulled to it.
        QCOMPARE(g.Row(), 1);
        QCOMPARE(g.RowSel(), 1);
        QVERIFY(!g.setRows(0)); // below the fixed row
    }

    void clipJoinsCellsWithTabsAndRowsWithCarriageReturns_data()
    {
        // The fetched list sets Row, Col, RowSel and ColSel in that order; "backwards" gives the
        // same text, so the selection is read between its corners whichever way round they were
        // set.
        QTest::addColumn<QList<int>>("selection"); // Row, Col, RowSel, ColSel
        QTest::addColumn<QString>("clip");
        QTest::newRow("2 x 3") << QList<int>{1, 0, 2, 2} << QStringLiteral("a\tb\tc\rd\te\tf");
        QTest::newRow("backwards") << QList<int>{2, 2, 1, 0} << QStringLiteral("a\tb\tc\rd\te\tf");
        QTest::newRow("one cell") << QList<int>{2, 1, 2, 1} << QStringLiteral("e");
        QTest::newRow("column") << QList<int>{0, 2, 2, 2} << QStringLiteral("H2\rc\rf");
        // Row 3 holds only empty cells, yet its two tabs remain in the clip.
        QTest::newRow("empty cells kept") << QList<int>{3, 0, 3, 2} << QStringLiteral("\t\t");
    }

    void clipJoinsCellsWithTabsAndRowsWithCarriageReturns()
    {
        QFETCH(QList<int>, selection);
        QFETCH(QString, clip);
        FlexGrid g;
        g.setCols(3);
        fill(g, {"H0\tH1\tH2", "a\tb\tc", "d\te\tf", "\t\t"});
        g.setRow(selection[0]);
        g.setCol(selection[1]);
        g.setRowSel(selection[2]);
        g.setColSel(selection[3]);
        QCOMPARE(g.Clip(), clip);
    }

    // Accepted forms include surrounding blanks, a sign, a dollar sign after the sign, thousands
    // commas, a trailing percent (kept as the bare value, -1.5 not -0.015), a bare fraction and an
    // exponent; a comma at either end or any trailing word is refused.
    void numbersAsTheSortReadsThem_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isNumber");
        QTest::addColumn<double>("value");
        QTest::newRow("integer") << "10" << true << 10.0;
        QTest::newRow("blanks") << "  -2.5 " << true << -2.5;
        QTest::newRow("plus") << "+0.25" << true << 0.25;
        QTest::newRow("percent") << "-1.5%" << true << -1.5;
        QTest::newRow("dollar") << "$1,250.75" << true << 1250.75;
        QTest::newRow("signed dollar") << "-$3" << true << -3.0;
        QTest::newRow("fraction only") << ".5" << true << 0.5;
        QTest::newRow("exponent") << "1.5E3" << true << 1500.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("dash") << "-" << false << 0.0;
        QTest::newRow("N/A") << "N/A" << false << 0.0;
        QTest::newRow("trailing comma") << "12," << false << 0.0;
        QTest::newRow("leading comma") << ",12" << false << 0.0;
        QTest::newRow("word after") << "12 shares" << false << 0.0;
        QTest::newRow("fraction text") << "12 1/2" << false << 0.0;
    }

    void numbersAsTheSortReadsThem()
    {
        QFETCH(QString, text);
        QFETCH(bool, isNumber);
        QFETCH(double, value);
        double v = 0;
        // The value is compared only for accepted texts, so rejected rows' 0.0 is never checked.
        QCOMPARE(flexGridNumber(text, &v), isNumber);
        if (isNumber)
            QCOMPARE(v, value);
    }

    // Setting 1 sorts ascending and 2 descending; "abc" before "ABD" shows texts compared without
    // regard to case, and the empty cell sits between numbers and texts.
    void sortOrdersNumbersBeforeTextAndNumbersByValue_data()
    {
        QTest::addColumn<int>("setting");
        QTest::addColumn<QStringList>("order"); // column 1 after the sort, rows 1 on
        QTest::newRow("ascending") << 1 << QStringList{"-3", "9", "10", "100", "", "abc", "ABD", "x"};
        // Descending is the exact reverse, so texts come first and numbers last.
        QTest::newRow("descending") << 2 << QStringList{"x", "ABD", "abc", "", "100", "10", "9", "-3"};
    }

    void sortOrdersNumbersBeforeTextAndNumbersByValue()
    {
        QFETCH(int, setting);
        QFETCH(QStringList, order);
        FlexGrid g;
        g.setCols(3);
        fill(g, {"h\tKey\th2", "r1\t10\t", "r2\tx\t", "r3\t9\t", "r4\tABD\t", "r5\t\t", "r6\t100\t",
                 "r7\t-3\t", "r8\tabc\t"});
        // Only Row and Col are set, so the selection is the single cell (3, 1).
        g.setRow(3);
        g.setCol(1); // a double click on one cell: every row below the fixed one, keyed on its column
        QVERIFY(g.setSort(setting));
        QStringList keys;
        for (int r = 1; r < g.Rows(); ++r)
            keys << g.TextMatrix(r, 1);
        QCOMPARE(keys, order);
        // The fixed header row is left out of the sort.
        QCOMPARE(g.TextMatrix(0, 1), QStringLiteral("Key"));
    }

    // Ties keep their order: "a" stays before "c" for key 2 and "b" before "d" for key 1.
    void sortMovesWholeRowsAndKeepsTiesInOrder()
    {
        FlexGrid g;
        g.setCols(3);
        fill(g, {"h\th\th", "a\t2\tfirst", "b\t1\tx", "c\t2\tsecond", "d\t1\ty"});
        g.setRow(2);
        g.setCellForeColor(0xFF);
        // Row 2 ("b") gets a colour and a height of 0 here, both of which must travel with it to
        // row 1.
        g.setRowHeight(2, 0);
        g.setCol(1);
        g.setRow(1);
        QVERIFY(g.setSort(1));
        QCOMPARE(rowsOf(g), (QStringList{"h\th\th", "b\t1\tx", "d\t1\ty", "a\t2\tfirst", "c\t2\tsecond"}));
        // Row "b" took its format and its height along.
        QCOMPARE(g.cellFormat(1, 1).foreColor, 0xFFu);
        QCOMPARE(g.RowHeight(1), 0);
        // Row 2 is now "d", which never had its height changed.
        QCOMPARE(g.RowHeight(2), FlexGrid::DefaultRowHeight);
    }

    // The selection spans rows 1 to 3 and columns 1 to 2; column 1 is 1 in all three rows, so
    // column 2 decides: 1, 2, 3 gives x, y, z, and row 4 ("w") stays put.
    void sortOfASelectionUsesItsRowsAndKeyColumns()
    {
        FlexGrid g;
        g.setCols(3);
        fill(g, {"h\th\th", "z\t1\t3", "y\t1\t2", "x\t1\t1", "w\t0\t0"});
        // Rows 1 to 3 only, keyed on columns 1 then 2.
        g.setCol(1);
        g.setRow(1);
        g.setRowSel(3);
        g.setColSel(2);
        QVERIFY(g.setSort(1));
        QCOMPARE(rowsOf(g), (QStringList{"h\th\th", "x\t1\t1", "y\t1\t2", "z\t1\t3", "w\t0\t0"}));
        // 7 is not an accepted sort setting and is refused.
        QVERIFY(!g.setSort(7));
    }

    void colPositionMovesTextsFormatsAndLayout()
    {
        FlexGrid g;
        g.setCols(5);
        fill(g, {"c0\tc1\tc2\tc3\tc4", "0\t1\t2\t3\t4"});
        for (int c = 0; c < 5; ++c)
            g.setColWidth(c, 100 * (c + 1));
        g.setColAlignment(3, 7);
        g.setCol(3);
        g.setRow(1);
        g.setCellFontBold(true);

        // Moving column 3 to position 1 shifts columns 1 and 2 right, taking width 400, alignment
        // 7 and the bold cell with it.
        QVERIFY(g.setColPosition(3, 1));
        QCOMPARE(rowsOf(g), (QStringList{"c0\tc3\tc1\tc2\tc4", "0\t3\t1\t2\t4"}));
        QCOMPARE(g.ColWidth(1), 400);
        QCOMPARE(g.ColWidth(2), 200);
        QCOMPARE(g.ColAlignment(1), 7);
        QVERIFY(g.cellFormat(1, 1).bold);
        QVERIFY(!g.cellFormat(1, 3).bold);

        // Order becomes c0, c1, c2, c4, c3 with widths 100, 200, 300, 500, 400.
        QVERIFY(g.setColPosition(1, 4));
        QCOMPARE(g.TextMatrix(0, 4), QStringLiteral("c3"));
        QCOMPARE(g.TextMatrix(0, 1), QStringLiteral("c1"));
        // With 5 columns, 5 is out of range and refused.
        QVERIFY(!g.setColPosition(5, 0));
        // A column's position is the sum of the widths before it: 100 + 200 for column 2.
        QCOMPARE(g.ColPos(2), 100 + 200);
    }

    // With redraw off, 4000 cell writes and two resizes emit nothing; switching it on emits
    // exactly one reset, and later writes signal again, one cellsChanged per write.
    void redrawOffSignalsOnceWhenSwitchedBackOn()
    {
        FlexGrid g;
        QSignalSpy cells(&g, &FlexGrid::cellsChanged);
        QSignalSpy layout(&g, &FlexGrid::layoutChanged);
        QSignalSpy reset(&g, &FlexGrid::reset);
        g.setRedraw(false);
        g.setCols(20);
        g.setRows(200);
        for (int r = 0; r < 200; ++r)
            for (int c = 0; c < 20; ++c)
                g.setTextMatrix(r, c, QStringLiteral("x"));
        QCOMPARE(cells.count() + layout.count() + reset.count(), 0);
        g.setRedraw(true);
        QCOMPARE(reset.count(), 1);
        g.setTextMatrix(0, 0, QStringLiteral("y"));
        QCOMPARE(cells.count(), 1);
    }

    void cellFormatsRejectCodesOutOfRange()
    {
        FlexGrid g;
        // 4 is accepted and 10 refused, and a refused code leaves the alignment at 4.
        QVERIFY(g.setCellAlignment(4));
        QVERIFY(!g.setCellAlignment(10));
        QCOMPARE(g.CellAlignment(), 4);
        QVERIFY(!g.setColAlignment(0, -1));
        QVERIFY(!g.setGridLines(4));
        // A negative height is accepted and puts the row back to its default height.
        QVERIFY(g.setRowHeight(1, -1));
        QCOMPARE(g.RowHeight(1), FlexGrid::DefaultRowHeight);
        // A cell without its own alignment reads its column's.
        g.setColAlignment(0, 7);
        g.setCol(0);
        QCOMPARE(g.CellAlignment(), 7);
        // A NaN font width is refused.
        QVERIFY(!g.setCellFontWidth(std::numeric_limits<float>::quiet_NaN()));
    }

    // Cells share their formats: every cell must still read what was set on
    // it, through repeated and new combinations (more than a sheet's
    // handful), column moves, added rows and clears.
    void everyCellKeepsItsOwnFormat()
    {
        FlexGrid g;
        g.setCols(5);
        g.setRows(6);
        // The model holds the format each cell should read, starting from default formats to match
        // a new grid.
        std::vector<std::vector<FlexCellFormat>> model(6, std::vector<FlexCellFormat>(5));
        // A fixed seed keeps the 20000 steps the same on every run.
        QRandomGenerator random(70);
        const QStringList pictures{QString(), QStringLiteral("UP"), QStringLiteral("DN")};
        for (int step = 0; step < 20000; ++step) {
            const int r = random.bounded(g.Rows()), c = random.bounded(5), what = random.bounded(100);
            g.setRow(r);
            g.setCol(c);
            FlexCellFormat &f = model[size_t(r)][size_t(c)];
            // v takes only 0 to 2, so the same few format combinations recur across many cells.
            const int v = random.bounded(3);
            if (what < 15)
                g.setCellForeColor(f.foreColor = OleColor(v) * 0xFF);
            else if (what < 30)
                g.setCellFontUnderline(f.underline = v == 1);
            else if (what < 40)
                g.setCellFontBold(f.bold = v == 2);
            else if (what < 48)
                g.setCellBackColor(f.backColor = OleColor(v) << 16);
            else if (what < 56)
                g.setCellAlignment(f.alignment = qint8(v * 3));
            else if (what < 62)
                g.setCellTextStyle(f.textStyle = qint8(v));
            else if (what < 70)
                g.setCellFontWidth(f.fontWidth = float(random.bounded(40)) / 4);
            else if (what < 78)
                g.setCellPicture(f.picture = pictures[v]);
            else if (what < 84)
                g.setCellPictureAlignment(f.pictureAlignment = qint8(v + 6));
            else if (what < 92) {
                // to may equal c, in which case both grid and model are left unchanged.
                const int to = random.bounded(5);
                g.setColPosition(c, to);
                // Each model row mirrors the move: take the cell out at c and put it back at to.
                for (auto &row : model) {
                    const FlexCellFormat moved = row[size_t(c)];
                    row.erase(row.begin() + c);
                    row.insert(row.begin() + to, moved);
                }
            } else if (what < 99 && g.Rows() < 12) {
                // Rows are capped at 12 so the full check after each step stays cheap; the new
                // row's model formats are all defaults.
                g.AddItem(QStringLiteral("a\tb"));
                model.emplace_back(5);
            } else if (what == 99) {
                g.Clear();
                for (auto &row : model)
                    row.assign(5, FlexCellFormat{});
            }
            // Every cell is checked after every step, and the message names the first step and
            // cell that differ.
            for (int rr = 0; rr < g.Rows(); ++rr)
                for (int cc = 0; cc < 5; ++cc)
                    if (!(g.cellFormat(rr, cc) == model[size_t(rr)][size_t(cc)]))
                        QFAIL(qPrintable(QStringLiteral("step %1: cell %2,%3").arg(step).arg(rr).arg(cc)));
        }
    }

    // What the cells take: a row's texts up to its last (an empty cell past
    // it costs nothing), one byte a Latin-1 letter; rows rewritten over and
    // over leave no more waste than they hold; Clear lets go of it all.
    void cellsTakeLittleMoreThanTheirLetters()
    {
        FlexGrid g;
        // Only columns 0 to 5 get text, so the other 94 columns of each row must cost nothing.
        g.setCols(100);
        g.setRows(10001);
        const auto fill = [&g](const QString &text) {
            // Row 0 is left empty; the bounds count 10000 written rows.
            for (int r = 1; r < g.Rows(); ++r)
                for (int c = 0; c < 6; ++c)
                    g.setTextMatrix(r, c, text);
        };
        fill(QStringLiteral("1,250")); // 8 + 6 x 2 + 6 x 5 bytes a row
        QVERIFY(g.cellBytes() <= 10000 * 52 + 64 * 1024);
        for (const QString &text : {QStringLiteral("12,500"), QStringLiteral("125,000"), QStringLiteral("1,250,000")})
            fill(text);
        // The longest text, 9 letters, comes to 8 + 12 + 54 = 74 bytes a row, within 80, and the
        // doubled bound leaves room for as much waste again.
        QVERIFY(g.cellBytes() <= 2 * 10000 * 80 + 2 * 64 * 1024);
        QCOMPARE(g.TextMatrix(10000, 5), QStringLiteral("1,250,000"));
        g.Clear();
        // After Clear the count must be exactly zero.
        QCOMPARE(g.cellBytes(), size_t(0));
    }

    // Texts read back as written through random edits, beside a plain
    // table of the same texts (a cell's bold along with it): texts set
    // (empty, one letter, with line breaks, past Latin-1, long enough that
    // a row counts its letters past 16 bits), rows added (whole lines and
    // parts) or dropped, sorts, column moves, clears and new sizes.
    void cellsReadBackAsWrittenThroughEdits()
    {
        struct Cell
        {
            QString text;
            bool bold = false;
        };
        FlexGrid g;
        // The model starts at 2 x 2, the size a new grid is expected to have.
        std::vector<std::vector<Cell>> model(2, std::vector<Cell>(2));
        QRandomGenerator random(97);
        // The 40003-letter text lets one row's letter count run past 65535.
        const QStringList texts{QString(), "12.5", "-3", "a\r\nb", "w", u"\u20ac 1,5"_qs, QString(40000, u'x') + "end"};
        const auto text = [&] { return texts[random.bounded(texts.size())]; };
        for (int step = 0; step < 3000; ++step) {
            const int rows = g.Rows(), cols = g.Cols(), what = random.bounded(100);
            const int r = random.bounded(rows), c = random.bounded(cols), c2 = random.bounded(cols);
            if (what < 40) {
                // Below 10 the text is copied from another cell in the same row, through
                // TextMatrix on the grid and directly in the model.
                model[r][c].text = what < 10 ? model[r][c2].text : text();
                g.setTextMatrix(r, c, what < 10 ? g.TextMatrix(r, c2) : model[r][c].text);
            } else if (what < 50) {
                g.setRow(r);
                g.setCol(c);
                g.setCellFontBold(model[r][c].bold = !model[r][c].bold);
            } else if (what < 62) {
                // A line of tab-parted texts, or the parts given apart (each ended by a tab).
                const QStringList parts{text(), text(), text()};
                std::vector<Cell> row(cols);
                // The model row is cut from the same texts split on tabs, keeping only as many as
                // there are columns.
                const QStringList split = (parts.join('\t') + (what < 56 ? "" : "\t")).split('\t');
                for (int i = 0; i < cols && i < split.size(); ++i)
                    row[i].text = split[i];
                // at runs from 0 to rows, where rows means after the last row; AddItemParts always
                // appends, so its model row goes at rows.
                const int at = random.bounded(rows + 1);
                if (what < 56) {
                    g.AddItem(parts.join('\t'), at);
                } else {
                    const QVarLengthArray<QStringView, 16> views(parts.cbegin(), parts.cend());
                    g.AddItemParts(views);
                }
                model.insert(model.begin() + (what < 56 ? at : rows), row);
            } else if (what < 70) {
                // Tagging each row with its own index lets the model be reordered from the tags
                // after the sort, without repeating the sort rules.
                for (int i = 0; i < rows; ++i)
                    g.setRowData(i, i);
                g.setRow(random.bounded(rows));
                g.setCol(c);
                g.setSort(1 + random.bounded(2));
                std::vector<std::vector<Cell>> sorted;
                for (int i = 0; i < rows; ++i)
                    sorted.push_back(model[size_t(g.RowData(i))]);
                model = sorted;
            } else if (what < 80) {
                g.setColPosition(c, c2);
                for (auto &row : model) {
                    const Cell moved = row[c];
                    row.erase(row.begin() + c);
                    row.insert(row.begin() + c2, moved);
                }
            } else if (what < 84) {
                g.Clear();
                // Clear keeps the size, so the model becomes a table of the same size with empty
                // texts and no bold.
                model.assign(size_t(rows), std::vector<Cell>(size_t(cols)));
            } else {
                const int n = 1 + random.bounded(9);
                what < 92 ? g.setRows(n) : g.setCols(n);
                // The model takes whatever size the grid reports, so a refused size leaves both
                // unchanged; new rows are made at the old width and then all rows are widened or
                // narrowed.
                model.resize(size_t(g.Rows()), std::vector<Cell>(size_t(cols)));
                for (auto &row : model)
                    row.resize(size_t(g.Cols()));
            }
            for (int rr = 0; rr < g.Rows(); ++rr)
                for (int cc = 0; cc < g.Cols(); ++cc)
                    if (g.cellText(rr, cc) != model[rr][cc].text || g.cellFormat(rr, cc).bold != model[rr][cc].bold)
                        QFAIL(qPrintable(QStringLiteral("step %1: cell %2,%3").arg(step).arg(rr).arg(cc)));
            // r and c were drawn before the step, so they are wrapped into the possibly smaller
            // grid; this checks TextMatrix agrees with the model as cellText did above.
            QCOMPARE(g.TextMatrix(r % g.Rows(), c % g.Cols()), model[r % g.Rows()][c % g.Cols()].text);
        }
        // A row whose cells' formats come to be the grid's 256th and 65536th.
        g.setCols(3);
        g.setRow(0);
        OleColor colours[3] = {};
        // Each step gives one of the three cells a colour never used before, so i counts the
        // formats made so far, and the other two cells must keep their colours.
        for (int i = 1; i <= 70000; ++i) {
            g.setCol(i % 3);
            g.setCellForeColor(colours[i % 3] = OleColor(i));
            for (int c = 0; c < 3; ++c)
                if (g.cellFormat(0, c).foreColor != colours[c])
                    QFAIL(qPrintable(QStringLiteral("colour %1: cell 0,%2").arg(i).arg(c)));
        }
        // A row's first format past the first 65536.
        g.setRow(g.Rows() - 1);
        g.setCol(2);
        // 70001 differs from every colour written above.
        g.setCellForeColor(OleColor(70001));
        QCOMPARE(g.cellFormat(g.Rows() - 1, 2).foreColor, OleColor(70001));
    }
};

// The test class is declared in this file, so its moc output is included here for Q_OBJECT to
// link.
QTEST_GUILESS_MAIN(TestFlexGrid)
#include "tst_flexgrid.moc"
