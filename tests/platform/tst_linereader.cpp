/*
 * Checks that LineReader cuts bytes arriving in arbitrary pieces into lines ended by CR LF, keeps
 * a lone CR or LF as data, and refuses lines longer than its bound. Each row feeds its arrivals
 * through append, or clear for a null one, drains next() after each, then compares the lines
 * taken, the overlong flag and the bytes still held.
 */
#include "platform/LineReader.h"

#include <QtTest>

namespace {
// Splits text into arrivals of `size` bytes.
QByteArrayList pieces(const QByteArray &text, qsizetype size)
{
    QByteArrayList out;
    // The last piece keeps the remainder: 10 bytes cut at 4 give pieces of 4, 4 and 2.
    for (qsizetype at = 0; at < text.size(); at += size)
        out << text.mid(at, size);
    return out;
}
} // namespace

class TestLineReader : public QObject
{
    Q_OBJECT

private slots:
    // Each row: the bound, the arrivals (a null one clears the reader), the
    // lines taken, whether the reader ends overlong and the bytes it ends
    // holding. After every arrival all whole lines are taken, as the
    // clients do, and the reader then never holds more than the bound and
    // one byte (the CR that may begin the line end).
    void readsLinesWithinTheirBound_data()
    {
        QTest::addColumn<qint64>("bound");
        QTest::addColumn<QByteArrayList>("arrivals");
        QTest::addColumn<QByteArrayList>("lines");
        QTest::addColumn<bool>("overlong");
        QTest::addColumn<qint64>("pending");

        // Only CR LF ends a line, so the unterminated "rest" stays held, 4 bytes.
        QTest::newRow("a byte at a time") << qint64(10) << pieces("220 ok\r\n250-a\r\n250 b\r\nrest", 1)
                                          << QByteArrayList{"220 ok", "250-a", "250 b"} << false << qint64(4);
        QTest::newRow("CR LF split across arrivals")
            << qint64(10) << QByteArrayList{"abc\r", "\ndef\r", "\n"} << QByteArrayList{"abc", "def"} << false
            << qint64(0);
        QTest::newRow("CR ending an arrival, then no LF")
            << qint64(10) << QByteArrayList{"a\r", "b\r\n"} << QByteArrayList{"a\rb"} << false << qint64(0);
        // The first CR is followed by another CR rather than LF, so it stays in the line as data.
        QTest::newRow("CR ending an arrival, then CR LF")
            << qint64(10) << QByteArrayList{"a\r", "\r\n"} << QByteArrayList{"a\r"} << false << qint64(0);
        QTest::newRow("lone CR and LF inside a line")
            << qint64(10) << QByteArrayList{"a\rb\nc\r\n", "\n\r\n"} << QByteArrayList{"a\rb\nc", "\n"} << false
            << qint64(0);
        QTest::newRow("empty lines") << qint64(10) << QByteArrayList{"\r\n\r\n", "\r", "\n"}
                                     << QByteArrayList{"", "", ""} << false << qint64(0);
        QTest::newRow("at the bound") << qint64(4) << QByteArrayList{"abcd\r\n"} << QByteArrayList{"abcd"} << false
                                      << qint64(0);
        // The reader here holds "abcd\r", five bytes: the bound plus the one byte the loop's check
        // allows.
        QTest::newRow("at the bound, its CR with it")
            << qint64(4) << QByteArrayList{"abcd\r", "\n"} << QByteArrayList{"abcd"} << false << qint64(0);
        QTest::newRow("at the bound, a byte at a time")
            << qint64(4) << pieces("abcd\r\nefgh\r\n", 1) << QByteArrayList{"abcd", "efgh"} << false << qint64(0);
        // Five bytes exceed the bound of 4, so no line is taken, the reader is marked overlong and
        // holds nothing.
        QTest::newRow("a byte over") << qint64(4) << QByteArrayList{"abcde\r\n"} << QByteArrayList{} << true
                                     << qint64(0);
        QTest::newRow("a byte over, a byte at a time")
            << qint64(4) << pieces("abcde\r\n", 1) << QByteArrayList{} << true << qint64(0);
        QTest::newRow("a byte over, its CR alone")
            << qint64(4) << QByteArrayList{"abcde", "\r", "\n"} << QByteArrayList{} << true << qint64(0);
        // Once overlong, the reader gives no further lines, not even the short "cd" and "ef".
        QTest::newRow("lines before an overlong one, none after")
            << qint64(4) << QByteArrayList{"ab\r\nabcdefgh\r\ncd\r\n", "ef\r\n"} << QByteArrayList{"ab"} << true
            << qint64(0);
        QTest::newRow("endless line") << qint64(8) << pieces(QByteArray(30000, 'x'), 7) << QByteArrayList{} << true
                                      << qint64(0);
        // The null arrival clears the reader, which also lifts the overlong mark, so "ok" is read.
        QTest::newRow("clear after overlong")
            << qint64(4) << QByteArrayList{"abcdefgh", {}, "ok\r\n"} << QByteArrayList{"ok"} << false << qint64(0);
        // Arrivals that cut lines anywhere while taken lines make way.
        QByteArrayList many;
        // Each number is followed by CR LF, and every third one (0, 3, 6, ...) by a second CR LF,
        // an empty line.
        for (int i = 0; i < 200; ++i)
            many << QByteArray::number(i) + (i % 3 ? "\r\n" : "\r\n\r\n");
        QByteArrayList manyLines;
        for (int i = 0; i < 200; ++i)
            manyLines << QByteArray::number(i) << QByteArrayList(i % 3 ? 0 : 1, QByteArray(""));
        // Bound 3 fits the longest number, 199, exactly; the trailing "12" has no line end and
        // stays held, 2 bytes.
        QTest::newRow("many lines cut anywhere")
            << qint64(3) << pieces(many.join() + "12", 5) << manyLines << false << qint64(2);
    }

    void readsLinesWithinTheirBound()
    {
        QFETCH(qint64, bound);
        QFETCH(QByteArrayList, arrivals);
        QFETCH(QByteArrayList, lines);
        QFETCH(bool, overlong);
        QFETCH(qint64, pending);
        LineReader reader(bound);
        QByteArrayList taken;
        for (const QByteArray &bytes : std::as_const(arrivals)) {
            // Only a default-constructed QByteArray is null, so an empty "" arrival is still
            // appended.
            if (bytes.isNull())
                reader.clear();
            else
                reader.append(bytes);
            while (const std::optional<QByteArray> line = reader.next())
                taken << *line;
            // One byte above the bound is allowed for a CR still waiting for its LF.
            QVERIFY2(reader.pending() <= bound + 1, qPrintable(QString::number(reader.pending())));
        }
        QCOMPARE(taken, lines);
        QCOMPARE(reader.overlong(), overlong);
        QCOMPARE(reader.pending(), pending);
    }
};

QTEST_APPLESS_MAIN(TestLineReader)
#include "tst_linereader.moc"
