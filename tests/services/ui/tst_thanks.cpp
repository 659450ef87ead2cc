/*
 * Tests the first-run feedback window against a temporary settings profile. The helpers write the
 * settings the window reads, open it, and read back what it stored. Each test fills the form,
 * drives SendData or the Close button, and checks four things: the stored "Thanks" flag, the
 * queued feedback text, which dialogs were shown, and the order in which closing queues mail,
 * reads the portfolio and stock set, and opens the main window. Stock, portfolio and window state
 * are global, so cleanup resets all of them after every test.
 */
#include "core/Portfolio.h"
#include "core/Registry.h"
#include "core/StartupHooks.h"
#include "core/StockSet.h"
#include "core/Stocks.h"
#include "core/Version.h"
#include "platform/SettingsStore.h"
#include "platform/Sleep.h"
#include "services/ui/Thanks.h"
#include "support/DropDeleted.h"
#include "support/FileSizeLimit.h"
#include "support/ScriptedDialogs.h"
#include "support/Seed.h"
#include "support/TempProfile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

namespace {
// Returns an empty optional when the setting is absent, so tests can tell "never written" apart
// from an empty value.
std::optional<QString> stored(const char *name)
{
    return SettingsStore::value(QString::fromLatin1(ProgramKey), QString::fromLatin1(name));
}

// With a null thanks the "Thanks" setting is left as it stands, so a value stored by an earlier
// window carries over to the next one. The mail server is always written; its default is long
// enough that SendData does not ask for one.
Thanks *loaded(const char *thanks = nullptr, const char *mailServer = "smtp.c.example")
{
    if (thanks)
        SaveSetting(QStringLiteral("Thanks"), QString::fromLatin1(thanks));
    SaveSetting(QStringLiteral("EmailServer"), QString::fromLatin1(mailServer));
    ShowThanks();
    return thanksWindow();
}
} // namespace

class TestThanks : public QObject
{
    Q_OBJECT

private slots:
    // A no-op sleep handler makes any pause the code under test takes return at once.
    void init() { setSleepHandler([](int) {}); }

    // Every step clears global state that the next test would otherwise inherit: the window,
    // deferred deletions, the main-window hook, the sleep hook, and the in-memory stocks and
    // portfolio.
    void cleanup()
    {
        UnloadThanks();
        dropDeleted();
        setMainFormOpener({});
        setSleepHandler({});
        resetStocks();
        resetPortfolio();
    }

    // With no "Thanks" setting, loading checks the box and stores "1"; clicking it stores "0". The
    // reload does not pass the flag again, so the unchecked box shows the window read back its own
    // "0".
    void checkBoxFollowsAndStoresThanks()
    {
        TempProfile profile;
        profile.createProgramKey();
        Thanks *form = loaded();
        QVERIFY(form->chkPrompt->isChecked());
        QCOMPARE(stored("Thanks"), QStringLiteral("1"));
        QCOMPARE(form->cboCountry->count(), 226);
        QCOMPARE(form->cboWhere->currentText(), QString()); // nothing preselected
        form->chkPrompt->click();
        QCOMPARE(stored("Thanks"), QStringLiteral("0"));

        UnloadThanks();
        QVERIFY(!loaded()->chkPrompt->isChecked());
        QCOMPARE(stored("Thanks"), QStringLiteral("0"));
    }

    // Each %1 is later replaced by a 52-underscore rule. Unanswered fields still produce their
    // labelled lines, with nothing after the dots.
    void messageHoldsTheAnswersExactly_data()
    {
        QTest::addColumn<bool>("answerAll");
        QTest::addColumn<QString>("answers");
        QTest::newRow("all, typed country, two comment lines") << true
            << QStringLiteral("Group age....... 34-42\r\nGender.......... Female\r\nCountry......... Atlantis\r\n"
                              "Zip............. 04011\r\nParchase........ Yes\r\n"
                              "Heard........... I'm long time Brindlewick user\r\n%1\r\n"
                              "Comments: Fine tool.\r\nMore charts, please.\r\n%1");
        QTest::newRow("comments only") << false
            << QStringLiteral("Group age....... \r\nGender.......... \r\nCountry......... \r\nZip............. \r\n"
                              "Parchase........ \r\nHeard........... \r\n%1\r\nComments: Fine tool.\r\n"
                              "More charts, please.\r\n%1");
    }

    void messageHoldsTheAnswersExactly()
    {
        QFETCH(bool, answerAll);
        QFETCH(QString, answers);
        TempProfile profile;
        profile.createProgramKey();
        // The earlier Q_Message must be replaced, not appended to.
        SaveSetting(QStringLiteral("Email"), QStringLiteral("me@c.example"));
        SaveSetting(QStringLiteral("Q_Message"), QStringLiteral("an older message"));
        Thanks *form = loaded();
        if (answerAll) {
            // These indexes select the age group, gender, purchase answer and source of the first
            // row's expected text. The country is typed rather than picked from the list.
            form->cboGroup->setCurrentIndex(2);
            form->cboGender->setCurrentIndex(1);
            form->cboCountry->setEditText(QStringLiteral("Atlantis"));
            form->txtZip->setText(QStringLiteral("04011"));
            form->cboPar->setCurrentIndex(0);
            form->cboWhere->setCurrentIndex(8);
        }
        // The comment's plain newline comes out as CRLF in the message.
        form->txtComments->setPlainText(QStringLiteral("Fine tool.\nMore charts, please."));

        form->SendData();

        const QString head = QStringLiteral("    Brindlewick Pellor Brindlewick 5.2 First Time User Feedback\r\n    ________________________________________\r\n\r\n"
                             "Date............ %1\r\nFrom............ me@c.example\r\n");
        const QString tail = answers.arg(QString(52, QLatin1Char('_')));
        const QString message = stored("Q_Message").value_or(QString());
        const QLocale locale = QLocale::system();
        // Yesterday's date is also accepted, because the day can change between SendData and this
        // check.
        QVERIFY2(message == head.arg(locale.toString(QDate::currentDate(), QLocale::ShortFormat)) + tail
                     || message == head.arg(locale.toString(QDate::currentDate().addDays(-1), QLocale::ShortFormat)) + tail,
                 qPrintable(message));
        QCOMPARE(QueuedMail, message);
        // Every character of it survives the mail's single-byte text.
        QCOMPARE(QString::fromLatin1(message.toLatin1()), message);
    }

    void nothingQueuedWithoutAnswersOrMailServer()
    {
        TempProfile profile;
        profile.createProgramKey();
        ScriptedDialogs dialogs;
        // A one-character server makes SendData prompt for one, once the answers are complete
        // enough to send.
        Thanks *form = loaded(nullptr, "m"); // one character: the server is asked for
        form->cboGroup->setCurrentIndex(0);
        form->txtZip->setText(QStringLiteral("12345"));
        form->cboPar->setCurrentIndex(1);
        form->cboWhere->setCurrentIndex(0);
        // Only zip, group, purchase and source are filled here.
        form->SendData(); // no gender, country or comments: nothing, not even the question
        QVERIFY(dialogs.shown().isEmpty());
        QVERIFY(!stored("Q_Message"));

        form->cboGender->setCurrentIndex(0);
        // An empty input answer acts as Cancel: the old server and the absence of a message both
        // remain.
        dialogs.answerInput(QString());
        form->SendData(); // Cancel
        QCOMPARE(dialogs.shown().size(), 1);
        QCOMPARE(dialogs.shown()[0].title, QStringLiteral("Mail Server"));
        QCOMPARE(stored("EmailServer"), QStringLiteral("m"));
        QVERIFY(!stored("Q_Message"));

        dialogs.answerInput(QStringLiteral("smtp.d.example"));
        form->SendData();
        QCOMPARE(stored("EmailServer"), QStringLiteral("smtp.d.example"));
        // Gender index 0 yields "Male".
        QVERIFY(stored("Q_Message")->contains(QStringLiteral("Gender.......... Male")));

        SaveSetting(QStringLiteral("EmailServer"), QStringLiteral("mx")); // two characters: not asked
        form->SendData();
        // The count stays at 2, so the two-character server was not questioned.
        QCOMPARE(dialogs.shown().size(), 2);
    }

    void closeQueuesReadsTheDataAndOpensTheMainWindow()
    {
        TempProfile profile;
        profile.createProgramKey();
        seedSet([&](SetRecords &s) { s[0].Symbol = QStringLiteral("ACME"); });
        SaveStocks();
        seedPortfolio([&](PortArray &p) { p[1].Symbol = QStringLiteral("ACME"); });
        WritePortfolio();
        resetStocks();
        resetPortfolio();
        QStringList seen;
        // The hook records the state at the moment the main window opens. When Close is clicked,
        // the message is already queued and the portfolio is re-read, while the feedback window
        // still exists and the stock set is not yet read.
        setMainFormOpener([&] {
            seen << QStringLiteral("main");
            if (stored("Q_Message"))
                seen << QStringLiteral("queued");
            if (PortCount == 1)
                seen << QStringLiteral("portfolio read");
            if (thanksWindow())
                seen << QStringLiteral("still shown");
            if (SetCount == 0)
                seen << QStringLiteral("set not yet read");
        });
        Thanks *form = loaded();
        form->txtComments->setPlainText(QStringLiteral("ok"));

        QTest::mouseClick(form->cmdClose, Qt::LeftButton);

        QCOMPARE(seen, (QStringList{QStringLiteral("main"), QStringLiteral("queued"), QStringLiteral("portfolio read"),
                                    QStringLiteral("still shown"), QStringLiteral("set not yet read")}));
        QVERIFY(!thanksWindow());
        // The set is read after the main window opens, restoring the saved symbol.
        QCOMPARE(Sets[0].Symbol, QStringLiteral("ACME"));

        // Closed by the window system with nothing to queue: the chain still goes on.
        seen.clear();
        // Closing through the window system, with no comments entered, still opens the main
        // window.
        loaded()->close();
        QCOMPARE(seen.value(0), QStringLiteral("main"));
        QVERIFY(!thanksWindow());
    }

    // What a failed save kept (the run's rating and last sale, on a full
    // disk) outlives the records' reading at Close: it is filed
    // first, or kept and said; with room again it reaches the files.
    void closeKeepsWhatAFailedSaveKept()
    {
        TempProfile profile;
        profile.createProgramKey();
        seedSet([&](SetRecords &s) { s[0].Symbol = QStringLiteral("ACME"); });
        QVERIFY(SaveStocks());
        seedPortfolio([&](PortArray &p) { p[1].Symbol = QStringLiteral("ACME"); });
        QVERIFY(WritePortfolio());
        setMainFormOpener([] {});
        ScriptedDialogs dialogs;
        {
            // A 16-byte file limit makes every save in this scope fail, including the window's own
            // settings.
            FileSizeLimit full(16);
            QVERIFY(stockSet().setRating(QStringLiteral("ACME"), 3.5f) && !SaveStocks());
            QVERIFY(portfolio().applyLastSale(QStringLiteral("ACME"), QStringLiteral("12 1/2")) && !WritePortfolio());
            QTest::mouseClick(loaded()->cmdClose, Qt::LeftButton);
            QVERIFY(!thanksWindow());
        }
        // After Close, the in-memory rating and last sale survive the reading that Close triggers,
        // and they are still marked unsaved.
        QCOMPARE(Sets[0].Rating, 3.5f);
        QCOMPARE(Port[1].Extra, QStringLiteral("12 1/2"));
        QVERIFY(stockSet().unsaved() && portfolio().unsaved());
        QStringList titles;
        for (const ScriptedDialogs::Shown &box : dialogs.shown())
            titles << box.title;
        // (The questionnaire's own settings could not be stored either.)
        QCOMPARE(titles.mid(titles.size() - 2), QStringList({"Portfolio not saved", "Stock group not saved"}));
        // With room again the next reading files them first.
        QVERIFY(stockSet().read().done() && portfolio().read().done());
        QCOMPARE(readSetFile(0)[0].Rating, 3.5f);
        QCOMPARE(Port[1].Extra, QStringLiteral("12 1/2"));
        QVERIFY(!stockSet().unsaved() && !portfolio().unsaved());
    }
};

QTEST_MAIN(TestThanks)
#include "tst_thanks.moc"
