// The newsgroup reader against a server that sends more than any reply
// holds: a 100 MB article and a group list that is one endless line. The
// reader keeps its bound, shows what it can, and says the rest was too
// large; the process stays small (its own test program, so the peak it
// measures is this test's). A list longer than any one reply is read
// whole, and a server that trickles its replies is given up all the same.
#include "core/Registry.h"
#include "platform/FlexGrid.h"
#include "platform/ui/FlexGridView.h"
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

    // 150,000 groups (9.3 MB, more than any one reply may hold) are all
    // listed, in order; what is kept of them is their names, and names
    // past their own bound (2.4 MB of them here) add nothing.
    void longGroupListIsReadWhole_data()
    {
        QTest::addColumn<qint64>("nameBytes");
        QTest::addColumn<QString>("said");
        QTest::addColumn<int>("added");
        QTest::newRow("whole") << NntpClient::MaxListedBytes << "List Download" << 150000;
        QTest::newRow("names past their bound")
            << (qint64(2) << 20)
            << "The server's group list is too large (2 MB of names): it was not read, and the server was "
               "disconnected."
            << 0;
    }
    void longGroupListIsReadWhole()
    {
        QFETCH(qint64, nameBytes);
        QFETCH(QString, said);
        QFETCH(int, added);
        TempProfile profile;
        profile.createProgramKey();
        FloodPeer peer(FloodPeer::Kind::Nntp);
        peer.listGroups = 150000;
        START_TEST_SERVER(peer);
        ScriptedDialogs dialogs;
        const qint64 bound = std::exchange(NntpClient::MaxListedBytes, nameBytes);
        const auto restore = qScopeGuard([bound] { NntpClient::MaxListedBytes = bound; });
        const qint64 before = peakMemoryBytes();
        News *w = open(peer.port(), 120);
        QTRY_VERIFY_WITH_TIMEOUT(w->client.Connected, 10000);
        const int groups = w->List1->count();
        dialogs.answer(Msg::Yes);
        QTest::mouseClick(w->cmdServerList, Qt::LeftButton);
        // The list's end, whichever way it ends.
        QTRY_VERIFY_WITH_TIMEOUT(w->StatusBar1->text() != QLatin1String("Connected to 127.0.0.1"), 60000);
        QCOMPARE(w->StatusBar1->text(), said);
        QCOMPARE(w->List1->count(), groups + added);
        QCOMPARE(w->client.Connected, added > 0);
        if (added) {
            QCOMPARE(w->List1->item(groups)->text(), QStringLiteral("alt.group.000001"));
            QCOMPARE(w->List1->item(w->List1->count() - 1)->text(), QStringLiteral("alt.group.150000"));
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
