// Every window that closes with the roll-up animation, its closing buttons
// clicked twice: the second click comes while the first one's closing runs
// (events run during the roll-up) and must do nothing - no second trade,
// page or switch of set, and no handler run on a window already gone.
#include "core/DataDir.h"
#include "core/StockSet.h"
#include "core/Portfolio.h"
#include "core/SharedState.h"
#include "core/Sites.h"
#include "core/StartupHooks.h"
#include "core/Stocks.h"
#include "platform/Speech.h"
#include "platform/UrlOpener.h"
#include "platform/ui/PictureBox.h"
#include "portfolio/ui/Properties.h"
#include "portfolio/ui/StkSet.h"
#include "portfolio/ui/frmPurchace.h"
#include "reports/ui/SummaryOpt.h"
#include "reports/ui/Zoom.h"
#include "retrieval/ui/NetSetting.h"
#include "retrieval/ui/Options.h"
#include "services/ui/GRP.h"
#include "services/ui/News.h"
#include "services/ui/Thanks.h"
#include "services/ui/frmAdviser.h"
#include "services/ui/frmEmail.h"
#include "services/ui/frmSpeech.h"
#include "services/ui/frmSupport.h"
#include "services/ui/frmUpgrade.h"
#include "support/DropDeleted.h"
#include "support/RecordingMainWindow.h"
#include "support/ScriptedDialogs.h"
#include "support/Seed.h"
#include "support/TempProfile.h"
#include "webqueries/ui/BigChart.h"
#include "webqueries/ui/Reuters.h"
#include "webqueries/ui/Scr.h"
#include "webqueries/ui/TechGraph.h"

#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QLineEdit>
#include <QAbstractButton>
#include <QTimer>
#include <QtTest>

namespace {

class SilentEngine : public SpeechEngine
{
public:
    QStringList voiceNames() override { return {QStringLiteral("one")}; }
    bool isSpeaking() override { return false; }
    void stop() override {}
    void setVoiceMode(int) override {}
    void say(const QString &) override {}
    void pause() override {}
    void resume() override {}
};

// Clicks the control as a user does, from the event loop as a click comes,
// and once more while the first click is being handled: the second click
// waits in the queue behind the roll-up.
void clickTwice(QWidget *control)
{
    QTest::mouseMove(control);
    QPointer<QWidget> target(control);
    const auto click = [target] {
        if (target)
            QTest::mouseClick(target, Qt::LeftButton);
    };
    QEventLoop loop;
    QTimer::singleShot(0, control, [&] {
        QTimer::singleShot(0, control, click);
        click();
        loop.quit();
    });
    QTimer::singleShot(30000, &loop, &QEventLoop::quit); // a bound
    loop.exec();
}

void type(QLineEdit *box, const QString &text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
}

// The window's button or label button that reads caption (access key aside).
QWidget *control(QWidget *window, const QString &caption)
{
    for (QWidget *w : window->findChildren<QWidget *>()) {
        QString text;
        if (auto *button = qobject_cast<QAbstractButton *>(w))
            text = button->text();
        else if (auto *label = qobject_cast<QLabel *>(w))
            text = label->text();
        if (w->isVisible() && text.remove(QLatin1Char('&')) == caption)
            return w;
    }
    return nullptr;
}

// A move onto the label and a click, queued together as a quick tap puts
// them: the click comes while the label's hover effect lets events run.
void hoverAndClickAtOnce(QWidget *label)
{
    const QPointF at = QRectF(label->rect()).center();
    const QPointF global = label->mapToGlobal(at);
    QCoreApplication::postEvent(label, new QMouseEvent(QEvent::MouseMove, at, global, Qt::NoButton, Qt::NoButton,
                                                       Qt::NoModifier));
    QCoreApplication::postEvent(label, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton,
                                                       Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(label, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton,
                                                       Qt::NoButton, Qt::NoModifier));
}

} // namespace

class TestClosingTwice : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempProfile> m_profile;
    std::unique_ptr<RecordingMainWindow> m_main;
    SilentEngine m_engine;
    QStringList m_opened;
    int m_done = 0; // main window shown, upgrade window's way back taken

    QWidget *open(const QString &window)
    {
        if (window == QLatin1String("purchase")) {
            ShowPurchase(nullptr, 0, PurchaseRequest{PurchaseRequest::NewStock, QStringLiteral("IBM")});
            type(purchaseWindow()->txtShares, QStringLiteral("10"));
            type(purchaseWindow()->txtPrice, QStringLiteral("5"));
            return purchaseWindow();
        }
        if (window == QLatin1String("properties")) {
            Properties *card = ShowProperties(nullptr, stockSet().refOf(StockIndex(QStringLiteral("IBM"))));
            type(card->txtTarget[0], QStringLiteral("7"));
            return card;
        }
        if (window == QLatin1String("options")) {
            LoadOptions().show(); // modeless: its own modal loop would hold the test
            return optionsWindow();
        }
        if (window == QLatin1String("zoom")) {
            auto *zoom = new Zoom;
            zoom->show();
            return zoom;
        }
        const QHash<QString, std::function<QWidget *()>> openers = {
            {"set editor", [] { return ShowStkSet(nullptr), setEditor(); }},
            {"summary", [] { return ShowSummaryOpt(nullptr, QPoint()), summaryOptions(); }},
            {"chart query", [] { return ShowBigChartWindow(), chartQueryWindow(); }},
            {"technical chart", [] { return ShowTechGraphWindow(), techGraphWindow(); }},
            {"news query", [] { return ShowReuters(QStringLiteral("IBM")), newsQueryWindow(); }},
            {"adviser", [] { return ShowAdviser(nullptr, 0, {}), adviserWindow(); }},
            {"screener", [] { return ShowScr(nullptr, 0), screenerWindow(); }},
            {"speech", [] { return LoadSpeech(nullptr)->show(), speechWindow(); }},
            {"support", [] { return ShowSupport(nullptr, 0), supportWindow(); }},
            {"news reader", [] { return ShowNews(nullptr), newsWindow(); }},
            {"upgrade", [this] { return ShowUpgrade([this] { ++m_done; }), upgradeWindow(); }},
            {"mail", [] { return ShowEmail(nullptr, 0); }},
            {"relax", [] { return ShowGRP(), relaxWindow(); }},
            {"questionnaire", [] { return ShowThanks(), thanksWindow(); }},
            {"network settings", [] { return ShowNetSetting(), netSettingWindow(); }},
        };
        return openers.value(window)();
    }

private slots:
    void init()
    {
        m_profile = std::make_unique<TempProfile>();
        m_profile->createProgramKey();
        QDir(DataDir).mkpath(QStringLiteral("Cache/Reports/Summary"));
        resetSharedState();
        resetPortfolio();
        WritePortfolio();
        resetStocks();
        seedSet([&](SetRecords &s) { s[0].Symbol = QStringLiteral("IBM"); });
        QVERIFY(SaveStocks());
        selection().chooseStock(QStringLiteral("IBM"));
        setAllSiteHosts(QStringLiteral("127.0.0.1"));
        m_main = std::make_unique<RecordingMainWindow>();
        m_opened.clear();
        m_done = 0;
        setUrlOpenerHandler([this](const QUrl &url) {
            m_opened << url.toString();
            return true;
        });
        setMainFormOpener([this] { ++m_done; });
        setSpeechEngine(&m_engine);
    }

    void cleanup()
    {
        UnloadThanks();
        UnloadOptions();
        setSpeechEngine(nullptr);
        setMainFormOpener({});
        setUrlOpenerHandler({});
        m_main.reset();
        m_profile.reset();
    }

    // Every label of the windows whose labels let events run on hover,
    // moved onto and clicked at once: the window its closing label closes
    // is gone only once its hover code has returned (before, the program
    // crashed on a quick Close or Exit, under AddressSanitizer on any).
    void hoverAndClickQueuedTogether()
    {
        ScriptedDialogs dialogs;
        struct Row
        {
            const char *window;
            int closing; // the label that closes the window
            std::function<QList<QWidget *>(QWidget *)> labels;
            std::function<void()> unload;
        };
        const auto widgets = [](const auto &list) { return QList<QWidget *>(list.begin(), list.end()); };
        const QList<Row> rows = {
            {"speech", 5, [&](QWidget *w) { return widgets(static_cast<frmSpeech *>(w)->lblNav); }, UnloadSpeech},
            {"support", 0, [&](QWidget *w) { return widgets(static_cast<frmSupport *>(w)->Panel1); }, UnloadSupport},
            {"zoom", 0, [&](QWidget *w) { return widgets(static_cast<Zoom *>(w)->Panel1); }, [] {}},
        };
        for (const Row &row : rows) {
            for (int i = 0;; ++i) {
                QPointer<QWidget> window = open(QLatin1String(row.window));
                QVERIFY(window && QTest::qWaitForWindowExposed(window));
                const QList<QWidget *> labels = row.labels(window);
                if (i < labels.size())
                    hoverAndClickAtOnce(labels[i]);
                QTest::qWait(50); // the queued events, and what they start
                for (QWidget *top : QApplication::topLevelWidgets())
                    if (top != window && top->isVisible() && !qobject_cast<QMenu *>(top))
                        top->close();
                const QString where = QStringLiteral("%1 label %2").arg(QLatin1String(row.window)).arg(i);
                if (i == row.closing) {
                    QTRY_VERIFY2(!window || !window->isVisible(), qPrintable(where));
                    dropDeleted();
                    QVERIFY2(window.isNull(), qPrintable(where));
                }
                row.unload();
                if (window)
                    window->close();
                dropDeleted();
                if (i >= labels.size())
                    break;
            }
        }
    }

    void clickedTwice_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("done"); // trades, pages opened, set switches, ways back taken
        const QList<QList<const char *>> rows = {
            {"purchase", "OK", "1"}, {"purchase", "Cancel"}, {"set editor", "OK", "1"}, {"set editor", "Cancel"},
            {"properties", "OK"}, {"properties", "Cancel"}, {"summary", "Generate", "1"}, {"summary", "Cancel"},
            {"options", "OK"}, {"options", "Cancel"}, {"chart query", "Query", "1"}, {"chart query", "Cancel"},
            {"technical chart", "Query", "1"}, {"technical chart", "Cancel"}, {"news query", "Query", "1"},
            {"news query", "Cancel"}, {"adviser", "Close"}, {"zoom", "Exit"}, {"screener", "Close"},
            {"speech", "Close"}, {"support", "Exit"}, {"news reader", "Exit"}, {"mail", "Close"},
            {"relax", "Exit"}, {"network settings", "Close"}, {"upgrade", "Close", "1"},
            {"questionnaire", "Close", "1"}};
        for (const auto &row : rows)
            QTest::addRow("%s %s", row[0], row[1]) << QString::fromLatin1(row[0]) << QString::fromLatin1(row[1])
                                                  << (row.size() > 2 ? 1 : 0);
    }

    void clickedTwice()
    {
        QFETCH(QString, window);
        QFETCH(QString, caption);
        QFETCH(int, done);
        ScriptedDialogs dialogs;
        const QPointer<QWidget> shown = open(window);
        QVERIFY(shown && shown->isVisible());
        QWidget *button = control(shown, caption);
        QVERIFY(button);
        QSignalSpy setShown(&stockSet(), &StockSet::changed);
        clickTwice(button);
        QTRY_VERIFY(!shown || !shown->isVisible());
        dropDeleted();

        QVERIFY(ReadPortfolio().done());
        // The editor's OK shows its set in the main window.
        const int switches = window != QLatin1String("set editor") ? 0
            : int(std::count_if(setShown.begin(), setShown.end(), [](const QList<QVariant> &said) {
                  return said.at(0).value<StockSet::Change>() == StockSet::Change::Stocks;
              }));
        QCOMPARE(PortCount + int(m_opened.size()) + switches + m_done, done);
    }
};

QTEST_MAIN(TestClosingTwice)
#include "tst_closingtwice.moc"
