// The program's commands, each one action: every trigger a user has for a
// command (a toolbar button, a label of the bottom bar, a menu item, the
// tray's menu, a key, a window's button) runs that command once and no
// other; and the controls of the commands that wait while something runs
// are disabled exactly then, by the owner of what runs.
#include "support/MainWindowParts.h"
#include "FreshMainWindow.h"

#include "core/Activity.h"
#include "core/ui/CommandActions.h"
#include "reports/ui/SummaryOpt.h"
#include "retrieval/ui/Options.h"
#include "services/ui/frmAdviser.h"
#include "services/ui/frmEmail.h"
#include "services/ui/frmSupport.h"
#include "sheets/market/PriceSheet.h"
#include "support/OwnerReset.h"

#include <QPushButton>
#include <QtTest>

class TestCommands : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempProfile> m_profile;
    frmMain *w = nullptr;

    QMenu *menuTitled(const QString &title) const
    {
        for (QMenu *m : w->findChildren<QMenu *>(QString(), Qt::FindDirectChildrenOnly))
            if (QString(m->title()).remove(QLatin1Char('&')) == title)
                return m;
        return nullptr;
    }

    // "Toolbar i", "Label i", "Label i twice" (a double click), "Menu/Item"
    // (the menu popped up, the item clicked where it shows), or a key
    // typed into the focused widget.
    void perform(const QString &trigger)
    {
        if (trigger.startsWith(QLatin1String("Toolbar ")))
            return QTest::mouseClick(parts(w).Picture1()[trigger.mid(8).toInt()], Qt::LeftButton);
        if (trigger.startsWith(QLatin1String("Label "))) {
            ClickLabel *label = parts(w).Panel1()[trigger.mid(6, 1).toInt()];
            return trigger.endsWith(QLatin1String("twice")) ? QTest::mouseDClick(label, Qt::LeftButton)
                                                            : QTest::mouseClick(label, Qt::LeftButton);
        }
        if (trigger.contains(QLatin1Char('/'))) {
            w->makeUnseenParts();
            QMenu *menu = menuTitled(trigger.section(QLatin1Char('/'), 0, 0));
            QVERIFY(menu);
            menu->popup(w->mapToGlobal(QPoint(10, 10)));
            QVERIFY(QTest::qWaitForWindowExposed(menu));
            const QString caption = trigger.section(QLatin1Char('/'), 1);
            for (QAction *a : menu->actions())
                if (QString(a->text()).remove(QLatin1Char('&')).simplified() == caption) {
                    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
                    return menu->hide();
                }
            QFAIL(qPrintable(trigger + QStringLiteral(": no such item")));
        }
        const QKeyCombination key = QKeySequence(trigger)[0];
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : w;
        QTest::keyClick(target, key.key(), key.keyboardModifiers());
    }

private slots:
    void init()
    {
        m_profile = freshMainWindowProfile();
        frmMain::Show();
        w = frmMain::instance();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->activateWindow();
        QApplication::setActiveWindow(w);
        FG_Current(FillTarget::MainGrid); // the Reports menu offers its items for the price sheet
    }

    void cleanup()
    {
        setUpdateRunning(false);
        delete w;
        m_profile.reset();
    }

    // Each trigger of a command runs it once, and runs nothing else.
    void eachTriggerRunsItsCommandOnce_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("trigger");
        const auto row = [](Command c, const char *trigger) {
            QTest::addRow("%s", trigger) << int(c) << QString::fromLatin1(trigger);
        };
        for (const char *t : {"Toolbar 0", "Alt+U", "F4", "Tray/Update", "Update/Update Selected Group"})
            row(Command::Update, t);
        const char *const toolbarKeys[] = {"Alt+U", "Alt+T", "Alt+O", "Alt+Z", nullptr, "Alt+C", "Alt+N"};
        for (int i = 1; i <= 6; ++i) {
            row(toolbarCommand(i), qPrintable(QStringLiteral("Toolbar %1").arg(i)));
            if (toolbarKeys[i])
                row(toolbarCommand(i), toolbarKeys[i]);
        }
        row(Command::Stocks, "Label 1 twice");
        const char *const labelKeys[] = {"Alt+S", "Alt+G", "Alt+H", "Alt+A", "Alt+M", "Alt+R"};
        for (int i = 0; i <= 5; ++i) {
            row(labelCommand(i), qPrintable(QStringLiteral("Label %1").arg(i)));
            row(labelCommand(i), labelKeys[i]);
        }
        row(Command::Start, "F3");
        row(Command::Start, "Shift+Esc");
        row(Command::SetMenu, "F2");
        row(Command::StopUpdate, "Esc");
        row(Command::UpdateSelectedStock, "Update/Update Selected Stock");
        row(Command::UpdateSelectedStock, "Tree/Update Selected Stock");
        row(Command::NewMessage, "Email/New Massage");
        row(Command::NewMessage, "Tray/New Massage");
        row(Command::TellFriend, "Email/Tell It To Your Friend");
        row(Command::TellFriend, "Tray/Tell It To Your Friend");
        row(Command::SendErrorLog, "Email/Send Error Log To Pellor");
        row(Command::Documentation, "Help/Documentation");
        row(Command::Documentation, "Tray/Help");
        row(Command::Relax, "Help/Relax");
        row(Command::Relax, "F9");
        row(Command::About, "Start/About Brindlewick");
        row(Command::About, "Tray/About");
        row(Command::ShutDown, "Start/Shut Down (Alt X)");
        row(Command::ShutDown, "Tray/Shut Down Brindlewick");
        row(Command::ShutDown, "Alt+X");
        row(Command::HtmlReport, "Reports/HTML");
        row(Command::Export, "Reports/Excel");
    }
    void eachTriggerRunsItsCommandOnce()
    {
        QFETCH(int, command);
        QFETCH(QString, trigger);
        // Every command counts its runs in place of its work.
        QObject probe;
        QList<int> ran;
        QList<CommandArg> args;
        for (int c = 0; c < CommandCount; ++c)
            commands().define(Command(c), &probe, [&ran, &args, c](const CommandArg &arg) {
                ran << c;
                args << arg;
            });
        perform(trigger);
        QCOMPARE(ran, QList<int>{command});
        if (Command(command) == Command::Export)
            QCOMPARE(args.first().index, 7); // "Excel", format 7
        if (Command(command) == Command::HtmlReport)
            QCOMPARE(args.first().sheet, QStringLiteral("Current"));
    }

    // The controls of the commands that wait, in each state of what runs:
    // the set's controls while an Update holds the records, a window's own
    // long action while any long action runs; Update reads Stop during its
    // run and is never disabled.
    void controlsFollowWhatRuns_data()
    {
        QTest::addColumn<QString>("running"); // "", "Update", "Report"
        for (const char *r : {"", "Update", "Report"})
            QTest::addRow("%s", *r ? r : "nothing") << QString::fromLatin1(r);
    }
    void controlsFollowWhatRuns()
    {
        QFETCH(QString, running);
        auto *mail = new frmEmail(w);
        auto *support = new frmSupport(w);
        auto *adviser = new frmAdviser({}, w);
        auto *summary = new SummaryOpt(w);
        Options &options = LoadOptions();
        const auto check = [&] {
            const bool update = running == QLatin1String("Update"), busy = !running.isEmpty();
            const QList<std::pair<QObject *, bool>> controls = {
                {parts(w).Picture1()[4], !update}, {parts(w).Panel1()[1], !update},
                {parts(w).mnuSets(), !update},     {parts(w).Picture1()[0], true},
                {mail->cmdSend, !busy},            {support->Panel1[1], !busy},
                {adviser->cmdUpdate, !busy},       {summary->cndGenerate, !busy},
                {options.cmdUpgrade, !busy},
            };
            for (const auto &[control, enabled] : controls)
                QVERIFY2(qobject_cast<QWidget *>(control)->isEnabled() == enabled,
                         qPrintable(control->objectName() + QStringLiteral(" ") + running));
            QCOMPARE(parts(w).lblDesc()[0]->text(), update ? QStringLiteral("Stop") : QStringLiteral("Update"));
            QCOMPARE(parts(w).mnuTray()[0]->text(), parts(w).lblDesc()[0]->text());
        };
        if (running == QLatin1String("Report")) {
            activity().run(LongKind::Report, check);
        } else {
            setUpdateRunning(running == QLatin1String("Update"));
            check();
        }
        setUpdateRunning(false);
        QVERIFY(mail->cmdSend->isEnabled() && parts(w).Picture1()[4]->isEnabled());
        for (QWidget *window : {static_cast<QWidget *>(mail), static_cast<QWidget *>(support),
                                static_cast<QWidget *>(adviser), static_cast<QWidget *>(summary)})
            delete window;
        UnloadOptions();
    }
};

QTEST_MAIN(TestCommands)
#include "tst_commands.moc"
