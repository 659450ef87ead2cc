// Every control of the main window used while the program is busy: an
// Update waiting for a page, a report being written, a summary page being
// generated. Whatever the user does inside those waits, no record is
// written into the wrong place, no file is damaged, nothing crashes.
#include "support/MainWindowParts.h"
#include "ControlWalk.h"
#include "support/OwnerReset.h"

#include "core/ErrorLog.h"
#include "core/UpdateGuard.h"
#include "retrieval/AutoUpdate.h"

#include "platform/ui/WidgetDialogs.h"
#include "portfolio/ui/Properties.h"
#include "reports/ui/SummaryOpt.h"
#include "services/NntpClient.h"
#include "services/ui/News.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTcpServer>

#include <QtTest>

class TestBusyWalk : public ControlWalk
{
    Q_OBJECT

    // Runs each control once, in the state its row names, while the program
    // is busy elsewhere: the boxes take the answers of the handler in force,
    // the windows and menus it opened are closed again.
    void walkWhileBusy(const QHash<QString, Row> &rows, const QStringList &names, QStringList *walked)
    {
        // Outside a run what a control removes is put back for the next
        // one, as the user's files held it.
        const SetRecords stocks = Sets;
        const PortArray trades = Port;
        for (const QString &name : names) {
            if (!updateRunning() && (Sets != stocks || Port != trades)) {
                resetStocks(stocks);
                resetPortfolio(trades);
                QVERIFY(SaveStocks() && WritePortfolio());
                w->tree().initTree();
            }
            QSet<QWidget *> before;
            for (QWidget *top : QApplication::topLevelWidgets())
                if (top->isVisible())
                    before.insert(top);
            QHash<QWidget *, int> ticks;
            QTimer watch;
            watch.setInterval(20);
            connect(&watch, &QTimer::timeout, this, [&] {
                for (QWidget *top : QApplication::topLevelWidgets())
                    if (auto *d = qobject_cast<QDialog *>(top);
                        d && d->isVisible() && d->isModal() && !before.contains(top) && ++ticks[top] > 5)
                        d->close();
            });
            watch.start();
            const Row row = rows.value(name.startsWith(QLatin1String("Sets/")) ? QStringLiteral("Sets/*") : name);
            if (stage(row.state == OtherSet || row.state == Running ? Stock : row.state, name).isEmpty()
                && perform(name).isEmpty())
                *walked << name;
            QTest::qWait(30);
            watch.stop();
            for (QWidget *top : QApplication::topLevelWidgets())
                if (top->isVisible() && !before.contains(top))
                    top->close();
            for (QMenu *m : menus())
                m->hide();
        }
    }

    // The walk inside the first yield of action (the first time it lets
    // pending events run); false when it never yielded.
    bool walkInside(const std::function<void()> &action, const QHash<QString, Row> &rows, const QStringList &names,
                    QStringList *walked)
    {
        bool inside = false, walkedInside = false;
        QTimer user;
        user.setInterval(0);
        connect(&user, &QTimer::timeout, this, [&] {
            if (!inside)
                return;
            user.stop();
            walkedInside = true;
            walkWhileBusy(rows, names, walked);
        });
        YesToEverything yes;
        user.start();
        inside = true;
        action();
        inside = false;
        user.stop();
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top != w && top->isVisible() && !qobject_cast<QMenu *>(top))
                top->close();
        return walkedInside;
    }

    // The walk's controls: all but those that end the run or the program
    // (tested on their own) and those never offered.
    QStringList busyControls()
    {
        QStringList names;
        for (const QString &n : controlNames())
            if (!n.contains(QLatin1String("Shut Down")) && n != QLatin1String("Alt+X") && n != QLatin1String("Toolbar 0")
                && n != QLatin1String("Esc") && !n.contains(QLatin1String("Update")) && n != QLatin1String("Alt+U")
                && n != QLatin1String("F4") && !n.startsWith(QLatin1String("Consultation/"))
                && !neverOffered().contains(n))
                names << n;
        return names;
    }

    static QString missed(const QStringList &names, const QStringList &walked)
    {
        QStringList left;
        for (const QString &n : names)
            if (!walked.contains(n))
                left << n;
        return QStringLiteral("%1 of %2 controls not reached: %3").arg(left.size()).arg(names.size()).arg(left.join(", "));
    }

    // The actions whose window's button was found disabled when pressed.
    QStringList pressedDisabled;

    // A long action asked for as the user does: its button pressed in the window opened
    // first (a modal one runs a loop of its own); "Timer": the timer comes due.
    void ask(const QString &action)
    {
        if (action == QLatin1String("Timer")) {
            QSignalSpy ticks(parts(w).Timer1(), &QTimer::timeout);
            SaveSetting(QStringLiteral("AutoUpdate"), 1);
            UpdateInterval = 1; // due at every tick
            parts(w).Timer1()->start(1);
            QTRY_VERIFY(ticks.size() >= 3);
            return parts(w).Timer1()->stop();
        }
        static const QHash<QString, QStringList> inWindow = {
            {"Mail window", {"Start/Email/New Massage", "Send"}}, {"Support", {"Start/Email/Technical Support", "Submit"}},
            {"Summary", {"Label 4", "Generate"}}, {"Tip", {"Label 3", "Get Free Tip"}}, {"News", {"Toolbar 2", "Connect"}},
            {"Version check", {"Start/Setting/Brindlewick Preferences", "Check for Upgrade", "Cancel"}}};
        const QStringList steps = inWindow.value(action, {action});
        QTimer buttons;
        connect(&buttons, &QTimer::timeout, this, [&, next = 1]() mutable {
            if (next == steps.size())
                return buttons.stop();
            for (QWidget *top : QApplication::topLevelWidgets())
                for (QWidget *b : top->findChildren<QWidget *>())
                    if (top != w && b->isVisible() && b->property("text").toString().remove('&') == steps[next]) {
                        if (!b->isEnabled())
                            pressedDisabled << action;
                        return click(b), void(++next);
                    }
        });
        buttons.start(0);
        perform(steps.first());
        QTRY_VERIFY(!buttons.isActive());
    }

private slots:
    // A window unloaded inside the last wait of a row is deleted once no
    // handler is on the stack, which may never come before the row ends.
    void cleanup() { dropDeleted(); }

    // Every control of the walk while an Update, or an Update of the
    // selected stock (BOLT), waits for BOLT's quote, every question
    // answered Yes; first of all another stock (CRWN) is clicked in the
    // tree. Nothing done inside the run's wait may put a quote into another
    // stock's record or damage a file: the set and the portfolio read back
    // whole, each stock with its own quote. Every control is reached.
    void everyControlDuringAnUpdate_data()
    {
        QTest::addColumn<bool>("selectedOnly");
        QTest::newRow("Update") << false;
        QTest::newRow("Update Selected Stock") << true;
    }
    void everyControlDuringAnUpdate()
    {
        QFETCH(bool, selectedOnly);
        Stage stage;
        START_TEST_SERVER(stage.mail);
        QVERIFY(openStage(stage, {QStringLiteral("IBM"), QStringLiteral("ACME"), QStringLiteral("BOLT"),
                                  QStringLiteral("CRWN")}));
        // Every stock's own quote, as the site serves it (its quotes never change).
        const std::array<StockRec, SetSize> ownQuotes = Sets;
        QCOMPARE(ownQuotes[3].Symbol, QStringLiteral("CRWN"));
        QVERIFY(!ownQuotes[2].Name.isEmpty() && ownQuotes[2].Name != ownQuotes[3].Name);
        for (int box = 0; box < BatchBoxCount; ++box) // the busy run fetches the prices only
            SaveSetting(QStringLiteral("Update%1").arg(box), box == 1 ? 1 : 0);
        UnloadOptions();
        QVERIFY(UpdatePurchase(QStringLiteral("Buy"), QStringLiteral("ACME"), 100, 5, QStringLiteral("1/2/2024"), 10,
                               QString(), 0, 1, 1).why()
                    .isEmpty());
        const PortRec trade = Port[1];

        QHash<QString, Row> byName;
        for (const Row &r : table())
            byName.insert(r.control, r);
        const QStringList names = busyControls();

        stage.site.setBehaviour(QStringLiteral("/fq/quotecom/quote?symbols=BOLT"), {FixtureSite::Mode::Hold});
        YesToEverything yes;
        QStringList walked;
        bool held = false, runningThroughout = true;
        QTimer user;
        user.setInterval(20);
        connect(&user, &QTimer::timeout, this, [&] {
            for (const QByteArray &r : stage.site.requests())
                held = held || r.contains("symbols=BOLT");
            if (!held)
                return;
            user.stop();
            clickStockNode(QStringLiteral("ID3")); // CRWN
            walkWhileBusy(byName, names, &walked);
            runningThroughout = w->runActive();
            stage.site.releaseHeld();
        });
        stage.site.clearRequests();
        user.start();
        // The run, the walk inside its wait for BOLT's quote.
        if (selectedOnly) {
            clickStockNode(QStringLiteral("ID2")); // BOLT
            QCOMPARE(perform(QStringLiteral("Start/Update/Update Selected Stock")), QString());
        } else {
            click(parts(w).Picture1()[0]);
        }
        user.stop();
        QVERIFY2(held, "the run never waited for BOLT's quote");
        QVERIFY2(runningThroughout, "the run ended during the walk");
        QVERIFY2(walked.size() == names.size(), qPrintable(missed(names, walked)));
        QCOMPARE(parts(w).lblDesc()[0]->text(), QStringLiteral("Update"));

        // What the files hold, read afresh: whole, and every record with a
        // symbol holds that stock's own quote, every other one nothing.
        const auto ownRecords = [&]() -> QString {
            if (stocksInDamagedSetFile(fileBytes(resolvePath(setFilePath(0)))))
                return QStringLiteral("Set0.dat is damaged");
            if (tradesInDamagedPortfolio(fileBytes(DataDir + QStringLiteral("/Portfolio.dat"))))
                return QStringLiteral("Portfolio.dat is damaged");
            resetStocks(Sets, short(0));
            for (const Outcome &read : {ReadStocks(), ReadPortfolio()})
                if (!read.done())
                    return read.why();
            QStringList wrong;
            for (int i = 0; i < SetSize; ++i) {
                const StockRec &now = Sets[size_t(i)];
                const auto own = std::find_if(ownQuotes.begin(), ownQuotes.end(),
                                              [&](const StockRec &r) { return r.Symbol == now.Symbol; });
                if (now.Symbol.isEmpty() ? !(now == StockRec{}) : own == ownQuotes.end() || !(*own == now))
                    wrong << QStringLiteral("record %1 (%2) holds %3 %4").arg(i).arg(now.Symbol, now.Name, now.LastSale);
            }
            return wrong.join(QStringLiteral("; "));
        };
        QString wrong = ownRecords();
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        // Nothing was added or removed while the run went on.
        QCOMPARE(SetCount, short(4));
        QCOMPARE(Port[1].Symbol, trade.Symbol);
        QCOMPARE(Port[1].Shares, trade.Shares);

        // The same while the price report is being written, and while the
        // summary page is being generated (from its options window); with
        // no run, what the controls remove is theirs to remove.
        QStringList walkedInReport, walkedInSummary;
        QVERIFY2(walkInside([this] { perform(QStringLiteral("Reports/HTML")); }, byName, names, &walkedInReport),
                 "the report write never let events run");
        wrong = ownRecords();
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        QVERIFY2(walkInside(
                     [this] {
                         click(parts(w).Panel1()[4]);
                         if (SummaryOpt *form = summaryOptions())
                             click(form->cndGenerate);
                     },
                     byName, names, &walkedInSummary),
                 "the summary generation never let events run");
        wrong = ownRecords();
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        QVERIFY2(walkedInReport.size() == names.size(), qPrintable(missed(names, walkedInReport)));
        QVERIFY2(walkedInSummary.size() == names.size(), qPrintable(missed(names, walkedInSummary)));
        delete w;
    }


    // The auto-update timer comes due while a window is open. Under a
    // modal window (the set editor, a purchase, a question box) the run
    // waits until the window has closed, then runs; beside a properties
    // card it runs, and the card's OK while the run waits for a quote
    // stores the limit for the card's own stock. Each stock keeps its own
    // quote.
    void timerRunWithAWindowOpen_data()
    {
        QTest::addColumn<QString>("window");
        for (const char *window : {"set editor", "purchase", "question", "properties"})
            QTest::newRow(window) << QString::fromLatin1(window);
    }
    void timerRunWithAWindowOpen()
    {
        QFETCH(QString, window);
        Stage staged;
        START_TEST_SERVER(staged.mail);
        QVERIFY(openStage(staged, {QStringLiteral("IBM"), QStringLiteral("ACME"), QStringLiteral("BOLT"),
                                  QStringLiteral("CRWN")}));
        const SetRecords ownQuotes = Sets;
        for (int box = 0; box < BatchBoxCount; ++box)
            SaveSetting(QStringLiteral("Update%1").arg(box), box == 1 ? 1 : 0);
        UnloadOptions();
        WidgetDialogs boxes; // real boxes, answered with keys
        DialogHandler *scripted = setDialogHandler(&boxes);
        QVERIFY(stage(Stock, QString()).isEmpty());
        QPointer<Properties> card;
        if (window == QLatin1String("set editor"))
            click(parts(w).Picture1()[4]);
        else if (window == QLatin1String("purchase"))
            QCOMPARE(perform(QStringLiteral("Tree/Buy")), QString());
        else if (window == QLatin1String("properties")) {
            QTest::mouseClick(parts(w).img()[0], Qt::LeftButton);
            QTest::mouseDClick(parts(w).img()[0], Qt::LeftButton);
            for (QWidget *top : QApplication::topLevelWidgets())
                if (auto *p = qobject_cast<Properties *>(top); p && p->isVisible())
                    card = p;
            QVERIFY(card && card->stock.symbol == QStringLiteral("ACME"));
        }
        const bool modal = !card;
        const int before = staged.site.requestCount();
        staged.site.setBehaviour(QStringLiteral("/fq/quotecom/quote?symbols=BOLT"), {FixtureSite::Mode::Hold});

        // Everything from here on comes from the event loop, as the user's
        // keys do; the question box runs a loop of its own.
        int step = 0;
        bool waited = true;
        QSignalSpy ticks(parts(w).Timer1(), &QTimer::timeout);
        QTimer user;
        connect(&user, &QTimer::timeout, this, [&] {
            if (step == 0 && (!modal || QApplication::activeModalWidget())) {
                UpdateInterval = 1; // due at every tick
                TimerCount = 0;
                ticks.clear();
                parts(w).Timer1()->start(1);
                ++step;
            } else if (step == 1 && (!modal || ticks.size() >= 3)) { // came due, and due again
                if (modal)
                    parts(w).Timer1()->stop(); // beside the card it runs inside the tick
                waited = !modal || (staged.site.requestCount() == before && !w->runActive());
                if (modal)
                    QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape);
                ++step;
            } else if (step == 2 && staged.site.requestCount() > before) {
                bool held = false;
                for (const QByteArray &r : staged.site.requests())
                    held = held || r.contains("symbols=BOLT");
                if (!held)
                    return;
                if (card) {
                    card->txtTarget[0]->setFocus();
                    card->txtTarget[0]->selectAll();
                    QTest::keyClicks(card->txtTarget[0], QStringLiteral("7"));
                    click(card->cmdOK);
                }
                staged.site.releaseHeld();
                ++step;
            }
        });
        user.start(20);
        if (window == QLatin1String("question"))
            QTimer::singleShot(0, w, [this] { perform(QStringLiteral("Edit/Delete Share")); }); // its own loop
        QTRY_VERIFY_WITH_TIMEOUT(step == 3 && !w->runActive(), 60000);
        user.stop();
        parts(w).Timer1()->stop();
        setDialogHandler(scripted);
        QVERIFY2(waited, "the run started under the modal window");
        QVERIFY(ReadStocks().done());
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(Sets[size_t(i)].Symbol, ownQuotes[size_t(i)].Symbol);
            QCOMPARE(Sets[size_t(i)].Name, ownQuotes[size_t(i)].Name);
            QCOMPARE(Sets[size_t(i)].LastSale, ownQuotes[size_t(i)].LastSale);
            QCOMPARE(Sets[size_t(i)].LowTarget, card && i == 1 ? 7.0f : 0.0f);
        }
        delete w;
    }

    // The real refusal box, opened inside an Update's wait and left open:
    // the run ends beneath it (a box with a loop of its own would hold the
    // run until it closed: closed here in the end, and said); Escape closes it.
    void refusalBoxLeftOpenWhileTheRunGoesOn()
    {
        Stage stage;
        START_TEST_SERVER(stage.mail);
        QVERIFY(openStage(stage, {QStringLiteral("IBM"), QStringLiteral("ACME")}));
        for (int box = 0; box < BatchBoxCount; ++box) // the run fetches the prices only
            SaveSetting(QStringLiteral("Update%1").arg(box), box == 1 ? 1 : 0);
        UnloadOptions();
        WidgetDialogs boxes;
        DialogHandler *scripted = setDialogHandler(&boxes);
        stage.site.setBehaviourForAll({FixtureSite::Mode::Hold});
        stage.site.clearRequests();
        QPointer<QWidget> refusal;
        bool held = false;
        QTimer user;
        connect(&user, &QTimer::timeout, this, [&] {
            if (!stage.site.requestCount())
                return;
            user.stop();
            QTimer::singleShot(20000, this, [&] { held = true, QApplication::closeAllWindows(); });
            perform(QStringLiteral("Start/Email/Send Error Log To Pellor")); // refused while the run waits
            refusal = QApplication::activeModalWidget();
            stage.site.setBehaviourForAll({});
            stage.site.releaseHeld();
        });
        user.start(10);
        click(parts(w).Picture1()[0]); // back once the run has ended
        QVERIFY2(!held && !w->runActive(), "the refusal box held the run until it closed");
        QVERIFY(refusal && refusal->isVisible() && refusal->windowTitle() == QLatin1String("Update running"));
        QTest::keyClick(refusal->focusWidget() ? refusal->focusWidget() : refusal.data(), Qt::Key_Escape);
        QTRY_VERIFY(!refusal || !refusal->isVisible());
        setDialogHandler(scripted);
        delete w;
    }

    // Inside another long action's wait (an Update's for a quote, the error log mail's for a
    // silent server, a zoom fill's yield, the version check's under its modal window) each
    // long action the user asks for is refused with a box naming what runs, or, a window's
    // own (Send, Submit, Generate, Get Free Tip, Check for Upgrade), its button is disabled
    // and pressing it shows nothing; the timer's Update
    // waits for the end. A stock chosen meanwhile is drawn in the main grid, a zoom makes one
    // window, news connects (it holds no wait). The outer wait ends with its purpose, not once
    // the pages held meanwhile come. In the moment after Stop, until the stopped Update has
    // ended, each action (Update too) is refused with the same words, which say so.
    void oneLongActionAtATime_data()
    {
        QTest::addColumn<QString>("outer");
        QTest::addColumn<QString>("running"); // the title of the refusals
        QTest::addColumn<QString>("words");   // of each refusal ("": any)
        QTest::newRow("Update") << "Toolbar 0" << "Update running" << "";
        QTest::newRow("stopped Update") << "Toolbar 0" << "Update running"
                                        << "A stopped stock update is ending. Try again when it has ended.";
        QTest::newRow("error log mail") << "Start/Email/Send Error Log To Pellor" << "Mail being sent" << "";
        QTest::newRow("zoom") << "Toolbar 3" << "Sheet being drawn" << "";
        QTest::newRow("version check") << "Version check" << "Version check running" << "";
    }
    void oneLongActionAtATime()
    {
        QFETCH(QString, outer);
        QFETCH(QString, running);
        QFETCH(QString, words);
        const bool stopped = !words.isEmpty(); // Stop pressed first, inside the run's wait
        Stage stage;
        START_TEST_SERVER(stage.mail);
        QVERIFY(openStage(stage, {QStringLiteral("IBM"), QStringLiteral("ACME"), QStringLiteral("BOLT")}));
        const auto restore = qScopeGuard([this] {
            SmtpClient::DefaultWaitSeconds = 50;
            NntpClient::DefaultPort = 119;
            delete w;
        });
        for (int box = 0; box < BatchBoxCount; ++box)
            SaveSetting(QStringLiteral("Update%1").arg(box), box == 1 ? 1 : 0);
        UnloadOptions();
        ErrorTrap(QStringLiteral("the sample error"), 5, QString(), QString(), false);
        clickStockNode(QStringLiteral("BR1")); // ACME's broker reports
        const QString reports = dumpGrid(*parts(w).FGModel());
        QTcpServer silent; // takes connections, never answers
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        SmtpClient::DefaultPort = silent.serverPort();
        SmtpClient::DefaultWaitSeconds = 2;
        NntpClient::DefaultPort = silent.serverPort();
        SaveSetting(QStringLiteral("NewsServer"), QStringLiteral("127.0.0.1"));
        stage.site.setBehaviourForAll({FixtureSite::Mode::Hold});
        stage.site.clearRequests();
        YesToEverything dialogs;
        const auto zooms = [this] { return w->findChildren<Zoom *>().size(); };
        QStringList wrong;
        bool fallback = false;
        int afterWalk = 0;
        QTimer user; // the user, inside the outer action's wait
        connect(&user, &QTimer::timeout, this, [&] {
            if (!zooms() && !silent.hasPendingConnections() && !stage.site.requestCount())
                return;
            user.stop();
            if (stopped)
                perform(QStringLiteral("Toolbar 0")); // Stop
            const QWidgetList outerWindows = QApplication::topLevelWidgets();
            for (const QString &action : QStringList{"Tree", "Toolbar 3", "Toolbar 0", "Start/Update/Update Selected Stock",
                                          "Reports/HTML", "Reports/Comma Delimited Text", "Summary", "Tip", "News",
                                          "Start/Email/Send Error Log To Pellor", "Mail window", "Support",
                                          "Version check", "Timer"}) {
                if ((!stopped
                     && (action == outer
                         || (outer == QLatin1String("Toolbar 0") && action.contains(QLatin1String("Update")))))
                    || (QApplication::activeModalWidget() && action != QLatin1String("Timer")))
                    continue; // its own button (Stop there), or out of the user's reach
                const qsizetype boxes = dialogs.shown().size(), zoomsBefore = zooms();
                const bool windowsOwn = QStringList{"Summary", "Tip", "Mail window", "Support", "Version check"}.contains(action);
                pressedDisabled.clear();
                action == QLatin1String("Tree") ? clickStockNode(QStringLiteral("ID2")) : ask(action); // BOLT
                if (action == QLatin1String("Tree") ? zooms() != zoomsBefore || dumpGrid(*parts(w).FGModel()) == reports
                    : action == QLatin1String("Toolbar 3") ? zooms() != zoomsBefore + 1
                    : action == QLatin1String("Timer") ? w->runActive() != (outer == QLatin1String("Toolbar 0") && !stopped)
                    : action == QLatin1String("News") ? dialogs.shown().size() != boxes || !newsWindow()
                                                            || newsWindow()->cmdConnect->isEnabled()
                    : windowsOwn ? dialogs.shown().size() != boxes || !pressedDisabled.contains(action)
                    : dialogs.shown().size() == boxes || dialogs.shown()[boxes].title != running
                          || (stopped && dialogs.shown()[boxes].prompt != words))
                    wrong << action;
                for (QWidget *top : QApplication::topLevelWidgets())
                    if (!outerWindows.contains(top) && top->isVisible() && !qobject_cast<Zoom *>(top))
                        top->close();
            }
            // The pages the outer action waits for, and those of the timer's Update after it.
            afterWalk = stage.site.requestCount();
            stage.site.setBehaviourForAll({});
            stage.site.releaseHeld();
        });
        QTimer::singleShot(30000, &user, [&] { fallback = true; stage.site.releaseHeld(); });
        user.start(0);
        ask(outer);
        QVERIFY2(!user.isActive() && wrong.isEmpty() && !fallback,
                 qPrintable(wrong.join(", ") + (fallback ? " / the wait lasted until the held pages came" : "")));
        if (outer != QLatin1String("Toolbar 0") || stopped) // the timer's Update, once the wait has ended
            QTRY_VERIFY_WITH_TIMEOUT(stage.site.requestCount() > afterWalk, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!w->runActive(), 30000);
    }
};

QTEST_MAIN(TestBusyWalk)
#include "tst_busywalk.moc"
