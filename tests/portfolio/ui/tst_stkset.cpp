// The stock-set editor driven as a user drives it: clicks on its labels,
// lists and buttons, answers typed into its boxes; checked on the bytes of
// the set files.
#include "support/MainWindowParts.h"
#include "core/DataDir.h"
#include "core/StockSet.h"
#include "core/Registry.h"
#include "core/SharedState.h"
#include "core/Sites.h"
#include "core/Stocks.h"
#include "core/UpdateGuard.h"
#include "support/OwnerReset.h"
#include "mainwindow/ui/frmMain.h"
#include "platform/PathResolver.h"
#include "platform/UrlOpener.h"
#include "platform/ui/PictureBox.h"
#include "portfolio/StockSetNames.h"
#include "portfolio/ui/Properties.h"
#include "portfolio/ui/StkSet.h"
#include "retrieval/AutoUpdate.h"
#include "transport/UpdateRun.h"
#include "retrieval/ui/Options.h"
#include "support/FileSizeLimit.h"
#include "support/RecordingMainWindow.h"
#include "support/PriceRuns.h"
#include "support/ScriptedDialogs.h"
#include "support/Seed.h"
#include "support/TempProfile.h"
#include "support/UserInput.h"
#include "support/site/FixtureSite.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <QScopeGuard>

namespace {

void writeSet(short n, const QStringList &symbols)
{
    resetStocks();
    resetStocks(Sets, short(n));
    for (int i = 0; i < symbols.size(); ++i)
        seedSet([&](SetRecords &s) { s[size_t(i)].Symbol = symbols[i]; });
    QVERIFY(SaveStocks());
    // The program as it starts: set 0 current, as its file holds it.
    resetStocks();
    QVERIFY(ReadStocks().done());
}

QByteArray setBytes(short n)
{
    QFile f(resolvePath(setFilePath(n)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList symbolsOnDisk(short n)
{
    // The file itself: the owner's records are left as they are.
    QStringList symbols;
    for (const StockRec &s : readSetFile(n))
        if (!s.Symbol.isEmpty())
            symbols << s.Symbol;
    return symbols;
}

QStringList listed(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

void clickRow(QListWidget *list, int row)
{
    list->scrollToItem(list->item(row));
    const QPoint at = list->visualItemRect(list->item(row)).center();
    QTest::mouseMove(list->viewport(), at);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
}

// A set file with the stocks at the records given, alerts and all.
void writeRecords(short n, const QList<std::pair<int, StockRec>> &records)
{
    resetStocks();
    resetStocks(Sets, short(n));
    for (const auto &[at, rec] : records)
        seedSet([&](SetRecords &s) { s[size_t(at)] = rec; });
    QVERIFY(SaveStocks());
    // The program as it starts: set 0 current, as its file holds it.
    resetStocks();
    QVERIFY(ReadStocks().done());
}

StockRec stock(const char *symbol, float low, float high)
{
    StockRec s;
    s.Symbol = QLatin1String(symbol);
    s.Name = QLatin1String(symbol) + QStringLiteral(" Corp");
    s.LowTarget = low;
    s.HighTarget = high;
    return s;
}

} // namespace

class TestStkSet : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempProfile> m_profile;

private slots:
    void init()
    {
        m_profile = std::make_unique<TempProfile>();
        m_profile->createProgramKey();
        resetStocks();
        resetSharedState();
    }

    void cleanup()
    {
        if (StkSet *e = setEditor())
            delete e;
        delete frmMain::instance();
        UnloadOptions();
        m_profile.reset();
    }

    // The editor shows a set without making it current; Escape and the
    // close box leave as Cancel does: the set the main window shows stays
    // current, with its stocks, whatever set the editor showed.
    void everyWayOutButOkKeepsTheShownSet()
    {
        writeSet(1, {QStringLiteral("MSFT")});
        writeSet(2, {QStringLiteral("ACME")});
        writeSet(0, {QStringLiteral("IBM")});
        ScriptedDialogs dialogs;
        RecordingMainWindow main;
        for (const char *way : {"Escape", "close box"}) {
            resetStocks(Sets, short(2));
            QVERIFY(ReadStocks().done());
            ShowStkSet(nullptr);
            StkSet *editor = setEditor();
            QVERIFY(QTest::qWaitForWindowExposed(editor));
            clickRow(editor->lstSets, 1);
            QCOMPARE(listed(editor->lstStk), QStringList{QStringLiteral("MSFT")});
            QCOMPARE(CurSetNo, short(2));
            if (QByteArray(way) == "Escape")
                QTest::keyClick(editor->lstStk, Qt::Key_Escape);
            else
                editor->close();
            QTRY_VERIFY2(!setEditor(), way);
            QCOMPARE(CurSetNo, short(2));
            QCOMPARE(Sets[0].Symbol, QStringLiteral("ACME"));
        }
    }

    // A draft with changes, here over two sets, is not dropped by Escape or
    // the close box without a question: Cancel keeps the editor and the
    // draft, No drops it, Yes files every set's draft and closes.
    void aChangedDraftAsksFirst()
    {
        ScriptedDialogs dialogs;
        RecordingMainWindow main;
        for (const char *way : {"Escape", "close box"})
            for (const int answer : {int(Msg::Cancel), int(Msg::No), int(Msg::Yes)}) {
                const QString step = QStringLiteral("%1, answer %2").arg(QLatin1String(way)).arg(answer);
                writeSet(1, {QStringLiteral("MSFT")});
                writeSet(0, {QStringLiteral("IBM"), QStringLiteral("ACME")});
                ShowStkSet(nullptr);
                QPointer<StkSet> editor = setEditor();
                QVERIFY(QTest::qWaitForWindowExposed(editor));
                clickRow(editor->lstStk, 1);
                clickOn(editor->lblAction[1]); // ACME removed
                clickRow(editor->lstSets, 1);
                clickRow(editor->lstStk, 0);
                typeInto(editor->txtAlert[1], QStringLiteral("9"));
                dialogs.clear();
                dialogs.answer(answer);
                if (QByteArray(way) == "Escape")
                    QTest::keyClick(editor->lstStk, Qt::Key_Escape);
                else
                    editor->close();
                QTRY_VERIFY2(!dialogs.shown().isEmpty(), qPrintable(step));
                QCOMPARE(dialogs.shown().first().title, QStringLiteral("Stock groups changed"));
                if (answer == Msg::Cancel) {
                    QTest::qWait(50);
                    QVERIFY2(editor && editor->isVisible() && editor->cmdApply->isEnabled(), qPrintable(step));
                    QCOMPARE(editor->txtAlert[1]->text(), QStringLiteral("9"));
                    clickOn(editor->cmdCancel);
                }
                QTRY_VERIFY2(!setEditor(), qPrintable(step));
                const bool filed = answer == Msg::Yes;
                QCOMPARE(readSetFile(0)[1].Symbol, filed ? QString() : QStringLiteral("ACME"));
                QCOMPARE(readSetFile(1)[0].HighTarget, filed ? 9.0f : 0.0f);
                QCOMPARE(dialogs.shown().size(), 1);
            }
    }

    // Limits the user did not touch keep their stored bits (shown exactly,
    // not to six digits), also for a stock stored after free records; a
    // stock's card left open does not put its old limits back over the
    // ones the editor stored meanwhile; Esc closes the card as Cancel does.
    void untouchedLimitsKeepTheirBits()
    {
        writeRecords(0, {{0, stock("IBM", 12345.67f, 0.1f)}, {4, stock("LATE", 7.25f, 99.99f)}});
        ScriptedDialogs dialogs;
        RecordingMainWindow main;
        resetStocks(Sets, short(0));
        QVERIFY(ReadStocks().done());
        QPointer<Properties> card = ShowProperties(nullptr, stockSet().refOf(StockIndex(QStringLiteral("IBM"))));
        QCOMPARE(card->txtTarget[0]->text(), QStringLiteral("12345.67"));
        QPointer<Properties> late = ShowProperties(nullptr, stockSet().refOf(StockIndex(QStringLiteral("LATE"))));
        QCOMPARE(QStringList({late->txtTarget[0]->text(), late->txtTarget[1]->text()}), QStringList({"7.25", "99.99"}));

        ShowStkSet(nullptr);
        StkSet *editor = setEditor();
        clickRow(editor->lstStk, 1);
        QCOMPARE(QStringList({editor->txtAlert[0]->text(), editor->txtAlert[1]->text()}), QStringList({"7.25", "99.99"}));
        clickRow(editor->lstStk, 0);
        QCOMPARE(QStringList({editor->txtAlert[0]->text(), editor->txtAlert[1]->text()}),
                 QStringList({"12345.67", "0.1"}));
        clickOn(editor->cmdApply);
        const auto limitsOnDisk = [] {
            const SetRecords onDisk = readSetFile(0);
            const auto of = [&](const char *symbol) {
                return *std::find_if(onDisk.begin(), onDisk.end(),
                                     [&](const StockRec &s) { return s.Symbol == QLatin1String(symbol); });
            };
            const StockRec ibm = of("IBM"), late = of("LATE");
            return QList<float>({ibm.LowTarget, ibm.HighTarget, late.LowTarget, late.HighTarget});
        };
        QCOMPARE(limitsOnDisk(), QList<float>({12345.67f, 0.1f, 7.25f, 99.99f}));
        typeInto(editor->txtAlert[1], QStringLiteral("200"));
        clickOn(editor->cmdOK);
        QTRY_VERIFY(!setEditor());

        clickOn(card->cmdOK);
        QTRY_VERIFY(!card);
        QTest::keyClick(late->txtTarget[0], Qt::Key_Escape);
        QTRY_VERIFY(!late);
        QCOMPARE(limitsOnDisk(), QList<float>({12345.67f, 200.0f, 7.25f, 99.99f}));
    }

    // Limits typed with the keys under a German desktop, in the card (Enter)
    // and in the editor (OK): each box reads numbers as the trade window
    // does, keeps what is being typed (a key no number takes is answered
    // and taken back), and stores the number it shows; one that reads two
    // ways is said, and nothing is stored.
    void limitsReadAsTheUserWritesThem()
    {
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
        const struct {
            bool card;
            int box; // 0 low, 1 high
            const char *keys;
            const char *shows;
            int refusals; // "Numbers only" boxes while typing
            std::optional<float> stores; // nullopt: refused on OK, nothing stored
        } rows[] = {
            {true, 0, "40,5", "40,5", 0, 40.5f},     {true, 1, "1.234,5", "1.234,5", 0, 1234.5f},
            {true, 0, "4x0,5", "40,5", 1, 40.5f},     {true, 1, "1.500", "1.500", 0, std::nullopt},
            {false, 0, "40,5", "40,5", 0, 40.5f},    {false, 1, "12.5", "12.5", 0, 12.5f},
            {false, 1, "7x,25", "7,25", 1, 7.25f},   {false, 0, "1.500", "1.500", 0, std::nullopt},
        };
        for (const auto &row : rows) {
            const QByteArray tag = QByteArray(row.card ? "card " : "editor ") + row.keys;
            writeRecords(0, {{0, stock("IBM", 1, 2)}, {1, stock("SAP", 3, 4)}});
            ScriptedDialogs dialogs;
            RecordingMainWindow main;
            QPointer<QWidget> window;
            QLineEdit *box = nullptr;
            if (row.card) {
                Properties *card = ShowProperties(nullptr, stockSet().refOf(0));
                window = card;
                box = card->txtTarget[row.box];
            } else {
                ShowStkSet(nullptr);
                StkSet *editor = setEditor();
                clickRow(editor->lstStk, 0);
                window = editor;
                box = editor->txtAlert[row.box];
            }
            typeInto(box, QLatin1String(row.keys));
            QVERIFY2(box->text() == QLatin1String(row.shows), tag + ": " + box->text().toUtf8());
            QCOMPARE(dialogs.shown().size(), row.refusals);
            if (row.card)
                QTest::keyClick(box, Qt::Key_Return);
            else
                clickOn(static_cast<StkSet *>(window.data())->cmdOK);
            const StockRec onDisk = readSetFile(0)[0];
            QCOMPARE(row.box == 0 ? onDisk.LowTarget : onDisk.HighTarget, row.stores.value_or(row.box == 0 ? 1.0f : 2.0f));
            if (row.stores) {
                QTRY_VERIFY2(!window || !window->isVisible(), tag);
            } else {
                QVERIFY2(window && window->isVisible(), tag);
                QVERIFY2(dialogs.shown().last().prompt.contains(QLatin1String("reads as 1500 in your regional settings but as 1.5")),
                         qPrintable(dialogs.shown().last().prompt));
                QCOMPARE(box->text(), QLatin1String(row.shows));
                delete window;
            }
            QCOMPARE(readSetFile(0)[1].LowTarget, 3.0f); // the other stock untouched
        }
    }

    // A limit the properties card could not save (a full disk) is not
    // stored, as the card says: the card keeps it while the set editor
    // shows the stored one, and the card's OK files it once there is room.
    void limitKeptAfterAFailedSaveReachesTheFile()
    {
        writeRecords(0, {{0, stock("IBM", 1, 2)}});
        ScriptedDialogs dialogs;
        RecordingMainWindow main;
        QPointer<Properties> card = ShowProperties(nullptr, stockSet().refOf(StockIndex(QStringLiteral("IBM"))));
        typeInto(card->txtTarget[0], QStringLiteral("5"));
        {
            FileSizeLimit full(16);
            clickOn(card->cmdOK);
        }
        QVERIFY(dialogs.shown().last().prompt.contains(QLatin1String("Nothing was changed.")));
        QCOMPARE(readSetFile(0)[0].LowTarget, 1.0f);

        ShowStkSet(nullptr);
        StkSet *editor = setEditor();
        clickRow(editor->lstStk, 0);
        QCOMPARE(editor->txtAlert[0]->text(), QStringLiteral("1"));
        clickOn(editor->cmdCancel);
        QTRY_VERIFY(!setEditor());
        QCOMPARE(card->txtTarget[0]->text(), QStringLiteral("5"));
        clickOn(card->cmdOK);
        QTRY_VERIFY(!card);
        QCOMPARE(readSetFile(0)[0].LowTarget, 5.0f);
        QCOMPARE(readSetFile(0)[0].HighTarget, 2.0f);
    }

    // With the keys alone: Tab reaches every action, Space or Enter presses
    // it (Enter not the default button), F2 renames in either list, Alt+O is OK.
    void everyActionByTheKeysAlone()
    {
        writeSet(0, {QStringLiteral("IBM"), QStringLiteral("ACME")});
        ScriptedDialogs dialogs;
        RecordingMainWindow main;
        setUrlOpenerHandler([](const QUrl &) { return true; });
        const auto restore = qScopeGuard([] { setUrlOpenerHandler({}); });
        ShowStkSet(nullptr);
        StkSet *e = setEditor();
        QVERIFY(QTest::qWaitForWindowActive(e));
        const struct {
            QWidget *at;
            int key;
            const char *answer, *box; // typed into the box the key opens, by its title
            QStringList listed;
        } steps[] = {
            {e->lstStk, Qt::Key_End, "", "", {"IBM", "ACME"}},
            {e->lblAction[1], Qt::Key_Space, "", "", {"IBM"}},
            {e->lblAction[0], Qt::Key_Return, "nvda", "Stock Symbol", {"IBM", "NVDA"}},
            {e->lstStk, Qt::Key_Home, "", "", {"IBM", "NVDA"}},
            {e->lblAction[3], Qt::Key_Enter, "msft", "New Stock Symbol", {"MSFT", "NVDA"}},
            {e->lstStk, Qt::Key_F2, "crwn", "New Stock Symbol", {"CRWN", "NVDA"}},
            {e->lblAction[2], Qt::Key_Space, "acme", "Finding Symbol", {"CRWN", "NVDA"}},
            {e->lstSets, Qt::Key_F2, "Tech", "New Set Name", {"CRWN", "NVDA"}},
        };
        for (const auto &step : steps) {
            for (int tabs = 0; QApplication::focusWidget() != step.at && tabs < 20; ++tabs)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), step.at);
            dialogs.clear();
            if (*step.answer)
                dialogs.answerInput(QLatin1String(step.answer));
            QTest::keyClick(step.at, Qt::Key(step.key));
            QCOMPARE(dialogs.shown().isEmpty() ? QString() : dialogs.shown().last().title, QLatin1String(step.box));
            QCOMPARE(listed(e->lstStk), step.listed);
        }
        QCOMPARE(StockSetName(0), QStringLiteral("Tech"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
        QTRY_VERIFY(!setEditor());
        QCOMPARE(symbolsOnDisk(0), (QStringList{"CRWN", "NVDA"}));
    }

    // A set holds each stock once: renaming one to a symbol the set
    // already lists is refused as adding it is. A set name the settings
    // cannot take is said, and the editor shows the name that is kept.
    void refusedRenamesAreSaid()
    {
        writeSet(0, {QStringLiteral("IBM"), QStringLiteral("ACME")});
        ScriptedDialogs dialogs;
        RecordingMainWindow main;
        ShowStkSet(nullptr);
        StkSet *editor = setEditor();
        clickRow(editor->lstStk, 1);
        dialogs.answerInput(QStringLiteral("ibm"));
        clickOn(editor->lblAction[3]);
        QCOMPARE(dialogs.shown().last().title, QStringLiteral("Duplicate stock symbol"));
        QCOMPARE(listed(editor->lstStk), (QStringList{"IBM", "ACME"}));

        dialogs.clear();
        {
            FileSizeLimit full(16);
            dialogs.answerInput(QStringLiteral("Tech Stocks"));
            editor->lstSets->scrollToItem(editor->lstSets->item(3));
            const QRect row = editor->lstSets->visualItemRect(editor->lstSets->item(3));
            QTest::mouseClick(editor->lstSets->viewport(), Qt::LeftButton, {}, row.center());
            QTest::mouseDClick(editor->lstSets->viewport(), Qt::LeftButton, {}, row.center());
        }
        QCOMPARE(dialogs.shown().size(), 2);
        QCOMPARE(dialogs.shown().last().title, QStringLiteral("Set name not saved"));
        QVERIFY(dialogs.shown().last().prompt.contains(QLatin1String("Brindlewick5.conf")));
        QCOMPARE(editor->lstSets->item(3)->text(), QStringLiteral("Group3"));
        QCOMPARE(StockSetName(3), QStringLiteral("Group3"));
        SaveSetting(QStringLiteral("Probe"), QStringLiteral("1")); // a later write takes nothing lost along
        QSettings conf(m_profile->settingsFile(), QSettings::IniFormat);
        QVERIFY(!conf.allKeys().join(QLatin1Char(' ')).contains(QLatin1String("Tech")));
    }

    // On a screen of 1280 x 1024 (see main) the editor opens wholly on it,
    // its Help button included, and centred by the size it shows at, not
    // by the size a window has before it is laid out (640 x 480), which put
    // it off the centre by half the difference (here 83 px to the right,
    // 107 px up). Being on the screen alone does not tell the two apart: Qt
    // keeps a new window within two thirds of the screen, so even centred
    // by 640 x 480 it stays on any screen up to 1920 wide.
    void opensOnTheScreen()
    {
        writeSet(0, {QStringLiteral("IBM")});
        RecordingMainWindow main;
        ShowStkSet(nullptr);
        StkSet *editor = setEditor();
        QVERIFY(QTest::qWaitForWindowExposed(editor));
        const QRect area = editor->screen()->availableGeometry();
        QCOMPARE(area.size(), QSize(1280, 1024));
        const QRect frame = editor->frameGeometry();
        const QString where = QStringLiteral("%1,%2 %3x%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height());
        QVERIFY2(area.contains(frame), qPrintable(where));
        QVERIFY(area.contains(editor->cmdHelp->mapToGlobal(editor->cmdHelp->rect().bottomRight())));
        // Centred to within a few pixels (its frame's edges).
        const QPoint off = frame.center() - area.center();
        QVERIFY2(qAbs(off.x()) <= 4 && qAbs(off.y()) <= 4,
                 qPrintable(where + QStringLiteral(", %1 px off the centre across, %2 down").arg(off.x()).arg(off.y())));
    }

    // A full disk: OK says so, naming the file and the reason, and keeps the
    // editor open with what was typed; the set file stays byte for byte.
    // With room again, the same OK saves it all.
    void okOnAFullDiskKeepsTheEditorOpen()
    {
        writeSet(0, {QStringLiteral("IBM"), QStringLiteral("MSFT"), QStringLiteral("ACME")});
        const QByteArray before = setBytes(0);
        ScriptedDialogs dialogs;
        RecordingMainWindow main;
        ShowStkSet(nullptr);
        StkSet *editor = setEditor();
        dialogs.answerInput(QStringLiteral("nvda"));
        clickOn(editor->lblAction[0]);
        {
            FileSizeLimit full(4096);
            clickOn(editor->cmdOK);
        }
        QVERIFY(setEditor() && setEditor()->isVisible());
        QCOMPARE(dialogs.shown().last().title, QStringLiteral("Stock group not saved"));
        QVERIFY(dialogs.shown().last().prompt.contains(QDir::toNativeSeparators(resolvePath(setFilePath(0)))));
        QCOMPARE(listed(editor->lstStk), (QStringList{"IBM", "MSFT", "ACME", "NVDA"}));
        QCOMPARE(setBytes(0), before);

        clickOn(editor->cmdOK);
        QTRY_VERIFY(!setEditor());
        QCOMPARE(symbolsOnDisk(0), (QStringList{"IBM", "MSFT", "ACME", "NVDA"}));
        QCOMPARE(CurSetNo, short(0));
    }

    // A set holds 201 stocks: the 202nd is refused with a message before
    // anything is typed, and OK keeps every stock listed. A symbol the
    // symbol column passes by (one letter) or cuts off is refused, saying why.
    void refusesWhatASetCannotHold()
    {
        QStringList symbols;
        for (int i = 0; i < 199; ++i)
            symbols << QStringLiteral("S%1").arg(i);
        writeSet(0, symbols);
        ScriptedDialogs dialogs;
        RecordingMainWindow main;
        ShowStkSet(nullptr);
        StkSet *editor = setEditor();
        QCOMPARE(editor->lstStk->count(), 199);

        const auto add = [&](const QString &typed) {
            dialogs.clear();
            dialogs.answerInput(typed);
            clickOn(editor->lblAction[0]);
        };
        add(QStringLiteral("x"));
        QCOMPARE(dialogs.shown().value(1).title, QStringLiteral("Stock symbol"));
        QVERIFY(dialogs.shown().value(1).prompt.contains(QLatin1String("one-letter")));
        add(QStringLiteral("WWWWWWWWWW"));
        QVERIFY(dialogs.shown().value(1).prompt.contains(QLatin1String("too long")));
        QCOMPARE(editor->lstStk->count(), 199);
        add(QStringLiteral("aa"));
        add(QStringLiteral("^GSPC"));
        QCOMPARE(editor->lstStk->count(), 201);

        dialogs.clear();
        clickOn(editor->lblAction[0]);
        QCOMPARE(dialogs.shown().size(), 1);
        QCOMPARE(dialogs.shown().first().title, QStringLiteral("Stock group full"));
        QCOMPARE(editor->lstStk->count(), 201);

        clickOn(editor->cmdOK);
        QTRY_VERIFY(!setEditor());
        QCOMPARE(symbolsOnDisk(0), (symbols + QStringList{"AA", "^GSPC"}));
    }

    // The lists follow their selection however it moves (a click, the
    // arrow keys); each set looked at keeps its draft until OK, Apply or
    // Cancel; a set listing a symbol twice keeps both records, each row
    // its own; with no stock selected the boxes are empty and take nothing.
    void draftsFollowTheListsAndKeepEveryRecord()
    {
        writeRecords(1, {{0, stock("DYNE", 9, 10)}});
        writeRecords(0, {{0, stock("ACME", 1, 2)}, {1, stock("BOLT", 3, 4)}, {2, stock("ACME", 7, 8)}});
        const QByteArray before = setBytes(0);
        ScriptedDialogs dialogs;
        RecordingMainWindow main;
        ShowStkSet(nullptr);
        clickOn(setEditor()->cmdOK); // nothing changed: nothing changes
        QTRY_VERIFY(!setEditor());
        QCOMPARE(setBytes(0), before);
        ShowStkSet(nullptr);
        StkSet *editor = setEditor();
        const auto boxes = [&] {
            return QStringList({editor->txtAlert[0]->text(), editor->txtAlert[1]->text(),
                                editor->txtAlert[0]->isEnabled() ? "on" : "off"});
        };
        QCOMPARE(boxes(), QStringList({"", "", "off"}));
        clickRow(editor->lstStk, 2);
        QCOMPARE(boxes(), QStringList({"7", "8", "on"}));
        clickRow(editor->lstStk, 0);
        QTest::keyClick(editor->lstStk, Qt::Key_Down);
        QCOMPARE(boxes(), QStringList({"3", "4", "on"}));
        typeInto(editor->txtAlert[0], QStringLiteral("55"));
        clickRow(editor->lstStk, 2);
        typeInto(editor->txtAlert[0], QStringLiteral("70"));
        dialogs.answerInput(QStringLiteral("crwn"));
        clickOn(editor->lblAction[0]);
        // Another set looked at, by click and by key, then this one again.
        clickRow(editor->lstSets, 0);
        QTest::keyClick(editor->lstSets, Qt::Key_Down);
        QCOMPARE(listed(editor->lstStk), QStringList{"DYNE"});
        QCOMPARE(boxes(), QStringList({"", "", "off"}));
        clickRow(editor->lstSets, 0);
        QCOMPARE(listed(editor->lstStk), (QStringList{"ACME", "BOLT", "ACME", "CRWN"}));
        QCOMPARE(boxes(), QStringList({"70", "8", "on"}));
        QCOMPARE(setBytes(0), before);
        clickOn(editor->cmdApply);
        const SetRecords filed = readSetFile(0);
        QCOMPARE(QList<float>({filed[0].LowTarget, filed[0].HighTarget, filed[1].LowTarget, filed[1].HighTarget,
                               filed[2].LowTarget, filed[2].HighTarget}),
                 QList<float>({1, 2, 55, 4, 70, 8}));
        QCOMPARE(filed[3].Symbol, QStringLiteral("CRWN"));
        QCOMPARE(readSetFile(1)[0].LowTarget, 9.0f);
        QTest::keyClick(editor->lstStk, Qt::Key_Escape);
        QTRY_VERIFY(!setEditor());
    }

    // The auto-update timer comes due while the editor is open: the run
    // waits until the editor has closed, so the editor never has a run
    // writing into the set under it. Then it runs.
    void timerWaitsForTheEditor()
    {
        FixtureSite site;
        QVERIFY(startPriceSite(site));
        writeSet(0, {QStringLiteral("ACME")});
        ScriptedDialogs dialogs;
        frmMain::Show();
        frmMain *w = frmMain::instance();
        clickOn(parts(w).Picture1()[4]);
        StkSet *editor = setEditor();
        QVERIFY(editor && editor->isVisible());
        UpdateInterval = 1;
        TimerCount = 0;
        QSignalSpy ticks(parts(w).Timer1(), &QTimer::timeout);
        parts(w).Timer1()->start(1);
        QTRY_VERIFY(ticks.size() >= 3); // came due, and due again
        parts(w).Timer1()->stop();
        QVERIFY(!w->runActive());
        QCOMPARE(site.requestCount(), 0);
        QTest::keyClick(editor->lstStk, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(site.requestCount() > 0, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!w->runActive(), 30000);
        QCOMPARE(Sets[0].Name, QStringLiteral("Acme Widgets Inc"));
    }

    // During a run the draft that adds, moves or removes stocks is refused
    // with the run's message, and it stays in the editor as it was; alert
    // limits alone go in. Once the run has ended the same Apply stores the
    // list, each stock keeping its record.
    void draftWaitsForTheRunsEnd()
    {
        writeRecords(0, {{0, stock("ACME", 1, 2)}, {1, stock("BOLT", 3, 4)}, {2, stock("CRWN", 5, 6)}});
        resetStocks();
        QVERIFY(ReadStocks().done());
        ScriptedDialogs dialogs;
        RecordingMainWindow main;
        ShowStkSet(nullptr);
        StkSet *editor = setEditor();
        clickRow(editor->lstStk, 0);
        clickOn(editor->lblAction[1]); // Remove ACME, not applied yet
        clickRow(editor->lstStk, 0);  // BOLT
        typeInto(editor->txtAlert[1], QStringLiteral("40"));

        setUpdateRunning(true);
        // Off again however the check below ends (a failed one returns early).
        const auto runOff = qScopeGuard([] { setUpdateRunning(false); });
        clickOn(editor->cmdApply);
        QCOMPARE(dialogs.shown().last().title, QStringLiteral("Update running"));
        QCOMPARE(listed(editor->lstStk), (QStringList{"BOLT", "CRWN"}));
        QCOMPARE(editor->txtAlert[1]->text(), QStringLiteral("40"));
        QCOMPARE(symbolsOnDisk(0), (QStringList{"ACME", "BOLT", "CRWN"}));
        clickOn(editor->cmdOK); // the same again: the editor stays
        QVERIFY(setEditor() && setEditor()->isVisible());
        // The typed limit alone goes in during the run.
        clickRow(editor->lstStk, 1);
        clickRow(editor->lstStk, 0);
        QCOMPARE(editor->txtAlert[1]->text(), QStringLiteral("40"));
        setUpdateRunning(false);

        dialogs.clear();
        clickOn(editor->cmdApply);
        QVERIFY(dialogs.shown().isEmpty());
        QCOMPARE(symbolsOnDisk(0), (QStringList{"BOLT", "CRWN"}));
        QCOMPARE(Sets[0].Name, QStringLiteral("BOLT Corp"));
        QCOMPARE(Sets[0].LowTarget, 3.0f);
        QCOMPARE(Sets[0].HighTarget, 40.0f);
        QCOMPARE(Sets[1].HighTarget, 6.0f);
    }
};

// The editor is shown on a screen of the size its users have, 1280 x 1024,
// not the offscreen platform's own 800 x 800.
int main(int argc, char **argv)
{
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(R"({"screens": [{"name": "wide", "x": 0, "y": 0, "width": 1280, "height": 1024, "logicalDpi": 96}]})") < 0)
        return 1;
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    QApplication app(argc, argv);
    TestStkSet test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_stkset.moc"
