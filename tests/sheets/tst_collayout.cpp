/*
 * Checks how the column layout in ColLayout is saved to, loaded from and applied through
 * LayOut.dat. SaveLayout writes one fixed-form binary entry per element. LoadLayout reads the
 * entries back, creates an empty file when there is none, and falls back to the empty layout with
 * an ErrorLog entry when the file is unreadable. FixLayOut moves a grid's whole columns to the
 * positions stored under their header captions. The le16, le32 and entry helpers build the
 * expected bytes by hand. init resets ColLayout so no test sees another's entries.
 */
#include "core/DataDir.h"
#include "sheets/ColLayout.h"
#include "platform/FlexGrid.h"
#include "support/OwnerReset.h"
#include "support/TempProfile.h"

#include <QFile>
#include <QtTest>

namespace {

// Low byte first, so 6 gives the bytes 06 00.
QByteArray le16(quint16 v)
{
    return QByteArray(1, char(v & 0xFF)) + QByteArray(1, char(v >> 8));
}

// Low byte first, with negatives in two's complement, so -2 gives FE FF FF FF.
QByteArray le32(qint32 v)
{
    QByteArray b;
    for (int i = 0; i < 4; ++i)
        b.append(char((quint32(v) >> (8 * i)) & 0xFF));
    return b;
}

// A two-byte caption length, then the caption, four zero bytes, the position and the index. An
// entry with "Symbol" is 2+6+4+4+4 = 20 bytes.
QByteArray entry(const QByteArray &caption, qint32 position, qint32 index)
{
    return le16(quint16(caption.size())) + caption + QByteArray(4, '\0') + le32(position) + le32(index);
}

QByteArray fileBytes()
{
    QFile f(DataDir + QStringLiteral("/LayOut.dat"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QByteArray &bytes)
{
    QFile f(DataDir + QStringLiteral("/LayOut.dat"));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QString errorLog()
{
    QFile f(DataDir + QStringLiteral("/ErrorLog.txt"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

} // namespace

class TestColLayout : public QObject
{
    Q_OBJECT

private slots:
    void init() { resetColLayout(); }

    void writesTheExactBytes()
    {
        TempProfile profile;
        seedColLayout([](ColLayoutArray &l) {
            l[1] = {QStringLiteral("Symbol"), 0, 1, 1};
            // The accented caption is stored one byte per character, 0xE9 for each é, as the
            // expected bytes below show.
            l[2] = {QStringLiteral("Soci\u00e9t\u00e9"), 0, -2, 70000};
            l[20] = {QStringLiteral("Last"), 0, 20, 20};
        });
        SaveLayout();

        QByteArray expected = entry("", 0, 0);
        // 2 length bytes plus 4+4+4 bytes: 14 bytes for an entry whose caption is empty.
        QCOMPARE(expected.size(), 14); // an entry without a caption
        expected += entry("Symbol", 1, 1);
        expected += entry("Soci\xe9t\xe9", -2, 70000);
        // Unset elements 3 to 19 are written as empty entries, so the file always holds elements 0
        // through 20.
        for (int i = 3; i < 20; ++i)
            expected += entry("", 0, 0);
        expected += entry("Last", 20, 20);
        QCOMPARE(fileBytes(), expected);

        resetColLayout();
        SaveLayout();
        // A reset layout saves 21 empty entries, 21 × 14 = 294 zero bytes.
        QCOMPARE(fileBytes(), QByteArray(21 * 14, '\0'));
    }

    void readsBackWhatWasWritten()
    {
        TempProfile profile;
        seedColLayout([](ColLayoutArray &l) {
            for (int i = 1; i < ColLayoutSize; ++i)
                l[i] = {QStringLiteral("Col %1 \u00a3").arg(i), 0, i, i};
        });
        const ColLayoutArray saved = ColLayout;
        SaveLayout();
        resetColLayout();
        LoadLayout();
        QCOMPARE(ColLayout, saved);

        // Bytes an older, longer file left behind the 21 entries are not read.
        writeFile(encodeColLayout(saved) + QByteArray("\x05\x00junkjunk", 10));
        resetColLayout();
        LoadLayout();
        QCOMPARE(ColLayout, saved);
        QVERIFY(errorLog().isEmpty());
    }

    void firstStartCreatesAnEmptyFile()
    {
        TempProfile profile;
        // A stale caption shows that LoadLayout clears the layout even when it finds no file.
        seedColLayout([](ColLayoutArray &l) { l[3].Caption = QStringLiteral("stale"); });
        LoadLayout();
        QCOMPARE(ColLayout, ColLayoutArray{});
        QVERIFY(QFile::exists(DataDir + QStringLiteral("/LayOut.dat")));
        QCOMPARE(fileBytes(), QByteArray());
        // An empty file is the normal state before the first close: no log.
        LoadLayout();
        QVERIFY(errorLog().isEmpty());
        // A file that cannot be made (kept through a link to a folder that
        // is not there) is logged; the layout is the default all the same.
        QVERIFY(QFile::remove(DataDir + QStringLiteral("/LayOut.dat")));
        // The name points through a link into a folder that does not exist, so the file cannot be
        // created.
        QVERIFY(QFile::link(DataDir + QStringLiteral("/gone/LayOut.dat"), DataDir + QStringLiteral("/LayOut.dat")));
        LoadLayout();
        QCOMPARE(ColLayout, ColLayoutArray{});
        QVERIFY(errorLog().contains(QStringLiteral("Where: frmMain_LoadLayout")));
    }

    void damagedFileGivesTheEmptyLayout_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = encodeColLayout([] {
            ColLayoutArray l;
            l[1] = {QStringLiteral("Symbol"), 0, 3, 1};
            return l;
        }());
        QTest::newRow("one byte") << QByteArray(1, '\x01');
        QTest::newRow("cut in the last entry") << good.left(good.size() - 1);
        // Entry 1 holds "Symbol" and is 6 bytes longer than the rest: 14+20+8×14 = 146 bytes,
        // exactly ten entries.
        QTest::newRow("cut after ten entries") << good.left(14 * 10 + 6);
        // A caption length of 65535 is longer than the 200 bytes that follow.
        QTest::newRow("caption longer than the file") << (le16(0xFFFF) + QByteArray(200, 'x'));
        QTest::newRow("text file") << QByteArray("Symbol,Last,Change\r\nIBM,100,1\r\n");
    }

    void damagedFileGivesTheEmptyLayout()
    {
        QFETCH(QByteArray, bytes);
        TempProfile profile;
        writeFile(bytes);
        seedColLayout([](ColLayoutArray &l) { l[5].Caption = QStringLiteral("stale"); });
        LoadLayout();
        QCOMPARE(ColLayout, ColLayoutArray{});
        QVERIFY(errorLog().contains(QStringLiteral("Where: frmMain_LoadLayout")));
        // LoadLayout does not rewrite a damaged file.
        QCOMPARE(fileBytes(), bytes); // left for the next save to replace
    }

    void fixLayOutMovesColumnsByCaption_data()
    {
        QTest::addColumn<QStringList>("grid");
        QTest::addColumn<QStringList>("entries"); // "caption=position" for entries 0, 1, ...
        QTest::addColumn<int>("passes");
        QTest::addColumn<QList<int>>("order"); // the columns' first places, left to right

        const QStringList abcd{QStringLiteral("#"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                               QStringLiteral("D")};
        const QList<int> same{0, 1, 2, 3, 4};
        QTest::newRow("empty layout moves nothing") << abcd << QStringList() << 1 << same;
        // A dragged order C, A, D, B: the quote sheet's two passes restore it.
        QTest::newRow("two passes restore a dragged order")
            << abcd
            << QStringList{QStringLiteral("=0"), QStringLiteral("C=1"), QStringLiteral("A=2"), QStringLiteral("D=3"),
                           QStringLiteral("B=4")}
            << 2 << QList<int>{0, 3, 1, 4, 2};
        QTest::newRow("unknown caption is ignored")
            << abcd << QStringList{QStringLiteral("=0"), QStringLiteral("Gone=1")} << 1 << same;
        QTest::newRow("position the grid lacks is refused")
            << abcd << QStringList{QStringLiteral("=0"), QStringLiteral("B=9")} << 1 << same;
        // A column whose header is empty is moved to place 0, pushing "#" and "A" right.
        QTest::newRow("empty header goes to position 0")
            << QStringList{QStringLiteral("#"), QStringLiteral("A"), QString(), QStringLiteral("C")} << QStringList()
            << 1 << QList<int>{2, 0, 1, 3};
        // Both X columns take the first X entry, which says position 3.
        QTest::newRow("duplicate captions both take the first entry")
            << QStringList{QStringLiteral("#"), QStringLiteral("X"), QStringLiteral("B"), QStringLiteral("X")}
            << QStringList{QStringLiteral("=0"), QStringLiteral("X=3"), QStringLiteral("X=1")} << 1
            << QList<int>{0, 2, 1, 3};
        QStringList entry20{QStringLiteral("=0")};
        for (int i = 1; i < 20; ++i)
            entry20 << QStringLiteral("z%1=0").arg(i);
        entry20 << QStringLiteral("D=1");
        // Entries 0 to 19 are searched. "D=1" is element 20, so D stays where it is.
        QTest::newRow("entry 20 is never matched") << abcd << entry20 << 1 << same;
    }

    void fixLayOutMovesColumnsByCaption()
    {
        QFETCH(QStringList, grid);
        QFETCH(QStringList, entries);
        QFETCH(int, passes);
        QFETCH(QList<int>, order);

        FlexGrid g;
        // No fixed columns, row 0 holds the captions and row 1 each column's first place, so a
        // read-back shows where every column went.
        QVERIFY(g.setFixedCols(0));
        QVERIFY(g.setCols(int(grid.size())));
        QVERIFY(g.setRows(3));
        for (int c = 0; c < grid.size(); ++c) {
            g.setTextMatrix(0, c, grid[c]);
            g.setTextMatrix(1, c, QString::number(c));
        }
        seedColLayout([&](ColLayoutArray &l) {
            for (int j = 0; j < entries.size(); ++j) {
                const qsizetype eq = entries[j].lastIndexOf(QLatin1Char('='));
                // The split is at the last '=', and each entry's index is set to its list place j.
                l[j] = {entries[j].left(eq), 0, entries[j].mid(eq + 1).toInt(), j};
            }
        });
        for (int p = 0; p < passes; ++p)
            FixLayOut(g);
        QList<int> got;
        for (int c = 0; c < g.Cols(); ++c) {
            got << g.TextMatrix(1, c).toInt();
            // Each header must still sit over its own marker, which shows that whole columns moved
            // and not just their cells.
            QCOMPARE(g.TextMatrix(0, c), grid[got.last()]); // whole columns move
        }
        QCOMPARE(got, order);
        // Drawing must be on again after FixLayOut returns.
        QVERIFY(g.Redraw());
    }
};

QTEST_GUILESS_MAIN(TestColLayout)
#include "tst_collayout.moc"
