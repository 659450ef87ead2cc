/*
 * Drives the main window through its static Show entry point, its public handlers and simulated
 * keys and clicks, with one slot for each behaviour: shortcuts, toolbar hover reset, status panel
 * scrolling, the stored divider, proxy settings, the Start and Email menus, shutdown and the menus
 * built after the first paint. init makes a new profile before each slot, and cleanup deletes the
 * window singleton, so a setting saved before open() is what the next window reads when it starts.
 * Dialogs that would block are answered by ScriptedDialogs or a polling timer, and URLs are caught
 * by a replaced opener handler.
 */
#include "support/MainWindowParts.h"
#include "FreshMainWindow.h"
#include "core/UpdateGuard.h"
#include "core/DataDir.h"
#include "core/Registry.h"
#include "sheets/ColLayout.h"
#include "core/ui/DimScreen.h"
#include "mainwindow/ui/frmMain.h"
#include "services/ui/frmEmail.h"
#include "platform/Latin1File.h"
#include "platform/Twips.h"
#include "platform/ui/FlexGridView.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/ResourcePictures.h"
#include "platform/TransferControl.h"
#include "transport/UpdateRun.h"
#include "transport/TransferFetch.h"
#include "support/ScriptedDialogs.h"
#include "support/TempProfile.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QLabel>
#include <QMenu>
#include "platform/UrlOpener.h"
#include <QSignalSpy>
#include <QTreeWidget>
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSystemTrayIcon>
#include <QtTest>

// Test fixture that holds the current profile; the window itself is reached through
// frmMain::instance() rather than stored here.
class TestFrmMain : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempProfile> m_profile;

    // Shows the window and waits until it is exposed, so later geometry and focus checks see
    // laid-out widgets. The wait's result is discarded: a window that is slow to appear is still
    // returned, and null comes back only when no instance exists.
    frmMain *open()
    {
        frmMain::Show();
        frmMain *w = frmMain::instance();
        if (w)
            (void)QTest::qWaitForWindowExposed(w);
        return w;
    }

private slots:
    // Runs before every test slot and replaces the previous profile with a new one.
    void init()
    {
        m_profile = freshMainWindowProfile();
    }

    void cleanup()
    {
        // The window is deleted first, while the profile it was opened with still exists.
        delete frmMain::instance();
        m_profile.reset();
    }

    void shortcutsReachTheirHandlers()
    {
        frmMain *w = open();
        QVERIFY(w);
        QSignalSpy labels(w, &frmMain::labelMenuRun);
        QSignalSpy toolbar(w, &frmMain::toolbarRun);
        QSignalSpy stops(w, &frmMain::stopRequested);

        // Keys reach the window whichever control has the focus.
        parts(w).TreeView1()->setFocus();
        // Alt+S reaches the window even though the tree has the focus, and runs label menu 0.
        QTest::keyClick(parts(w).TreeView1(), Qt::Key_S, Qt::AltModifier);
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.at(0).at(0).toInt(), 0);
        QCOMPARE(toolbar.size(), 0); // never the set editor

        // Across these two clicks exactly one label or toolbar signal fires in total; the test
        // does not fix which one.
        QTest::keyClick(parts(w).TreeView1(), Qt::Key_U, Qt::ControlModifier); // a letter without Alt
        QTest::keyClick(parts(w).TreeView1(), Qt::Key_X);
        QCOMPARE(labels.size() + toolbar.size(), 1);

        // F6 moves the focus from the tree to the grid, and F5 moves it back.
        QTest::keyClick(parts(w).TreeView1(), Qt::Key_F6);
        QVERIFY(parts(w).FG()->hasFocus());
        QTest::keyClick(parts(w).FG(), Qt::Key_F5);
        QVERIFY(parts(w).TreeView1()->hasFocus());

        // Shift+Esc counts as a second label menu run, not as a stop; plain Esc emits
        // stopRequested and leaves no update running.
        QTest::keyClick(parts(w).FG(), Qt::Key_Escape, Qt::ShiftModifier);
        QCOMPARE(labels.size(), 2);
        QCOMPARE(stops.size(), 0);
        QTest::keyClick(parts(w).FG(), Qt::Key_Escape);
        QCOMPARE(stops.size(), 1);
        QVERIFY(!updateRunning());

        // F4 runs toolbar button 0.
        QTest::keyClick(parts(w).FG(), Qt::Key_F4);
        QCOMPARE(toolbar.size(), 1);
        QCOMPARE(toolbar.at(0).at(0).toInt(), 0);
    }

    void hoverResetKeepsTheRunningButton()
    {
        frmMain *w = open();
        const QPixmap hot = LoadResPicture(QStringLiteral("B2"));
        // Every button starts hot, and button 0 is captioned "Stop", so the reset must tell the
        // running button apart from the others.
        for (PictureBox *b : parts(w).Picture1())
            b->setPicture(hot);
        parts(w).lblDesc()[0]->setText(QStringLiteral("Stop"));
        w->toolbar().ToolbarHot = true;
        w->Form_MouseMove();
        QVERIFY(!w->toolbar().ToolbarHot);
        // An equal cache key means button 0 still holds the very pixmap set above, rather than a
        // reloaded one.
        QCOMPARE(parts(w).Picture1()[0]->picture().cacheKey(), hot.cacheKey());
        const QImage normal = LoadResPicture(QStringLiteral("B1")).toImage();
        // Buttons 1 to 6 are compared by pixels, because a newly loaded B1 pixmap carries its own
        // cache key.
        for (int i = 1; i <= 6; ++i)
            QCOMPARE(parts(w).Picture1()[i]->picture().toImage(), normal);
    }

    // The transfer states of a page come faster than an eye reads them:
    // the status panel ends on the last of them. One wider than the panel
    // at the window's own size (a run's closing report, a mail not sent and
    // why) moves through it until every word of it has been in view, the
    // whole text its tooltip; a short one stands whole.
    void statusPanelEndsOnTheLastText()
    {
        frmMain *w = open();
        StatusStrip::setScrollStep(5);
        QLabel *panel = parts(w).Panel1()[6];
        const QString longText = QStringLiteral("Feedback mail not sent (Connection refused by 127.0.0.1), "
                                                "10 pages not fetched, 10 pages could not be stored");
        // The four transfer states are set back to back; only the last text set may remain in the
        // panel.
        for (const char *state : {"Connecting...", "connected", "request Data", "Downloading Data..."})
            w->setPanelText(6, QLatin1String(state));
        w->setPanelText(6, longText);
        // The full long text becomes the tooltip while the panel scrolls it.
        QTRY_VERIFY_WITH_TIMEOUT(panel->toolTip() == longText, 5000);
        QStringList unseen = longText.split(QLatin1Char(' '));
        // Each poll removes from unseen every word found in the visible part; a word caught at any
        // poll stays removed, so the check passes once every word has been in view at some point.
        const auto inView = [&] {
            // What the panel shows of its text: the characters that fit.
            QString shown = panel->text();
            // Characters are dropped from the right until the rest fits the contents width; only
            // that leading part counts as shown.
            while (!shown.isEmpty() && panel->fontMetrics().horizontalAdvance(shown) > panel->contentsRect().width())
                shown.chop(1);
            unseen.removeIf([&](const QString &word) { return shown.contains(word); });
            return unseen.isEmpty();
        };
        // On timeout, the message lists the words that were never in view.
        QTRY_VERIFY2_WITH_TIMEOUT(inView(), qPrintable(unseen.join(QLatin1Char(' '))), 20000);
        StatusStrip::setScrollStep(150);

        // A short text that fits stands whole, and the tooltip returns to "Status".
        w->setPanelText(6, QStringLiteral("Disconnected from the host."));
        w->setPanelText(6, QStringLiteral("connected"));
        QTRY_COMPARE_WITH_TIMEOUT(panel->text(), QStringLiteral("connected"), 5000);
        QCOMPARE(panel->toolTip(), QStringLiteral("Status"));
    }

    void storedDividerPositionIsRestored()
    {
        SaveSetting(QStringLiteral("LastTreePos"), QStringLiteral("3000"));
        frmMain *w = open();
        // With 3000 twips stored, the divider sits at 3000, the first gauge at 3850 (850 further
        // right) and the tree is 2900 wide (100 less).
        QCOMPARE(parts(w).picSplit2()->x(), Twips::toPixelsX(3000, w));
        QCOMPARE(parts(w).img()[0]->x(), Twips::toPixelsX(3850, w));
        QCOMPARE(parts(w).TreeView1()->width(), Twips::toPixelsX(2900, w));
        QCOMPARE(QuerySetting(QStringLiteral("LastTreePos")).toString(), QStringLiteral("3000"));
    }

    void proxySettingsReachTheTransferControl()
    {
        SaveSetting(QStringLiteral("ProxyE"), 1);
        SaveSetting(QStringLiteral("Proxy"), QStringLiteral("proxy.example.org:3128"));
        open();
        // With ProxyE set to 1, the transfer control uses the named proxy string that was saved.
        QCOMPARE(Inet1().AccessType, int(TransferControl::icNamedProxy));
        QCOMPARE(Inet1().Proxy, QStringLiteral("proxy.example.org:3128"));
        // The window is reopened so the changed ProxyE value is read at start.
        delete frmMain::instance();
        SaveSetting(QStringLiteral("ProxyE"), 0);
        open();
        QCOMPARE(Inet1().AccessType, int(TransferControl::icDirect));
    }

    void startMenuItems()
    {
        frmMain *w = open();
        QStringList captions;
        for (QAction *a : parts(w).mnuStart()->actions())
            captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(captions, (QStringList{QStringLiteral("U&pdate"), QStringLiteral("-"), QStringLiteral("&Email"),
                                        QStringLiteral("&Setting"), QStringLiteral("&Help"),
                                        QStringLiteral("&About Brindlewick"), QStringLiteral("-"),
                                        QStringLiteral("Sh&ut Down  (Alt X)")}));
        // Each settings item stores its page before the form opens.
        QSignalSpy pages(w, &frmMain::settingsRequested);
        // The settings form opens modal; close it as soon as it is up.
        QString modalTitle;
        // mnuSetting_Click blocks while its modal form is open, so this timer polls every 50 ms to
        // note the form's title and close it.
        QTimer closer;
        connect(&closer, &QTimer::timeout, [&] {
            if (QWidget *m = QApplication::activeModalWidget()) {
                modalTitle = m->windowTitle();
                m->close();
            }
        });
        closer.start(50);
        w->menus().mnuSetting_Click(5);
        closer.stop();
        QVERIFY(!modalTitle.isEmpty());
        // Settings page 5 is stored as FrmNav "5", and one settingsRequested signal is emitted.
        QCOMPARE(QuerySetting(QStringLiteral("FrmNav")).toString(), QStringLiteral("5"));
        QCOMPARE(pages.size(), 1);
        // Help items open the program's own pages.
        QList<QUrl> opened;
        // The handler records each URL instead of opening it, and returns true as if the open had
        // worked.
        setUrlOpenerHandler([&](const QUrl &u) {
            opened << u;
            return true;
        });
        w->menus().mnuHelp_Click(4);
        w->menus().mnuHelp_Click(6); // the separator does nothing
        setUrlOpenerHandler({});
        QCOMPARE(opened.size(), 1);
        // Help item 4 opens the local help/1009.html; item 6 adds nothing.
        QVERIFY(opened.first().toLocalFile().endsWith(QStringLiteral("/help/1009.html")));
    }

    void shutDownWithoutTheSettingQuitsAtOnce()
    {
        frmMain *w = open();
        ScriptedDialogs dialogs;
        // Start item 8 is Shut Down; without the ShutDown setting it asks nothing, and the exit
        // writes LayOut.dat.
        w->menus().mnuStart_Click(8);
        QCOMPARE(dialogs.shown().size(), 0);
        QVERIFY(QFile::exists(DataDir + QStringLiteral("/LayOut.dat")));
    }

    void closingWritesTheLayoutFile()
    {
        frmMain *w = open();
        // Two columns are given known captions and positions, so the round trip compares real
        // values.
        seedColLayout([](ColLayoutArray &l) {
            l[0].Caption = QStringLiteral("Symbol");
            l[0].Position = 0;
            l[1].Caption = QStringLiteral("Last");
            l[1].Position = 3;
        });
        const ColLayoutArray before = ColLayout;
        w->close();
        // The file written on close must decode back to the exact array that was in memory before
        // the close.
        const auto bytes = readBinaryFile(DataDir + QStringLiteral("\\LayOut.dat"));
        QVERIFY(bytes.has_value());
        const auto back = decodeColLayout(*bytes);
        QVERIFY(back.has_value());
        QVERIFY(*back == before);
    }

    // The Email submenu: its items, and the bug report addressed to the
    // maker with the error log ticked.
    void emailMenu()
    {
        frmMain *w = open();
        QStringList captions;
        for (QAction *a : parts(w).mnuEmail()->actions()) {
            captions << a->text();
            // All six Email items are enabled.
            QVERIFY(a->isEnabled());
        }
        QCOMPARE(captions, (QStringList{"New Massage", "Tell It To Your Friend", "Bug Report", "Send Error Log To Pellor",
                                        "Send Feedback To Pellor", "Technical Support "}));
        QVERIFY(parts(w).mnuStartItems()[2]->isEnabled());
        // Item 2, Bug Report, opens the mail form already filled in, with the error log ticked.
        w->menus().mnuEmail_Click(2);
        frmEmail *mail = emailWindow();
        QVERIFY(mail && mail->isVisible());
        QCOMPARE(mail->txtSubject->text(), QStringLiteral("I would like to report on bug!"));
        QCOMPARE(mail->txtToEmail->text(), QStringLiteral("support@pellor.example"));
        QCOMPARE(mail->txtBody->toPlainText(), QStringLiteral("Hello, I'm using Pellor Brindlewick 5.2. \n"));
        QVERIFY(mail->chkError->isChecked());
        UnloadEmail();
    }

    void shutDownAsksWhenTheUserWantsIt()
    {
        SaveSetting(QStringLiteral("ShutDown"), 1);
        frmMain *w = open();
        ScriptedDialogs dialogs;
        dialogs.answer(Msg::No);
        // The layout file is removed, so that its return shows whether the exit ran.
        QFile::remove(DataDir + QStringLiteral("/LayOut.dat"));
        QTest::keyClick(w, Qt::Key_X, Qt::AltModifier);
        QCOMPARE(dialogs.shown().size(), 1);
        QCOMPARE(dialogs.shown().first().prompt, QStringLiteral("Do you realy want to quit Brindlewick?"));
        QCOMPARE(dialogs.shown().first().title, QStringLiteral("Shut Down Brindlewick"));
        // No: the program goes on as it was, undimmed, and nothing of the
        // exit ran (the exit writes the layout file first).
        QVERIFY(!QFile::exists(DataDir + QStringLiteral("/LayOut.dat")));
        QVERIFY(w->isVisible());
        QVERIFY(!isDimmed());
        // Answering Yes lets the exit run, and the exit writes the layout file again.
        dialogs.answer(Msg::Yes);
        QTest::keyClick(w, Qt::Key_X, Qt::AltModifier);
        QVERIFY(QFile::exists(DataDir + QStringLiteral("/LayOut.dat")));
    }

    // The menus are made once the window has first been painted; a key
    // pressed before that, the moment the window is there, finds its menu
    // whole, the set shown checked among the sets' own names.
    void firstKeysFindTheirMenus_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("title");
        // items counts the visible actions, separators included; checked is the comma-joined text
        // of the ticked actions, and empty when none is ticked.
        QTest::addColumn<int>("items"); // shown, separators too
        QTest::addColumn<QString>("checked");
        QTest::newRow("Alt+S") << int(Qt::Key_S) << int(Qt::AltModifier) << "Start" << 8 << "";
        QTest::newRow("F3") << int(Qt::Key_F3) << 0 << "Start" << 8 << "";
        QTest::newRow("Alt+G") << int(Qt::Key_G) << int(Qt::AltModifier) << "Sets" << 21 << "Hardware";
        QTest::newRow("F2") << int(Qt::Key_F2) << 0 << "Sets" << 21 << "Hardware";
        QTest::newRow("Alt+R") << int(Qt::Key_R) << int(Qt::AltModifier) << "Reports" << 17 << "";
        QTest::newRow("Alt+T") << int(Qt::Key_T) << int(Qt::AltModifier) << "Ticker" << 13 << "Selected Stock Headlines";
    }
    void firstKeysFindTheirMenus()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, title);
        QFETCH(int, items);
        QFETCH(QString, checked);
        // Set 2 is named Hardware and is the last set chosen, so the Sets rows expect that name to
        // be checked.
        SetKeyValue(HKEY_CURRENT_USER, GroupsKey, QStringLiteral("Group2"), QStringLiteral("Hardware"), REG_SZ);
        SaveSetting(QStringLiteral("LastGroup"), QStringLiteral("2"));
        // open() is not used here: without the wait for exposure, the key arrives before the first
        // paint, and the menus are still absent.
        frmMain::Show();
        frmMain *w = frmMain::instance();
        QVERIFY(w && !parts(w).asItStands().mnuStart() && !parts(w).asItStands().mnuSets()); // not painted yet
        QTest::keyClick(parts(w).TreeView1(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // The menu the key opened is found as the application's active popup.
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QCOMPARE(menu->title(), title);
        int shown = 0;
        QStringList ticked;
        for (const QAction *a : menu->actions()) {
            shown += a->isVisible() ? 1 : 0;
            if (a->isChecked())
                ticked << a->text();
        }
        // The popup is hidden before the comparisons, so a failing check does not leave it open
        // for the next row.
        menu->hide();
        QCOMPARE(shown, items);
        QCOMPARE(ticked.join(QLatin1Char(',')), checked);
    }

    // Without a key: once painted, the window takes its icon and the tray
    // its own where the desktop has one.
    void iconAndTrayFollowTheFirstPaint()
    {
        frmMain *w = open();
        // The tray menu appearing marks that the first paint has run.
        QTRY_VERIFY(parts(w).asItStands().mnuTrays());
        QVERIFY(!w->windowIcon().isNull());
        // A tray icon exists exactly when the desktop offers a system tray.
        QCOMPARE(parts(w).asItStands().TrayIcon1() != nullptr, QSystemTrayIcon::isSystemTrayAvailable());
    }
};

// Creates the application object and runs every private slot, calling init before and cleanup
// after each one.
QTEST_MAIN(TestFrmMain)
#include "tst_frmmain.moc"
