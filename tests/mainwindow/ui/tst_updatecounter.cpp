// The task counter and the status panel through an Update the user starts
// and stops with the toolbar button: the counter counts the tasks left of
// all, a run that ends by itself empties it, Stop leaves it where it found
// it, and the stop note counts the same tasks.
#include "support/MainWindowParts.h"
#include "core/MainWindow.h"
#include "core/SharedState.h"
#include "core/Stocks.h"
#include "mainwindow/ui/frmMain.h"
#include "platform/ui/PictureBox.h"
#include "retrieval/ui/Options.h"
#include "support/DropDeleted.h"
#include "support/PriceRuns.h"
#include "support/Seed.h"
#include "support/TempProfile.h"
#include "support/site/FixtureSite.h"

#include <QLabel>
#include <QScopeGuard>
#include <QTimer>
#include <QtTest>

namespace {

// The main window as the run sees it, passing everything on to the real
// one and noting each new text of the task counter (panel 7).
class CounterWatch : public MainWindow
{
public:
    explicit CounterWatch(frmMain *window) : m_window(window), m_previous(mainWindow())
    {
        m_last = parts(window).Panel1()[7]->text();
        setMainWindow(this);
    }
    ~CounterWatch() override { setMainWindow(m_previous); }

    QStringList texts;

    FlexGrid *mainGrid() override { return m_window->mainGrid(); }
    QSize gridViewSize() const override { return m_window->gridViewSize(); }
    QString caption() const override { return m_window->caption(); }
    void setCaption(const QString &text) override { m_window->setCaption(text); }
    void setPanelText(int index, const QString &text) override
    {
        m_window->setPanelText(index, text);
        if (index == 7 && text != m_last)
            texts << (m_last = text);
    }
    void endBatchRun() override { m_window->endBatchRun(); }

private:
    frmMain *m_window;
    MainWindow *m_previous;
    QString m_last;
};

bool asked(const FixtureSite &site, const char *symbol)
{
    for (const QByteArray &r : site.requests())
        if (r.contains(QByteArray("symbols=") + symbol))
            return true;
    return false;
}

} // namespace

class TestUpdateCounter : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempProfile> m_profile;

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
        delete frmMain::instance();
        UnloadOptions();
        dropDeleted();
        m_profile.reset();
    }

    // Only the price box ticked over three stocks: one task. Update is
    // clicked; in the stopped row Stop is clicked while the second stock's
    // quote does not come.
    void counterAndStopNote_data()
    {
        QTest::addColumn<bool>("stop");
        QTest::addColumn<QStringList>("counter"); // each new text of the counter
        QTest::addColumn<QString>("note");        // the status panel after the run
        QTest::newRow("run to its end") << false << QStringList{"1/1", "0/1", ""} << "";
        QTest::newRow("stopped during the second quote") << true << QStringList{"1/1"}
                                                          << "Update stopped: 1 of 1 tasks not done";
    }
    void counterAndStopNote()
    {
        QFETCH(bool, stop);
        QFETCH(QStringList, counter);
        QFETCH(QString, note);
        FixtureSite site;
        QVERIFY(startPriceSite(site));
        if (stop)
            site.setBehaviour(QStringLiteral("/fq/quotecom/quote?symbols=ACME"), {FixtureSite::Mode::Hang});
        frmMain::Show();
        frmMain *w = frmMain::instance();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const auto watch = std::make_unique<CounterWatch>(w);
        bool stopped = false;
        QTimer user;
        user.setInterval(20);
        connect(&user, &QTimer::timeout, w, [&] {
            if (!stop || stopped || !asked(site, "ACME"))
                return;
            stopped = true;
            QTest::mouseMove(parts(w).Picture1()[0]);
            QTest::mouseClick(parts(w).Picture1()[0], Qt::LeftButton); // Stop
        });
        user.start();
        // Should the quote never be asked for, the run is stopped all the same.
        QTimer::singleShot(30000, w, [w] {
            if (parts(w).lblDesc()[0]->text() == QLatin1String("Stop"))
                QTest::mouseClick(parts(w).Picture1()[0], Qt::LeftButton);
        });
        QTest::mouseMove(parts(w).Picture1()[0]);
        QTest::mouseClick(parts(w).Picture1()[0], Qt::LeftButton); // Update
        QTRY_COMPARE_WITH_TIMEOUT(parts(w).lblDesc()[0]->text(), QStringLiteral("Update"), 60000);
        QCOMPARE(stopped, stop);
        // The run has passed its last box once the run's flag is down.
        QTRY_COMPARE_WITH_TIMEOUT(parts(w).Panel1()[6]->fullText(), note, 10000);
        QCOMPARE(watch->texts, counter);
        QCOMPARE(parts(w).Panel1()[7]->text(), counter.last());
    }
};

QTEST_MAIN(TestUpdateCounter)
#include "tst_updatecounter.moc"
