/*
 * Tests the options form through LoadOptions, ShowOptions and the form's own slots and buttons,
 * reading results back from the settings store under the program key. Some settings are stored the
 * moment a control changes and others only when OK is pressed; the tests check that split, along
 * with delay validation, the exchange labels, page switching by Alt keys and where the modal form
 * opens. Outside effects go through hooks: update timer requests are recorded in timer, bar skin
 * reloads are counted, and FakeSpeech stands in for the voices. cleanup unloads the form, clears
 * the hooks and resets the shared globals.
 */
#include "core/DataDir.h"
#include "core/Registry.h"
#include "core/SharedState.h"
#include "platform/Latin1File.h"
#include "platform/SettingsStore.h"
#include "platform/Speech.h"
#include "platform/ui/PictureBox.h"
#include "retrieval/BatchRun.h"
#include "transport/UpdateRun.h"
#include "retrieval/ui/Options.h"
#include "support/DropDeleted.h"
#include "support/RecordingMainWindow.h"
#include "support/ScriptedDialogs.h"
#include "support/TempProfile.h"
#include "support/UserInput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include "platform/TransferControl.h"
#include "transport/TransferFetch.h"

#include <QScopeGuard>
#include <QtTest>

namespace {
// Reads one stored setting; a key never written comes back as std::nullopt, which the tests use to
// prove a value was not stored.
std::optional<QString> stored(const QString &name)
{
    return SettingsStore::value(QString::fromLatin1(ProgramKey), name);
}

// Indexes of the ticked batch boxes in ascending order, found by scanning all BatchBoxCount boxes.
QList<int> tickedBoxes(const Options &form)
{
    QList<int> boxes;
    for (int box = 0; box < BatchBoxCount; ++box) {
        if (form.chkUpdate[box]->isChecked())
            boxes << box;
    }
    return boxes;
}

// Inclusive run of box indexes; for example, every(22, 49, 3) gives 22, 25, and so on up to 49,
// ten boxes in all.
QList<int> every(int first, int last, int step = 1)
{
    QList<int> boxes;
    for (int b = first; b <= last; b += step)
        boxes << b;
    return boxes;
}

void flushDeletes()
{
    dropDeleted();
}

// listed counts voiceNames calls so a test can tell when voices are first asked for, speaking
// starts true so a stop can be seen, and modes records each setVoiceMode call in order.
class FakeSpeech : public SpeechEngine
{
public:
    QStringList voices{QStringLiteral("slt"), QStringLiteral("rms"), QStringLiteral("awb")};
    int listed = 0;
    bool speaking = true;
    QList<int> modes;
    QStringList voiceNames() override
    {
        ++listed;
        return voices;
    }
    bool isSpeaking() override { return speaking; }
    void stop() override { speaking = false; }
    void setVoiceMode(int mode) override { modes << mode; }
};

} // namespace

class TestOptions : public QObject
{
    Q_OBJECT

    QList<bool> timer;

private slots:
    void init()
    {
        timer.clear();
        // Every request to start (true) or stop (false) the update timer lands in timer instead of
        // reaching a real timer.
        setUpdateTimerHook([this](bool on) { timer << on; });
    }

    void cleanup()
    {
        UnloadOptions();
        flushDeletes();
        setUpdateTimerHook({});
        setBarSkinHook({});
        // resetSharedState runs last so globals the form sets, such as UpdateInterval and
        // ShowFractions, do not carry into the next test.
        resetSharedState();
    }

    void freshStoreWritesDefaultsAndTicksEveryBox()
    {
        TempProfile profile;
        profile.createProgramKey();
        SaveSetting(QStringLiteral("EmailServer"), QStringLiteral("mail.a.example"));
        SaveSetting(QStringLiteral("NewsServer"), QStringLiteral("news.a.example"));

        // Loading alone, without showing the form, writes the defaults; the profile holds only a
        // program key and two servers.
        Options &form = LoadOptions();

        QCOMPARE(tickedBoxes(form).size(), BatchBoxCount);
        QCOMPARE(form.Text1->text(), QStringLiteral("5"));
        QCOMPARE(form.Text2->text(), QStringLiteral("12"));
        QCOMPARE(form.cobSqd->currentText(), QStringLiteral("Manually"));
        QCOMPARE(form.cobStyle->currentIndex(), -1);
        QCOMPARE(form.txtEmailServ->text(), QStringLiteral("mail.a.example"));
        const QList<std::pair<const char *, const char *>> written = {
            {"SplashDelay", "5"}, {"SaverDelay", "12"}, {"Prompt", "1"}, {"ShutDown", "1"}, {"AutoUpdate", "0"}};
        for (const auto &[name, value] : written)
            QCOMPARE(stored(QString::fromLatin1(name)), QString::fromLatin1(value));
        // AutoUpdate 0 means the update timer is asked once to stay off.
        QCOMPARE(timer, QList<bool>{false});
        // Only OK stores the boxes; no bar style was chosen, none is stored.
        QCOMPARE(stored(QStringLiteral("Update0")), std::nullopt);
        QCOMPARE(stored(QStringLiteral("PicBar")), std::nullopt);
        // No FrmNav is stored, so the form starts on page 0.
        QCOMPARE(form.CurPage, short(0));
        QVERIFY(!form.isVisible());
    }

    // OK stores exactly the boxes left ticked; the batch run, reading them
    // through the form, walks only those.
    void okStoresBoxesAndTheRunWalksThem()
    {
        TempProfile profile;
        profile.createProgramKey();
        Options &form = LoadOptions();
        // Boxes spread over several pages, including the first and last index.
        const QList<int> cleared = {0, 7, 21, 59, 88};
        for (int box : cleared)
            form.chkUpdate[box]->setChecked(false);
        // Moves to page 3 so that OK can be seen storing it as FrmNav.
        form.lblNav_Click(3);
        form.cmd_OK->click();
        QVERIFY(!optionsWindow());
        flushDeletes();

        // OK writes one Update key per box: "0" for the five cleared boxes and "1" for every other
        // box.
        for (int box = 0; box < BatchBoxCount; ++box)
            QCOMPARE(stored(QStringLiteral("Update%1").arg(box)), cleared.contains(box) ? "0" : "1");
        QCOMPARE(stored(QStringLiteral("FrmNav")), QStringLiteral("3"));
        // OK also sets the shared ShowFractions global.
        QCOMPARE(ShowFractions, QStringLiteral("1"));

        RecordingMainWindow window;
        QList<int> ran;
        BatchTable table;
        for (int box : {0, 1, 7, 21, 42, 88})
            table[box] = [&ran, box](UpdateRun &) { ran << box; };
        BatchServices services;
        services.checkConnection = [] { return true; };
        services.boxTicked = OptionsBoxTicked;
        // A box cleared on the loaded form counts, stored or not.
        QVERIFY(OptionsBoxTicked(1));
        // optionsWindow() was empty after OK, so OptionsBoxTicked just loaded the form again from
        // the store; clearing 42 here changes the form only.
        optionsWindow()->chkUpdate[42]->setChecked(false);
        UpdateAll(table, services);
        // Of 0, 1, 7, 21, 42 and 88, the store clears 0, 7, 21 and 88 and the form clears 42,
        // which leaves box 1 as the only one run.
        QCOMPARE(ran, (QList<int>{1}));
        // The run leaves the loaded form in place but hidden, and box 42 is still stored as
        // ticked.
        QVERIFY(optionsWindow() && !optionsWindow()->isVisible());
        QCOMPARE(stored(QStringLiteral("Update42")), QStringLiteral("1"));
    }

    void okRefusesNoBoxesAndBadDelays()
    {
        TempProfile profile;
        profile.createProgramKey();
        ScriptedDialogs dialogs;
        Options &form = LoadOptions();
        // Buttons 1, 3, 4 and 6 together leave no box ticked.
        for (int button : {1, 3, 4, 6})
            form.cmdSelect_Click(button);
        QVERIFY(tickedBoxes(form).isEmpty());
        form.cmd_OK->click();
        // OK with nothing ticked shows one information box, ticks box 0 and keeps the form open.
        QCOMPARE(dialogs.shown().size(), 1);
        QCOMPARE(dialogs.shown()[0].prompt, QStringLiteral("You have to select at least one option"));
        QCOMPARE(dialogs.shown()[0].style, Msg::OKOnly + Msg::Information);
        QCOMPARE(tickedBoxes(form), QList<int>{0});
        QCOMPARE(optionsWindow(), &form);

        // A delay typed and never left is checked by OK and not stored.
        form.Text1->setText(QStringLiteral("7.5"));
        form.cmd_OK->click();
        QCOMPARE(dialogs.shown().size(), 2);
        QCOMPARE(dialogs.shown()[1].title, QStringLiteral("Wrong Value"));
        // The refused 7.5 is put back to the previous 5, and OK stops before storing any box.
        QCOMPARE(form.Text1->text(), QStringLiteral("5"));
        QCOMPARE(optionsWindow(), &form);
        QCOMPARE(stored(QStringLiteral("Update0")), std::nullopt);

        form.Text2->setText(QStringLiteral("61"));
        form.Text2_LostFocus();
        // 61 is refused when focus leaves and the box goes back to 12, which raises the third
        // message.
        QCOMPARE(form.Text2->text(), QStringLiteral("12"));
        form.Text1->setText(QStringLiteral("20"));
        form.Text1_LostFocus();
        // 20 is accepted without a message, so the count stays at three.
        QCOMPARE(dialogs.shown().size(), 3);
        form.cmd_OK->click();
        // OK now stores the delays as accepted, 20 and the restored 12.
        QCOMPARE(stored(QStringLiteral("SplashDelay")), QStringLiteral("20"));
        QCOMPARE(stored(QStringLiteral("SaverDelay")), QStringLiteral("12"));
    }

    void exchangeLabelsShareOneFlag()
    {
        TempProfile profile;
        profile.createProgramKey();
        Options &form = LoadOptions();
        form.cmdSelect[3]->click();  // page 0, "C&lear All"
        form.lblExc_Click(0);        // AMEX
        // Clear All on page 0 empties only boxes 15 to 49, and the AMEX click then ticks every
        // third box from 22 to 49 while the other pages stay ticked.
        QCOMPARE(tickedBoxes(form), every(0, 14) + every(22, 49, 3) + every(50, 88));
        form.lblExc_Click(0);
        // A second AMEX click unticks the same boxes.
        QCOMPARE(tickedBoxes(form), every(0, 14) + every(50, 88));
        form.lblExc_Click(0);
        form.lblExc_Click(1);  // NYSE gets the opposite of AMEX
        // After a third AMEX click ticks them again, one NYSE click ends with exactly the same set
        // ticked.
        QCOMPARE(tickedBoxes(form), every(0, 14) + every(22, 49, 3) + every(50, 88));
        form.cmdSelect[2]->click();
        // cmdSelect[2] ticks every box on every page.
        QCOMPARE(tickedBoxes(form).size(), BatchBoxCount);
    }

    void onePageAtATime()
    {
        TempProfile profile;
        profile.createProgramKey();
        SaveSetting(QStringLiteral("FrmNav"), QStringLiteral("5"));
        FakeSpeech speech;
        setSpeechEngine(&speech);
        Options &form = LoadOptions();
        // The stored FrmNav of 5 picks the starting page.
        QCOMPARE(form.CurPage, short(5));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        // Returns the one page that is visible and has a red nav label, -1 if no page is visible,
        // and -2 if two pages are visible or any label's colour disagrees with its page's
        // visibility.
        auto shownPage = [&form] {
            int shown = -1;
            for (int i = 0; i < OptionsPageCount; ++i) {
                const bool red = form.lblNav[i]->palette().color(QPalette::WindowText) == QColor(255, 0, 0);
                if (form.Frm[i]->isVisible()) {
                    if (shown >= 0 || !red)
                        return -2;
                    shown = i;
                } else if (red) {
                    return -2;
                }
            }
            return shown;
        };
        QCOMPARE(shownPage(), 5);
        // Alt keys open pages, ahead of the buttons' own Alt keys ("Check
        // &for Upgrade" on the general page).
        const QList<std::pair<Qt::Key, int>> keys = {{Qt::Key_N, 6}, {Qt::Key_F, 3}, {Qt::Key_D, 0},
                                                     {Qt::Key_M, 2}, {Qt::Key_S, 1}, {Qt::Key_G, 5}};
        // Each Alt key must leave exactly its own page showing.
        for (const auto &[key, page] : keys) {
            QTest::keyClick(&form, key, Qt::AltModifier);
            QCOMPARE(shownPage(), page);
        }
        // The voices are asked for only once the voice page is seen.
        QCOMPARE(speech.listed, 0);
        QTest::keyClick(&form, Qt::Key_V, Qt::AltModifier);
        QCOMPARE(shownPage(), 4);
        // Opening page 4 lists the voices exactly once and fills the combo with the three fake
        // names.
        QCOMPARE(speech.listed, 1);
        QCOMPARE(form.cobVoice->count(), 3);
        // VoiceMode reads 0 before any voice is chosen.
        QCOMPARE(stored(QStringLiteral("VoiceMode")), QStringLiteral("0"));
        form.cobVoice->setCurrentIndex(2);
        QVERIFY(!speech.speaking);
        QCOMPARE(speech.modes, (QList<int>{1, 3}));
        // Choosing index 2 stops the speaking voice, passes two modes to the engine and stores 2
        // at once.
        QCOMPARE(stored(QStringLiteral("VoiceMode")), QStringLiteral("2"));
        // The engine pointer is cleared before the fake goes out of scope.
        setSpeechEngine(nullptr);
    }

    // The page keys belong to the window: with the focus on each control of
    // each page (as Tab reaches them), a page key opens its page and types,
    // ticks and stores nothing. Return presses the button that has the
    // focus: OK stores the fields as typed, Cancel nothing.
    void pageKeysFromEveryControl()
    {
        TempProfile profile;
        profile.createProgramKey();
        FakeSpeech speech;
        setSpeechEngine(&speech);
        // The guard clears the engine on every exit, including a failed check that returns early.
        const auto noSpeech = qScopeGuard([] { setSpeechEngine(nullptr); });
        // The settings file's raw bytes, or empty if it cannot be opened; comparing bytes catches
        // any write at all.
        const auto settingsBytes = [&profile] {
            QFile f(profile.settingsFile());
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        // Turns the page's letter into a key by its offset from Key_A, so 'V' gives Qt::Key_V.
        const auto pageKey = [](int page) { return Qt::Key(Qt::Key_A + (optionsPage(page).key - 'A')); };
        Options *form = &LoadOptions();
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form));
        // Sends the key to whatever holds focus, or to the form when nothing does, as a user's
        // keypress would go.
        const auto press = [&form](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::AltModifier) {
            QTest::keyClick(form->focusWidget() ? form->focusWidget() : form, key, modifiers);
        };
        // Keyed by widget, so held() == before fails if any edit's text, box's tick or combo's
        // index has moved.
        const auto held = [&form] { // what each control holds
            QMap<const QWidget *, QString> state;
            for (const QLineEdit *e : form->findChildren<QLineEdit *>())
                state[e] = e->text();
            for (const QCheckBox *b : form->findChildren<QCheckBox *>())
                state[b] = QString::number(b->isChecked());
            for (const QComboBox *c : form->findChildren<QComboBox *>())
                state[c] = QString::number(c->currentIndex());
            return state;
        };
        for (int page = 0; page < OptionsPageCount; ++page) // each page seen once (the voices come then)
            press(pageKey(page));
        // A typed but unsaved value that must survive every page switch until OK.
        typeInto(form->txtNewsServ, QStringLiteral("news.a.example"));
        int controls = 0;
        for (int page = 0; page < OptionsPageCount; ++page) {
            press(pageKey(page));
            QVERIFY(form->Frm[page]->isVisible());
            QList<QWidget *> walk;
            // Follows the Tab order from the current focus, stopping when a widget repeats or
            // after 200 steps.
            for (QWidget *at = form->focusWidget(); at && !walk.contains(at) && walk.size() < 200; at = form->focusWidget()) {
                walk << at;
                press(Qt::Key_Tab, Qt::NoModifier);
            }
            for (QWidget *control : walk) {
                control->setFocus(Qt::TabFocusReason);
                const auto before = held();
                const QByteArray stored = settingsBytes();
                // The next page, wrapping from the last page back to page 0.
                const int other = (page + 1) % OptionsPageCount;
                QTest::keyClick(control, pageKey(other), Qt::AltModifier);
                // A failed check names the control by its class and object name.
                const QByteArray name = control->metaObject()->className() + QByteArray(" ") + control->objectName().toLatin1();
                QVERIFY2(form->Frm[other]->isVisible() && form->CurPage == other, name);
                QVERIFY2(held() == before, name);
                QVERIFY2(settingsBytes() == stored, name);
                // Returns to the page under test before the next control is tried.
                press(pageKey(page));
                ++controls;
            }
        }
        // More than 100 controls must be reached, so an empty walk cannot pass.
        QVERIFY2(controls > 100, qPrintable(QString::number(controls)));

        form->cmd_OK->setFocus(Qt::TabFocusReason);
        // Return on the focused OK closes the form and stores the typed news server.
        press(Qt::Key_Return, Qt::NoModifier);
        QVERIFY(!optionsWindow());
        QCOMPARE(stored(QStringLiteral("NewsServer")), QStringLiteral("news.a.example"));
        flushDeletes();
        form = &LoadOptions();
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form));
        typeInto(form->txtNewsServ, QStringLiteral("other.example"));
        form->cmd_cancel->setFocus(Qt::TabFocusReason);
        // Keypad Enter on Cancel closes the form without storing other.example.
        press(Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(!optionsWindow());
        QCOMPARE(stored(QStringLiteral("NewsServer")), QStringLiteral("news.a.example"));
    }

    // Settings stored the moment they change stay stored after Cancel.
    void atOnceSettingsAndCancel()
    {
        TempProfile profile;
        profile.createProgramKey();
        // Stored AutoUpdate and PicBar values give the load a running timer and a skin to apply.
        SaveSetting(QStringLiteral("AutoUpdate"), QStringLiteral("30"));
        SaveSetting(QStringLiteral("PicBar"), QStringLiteral("2"));
        int skins = 0;
        setBarSkinHook([&skins] { ++skins; });
        Options &form = LoadOptions();
        // 30 minutes is entry 5 of the interval list.
        QCOMPARE(form.cobSqd->currentIndex(), 5);
        QCOMPARE(UpdateInterval, short(30));
        // The load starts the timer once and applies the skin once.
        QCOMPARE(timer, QList<bool>{true});
        QCOMPARE(skins, 1);
        QVERIFY(!form.txtProxy->isEnabled());

        form.cobSqd->setCurrentIndex(form.cobSqd->findText(QStringLiteral("1.5   Hour")));
        // 1.5 hours is stored as 90 minutes and becomes the live UpdateInterval at once.
        QCOMPARE(stored(QStringLiteral("AutoUpdate")), QStringLiteral("90"));
        QCOMPARE(UpdateInterval, short(90));
        form.cobSqd->setCurrentIndex(0);
        QCOMPARE(stored(QStringLiteral("AutoUpdate")), QStringLiteral("0"));
        // The load, the 90 choice and the 0 choice each reached the timer, as on, on and off.
        QCOMPARE(timer, (QList<bool>{true, true, false}));
        form.cobStyle->setCurrentIndex(form.cobStyle->findText(QStringLiteral("Gold Metal")));
        QCOMPARE(stored(QStringLiteral("PicBar")), QStringLiteral("3"));
        // Choosing Gold Metal stores 3 and applies the skin again.
        QCOMPARE(skins, 2);
        form.chkProxy->click();
        QVERIFY(form.txtProxy->isEnabled());
        QCOMPARE(stored(QStringLiteral("ProxyE")), QStringLiteral("1"));
        // Ticking the proxy box switches the shared transfer control to a named proxy.
        QCOMPARE(Inet1().AccessType, int(TransferControl::icNamedProxy));
        form.txtProxy->setText(QStringLiteral("proxy.a.example:8080"));
        form.txtProxy_LostFocus();
        // The transfers use the proxy from the moment it is stored.
        QCOMPARE(Inet1().Proxy, QStringLiteral("proxy.a.example:8080"));
        form.chkProxy->click();
        // Clearing the box returns transfers to direct access, and the next click ticks it again
        // for the Cancel check.
        QCOMPARE(Inet1().AccessType, int(TransferControl::icDirect));
        form.chkProxy->click();
        form.chkShutDown->click();
        QCOMPARE(stored(QStringLiteral("ShutDown")), QStringLiteral("0"));
        form.chkUpdate[4]->setChecked(false);

        // Cancel keeps the settings already stored at once and never writes box 4.
        form.cmd_cancel->click();
        QVERIFY(!optionsWindow());
        QCOMPARE(stored(QStringLiteral("Proxy")), QStringLiteral("proxy.a.example:8080"));
        QCOMPARE(stored(QStringLiteral("Update4")), std::nullopt);
        flushDeletes();
        // OptionsBoxTicked loads the form again from the store, where box 4 was never cleared and
        // ProxyE is 1.
        QVERIFY(OptionsBoxTicked(4));
        QVERIFY(optionsWindow()->chkProxy->isChecked());
    }

    void unreadableProxySettingEndsTheLoad()
    {
        TempProfile profile;
        profile.createProgramKey();
        // A ProxyE value that is not a number.
        SaveSetting(QStringLiteral("ProxyE"), QStringLiteral("on"));
        SaveSetting(QStringLiteral("Proxy"), QStringLiteral("proxy.a.example"));
        Options &form = LoadOptions();
        // The load stops before the proxy text is filled and logs where it stopped in ErrorLog.txt
        // in the data folder.
        QCOMPARE(form.txtProxy->text(), QString());
        const QString log = readLatin1File(DataDir + QStringLiteral("/ErrorLog.txt")).value_or(QString());
        QVERIFY(log.contains(QStringLiteral("Where: Option_Form_Load")));
        // The form still answers box queries afterwards, with box 88 ticked.
        QVERIFY(OptionsBoxTicked(88));
    }

    void opensModalOverTheOwner()
    {
        TempProfile profile;
        profile.createProgramKey();
        QWidget owner;
        owner.resize(800, 600);
        int x = -1, y = -1, page = -1;
        bool modal = false;
        // Runs once the modal loop of ShowOptions is going, reads the form's place and state, then
        // cancels so that ShowOptions returns.
        QTimer::singleShot(0, [&] {
            Options *form = optionsWindow();
            // The frame is known only once shown; the form was measured before.
            x = form->x() + form->width() / 2;
            y = form->y();
            page = form->CurPage;
            modal = form->isModal() && form->isVisible() && form->parentWidget() == &owner;
            form->cmd_cancel->click();
        });
        // Opens the form over owner on page 5 and blocks until the timer's Cancel.
        ShowOptions(&owner, 120, 5);
        QVERIFY(modal);
        QCOMPARE(page, 5);
        // The form's centre must sit within a pixel of the owner's centre, 800 / 2 = 400.
        QVERIFY2(qAbs(x - 400) <= 1, qPrintable(QString::number(x)));
        QCOMPARE(y, 55);  // (120 + 700) twips
        QVERIFY(!optionsWindow());
    }
};

QTEST_MAIN(TestOptions)
#include "tst_options.moc"
