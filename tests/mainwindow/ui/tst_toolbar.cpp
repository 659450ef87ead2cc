#include "support/MainWindowParts.h"
#include "core/DataDir.h"
#include "core/Registry.h"
#include "core/Sites.h"
#include "core/Stocks.h"
#include "core/SharedState.h"
#include "support/PriceRuns.h"
#include "support/ScriptedDialogs.h"
#include "support/Seed.h"
#include "mainwindow/ui/frmMain.h"
#include "core/ui/frmSplash.h"
#include "core/UpdateGuard.h"
#include "support/OwnerReset.h"
#include "platform/Help.h"
#include "platform/UrlOpener.h"
#include "platform/ui/PictureBox.h"
#include "platform/FlexGrid.h"
#include "platform/ui/TreeView.h"
#include "portfolio/ui/StkSet.h"
#include "platform/ui/ResourcePictures.h"
#include "retrieval/AutoUpdate.h"
#include "transport/UpdateRun.h"
#include "retrieval/ui/Options.h"
#include "services/ui/News.h"
#include "webqueries/ui/Scr.h"
#include "support/TempProfile.h"
#include "support/site/FixtureSite.h"

#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include "platform/ui/FlexGridView.h"
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTimer>
#include <QLabel>
#include <QSignalSpy>
#include "services/ui/frmAdviser.h"

#include <QFrame>
#include <QPushButton>
#include <QApplication>
#include <QtTest>
#include <QScopeGuard>

namespace {
QImage face(const char *name)
{
    return LoadResPicture(QString::fromLatin1(name)).toImage();
}
} // namespace

class TestToolbar : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempProfile> m_profile;

    frmMain *open()
    {
        frmMain::Show();
        return frmMain::instance();
    }

private slots:
    void init()
    {
        m_profile = std::make_unique<TempProfile>();
        m_profile->createProgramKey();
        resetSharedState();
        TimerCount = 0;
    }

    void cleanup()
    {
        delete frmMain::instance();
        UnloadOptions(); // its boxes were read from this test's profile
        m_profile.reset();
    }

    void updateButtonStartsAndStops()
    {
        frmMain *w = open();
        QSignalSpy stops(w, &frmMain::stopRequested);
        for (int box = 0; box < BatchBoxCount; ++box)
            SaveSetting(QStringLiteral("Update%1").arg(box), 0);
        // A run with nothing ticked ends at once, back in the idle look.
        w->toolbar().Picture1_Click(0);
        QCOMPARE(parts(w).lblDesc()[0]->text(), QStringLiteral("Update"));
        QCOMPARE(parts(w).Picture1()[0]->picture().toImage(), face("B1"));
        QVERIFY(!updateRunning());
        QVERIFY(parts(w).Panel1()[1]->isEnabled());

        // The set's label looks disabled while it is: its words grey, not white.
        const auto brightest = [w] {
            const QImage label = parts(w).Panel1()[1]->grab().toImage();
            int most = 0;
            for (int y = 0; y < label.height(); ++y)
                for (int x = 0; x < label.width(); ++x)
                    most = qMax(most, label.pixelColor(x, y).lightness());
            return most;
        };
        const int atRest = brightest();
        // While a run is under way, any press of button 0 stops.
        setUpdateRunning(true);
        // Off again however the check below ends (a failed one returns early).
        const auto runOff = qScopeGuard([] { setUpdateRunning(false); });
        QCOMPARE(parts(w).Picture1()[0]->picture().toImage(), face("B4"));
        QVERIFY(!parts(w).Picture1()[4]->isEnabled());
        QVERIFY(!parts(w).Panel1()[1]->isEnabled());
        QVERIFY2(atRest > 200 && brightest() < 160, qPrintable(QStringLiteral("%1 %2").arg(atRest).arg(brightest())));
        QCOMPARE(parts(w).mnuTray()[0]->text(), QStringLiteral("Stop"));
        const int before = stops.size();
        w->menus().mnuUpdate_Click(1); // "Update Selected Stock" during a run
        setUpdateRunning(false);
        QCOMPARE(stops.size(), before + 1);
        QCOMPARE(parts(w).lblDesc()[0]->text(), QStringLiteral("Update"));
        QCOMPARE(parts(w).mnuTray()[0]->text(), QStringLiteral("Update"));
        QVERIFY(parts(w).Picture1()[4]->isEnabled());
    }

    // A run writes quotes into the current set's records: while one waits on
    // a page, no route switches the set (F2 opens the set menu, whose choice
    // is refused with the run's message; the label takes no click), and the
    // other set's file is left untouched. After the run the set menu works
    // again.
    void noSetSwitchDuringARun()
    {
        FixtureSite site;
        QVERIFY(startPriceSite(site));
        resetStocks();
        resetStocks(Sets, short(2));
        seedSet([&](SetRecords &s) { s[0].Symbol = QStringLiteral("ACME"); });
        SaveStocks();
        resetStocks();
        resetStocks(Sets, short(0));
        seedSet([&](SetRecords &s) { s[0].Symbol = QStringLiteral("IBM"); });
        SaveStocks();
        QFile setTwo(DataDir + QStringLiteral("/Set2.dat"));
        QVERIFY(setTwo.open(QIODevice::ReadOnly));
        const QByteArray setTwoBefore = setTwo.readAll();
        setTwo.close();
        site.setBehaviour(QStringLiteral("/fq/quotecom/quote"), {FixtureSite::Mode::Hang, 0, 0});

        frmMain *w = open();
        QCOMPARE(CurSetNo, short(0));
        ScriptedDialogs dialogs;
        QList<short> seen;
        bool menuShown = false;
        QTimer poll;
        poll.setInterval(20);
        connect(&poll, &QTimer::timeout, w, [&] {
            if (site.requestCount() < 1)
                return;
            poll.stop();
            QTest::keyClick(w, Qt::Key_F2);
            menuShown = parts(w).mnuSets()->isVisible();
            w->status().Panel1_Click(1);
            menuShown = menuShown || parts(w).mnuSets()->isVisible();
            parts(w).mnuSet()[2]->trigger();
            w->menus().mnuSet_Click(2);
            seen << CurSetNo;
            w->StopUpdate();
        });
        poll.start();
        QTimer::singleShot(10000, w, [w] { w->StopUpdate(); }); // a bound, should the poll never fire
        w->toolbar().Picture1_Click(0);
        QCOMPARE(seen, QList<short>{0});
        QVERIFY(menuShown);
        QCOMPARE(dialogs.shown().size(), 2);
        QCOMPARE(dialogs.shown().last().title, QStringLiteral("Update running"));
        QCOMPARE(Sets[0].Symbol, QStringLiteral("IBM"));
        QVERIFY(setTwo.open(QIODevice::ReadOnly));
        QCOMPARE(setTwo.readAll(), setTwoBefore);
        setTwo.close();
        QCOMPARE(QuerySetting(QStringLiteral("LastGroup")).toString(), QStringLiteral("0"));

        parts(w).mnuSet()[2]->trigger();
        QCOMPARE(CurSetNo, short(2));
        QCOMPARE(Sets[0].Symbol, QStringLiteral("ACME"));
    }

    // "Update Selected Stock" on a stock just added in the editor stores
    // its quote and shows its row on the price sheet at once.
    void updateSelectedShowsAStockJustAdded()
    {
        FixtureSite site;
        QVERIFY(startPriceSite(site));
        resetStocks();
        resetStocks(Sets, short(0));
        seedSet([&](SetRecords &s) { s[0].Symbol = QStringLiteral("BOLT"); });
        SaveStocks();
        resetStocks();
        frmMain *w = open();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        ScriptedDialogs dialogs;
        QTest::mouseClick(parts(w).Picture1()[4], Qt::LeftButton);
        StkSet *editor = setEditor();
        QVERIFY(editor);
        dialogs.answerInput(QStringLiteral("acme"));
        QTest::mouseClick(editor->lblAction[0], Qt::LeftButton);
        QTest::mouseClick(editor->cmdOK, Qt::LeftButton);
        QTRY_VERIFY(!setEditor());

        TreeModel &nodes = parts(w).TreeView1()->Nodes();
        QTreeWidgetItem *all = parts(w).TreeView1()->itemOf(nodes.find(QStringLiteral("All")));
        QTest::mouseClick(parts(w).TreeView1()->viewport(), Qt::LeftButton, {}, parts(w).TreeView1()->visualItemRect(all).center());
        QCOMPARE(CurType, QStringLiteral("Current"));
        const int acme = nodes.find(QStringLiteral("ID1"));
        QCOMPARE(nodes.Text(acme), QStringLiteral("ACME"));
        nodes.setExpanded(nodes.Parent(acme), true);
        QTreeWidgetItem *item = parts(w).TreeView1()->itemOf(acme);
        parts(w).TreeView1()->scrollToItem(item);
        const QPoint at = parts(w).TreeView1()->visualItemRect(item).center();
        QTest::mouseClick(parts(w).TreeView1()->viewport(), Qt::RightButton, {}, at);
        QTRY_VERIFY(parts(w).mnuTrees()->isVisible());
        for (QAction *a : parts(w).mnuTrees()->actions())
            if (a->text() == QLatin1String("&Update Selected Stock"))
                QTest::mouseClick(parts(w).mnuTrees(), Qt::LeftButton, {}, parts(w).mnuTrees()->actionGeometry(a).center());
        QTRY_COMPARE(parts(w).lblDesc()[0]->text(), QStringLiteral("Update"));
        QCOMPARE(Sets[1].Name, QStringLiteral("Acme Widgets Inc"));
        QStringList names;
        for (int r = 2; r < parts(w).FGModel()->Rows(); ++r)
            names << parts(w).FGModel()->TextMatrix(r, 1);
        QCOMPARE(names, QStringList{QStringLiteral("Acme Widgets Inc")});
    }

    // "Update Selected Stock" on BOLT, and ACME clicked while BOLT's quote
    // comes: every page of the run is BOLT's, and BOLT gets its quote.
    void updateSelectedKeepsItsStock()
    {
        FixtureSite site;
        QVERIFY(startPriceSite(site));
        for (int box : {2, 3, 5, 6, 7}) // news, balance sheet, estimates, filings, insider trades
            SaveSetting(QStringLiteral("Update%1").arg(box), 1);
        resetStocks();
        seedSet([&](SetRecords &s) {
            s[0].Symbol = QStringLiteral("BOLT");
            s[1].Symbol = QStringLiteral("ACME");
        });
        SaveStocks();
        resetStocks();
        frmMain *w = open();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        TreeModel &nodes = parts(w).TreeView1()->Nodes();
        const auto nodeAt = [&](const char *key) {
            const int node = nodes.find(QLatin1String(key));
            nodes.setExpanded(nodes.Parent(node), true);
            QTreeWidgetItem *item = parts(w).TreeView1()->itemOf(node);
            parts(w).TreeView1()->scrollToItem(item);
            return parts(w).TreeView1()->visualItemRect(item).center();
        };
        site.setBehaviour(QStringLiteral("/fq/quotecom/quote?symbols=BOLT"), {FixtureSite::Mode::Hold});
        bool clicked = false;
        QTimer user;
        user.setInterval(20);
        connect(&user, &QTimer::timeout, w, [&] {
            if (site.requestCount() < 1)
                return;
            user.stop();
            QTest::mouseClick(parts(w).TreeView1()->viewport(), Qt::LeftButton, {}, nodeAt("ID1"));
            clicked = CurSymbol == QLatin1String("ACME");
            site.releaseHeld();
        });
        user.start();
        QTest::mouseClick(parts(w).TreeView1()->viewport(), Qt::RightButton, {}, nodeAt("ID0"));
        QTRY_VERIFY(parts(w).mnuTrees()->isVisible());
        for (QAction *a : parts(w).mnuTrees()->actions())
            if (a->text() == QLatin1String("&Update Selected Stock"))
                QTest::mouseClick(parts(w).mnuTrees(), Qt::LeftButton, {}, parts(w).mnuTrees()->actionGeometry(a).center());
        QTRY_COMPARE_WITH_TIMEOUT(parts(w).lblDesc()[0]->text(), QStringLiteral("Update"), 60000);
        QVERIFY(clicked);
        QCOMPARE(Sets[0].Name, QStringLiteral("Bolt Electric Corp"));
        const QList<QByteArray> asked = site.requests();
        QVERIFY(asked.size() >= 6);
        for (const QByteArray &r : asked)
            QVERIFY2(r.toUpper().contains("BOLT") && !r.toUpper().contains("ACME"), r.constData());
    }

    // "Zedero" (Alt+O) opens the news reader, "Screen" (Alt+C) the screener.
    void toolbarOpensItsWindows()
    {
        frmMain *w = open();
        QTest::keyClick(w, Qt::Key_O, Qt::AltModifier);
        QVERIFY(newsWindow() && newsWindow()->isVisible());
        QTest::keyClick(w, Qt::Key_C, Qt::AltModifier);
        QVERIFY(screenerWindow() && screenerWindow()->isVisible());
        UnloadNews();
        UnloadScr();
        // Alt+A: the adviser label's window, modal.
        QTest::keyClick(w, Qt::Key_A, Qt::AltModifier);
        QVERIFY(adviserWindow() && adviserWindow()->isVisible());
        QCOMPARE(adviserWindow()->windowModality(), Qt::ApplicationModal);
        UnloadAdviser();
    }

    // With the keyboard alone: Tab reaches the toolbar (a dotted frame on
    // the button that has the focus), Enter on "Stocks" opens the set
    // editor. The keys and tips stay: Alt+S opens the Start menu there too.
    void keysAloneOpenTheSetEditor()
    {
        frmMain *w = open();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QCOMPARE(parts(w).Picture1()[4]->toolTip(), QStringLiteral("Manage Stocks (Alt S)"));
        const QImage unfocused = parts(w).Picture1()[4]->grab().toImage();
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key_F5); // the tree
        int tabs = 0;
        for (; tabs < 20 && QApplication::focusWidget() != parts(w).Picture1()[4]; ++tabs)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY2(QApplication::focusWidget() == parts(w).Picture1()[4], qPrintable(QString::number(tabs)));
        QVERIFY(parts(w).Picture1()[4]->grab().toImage() != unfocused);
        QTest::keyClick(parts(w).Picture1()[4], Qt::Key_S, Qt::AltModifier);
        QTRY_VERIFY(parts(w).mnuStart()->isVisible());
        QVERIFY(!setEditor());
        QTest::keyClick(parts(w).mnuStart(), Qt::Key_Escape);
        QTRY_VERIFY(!parts(w).mnuStart()->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), parts(w).Picture1()[4]);
        QTest::keyClick(parts(w).Picture1()[4], Qt::Key_Return);
        QTRY_VERIFY(setEditor() && setEditor()->isVisible());
        delete setEditor();
    }

    // The label bar: pressed look, the frame over the label under the
    // pointer (back on the label it left over the bare strip, it stays
    // hidden until another label is entered), and the Summary label asking
    // for a stock first.
    void labelBarLooks()
    {
        frmMain *w = open();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const auto ground = [w] { return parts(w).Panel1()[2]->grab().toImage().pixelColor(1, 1); };
        w->status().Panel1_MouseDown(2, 1);
        QCOMPARE(ground(), QColor(0x00, 0xff, 0x00));
        w->status().Panel1_MouseUp();
        QCOMPARE(ground(), QColor(Qt::black));
        const auto frameAt = [w](int label) { return parts(w).Rect()->isVisible() && parts(w).Rect()->x() == parts(w).Panel1()[label]->x(); };
        // Between the first two labels.
        const QPoint bare((parts(w).Panel1()[0]->geometry().right() + parts(w).Panel1()[1]->x()) / 2, parts(w).Panel1()[1]->y() + 3);
        QTest::mouseMove(parts(w).Panel1()[2], parts(w).Panel1()[2]->rect().center());
        QTRY_VERIFY(frameAt(2));
        QTest::mouseMove(parts(w).StatusBar1(), bare);
        QTRY_VERIFY(!parts(w).Rect()->isVisible());
        QTest::mouseMove(parts(w).Panel1()[2], parts(w).Panel1()[2]->rect().center() + QPoint(1, 0));
        QTest::qWait(50);
        QVERIFY(!parts(w).Rect()->isVisible());
        QTest::mouseMove(parts(w).Panel1()[3], parts(w).Panel1()[3]->rect().center());
        QTRY_VERIFY(frameAt(3));
        ScriptedDialogs dialogs;
        selection().chooseStock(QString());
        w->status().Panel1_Click(4);
        QCOMPARE(dialogs.shown().value(0).title, QStringLiteral("Unselected Stock"));
    }

    void facesFollowThePointer()
    {
        frmMain *w = open();
        w->toolbar().Picture1_MouseDown(2);
        QCOMPARE(parts(w).Picture1()[2]->picture().toImage(), face("B2"));
        w->toolbar().Picture1_MouseUp(2);
        QCOMPARE(parts(w).Picture1()[2]->picture().toImage(), face("B1"));

        w->toolbar().Picture1_MouseMove(3);
        QCOMPARE(parts(w).Picture1()[3]->picture().toImage(), face("B3"));
        // Straight onto the next button: no hover face until the frame is crossed.
        w->toolbar().Picture1_MouseMove(4);
        QCOMPARE(parts(w).Picture1()[4]->picture().toImage(), face("B1"));
        w->Form_MouseMove();
        QCOMPARE(parts(w).Picture1()[3]->picture().toImage(), face("B1"));
        w->toolbar().Picture1_MouseMove(4);
        QCOMPARE(parts(w).Picture1()[4]->picture().toImage(), face("B3"));

        // During a run button 0 keeps its running face.
        w->Form_MouseMove();
        setUpdateRunning(true);
        w->toolbar().Picture1_MouseMove(0);
        QCOMPARE(parts(w).Picture1()[0]->picture().toImage(), face("B4"));
        QVERIFY(!w->toolbar().ToolbarHot);
        setUpdateRunning(false);
    }

    void timerShowsTheCountdownInTheCaption()
    {
        frmMain *w = open();
        const QString base = BaseCaption;
        UpdateInterval = 5;
        for (int i = 0; i < 2; ++i)
            w->batch().Timer1_Timer();
        QCOMPARE(w->caption(), base + QStringLiteral("   Update Every: 5 Mintues,  Remain: 3 Mintues."));
        QTRY_COMPARE(w->windowTitle(), base + QStringLiteral("   Update Every: 5 Mintues,  Remain: 3 Mintues."));
        QVERIFY(parts(w).Timer1()->isActive());
        QCOMPARE(parts(w).Timer1()->interval(), 60000);
    }

    // The timer comes due while the settings window is open, and ticks on:
    // its Update waits for the window. Closed as it was, the Update runs
    // then, as one started at its tick: the minutes it waited are not
    // counted, the countdown after it shows the whole interval, and the
    // next tick counts from there. "Manually" chosen, or another interval,
    // drops the Update that waits; "Manually" takes the countdown away.
    void timerUpdateWaitingForTheSettings_data()
    {
        QTest::addColumn<int>("keyInList"); // in "Update Prices Every:" (0: the window cancelled)
        QTest::addColumn<QString>("afterNextTick"); // the caption's countdown ("": none, no update is timed)
        QTest::newRow("closed as it was") << 0 << "   Update Every: 5 Mintues,  Remain: 4 Mintues.";
        QTest::newRow("turned off") << int(Qt::Key_Up) << "";
        QTest::newRow("interval changed") << int(Qt::Key_Down) << "   Update Every: 10 Mintues,  Remain: 9 Mintues.";
    }
    void timerUpdateWaitingForTheSettings()
    {
        QFETCH(int, keyInList);
        QFETCH(QString, afterNextTick);
        FixtureSite site;
        QVERIFY(startPriceSite(site));
        QVERIFY(fileSetOf({QStringLiteral("IBM")}));
        SaveSetting(QStringLiteral("AutoUpdate"), 5);
        SaveSetting(QStringLiteral("Prompt"), 0);
        frmMain *w = open();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const QString base = BaseCaption;
        TimerCount = 3; // due at the second tick
        // So many ticks, one a millisecond, as the minutes come.
        int ticks = 0, lastTick = 0;
        connect(parts(w).Timer1(), &QTimer::timeout, this, [&] {
            if (++ticks >= lastTick)
                parts(w).Timer1()->stop();
        });
        const auto tick = [&](int more) {
            lastTick = ticks + more;
            parts(w).Timer1()->start(1);
            QTRY_COMPARE(ticks, lastTick);
            parts(w).Timer1()->setInterval(60000);
        };
        tick(1);
        QCOMPARE(w->caption(), base + QStringLiteral("   Update Every: 5 Mintues,  Remain: 1 Mintues."));
        int step = 0;
        bool waited = false;
        QTimer user; // the timer and the user, inside the window's own loop
        connect(&user, &QTimer::timeout, this, [&] {
            Options *o = optionsWindow();
            if (step != 0 || !o || QApplication::activeModalWidget() != o)
                return;
            ++step;
            tick(3); // due, and two minutes more
            waited = site.requestCount() == 0 && !w->runActive() && TimerCount == 0;
            if (!keyInList)
                return QTest::mouseClick(o->cmd_cancel, Qt::LeftButton);
            QTest::mouseClick(o->lblNav[6], Qt::LeftButton);
            o->cobSqd->setFocus();
            QTest::keyClick(o->cobSqd, Qt::Key(keyInList));
            QTest::mouseClick(o->cmd_OK, Qt::LeftButton);
        });
        user.start(20);
        QTest::mouseClick(parts(w).Picture1()[6], Qt::LeftButton); // the settings, modal
        user.stop();
        QCOMPARE(step, 1);
        QVERIFY2(waited, "the Update ran under the settings window, or its minutes were counted");
        if (keyInList) {
            // Nothing waits any more: no Update comes, now or later.
            QTest::qWait(500);
            QCOMPARE(site.requestCount(), 0);
            QVERIFY(!w->runActive());
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(site.requestCount() > 0, 10000);
            QTRY_COMPARE_WITH_TIMEOUT(parts(w).lblDesc()[0]->text(), QStringLiteral("Update"), 30000);
            QCOMPARE(w->caption(), base + QStringLiteral("   Update Every: 5 Mintues,  Remain: 5 Mintues."));
        }
        tick(1);
        QCOMPARE(w->caption(), base + afterNextTick);
    }

    // An update sets the caption for every page it fetches; the title bar
    // follows at most once a frame, as the status panel does, the last text
    // of a burst shown at the end of its frame. The caption read back is
    // always the last one set, and after the run the title is the base one.
    // While the run goes on the window is drawn at most once a frame too.
    void captionIsPacedDuringARun()
    {
        FixtureSite site;
        QVERIFY(startPriceSite(site));
        resetStocks();
        const char *const symbols[] = {"IBM", "ACME", "BOLT", "CRWN", "NOPE", "ZZA", "ZZB", "ZZC", "ZZD", "ZZE"};
        for (int i = 0; i < 10; ++i)
            seedSet([&](SetRecords &s) { s[i].Symbol = QLatin1String(symbols[i]); });
        QVERIFY(SaveStocks());
        frmMain *w = open();
        const QString base = BaseCaption;

        // What the user sees change: the title bar, and the grid drawn anew.
        // Neither may change more often than once a frame; the bound is taken
        // from the run's own length, so a slow machine only loosens it.
        struct Watch : QObject
        {
            int titles = 0, paints = 0;
            const QLabel *runCaption = nullptr;
            bool eventFilter(QObject *, QEvent *e) override
            {
                if (runCaption->text() != QLatin1String("Stop"))
                    return false;
                titles += e->type() == QEvent::WindowTitleChange;
                paints += e->type() == QEvent::Paint;
                return false;
            }
        } watch;
        watch.runCaption = parts(w).lblDesc()[0];
        w->installEventFilter(&watch);
        parts(w).FG()->viewport()->installEventFilter(&watch);
        QElapsedTimer clock;
        clock.start();
        QTest::keyClick(w, Qt::Key_U, Qt::AltModifier);
        QTRY_COMPARE(parts(w).lblDesc()[0]->text(), QStringLiteral("Update"));
        const qint64 frames = clock.elapsed() / 30 + 2;
        QVERIFY(site.requestCount() >= 10);
        QCOMPARE(w->caption(), base);
        QTRY_COMPARE(w->windowTitle(), base);
        w->removeEventFilter(&watch);
        parts(w).FG()->viewport()->removeEventFilter(&watch);
        QVERIFY(watch.titles > 0);
        QVERIFY2(watch.titles <= frames, qPrintable(QStringLiteral("%1 titles in %2 frames").arg(watch.titles).arg(frames)));
        QVERIFY2(watch.paints <= frames, qPrintable(QStringLiteral("%1 drawings in %2 frames").arg(watch.paints).arg(frames)));
    }

    void trayMenuHasTheCommands()
    {
        frmMain *w = open();
        QStringList captions;
        for (QAction *a : parts(w).mnuTray())
            captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(captions, (QStringList{QStringLiteral("Update"), QStringLiteral("-"), QStringLiteral("New Massage"),
                                        QStringLiteral("Tell It To Your Friend"), QStringLiteral("-"),
                                        QStringLiteral("Help"), QStringLiteral("About"), QStringLiteral("-"),
                                        QStringLiteral("Shut Down Brindlewick")}));
        // "Help" opens the documentation; "About" the splash as a modal
        // window, which the main window's own activation leaves open.
        QList<QUrl> opened;
        setUrlOpenerHandler([&](const QUrl &url) {
            opened << url;
            return true;
        });
        QVERIFY(parts(w).mnuTray()[5]->isEnabled() && parts(w).mnuTray()[6]->isEnabled());
        parts(w).mnuTray()[5]->trigger();
        QCOMPARE(opened.size(), 1);
        QVERIFY(opened.first().toLocalFile().endsWith(QFileInfo(helpPagePath(1001, DataDir)).fileName()));
        setUrlOpenerHandler(nullptr);
        parts(w).mnuTray()[6]->trigger();
        frmSplash *about = splashWindow();
        QVERIFY(about && about->isVisible());
        QCOMPARE(about->windowModality(), Qt::ApplicationModal);
        QCOMPARE(about->parentWidget(), w);
        w->Form_Activate();
        QVERIFY(splashWindow() == about && about->isVisible());
        UnloadSplash();

        // The restore event leaves a window that is not minimised as it is.
        const QRect g = w->geometry();
        w->tray().TrayIcon1_Event13();
        QCOMPARE(w->geometry(), g);
    }
};

QTEST_MAIN(TestToolbar)
#include "tst_toolbar.moc"
