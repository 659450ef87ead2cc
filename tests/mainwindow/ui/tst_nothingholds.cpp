// The Relax ripple and the waits of an Update hold nothing: the ripple
// plays while the run goes on, Stop ends the run itself, and a window
// closed meanwhile opens again at once. Everything is done with the user's
// clicks and keys; the waits are driven by timers, as a user acts while
// the program works.
#include "support/MainWindowParts.h"
#include "core/DataDir.h"
#include "core/Registry.h"
#include "core/SharedState.h"
#include "core/StockSet.h"
#include "core/Stocks.h"
#include "core/UpdateGuard.h"
#include "mainwindow/ui/frmMain.h"
#include "platform/ui/PictureBox.h"
#include "portfolio/ui/StkSet.h"
#include "transport/UpdateRun.h"
#include "retrieval/ui/Options.h"
#include "services/ui/GRP.h"
#include "support/DropDeleted.h"
#include "support/PriceRuns.h"
#include "support/Seed.h"
#include "support/TempProfile.h"
#include "support/site/FixtureSite.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

bool asked(const FixtureSite &site, const char *symbol)
{
    for (const QByteArray &r : site.requests())
        if (r.contains(QByteArray("symbols=") + symbol))
            return true;
    return false;
}

bool rippling()
{
    GRP *relax = relaxWindow();
    return relax && relax->isVisible() && relax->Effect && relax->Effect->IsPlay() == QLatin1String("False");
}

// F9 opens Relax; its "Start" is clicked from an event of its own.
void startRipple(frmMain *w)
{
    QTest::keyClick(w, Qt::Key_F9);
    QTimer::singleShot(0, w, [] {
        if (GRP *relax = relaxWindow())
            QTest::mouseClick(relax->Command1, Qt::LeftButton);
    });
}

// Should the ripple hold everything, it is stopped after this long, so
// that a failing test ends.
void boundRipple(QObject *context)
{
    QTimer::singleShot(20000, context, [] {
        if (rippling())
            QTest::mouseClick(relaxWindow()->Command1, Qt::LeftButton);
    });
}

} // namespace

class TestNothingHolds : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempProfile> m_profile;

    frmMain *open()
    {
        frmMain::Show();
        frmMain *w = frmMain::instance();
        w->activateWindow();
        return w;
    }

private slots:
    void init()
    {
        m_profile = std::make_unique<TempProfile>();
        m_profile->createProgramKey();
        resetSharedState();
        QVERIFY(fileSetOf({QStringLiteral("BOLT"), QStringLiteral("ACME"), QStringLiteral("CRWN")}));
    }

    void cleanup()
    {
        UnloadGRP();
        delete frmMain::instance();
        UnloadOptions();
        dropDeleted(); // gone before the next test, not left to the process's end
        m_profile.reset();
    }

    // The ripple started while the run waits for BOLT's quote: once the
    // quote comes, ACME's is asked for while the waves still run.
    // Then a second run, stopped while ACME's quote is held: the run is
    // over at once (a limit is taken right after), and the status panel
    // says what was not fetched.
    void updateGoesOnWhileTheRippleRunsAndStopEndsIt()
    {
        FixtureSite site;
        QVERIFY(startPriceSite(site));
        site.setBehaviour(QStringLiteral("/fq/quotecom/quote?symbols=BOLT"), {FixtureSite::Mode::Hold});
        // ACME's quote is slow, so that it is seen asked for.
        site.setBehaviour(QStringLiteral("/fq/quotecom/quote?symbols=ACME"), {FixtureSite::Mode::Normal, 5000});
        frmMain *w = open();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        int step = 0;
        bool acmeAskedWhileRippling = false;
        QTimer user;
        user.setInterval(20);
        connect(&user, &QTimer::timeout, w, [&] {
            if (step == 0 && asked(site, "BOLT")) {
                ++step;
                startRipple(w);
            } else if (step == 1 && rippling()) {
                ++step;
                site.releaseHeld();
            } else if (step == 2 && asked(site, "ACME")) {
                ++step;
                acmeAskedWhileRippling = rippling();
                if (acmeAskedWhileRippling)
                    QTest::mouseClick(relaxWindow()->Command1, Qt::LeftButton); // Stop
            }
        });
        user.start();
        boundRipple(w);
        QTest::mouseMove(parts(w).Picture1()[0]);
        QTest::mouseClick(parts(w).Picture1()[0], Qt::LeftButton); // Update
        QTRY_COMPARE_WITH_TIMEOUT(parts(w).lblDesc()[0]->text(), QStringLiteral("Update"), 60000);
        QVERIFY2(acmeAskedWhileRippling, "the run waited for the ripple to stop");
        user.stop();

        // The second run, stopped while ACME's quote does not come.
        site.setBehaviour(QStringLiteral("/fq/quotecom/quote?symbols=BOLT"), {});
        site.setBehaviour(QStringLiteral("/fq/quotecom/quote?symbols=ACME"), {FixtureSite::Mode::Hang});
        bool stopped = false;
        bool runningAfterStop = true;
        bool limitTaken = false;
        QTimer stopper;
        stopper.setInterval(20);
        int acmeAsks = 0;
        connect(&stopper, &QTimer::timeout, w, [&] {
            int n = 0;
            for (const QByteArray &r : site.requests())
                n += r.contains("symbols=ACME") ? 1 : 0;
            if (stopped || n < 2)
                return;
            stopped = true;
            QTest::mouseMove(parts(w).Picture1()[0]);
            QTest::mouseClick(parts(w).Picture1()[0], Qt::LeftButton); // Stop
            runningAfterStop = updateRunning();
            limitTaken = stockSet().setLimits(stockSet().refOf(1), 1.5f, 99.0f).done();
            acmeAsks = n;
        });
        stopper.start();
        QTest::mouseMove(parts(w).Picture1()[0]);
        QTest::mouseClick(parts(w).Picture1()[0], Qt::LeftButton); // Update
        QTRY_VERIFY_WITH_TIMEOUT(stopped, 30000);
        QVERIFY(!runningAfterStop);
        QVERIFY(limitTaken);
        QTRY_COMPARE_WITH_TIMEOUT(parts(w).lblDesc()[0]->text(), QStringLiteral("Update"), 30000);
        // The prices, the run's one task, were under way.
        // (The whole text: a text wider than the panel is cut there.)
        QTRY_COMPARE_WITH_TIMEOUT(parts(w).Panel1()[6]->fullText(), QStringLiteral("Update stopped: 1 of 1 tasks not done"), 10000);
        QCOMPARE(Sets[1].LowTarget, 1.5f);
        QCOMPARE(acmeAsks, 2);
    }

    // "Stocks", Cancel, "Stocks" while the ripple plays: the editor shows
    // again at once, a new window.
    void aClosedEditorOpensAgainWhileTheRipplePlays()
    {
        frmMain *w = open();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        startRipple(w);
        boundRipple(w);
        QTRY_VERIFY_WITH_TIMEOUT(rippling(), 10000);
        StkSet *first = nullptr;
        bool reopened = false;
        QTimer::singleShot(0, w, [&] {
            QTest::mouseMove(parts(w).Picture1()[4]);
            QTest::mouseClick(parts(w).Picture1()[4], Qt::LeftButton); // Stocks
            first = setEditor();
            if (!first || !first->isVisible())
                return;
            QTest::mouseClick(first->cmdCancel, Qt::LeftButton);
            QTest::mouseMove(parts(w).Picture1()[4]);
            QTest::mouseClick(parts(w).Picture1()[4], Qt::LeftButton); // Stocks again
            reopened = setEditor() && setEditor() != first && setEditor()->isVisible();
            if (StkSet *again = setEditor())
                QTest::keyClick(again, Qt::Key_Escape);
        });
        QTRY_VERIFY_WITH_TIMEOUT(first != nullptr, 10000);
        QVERIFY2(reopened, "the closed editor was raised instead of a new one");
        QVERIFY(rippling());
        // Relax closed from elsewhere (as Shut Down closes it): the waves stop.
        const QPointer<GRP> relax = relaxWindow();
        relax->close();
        QVERIFY(relax && relax->Effect);
        QCOMPARE(relax->Effect->IsPlay(), QStringLiteral("True"));
    }
};

QTEST_MAIN(TestNothingHolds)
#include "tst_nothingholds.moc"
