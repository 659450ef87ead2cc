// The newsgroup reader against a server that sends more than any reply
// holds: a 100 MB article and a group list that is one endless line. The
// reader keeps its bound, shows what it can, and says the rest was too
// large; the process stays small (its own test program, so the peak it
// measures is this test's).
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

private slots:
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
        QTest::mouseClick(w->FG->viewport(), Qt::LeftButton, {}, w->FG->cellRect(2, 1).center());
        QTRY_VERIFY_WITH_TIMEOUT(w->StatusBar1->text().startsWith(QLatin1String("The article is too large")), 60000);
        const QString shown = w->Text2->toPlainText();
        QVERIFY(shown.startsWith(QString(78, QLatin1Char('y')) + QLatin1Char('\n')));
        QVERIFY(shown.size() > (4 << 20) && shown.size() <= (8 << 20));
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
        UnloadNews();
        dropDeleted();
        NntpClient::DefaultPort = 119;
    }
};

QTEST_MAIN(TestNewsLimits)
#include "tst_newslimits.moc"
