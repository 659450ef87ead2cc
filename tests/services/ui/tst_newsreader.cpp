// The newsgroup reader against a real inn2 server, and against a scripted
// peer for replies that come together, in pieces, or not at all.
#include "core/DataDir.h"
#include "core/Registry.h"
#include "platform/FlexGrid.h"
#include "platform/Latin1File.h"
#include "platform/ui/FlexGridView.h"
#include "platform/ui/WidgetDialogs.h"
#include "services/GroupList.h"
#include "services/NntpClient.h"
#include "services/ui/News.h"
#include "support/DeadPort.h"
#include "support/DropDeleted.h"
#include "support/HostileTexts.h"
#include "support/NewsServer.h"
#include "support/ScriptedDialogs.h"
#include "support/TempProfile.h"

#include <QDir>
#include <QClipboard>
#include <QFile>
#include <QFontMetrics>
#include <QInputDialog>
#include <QStackedWidget>
#include <QLineEdit>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QToolTip>
#include <QtTest>

namespace {

// A news server that answers each command line from a script: the first
// entry whose key starts the line; an answer written in parts ("|" between
// them) goes out in that many packets, gapMs apart; a part "!" hangs up.
class ScriptedNntpPeer : public QObject
{
public:
    explicit ScriptedNntpPeer(QList<QPair<QString, QString>> script) : m_script(std::move(script))
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            m_client = m_server.nextPendingConnection();
            m_client->write("200 scripted ready\r\n");
            connect(m_client, &QTcpSocket::readyRead, this, [this] {
                while (m_client->canReadLine()) {
                    const QByteArray raw = m_client->readLine();
                    received += raw;
                    const QString line = QString::fromLatin1(raw).trimmed();
                    lines << line;
                    for (const auto &[key, answer] : m_script)
                        if (line.startsWith(key)) {
                            m_queue += answer.split(QLatin1Char('|'));
                            if (!m_busy)
                                sendNext();
                            break;
                        }
                }
            });
        });
    }
    int port() const { return m_server.serverPort(); }
    QStringList lines;
    QByteArray received; // every byte the reader sent
    int gapMs = 50;

private:
    // The parts go out in order, one every gapMs.
    void sendNext()
    {
        m_busy = !m_queue.isEmpty();
        if (!m_busy)
            return;
        const QString part = m_queue.takeFirst();
        if (part == QLatin1String("!"))
            m_client->disconnectFromHost();
        else
            m_client->write(part.toLatin1());
        m_busy = !m_queue.isEmpty();
        if (m_busy)
            QTimer::singleShot(gapMs, Qt::PreciseTimer, m_client, [this] { sendNext(); });
    }
    QTcpServer m_server;
    QTcpSocket *m_client = nullptr;
    QList<QPair<QString, QString>> m_script;
    QStringList m_queue;
    bool m_busy = false;
};

} // namespace

class TestNewsReader : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempProfile> m_profile;
    std::unique_ptr<NewsServer> m_inn;
    QString m_innWhy;
    ServerStart m_innStart = ServerStart::Failed;

    News *open(int port)
    {
        NntpClient::DefaultPort = port;
        SaveSetting(QStringLiteral("NewsServer"), QStringLiteral("127.0.0.1"));
        ShowNews(nullptr);
        News *w = newsWindow();
        w->client.WaitSeconds = 2;
        QTest::mouseClick(w->cmdConnect, Qt::LeftButton);
        return w;
    }

    // Double-clicks a group of the list, scrolled to it first.
    static void openGroup(News *w, QListWidgetItem *group)
    {
        w->List1->scrollToItem(group);
        const QPoint at = w->List1->visualItemRect(group).center();
        QTest::mouseClick(w->List1->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(w->List1->viewport(), Qt::LeftButton, {}, at);
    }

    // Clicks an article's row of the header grid, scrolled to it first.
    static void clickArticle(News *w, int row)
    {
        w->FGModel->setTopRow(row);
        QTest::mouseClick(w->FG->viewport(), Qt::LeftButton, {}, w->FG->cellRect(row, 1).center());
    }

    // Into the Add box once it is open: the text typed or pasted, then Enter.
    static void intoAddBox(const QString &text, bool paste)
    {
        auto *box = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return QTimer::singleShot(10, [text, paste] { intoAddBox(text, paste); });
        QLineEdit *field = box->findChild<QLineEdit *>();
        QGuiApplication::clipboard()->setText(text);
        paste ? QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier) : QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    // Connects to the peer and lists its group alt.test to the end of its
    // headers (the peer's NEXT answered); nullptr when that does not come.
    News *listTestGroup(ScriptedNntpPeer &peer)
    {
        News *w = open(peer.port());
        if (!QTest::qWaitFor([w] { return w->client.Connected; }, 5000))
            return nullptr;
        w->List1->addItem(QStringLiteral("alt.test"));
        w->List1->setCurrentRow(w->List1->count() - 1);
        QTest::mouseClick(w->cmdListGroup, Qt::LeftButton);
        const bool listed = QTest::qWaitFor([&] { return peer.lines.contains(QStringLiteral("NEXT")); }, 5000)
                            && QTest::qWaitFor([w] { return w->client.NewsCommand == QLatin1String("None"); }, 5000);
        return listed ? w : nullptr;
    }

private slots:
    void initTestCase()
    {
        m_inn = std::make_unique<NewsServer>();
        m_innStart = m_inn->start(&m_innWhy);
        if (m_innStart != ServerStart::Running) {
            m_inn.reset();
            return;
        }
        for (int i = 1; i <= 30; ++i)
            QVERIFY(m_inn->post(QStringLiteral("local.test"), QStringLiteral("Quote %1").arg(i),
                                QStringLiteral("poster%1@example.com").arg(i),
                                QStringLiteral("body %1\r\n.dotted line").arg(i)));
    }
    void init()
    {
        m_profile = std::make_unique<TempProfile>();
        m_profile->createProgramKey();
    }
    void cleanup()
    {
        UnloadNews();
        dropDeleted();
        // The window system's news of the closed window (its deactivation)
        // is taken now, not in the middle of the next test.
        QCoreApplication::processEvents();
        NntpClient::DefaultPort = 119;
        m_profile.reset();
    }

    // A status text wider than the window (a limit's report) is cut to the
    // bar and shows whole as its tool tip: the window keeps its size and
    // its buttons their places. A short one afterwards stands whole.
    void longStatusKeepsTheWindowsSize()
    {
        ShowNews(nullptr);
        News *w = newsWindow();
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const QSize size = w->size();
        const QRect exit = w->cmdclose->geometry();
        const QString tooLarge = QStringLiteral("The article is too large to show here (more than 4,000,000 "
                                                "characters); it was left on the server and nothing of it is kept");
        w->client.view.status(tooLarge);
        QCoreApplication::sendPostedEvents(); // what the layout asks for, now
        QCOMPARE(w->size(), size);
        QCOMPARE(w->cmdclose->geometry(), exit);
        QCOMPARE(w->StatusBar1->text(), tooLarge);
        QVERIFY(w->StatusBar1->width() < w->StatusBar1->fontMetrics().horizontalAdvance(tooLarge));
        QTest::mouseMove(w->StatusBar1);
        QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible(), 5000);
        QCOMPARE(QToolTip::text(), tooLarge);
        QToolTip::hideText();

        w->client.view.status(QStringLiteral("Finished getting list."));
        QCoreApplication::sendPostedEvents();
        QCOMPARE(w->size(), size);
        QCOMPARE(w->StatusBar1->text(), QStringLiteral("Finished getting list."));
    }

    // Connect, the server's groups, every header of a group of thirty,
    // the body of the row clicked, the list kept in "Server.lst", QUIT.
    void readsARealServer()
    {
        if (m_innStart == ServerStart::NotInstalled)
            QSKIP(qPrintable(m_innWhy));
        QVERIFY2(m_inn, qPrintable(m_innWhy)); // installed but not running: a fault, not a skip
        ScriptedDialogs dialogs;
        News *w = open(m_inn->port());
        QTRY_VERIFY_WITH_TIMEOUT(w->client.Connected, 5000);
        dialogs.answer(Msg::Yes);
        QTest::mouseClick(w->cmdServerList, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(w->StatusBar1->text(), QStringLiteral("List Download"), 5000);
        QStringList groups;
        for (int i = 0; i < w->List1->count(); ++i)
            groups << w->List1->item(i)->text();
        QVERIFY(groups.contains(QStringLiteral("local.test")) && groups.contains(QStringLiteral("local.general")));
        QVERIFY(!groups.contains(QStringLiteral("215")));

        openGroup(w, w->List1->item(int(groups.indexOf(QStringLiteral("local.test")))));
        QTRY_COMPARE_WITH_TIMEOUT(w->FGModel->Rows(), 2 + 30, 20000);
        QCOMPARE(w->FGModel->TextMatrix(2, 1), QStringLiteral("Quote 1"));
        QCOMPARE(w->FGModel->TextMatrix(31, 3), QStringLiteral("poster30@example.com"));
        QCOMPARE(w->List2->count(), 30);

        clickArticle(w, 18); // the seventeenth article
        QTRY_VERIFY_WITH_TIMEOUT(w->Text2->toPlainText().contains(QStringLiteral("body 17\n.dotted line")), 5000);

        QTest::mouseClick(w->cmdSave, Qt::LeftButton);
        QFile saved(DataDir + QStringLiteral("/Server.lst"));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromLatin1(saved.readAll()).count(QStringLiteral("\r\n")), groups.size());
        w->List1->clear();
        QTest::mouseClick(w->cmdLocal, Qt::LeftButton);
        QCOMPARE(w->List1->count(), groups.size());
        QTest::mouseClick(w->cmdDisconnect, Qt::LeftButton);
        QVERIFY(!w->client.Connected);
    }

    // "Server List" pressed three times lists each group once, beside those
    // a saved list held, as far as what "Server.lst" may hold (the bound
    // made too small for three lists, or just too small for the last group
    // of the server's); "Save List" then writes what "Local List" reads back
    // whole, in its order.
    void serverListAskedAgain_data()
    {
        QTest::addColumn<QStringList>("saved"); // "Server.lst" before
        QTest::addColumn<bool>("pastBound");
        QTest::newRow("three times") << QStringList() << false;
        QTest::newRow("after a saved list, to the bound")
            << QStringList{QStringLiteral("alt.saved.one"), QStringLiteral("alt.saved.two"), QStringLiteral("local.test")}
            << true;
    }
    void serverListAskedAgain()
    {
        QFETCH(QStringList, saved);
        QFETCH(bool, pastBound);
        if (m_innStart == ServerStart::NotInstalled)
            QSKIP(qPrintable(m_innWhy));
        QVERIFY2(m_inn, qPrintable(m_innWhy));
        QFile file(DataDir + QStringLiteral("/Server.lst"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write((saved.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
        file.close();
        ScriptedDialogs dialogs;
        News *w = open(m_inn->port());
        QTRY_VERIFY_WITH_TIMEOUT(w->client.Connected, 5000);
        QCOMPARE(w->List1->count(), saved.size());
        const auto shown = [w] {
            QStringList names;
            for (int i = 0; i < w->List1->count(); ++i)
                names << w->List1->item(i)->text();
            return names;
        };
        const auto pressServerList = [&] {
            w->StatusBar1->setText(QString());
            dialogs.answer(Msg::Yes);
            QTest::mouseClick(w->cmdServerList, Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(!w->StatusBar1->text().isEmpty(), 5000);
        };
        // What the server lists, and what a list of it all costs.
        pressServerList();
        QStringList all = shown();
        qint64 cost = 0;
        for (const QString &name : all)
            cost += GroupListBound::EntryCost + name.size();
        QVERIFY(all.size() > saved.size() + 2 && all.size() == QSet<QString>(all.begin(), all.end()).size());
        // (Room for the server's own list, whatever lines of it name no group.)
        const qint64 bound = std::exchange(GroupListBound::MaxCost, pastBound ? cost - 1 : 2 * cost);
        const auto restore = qScopeGuard([bound] { GroupListBound::MaxCost = bound; });
        if (pastBound) {
            all.removeLast();
            QTest::mouseClick(w->cmdLocal, Qt::LeftButton); // the saved list again, then the server's to the bound
        }
        for (int press = pastBound ? 1 : 2; press <= 3; ++press)
            pressServerList();
        QCOMPARE(w->StatusBar1->text(), pastBound ? QStringLiteral("Group list too long: %1 groups are listed; the rest "
                                                                   "was not added.").arg(all.size())
                                                  : QStringLiteral("List Download"));
        QCOMPARE(shown(), all);
        QTest::mouseClick(w->cmdSave, Qt::LeftButton);
        QTest::mouseClick(w->cmdLocal, Qt::LeftButton);
        QCOMPARE(w->StatusBar1->text(), QStringLiteral("Finished getting list."));
        QCOMPARE(shown(), all);
    }

    // Articles in any charset they declare read as written, each header
    // word in its own: a UTF-8 post with its headers' words encoded, a
    // Latin-1 one sent quoted-printable with a Q-encoded subject, one that
    // declares nothing (read as Latin-1), KOI8-R, ISO-8859-2 and ISO-8859-7
    // (the last in base64), windows-1252 with its euro sign 0x80, and a
    // charset nobody knows, read as Latin-1 and named in the error log.
    // The article pane holds the article alone: no status line, no ".".
    void articlesReadInTheirDeclaredCharset()
    {
        if (m_innStart == ServerStart::NotInstalled)
            QSKIP(qPrintable(m_innWhy));
        QVERIFY2(m_inn, qPrintable(m_innWhy));
        QVERIFY(m_inn->post(QStringLiteral("local.general"), QStringLiteral("Café € — 日本"), QStringLiteral("Zoë"),
                            QStringLiteral("Prix 5 € — ’net’\r\n日本")));
        const auto article = [](const QByteArray &subject, const QByteArray &from, const QByteArray &charset,
                                const QByteArray &coding, const QByteArray &body) {
            return "From: " + from + "\r\nNewsgroups: local.general\r\nSubject: " + subject
                   + (charset.isEmpty() ? QByteArray()
                                        : "\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=\"" + charset
                                              + "\"\r\nContent-Transfer-Encoding: " + coding)
                   + "\r\n\r\n" + body;
        };
        const QList<QByteArray> articles = {
            article("=?ISO-8859-1?Q?Cr=E8me_br=FBl=E9e?= =?ISO-8859-1?Q?_=E0_5?=", "jo@example.com", "ISO-8859-1",
                    "quoted-printable", "Cr=E8me =E0 la long=\r\nue ligne"),
            article("Plain", "jo@example.com", "", "", "Caf\xe9 cr\xe8me"),
            article("=?KOI8-R?B?8NLJ18XUIM3J0g==?=", "=?koi8-r?Q?=E9=D7=C1=CE?= <ivan@example.com>", "KOI8-R", "8bit",
                    "\xf0\xd2\xc9\xd7\xc5\xd4 \xcd\xc9\xd2"),
            article("=?iso-8859-2?Q?Za=BF=F3=B3=E6_g=EA=B6l=B1?=", "jo@example.com", "iso-8859-2", "8bit",
                    "Za\xbf\xf3\xb3\xe6 g\xea\xb6l\xb1 ja\xbc\xf1"),
            article("=?ISO-8859-7?B?yuHr5+zd8eE=?=", "jo@example.com", "ISO-8859-7", "base64", "yuHr5+zd8eEg6vzz7OU=\r\n"),
            article("=?windows-1252?Q?=80_5?=", "jo@example.com", "windows-1252", "8bit", "\x80 5 \x93quoted\x94"),
            article("Klingon", "jo@example.com", "x-klingon", "8bit", "Qapla\xe9"),
        };
        for (const QByteArray &a : articles)
            QVERIFY(m_inn->postArticle(a));
        ScriptedDialogs dialogs;
        News *w = open(m_inn->port());
        QTRY_VERIFY_WITH_TIMEOUT(w->client.Connected, 5000);
        w->List1->addItem(QStringLiteral("local.general"));
        openGroup(w, w->List1->item(w->List1->count() - 1));
        QTRY_COMPARE_WITH_TIMEOUT(w->FGModel->Rows(), 2 + 8, 20000);
        const QStringList subjects = {QStringLiteral("Café € — 日本"), QStringLiteral("Crème brûlée à 5"),
                                      QStringLiteral("Plain"), QStringLiteral("Привет мир"),
                                      QStringLiteral("Zażółć gęślą"), QStringLiteral("Καλημέρα"),
                                      QStringLiteral("€ 5"), QStringLiteral("Klingon")};
        const QStringList bodies = {QStringLiteral("Prix 5 € — ’net’\n日本"), QStringLiteral("Crème à la longue ligne"),
                                    QStringLiteral("Café crème"), QStringLiteral("Привет мир"),
                                    QStringLiteral("Zażółć gęślą jaźń"), QStringLiteral("Καλημέρα κόσμε"),
                                    QStringLiteral("€ 5 “quoted”"), QStringLiteral("Qaplaé")};
        QCOMPARE(w->FGModel->TextMatrix(2, 3), QStringLiteral("Zoë <poster@example.com>"));
        QCOMPARE(w->FGModel->TextMatrix(5, 3), QStringLiteral("Иван <ivan@example.com>"));
        for (int i = 0; i < subjects.size(); ++i) {
            QCOMPARE(w->FGModel->TextMatrix(2 + i, 1), subjects[i]);
            clickArticle(w, 2 + i);
            QTRY_COMPARE_WITH_TIMEOUT(w->Text2->toPlainText(), bodies[i], 5000);
        }
        QFile logFile(DataDir + QStringLiteral("/ErrorLog.txt"));
        QVERIFY(logFile.open(QIODevice::ReadOnly));
        QVERIFY(logFile.readAll().contains("Unknown character set \"x-klingon\""));
    }

    // Group names the user types past Latin-1 are kept in "Server.lst"
    // (a Latin-1 name in its old bytes), read back whole, and opened on the
    // server, which names such groups in UTF-8.
    void groupNamesInAnyLanguage()
    {
        if (m_innStart == ServerStart::NotInstalled)
            QSKIP(qPrintable(m_innWhy));
        QVERIFY2(m_inn, qPrintable(m_innWhy));
        const QString kanji = QStringLiteral("local.\u65e5\u672c");
        QVERIFY(m_inn->postArticle("From: jo@example.com\r\nNewsgroups: " + kanji.toUtf8() + "\r\nSubject: Kanji\r\n\r\nbody"));
        ScriptedDialogs dialogs;
        News *w = open(m_inn->port());
        QTRY_VERIFY_WITH_TIMEOUT(w->client.Connected, 5000);
        w->List1->clear();
        for (const QString &name : {QStringLiteral("fr.caf\u00e9"), kanji}) {
            dialogs.answerInput(name);
            QTest::mouseClick(w->cmdAdd, Qt::LeftButton);
        }
        QTest::mouseClick(w->cmdSave, Qt::LeftButton);
        QFile saved(DataDir + QStringLiteral("/Server.lst"));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), "fr.caf\xe9\r\n" + kanji.toUtf8() + "\r\n");
        w->List1->clear();
        QTest::mouseClick(w->cmdLocal, Qt::LeftButton);
        QCOMPARE(w->List1->count(), 2);
        QCOMPARE(w->List1->item(0)->text(), QStringLiteral("fr.caf\u00e9"));
        QCOMPARE(w->List1->item(1)->text(), kanji);
        openGroup(w, w->List1->item(1));
        QTRY_COMPARE_WITH_TIMEOUT(w->FGModel->Rows(), 2 + 1, 20000);
        QCOMPARE(w->FGModel->TextMatrix(2, 1), QStringLiteral("Kanji"));
    }

    // A server named "host:port" is reached on that port (the default one
    // has nobody listening); the server's group list shows a UTF-8 name as
    // written, and that group opens in its own bytes.
    void serverWithItsPortAndItsGroupNames()
    {
        if (m_innStart == ServerStart::NotInstalled)
            QSKIP(qPrintable(m_innWhy));
        QVERIFY2(m_inn, qPrintable(m_innWhy));
        const QString kanji = QStringLiteral("local.\u65e5\u672c");
        QVERIFY(m_inn->postArticle("From: jo@example.com\r\nNewsgroups: " + kanji.toUtf8()
                                   + "\r\nSubject: Listed\r\n\r\nlisted body"));
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const int dead = probe.serverPort();
        probe.close();
        ScriptedDialogs dialogs;
        News *w = open(dead);
        QTRY_VERIFY_WITH_TIMEOUT(!w->client.Connected && w->cmdConnect->isEnabled(), 5000);
        QTest::mouseClick(w->lblNav[2], Qt::LeftButton);
        w->txtServer->setFocus();
        w->txtServer->selectAll();
        QTest::keyClicks(w->txtServer, QStringLiteral("127.0.0.1:%1").arg(m_inn->port()));
        QTest::mouseClick(w->cmdApply, Qt::LeftButton);
        QTest::mouseClick(w->cmdConnect, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(w->client.Connected, 5000);
        w->List1->clear();
        dialogs.answer(Msg::Yes);
        QTest::mouseClick(w->cmdServerList, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(w->StatusBar1->text(), QStringLiteral("List Download"), 5000);
        const QList<QListWidgetItem *> found = w->List1->findItems(kanji, Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        openGroup(w, found.first());
        QTRY_VERIFY_WITH_TIMEOUT(w->List2->count() > 0 && w->client.NewsCommand == QLatin1String("None"), 20000);
        int listed = -1;
        for (int r = 2; r < w->FGModel->Rows(); ++r)
            if (w->FGModel->TextMatrix(r, 1) == QLatin1String("Listed"))
                listed = r;
        QVERIFY(listed >= 2);
        clickArticle(w, listed);
        QTRY_COMPARE_WITH_TIMEOUT(w->Text2->toPlainText(), QStringLiteral("listed body"), 5000);
    }

    // "Save List" that cannot write the list says so and stays ready for
    // another try; once it can, the list is written and the button greys.
    void saveListThatCannotBeWrittenIsSaid()
    {
        News *w = open(0);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QTRY_VERIFY_WITH_TIMEOUT(!w->StatusBar1->text().startsWith(QStringLiteral("Connecting")), 5000);
        w->List1->addItem(QStringLiteral("alt.kept"));
        w->cmdSave->setEnabled(true);
        const QString list = DataDir + QStringLiteral("/Server.lst");
        QVERIFY(QDir().mkpath(list)); // a folder where the list goes
        QTest::mouseClick(w->cmdSave, Qt::LeftButton);
        QVERIFY2(w->StatusBar1->text().startsWith(QStringLiteral("Can Not save List to Server.lst: ")),
                 qPrintable(w->StatusBar1->text()));
        QVERIFY(w->cmdSave->isEnabled());
        QVERIFY(QDir(list).removeRecursively());
        QTest::mouseClick(w->cmdSave, Qt::LeftButton);
        QFile saved(list);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), QByteArray("alt.kept\r\n"));
        QVERIFY(!w->cmdSave->isEnabled());
    }

    // A group reply and the first selection in one packet, a header cut in
    // the middle of a line: one row, read whole; the walk ends at 421.
    void repliesTogetherOrInPieces()
    {
        ScriptedNntpPeer peer({{"MODE READER", "200 reader\r\n"},
                               {"GROUP", "211 1 7 7 alt.test\r\n223 7 <a@b> selected\r\n"},
                               {"HEAD", "221 7 <a@b>\r\nFrom: jo@example.com\r\nSubject: Hel|lo there\r\nDate: 1 Dec 2026\r\n"
                                        "Lines: 3\r\n.\r\n"},
                               {"NEXT", "421 no next article\r\n"},
                               {"BODY", "222 7 <a@b>\r\nfirst| line\r\n..second\r\n.\r\n"}});
        ScriptedDialogs dialogs;
        News *w = listTestGroup(peer);
        QVERIFY(w);
        QCOMPARE(w->FGModel->Rows(), 3);
        QCOMPARE((QStringList{w->FGModel->TextMatrix(2, 1), w->FGModel->TextMatrix(2, 2), w->FGModel->TextMatrix(2, 4),
                              w->FGModel->TextMatrix(2, 5)}),
                 (QStringList{"Hello there", "1 Dec 2026", "3", "7"}));
        clickArticle(w, 2);
        QTRY_COMPARE_WITH_TIMEOUT(w->Text2->toPlainText(), QStringLiteral("first line\n.second"), 5000);
        QCOMPARE(peer.lines.mid(1), (QStringList{"GROUP alt.test", "STAT 7", "HEAD", "NEXT", "BODY 7"}));
    }

    // Each hostile text typed (where keys can) and pasted into the real Add
    // box: one line is added and opened with one GROUP line, a line break
    // is refused. Nor does a line break from the server (in a listed name,
    // an article number) reach it: every command goes as one line.
    void everyCommandIsOneLine()
    {
        ScriptedNntpPeer peer({{"MODE READER", "200 reader\r\n"},
                               {"LIST", "215 list\r\nalt.cr\rQUIT 1 y\r\nalt.lf\nQUIT 1 y\r\nalt.first 1 y\r\n"
                                        "alt.walk 1 y\r\n.\r\n"},
                               {"GROUP alt.first", "211 1 7\nQUIT 7 alt.first\r\n"},
                               {"GROUP alt.walk", "211 1 7 7 alt.walk\r\n"},
                               {"GROUP", "411 no such group\r\n"},
                               {"STAT 7", "223 7 <a@b>\r\n"},
                               {"HEAD", "221 7\nQUIT <a@b>\r\nSubject: s\r\nDate: d\r\n.\r\n"},
                               {"NEXT", "421 none\r\n"}});
        WidgetDialogs boxes;
        DialogHandler *const scripted = setDialogHandler(&boxes);
        const auto restore = qScopeGuard([scripted] { setDialogHandler(scripted); });
        News *w = open(peer.port());
        QTRY_VERIFY_WITH_TIMEOUT(w->client.Connected && !peer.lines.isEmpty(), 5000);
        for (const HostileText &h : hostileTexts()) {
            const bool oneLine = !h.text.contains(QLatin1Char('\r')) && !h.text.contains(QLatin1Char('\n'));
            for (bool paste : {!oneLine, true}) { // (Enter ends the box: keys type no line break)
                const int count = w->List1->count();
                const qsizetype sent = peer.received.size();
                intoAddBox(h.text, paste);
                QTest::mouseClick(w->cmdAdd, Qt::LeftButton);
                QCOMPARE(w->List1->count(), count + int(oneLine));
                QCOMPARE(w->StatusBar1->text().startsWith(QLatin1String("The group was not added")), !oneLine);
                if (!oneLine)
                    continue;
                w->List1->setCurrentRow(count);
                QTest::mouseClick(w->cmdListGroup, Qt::LeftButton);
                QTRY_COMPARE_WITH_TIMEOUT(peer.received.mid(sent), "GROUP " + h.text.toUtf8() + "\r\n", 5000);
            }
        }
        const int listed = w->List1->count();
        ScriptedDialogs dialogs;
        dialogs.answer(Msg::Yes);
        QTest::mouseClick(w->cmdServerList, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(w->List1->count(), listed + 2, 5000);
        w->List1->setCurrentRow(listed);
        QTest::mouseClick(w->cmdListGroup, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(w->StatusBar1->text(),
                                  QStringLiteral("STAT was not sent: a name or number in it holds a line break."), 5000);
        w->List1->setCurrentRow(listed + 1);
        QTest::mouseClick(w->cmdListGroup, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(w->FGModel->Rows(), 3, 5000);
        clickArticle(w, 2);
        QCOMPARE(w->StatusBar1->text(), QStringLiteral("BODY was not sent: a name or number in it holds a line break."));
        QCOMPARE(peer.received.count('\r') + peer.received.count('\n'), 2 * peer.received.count("\r\n"));
    }

    // "Local List" takes the lines of "Server.lst" the server's list takes:
    // none holding a NUL or a CR, nor an empty one or one of blanks; the
    // server's list of them adds none. A NUL in an article number is said.
    void localListTakesWhatTheServersListTakes()
    {
        QByteArray saved, listed = "215 list\r\n";
        for (const QByteArray &line : {QByteArray("alt.good"), QByteArray("alt.nul\0name", 12), QByteArray("alt.cr\rname"),
                                       QByteArray(), QByteArray("   "), QByteArray("alt.last")}) {
            saved += line + "\r\n";
            listed += line + " 1 1 y\r\n";
        }
        QVERIFY(saveFileAtomically(DataDir + QStringLiteral("/Server.lst"), saved));
        ScriptedNntpPeer peer({{"MODE READER", "200 reader\r\n"}, {"LIST", QString::fromLatin1(listed + ".\r\n")},
                               {"GROUP", QString::fromLatin1(QByteArray("211 1 7\0 7 alt.good\r\n", 21))}});
        ScriptedDialogs dialogs;
        News *w = open(peer.port());
        QTRY_VERIFY_WITH_TIMEOUT(w->client.Connected, 5000);
        QTest::mouseClick(w->cmdLocal, Qt::LeftButton);
        dialogs.answer(Msg::Yes);
        QTest::mouseClick(w->cmdServerList, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(w->StatusBar1->text(), QStringLiteral("List Download"), 5000);
        QCOMPARE(w->List1->count(), 2);
        QCOMPARE(w->List1->item(1)->text(), QStringLiteral("alt.last"));
        openGroup(w, w->List1->item(0));
        QTRY_COMPARE_WITH_TIMEOUT(w->StatusBar1->text(),
                                  QStringLiteral("STAT was not sent: a name or number in it holds a NUL character."), 5000);
    }

    // A group list that keeps coming for longer than the time limit is
    // read whole (each arrival starts the limit again); a list cut off
    // before its "." adds nothing, and the hang-up is said at once.
    void groupListsSlowAndCutOff()
    {
        QString slow = QStringLiteral("215 list follows\r\n");
        for (int i = 1; i <= 40; ++i)
            slow += QStringLiteral("|alt.slow%1 10 1 y\r\n").arg(i);
        for (const QString &list : {slow + QStringLiteral("|.\r\n"), QStringLiteral("215 list\r\n|alt.a 1 1 y\r\n|!")}) {
            ScriptedNntpPeer peer({{"MODE READER", "200 reader\r\n"}, {"LIST", list}});
            peer.gapMs = 100; // 4 s in all against a limit of 2 s
            ScriptedDialogs dialogs;
            News *w = open(peer.port());
            QTRY_VERIFY_WITH_TIMEOUT(w->client.Connected, 5000);
            dialogs.answer(Msg::Yes);
            QTest::mouseClick(w->cmdServerList, Qt::LeftButton);
            const bool whole = list.endsWith(QLatin1String("\r\n"));
            QTRY_COMPARE_WITH_TIMEOUT(w->StatusBar1->text(), whole ? QStringLiteral("List Download")
                                                                   : QStringLiteral("Disconnected From 127.0.0.1"), 15000);
            QCOMPARE(w->List1->count(), whole ? 40 : 0);
            QCOMPARE(w->cmdConnect->isEnabled(), !whole);
            cleanup();
            init();
        }
    }

    // A refused connection is said in words, and Connect is usable again.
    void refusedConnectionIsSaidInWords()
    {
        DeadPort dead;
        News *w = open(dead.port());
        QTRY_COMPARE_WITH_TIMEOUT(w->StatusBar1->text(), QStringLiteral("Connection refused by 127.0.0.1"), 5000);
        QVERIFY(w->cmdConnect->isEnabled());
    }

    // The window's Alt keys act from every field without typing into it;
    // Alt+C while connected leaves Connect disabled; Alt+D says QUIT, and
    // so does the close box.
    void keysFromEveryFieldAndTheCloseBox()
    {
        ScriptedNntpPeer peer(QList<QPair<QString, QString>>{{"MODE READER", "200 reader\r\n"}});
        News *w = open(peer.port());
        QTRY_VERIFY_WITH_TIMEOUT(w->client.Connected, 5000);
        w->List1->setFocus();
        QTest::keyClick(w->List1, Qt::Key_C, Qt::AltModifier);
        QCOMPARE(w->StatusBar1->text(), QStringLiteral("Already connected : 127.0.0.1"));
        QVERIFY(!w->cmdConnect->isEnabled());
        QTest::keyClick(w->List1, Qt::Key_O, Qt::AltModifier);
        w->txtServer->setFocus();
        QTest::keyClick(w->txtServer, Qt::Key_G, Qt::AltModifier);
        QCOMPARE(w->pages->currentIndex(), 0);
        QCOMPARE(w->txtServer->text(), QStringLiteral("127.0.0.1"));
        QTest::keyClick(w->List1, Qt::Key_M, Qt::AltModifier);
        w->Text2->setFocus();
        QTest::keyClick(w->Text2, Qt::Key_D, Qt::AltModifier);
        QTRY_VERIFY_WITH_TIMEOUT(peer.lines.contains(QStringLiteral("QUIT")) && !w->client.Connected, 5000);
        QTest::keyClick(w->Text2, Qt::Key_X, Qt::AltModifier);
        QVERIFY(!newsWindow());

        ScriptedNntpPeer again(QList<QPair<QString, QString>>{{"MODE READER", "200 reader\r\n"}});
        w = open(again.port());
        QTRY_VERIFY_WITH_TIMEOUT(w->client.Connected, 5000);
        w->close();
        QVERIFY(!newsWindow());
        QTRY_VERIFY_WITH_TIMEOUT(again.lines.contains(QStringLiteral("QUIT")), 5000);
    }

    // At the window's first size the grid's headings, and the dates and
    // senders of the articles, can be read whole (the grid scrolls sideways
    // as far as they need).
    void gridTextsAreReadable()
    {
        ScriptedNntpPeer peer({{"MODE READER", "200 reader\r\n"},
                               {"GROUP", "211 1 7 7 alt.test\r\n223 7 <a@b> selected\r\n"},
                               {"HEAD", "221 7 <a@b>\r\nFrom: Joanna Quintero-Smith <joanna.quintero@example.com>\r\n"
                                        "Subject: Rates\r\nDate: Wed, 02 Dec 2026 10:15:42 +0000\r\nLines: 3\r\n.\r\n"},
                               {"NEXT", "421 no next article\r\n"}});
        News *w = listTestGroup(peer);
        QVERIFY(w && QTest::qWaitForWindowExposed(w));
        QCOMPARE(w->FGModel->Rows(), 3);
        const auto cutTexts = [w] {
            QStringList cut;
            for (int row : {0, 2}) {
                for (int col = 1; col <= 4; ++col) {
                    w->FGModel->setLeftCol(col);
                    const FlexGridView::CellStyle cell = w->FG->cellStyle(row, col);
                    if (w->FG->cellRect(row, col).width() <= QFontMetrics(cell.font).horizontalAdvance(cell.text))
                        cut << cell.text;
                }
            }
            return cut.join(QLatin1Char('|'));
        };
        QTRY_COMPARE(cutTexts(), QString());
    }

    // A server that stops answering: the wait ends with a word and the
    // connection goes; a body is not asked for without a connection.
    void silentServer()
    {
        ScriptedNntpPeer peer(QList<QPair<QString, QString>>{{"MODE READER", "200 reader\r\n"}});
        ScriptedDialogs dialogs;
        News *w = open(peer.port());
        w->client.WaitSeconds = 1;
        QTRY_VERIFY_WITH_TIMEOUT(w->client.Connected, 5000);
        w->List1->addItem(QStringLiteral("alt.quiet"));
        w->List1->setCurrentRow(w->List1->count() - 1);
        QTest::mouseClick(w->cmdListGroup, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(w->StatusBar1->text(), QStringLiteral("No answer from 127.0.0.1"), 5000);
        QVERIFY(!w->client.Connected);
        w->FGModel->setRows(3);
        w->FGModel->setTextMatrix(2, 5, QStringLiteral("1"));
        QTest::mouseClick(w->FG->viewport(), Qt::LeftButton, {}, w->FG->cellRect(2, 1).center());
        QCOMPARE(w->StatusBar1->text(), QStringLiteral("Must Connect to News Server"));
    }
};

QTEST_MAIN(TestNewsReader)
#include "tst_newsreader.moc"
