// The newsgroup reader against a server that sends more than any reply
// holds: a 100 MB article and a group list that is one endless line. The
// reader keeps its bound, shows what it can, and says the rest was too
// large; the process stays small (its own test program, so the peak it
// measures is this test's). A list longer than any one reply is read
// whole, one that costs more than its bound is cut there, and a server
// that trickles its replies is given up all the same.
#include "core/DataDir.h"
#include "core/Registry.h"
#include "platform/FlexGrid.h"
#include "platform/ui/FlexGridView.h"
#include "services/GroupList.h"
#include "services/NntpClient.h"
#include "services/ui/News.h"
#include "support/DropDeleted.h"
#include "support/FloodPeer.h"
#include "support/ScriptedDialogs.h"
#include "support/TempProfile.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

class TestNewsLimits : public QObject
{
    Q_OBJECT

    // The window, connecting to a peer on 127.0.0.1.
    static News *open(int port, int waitSeconds)
    {
        NntpClient::DefaultPort = port;
        SaveSetting(QStringLiteral("NewsServer"), QStringLiteral("127.0.0.1"));
        ShowNews(nullptr);
        News *w = newsWindow();
        w->client.WaitSeconds = waitSeconds;
        QTest::mouseClick(w->cmdConnect, Qt::LeftButton);
        return w;
    }

private slots:
    void cleanup()
    {
        UnloadNews();
        dropDeleted();
        NntpClient::DefaultPort = 119;
    }

    // 200,000 groups (12 MB, more than any one reply may hold) are all
    // listed, in order. A list past what it may cost (a small bound, or
    // millions of one-letter names or empty lines, from the server or in
    // "Server.lst") is listed up to there, and the bound is said.
    void longGroupListIsReadWhole_data()
    {
        QTest::addColumn<QString>("text"); // of each line ("numbered": alt.group.000001 and on)
        QTest::addColumn<int>("lines");
        QTest::addColumn<qint64>("nameBytes");
        QTest::addColumn<QString>("said");
        QTest::addColumn<int>("added");
        const qint64 bound = GroupListBound::MaxCost;
        const QString cut = QStringLiteral("Group list too long: %1 groups are listed; the rest was not read (disconnected).");
        QTest::newRow("whole") << "numbered" << 200000 << bound << "List Download" << 200000;
        QTest::newRow("names past their bound") << "numbered" << 150000 << (qint64(2) << 20) << cut.arg(7710) << 7710;
        QTest::newRow("one-letter names") << "a" << 2000000 << bound << cut.arg(326404) << 326404;
        QTest::newRow("empty lines") << "" << 3000000 << bound << cut.arg(0) << 0;
        // (A line of "Server.lst" costs as the group it names, without its line end.)
        QTest::newRow("Server.lst") << "a" << 2000000 << bound
                                    << "Server.lst is too long: 326404 groups are listed; the rest was not read." << 326404;
    }
    void longGroupListIsReadWhole()
    {
        QFETCH(QString, text);
        QFETCH(int, lines);
        QFETCH(qint64, nameBytes);
        QFETCH(QString, said);
        QFETCH(int, added);
        TempProfile profile;
        profile.createProgramKey();
        FloodPeer peer(FloodPeer::Kind::Nntp);
        peer.listGroups = lines;
        peer.listText = text;
        START_TEST_SERVER(peer);
        ScriptedDialogs dialogs;
        const qint64 bound = std::exchange(GroupListBound::MaxCost, nameBytes);
        const auto restore = qScopeGuard([bound] { GroupListBound::MaxCost = bound; });
        const bool fromFile = said.startsWith(QLatin1String("Server.lst"));
        QFile list(DataDir + QStringLiteral("/Server.lst"));
        QVERIFY(!fromFile
                || (list.open(QIODevice::WriteOnly) && list.write((text.toLatin1() + "\r\n").repeated(lines)) > 0));
        list.close();
        resetPeakMemory();
        const qint64 before = peakMemoryBytes();
        News *w = fromFile ? (ShowNews(nullptr), newsWindow()) : open(peer.port(), 120);
        QTRY_VERIFY_WITH_TIMEOUT(w->client.Connected || fromFile, 10000);
        if (!fromFile) {
            dialogs.answer(Msg::Yes);
            QTest::mouseClick(w->cmdServerList, Qt::LeftButton);
            // The list's end, whichever way it ends.
            QTRY_VERIFY_WITH_TIMEOUT(w->StatusBar1->text() != QLatin1String("Connected to 127.0.0.1"), 60000);
        }
        QCOMPARE(w->StatusBar1->text(), said);
        QCOMPARE(w->List1->count(), added);
        QCOMPARE(w->client.Connected, added == lines);
        if (added) {
            const auto name = [&text](int n) {
                return text != QLatin1String("numbered") ? text : QStringLiteral("alt.group.%1").arg(n, 6, 10, QLatin1Char('0'));
            };
            QCOMPARE(w->List1->item(0)->text(), name(1));
            QCOMPARE(w->List1->item(added - 1)->text(), name(added));
        }
        const qint64 grown = peakMemoryBytes() - before;
        qInfo("peak memory grew by %lld MB", grown >> 20);
#ifndef __SANITIZE_ADDRESS__
        QVERIFY(grown < qint64(128) << 20);
#endif
    }

    // A server that sends a byte a second, never ending a line (or, in the
    // list, ending one every few seconds): each wait ends at its bound all
    // the same, the server is left, and a cut list adds nothing.
    void tricklingServerIsGivenUp_data()
    {
        QTest::addColumn<QString>("trickle");
        QTest::addColumn<int>("waitSeconds");
        QTest::addColumn<int>("listSeconds");
        QTest::newRow("greeting") << "greeting" << 3 << 1800;
        QTest::newRow("group") << "group" << 3 << 1800;
        QTest::newRow("list line") << "listline" << 3 << 1800;
        QTest::newRow("list of lines") << "listlines" << 10 << 6;
    }
    void tricklingServerIsGivenUp()
    {
        QFETCH(QString, trickle);
        QFETCH(int, waitSeconds);
        QFETCH(int, listSeconds);
        TempProfile profile;
        profile.createProgramKey();
        FloodPeer peer(FloodPeer::Kind::Nntp);
        peer.trickle = trickle;
        START_TEST_SERVER(peer);
        ScriptedDialogs dialogs;
        News *w = open(peer.port(), waitSeconds);
        w->client.ListSeconds = listSeconds;
        const int groups = w->List1->count();
        if (trickle == QLatin1String("group")) {
            QTRY_VERIFY_WITH_TIMEOUT(w->client.Connected, 10000);
            w->List1->addItem(QStringLiteral("alt.slow"));
            w->List1->setCurrentRow(w->List1->count() - 1);
            QTest::mouseClick(w->cmdListGroup, Qt::LeftButton);
        } else if (trickle != QLatin1String("greeting")) {
            QTRY_VERIFY_WITH_TIMEOUT(w->client.Connected, 10000);
            dialogs.answer(Msg::Yes);
            QTest::mouseClick(w->cmdServerList, Qt::LeftButton);
        }
        // The peer goes on trickling for good: only the bound ends the wait.
        QTRY_COMPARE_WITH_TIMEOUT(w->StatusBar1->text(), QStringLiteral("No answer from 127.0.0.1"), 30000);
        QVERIFY(!w->client.Connected);
        QVERIFY(w->cmdConnect->isEnabled());
        QCOMPARE(w->List1->count(), groups + (trickle == QLatin1String("group") ? 1 : 0));
    }
    void oversizedRepliesAreCutAndSaid()
    {
        TempProfile profile;
        profile.createProgramKey();
        FloodPeer peer(FloodPeer::Kind::Nntp, qint64(100) << 20);
        START_TEST_SERVER(peer);
        ScriptedDialogs dialogs;
        NntpClient::DefaultPort = peer.port();
        SaveSetting(QStringLiteral("NewsServer"), QStringLiteral("127.0.0.1"));
        resetPeakMemory();
        const qint64 before = peakMemoryBytes();

        // The article: its beginning shown, the rest said to be too large.
        ShowNews(nullptr);
        News *w = newsWindow();
        // Silence never ends these replies: the bound must.
        w->client.WaitSeconds = 120;
        QTest::mouseClick(w->cmdConnect, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(w->client.Connected, 10000);
        w->List1->addItem(QStringLiteral("alt.big"));
        w->List1->setCurrentRow(w->List1->count() - 1);
        QTest::mouseClick(w->cmdListGroup, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(w->FGModel->Rows(), 3, 10000);
        w->FGModel->setTopRow(2);
        // What the client hands the window, before its line ends are made "\n".
        qsizetype reached = -1;
        const auto show = w->client.view.bodyText;
        w->client.view.bodyText = [&reached, show](const QString &text) {
            reached = qMax(reached, text.size());
            show(text);
        };
        QTest::mouseClick(w->FG->viewport(), Qt::LeftButton, {}, w->FG->cellRect(2, 1).center());
        QTRY_VERIFY_WITH_TIMEOUT(w->StatusBar1->text().startsWith(QLatin1String("The article is too large")), 60000);
        const QString shown = w->Text2->toPlainText();
        QVERIFY(shown.startsWith(QString(78, QLatin1Char('y')) + QLatin1Char('\n')));
        // Every line that fits in the bound, and not the one that crosses it.
        QVERIFY2(reached <= MaxReplyBytes && reached > MaxReplyBytes - 80, qPrintable(QString::number(reached)));
        w->client.view.bodyText = show;
        QVERIFY(!w->client.Connected);
        QVERIFY(w->cmdConnect->isEnabled());

        // A list that is one endless line: given up at the line's bound.
        QTest::mouseClick(w->cmdConnect, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(w->client.Connected, 10000);
        const int groups = w->List1->count();
        dialogs.answer(Msg::Yes);
        QTest::mouseClick(w->cmdServerList, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(w->StatusBar1->text().startsWith(QLatin1String("The server's reply is too large")),
                                 60000);
        QCOMPARE(w->List1->count(), groups);
        QVERIFY(!w->client.Connected);

        const qint64 grown = peakMemoryBytes() - before;
        qInfo("peak memory grew by %lld MB", grown >> 20);
        // (AddressSanitizer keeps freed memory aside: its figures say nothing here.)
#ifndef __SANITIZE_ADDRESS__
        QVERIFY(grown < qint64(256) << 20);
#endif
    }
};

QTEST_MAIN(TestNewsLimits)
#include "tst_newslimits.moc"
