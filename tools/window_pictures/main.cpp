// Pictures of the program's windows, to tell whether a change moved a pixel:
//
//   window_pictures OUTDIR
//
// On a profile of its own (a temporary folder) with the sample site's
// stocks, the main window is opened and one Update fetched from the sample
// site, served on 127.0.0.1; then every secondary window is opened in
// turn. Each window, once it has stopped changing, is saved as
// OUTDIR/<name>.png and closed. tools/window_pictures.sh runs it under a
// private X display and compares two folders of pictures.
#include "../sample_site/SamplePages.h"

#include "core/DataDir.h"
#include "core/Registry.h"
#include "core/SharedState.h"
#include "core/Sites.h"
#include "core/StockSet.h"
#include "core/Stocks.h"
#include "core/ui/frmSplash.h"
#include "mainwindow/ui/frmMain.h"
#include "navigation/ZoomDispatch.h"
#include "portfolio/ui/Properties.h"
#include "portfolio/ui/StkSet.h"
#include "portfolio/ui/frmPurchace.h"
#include "reports/ui/SummaryOpt.h"
#include "reports/ui/Zoom.h"
#include "retrieval/BatchRun.h"
#include "sheets/market/PriceSheet.h"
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
#include "support/site/FixtureSite.h"
#include "webqueries/ui/BigChart.h"
#include "webqueries/ui/Reuters.h"
#include "webqueries/ui/Scr.h"
#include "webqueries/ui/TechGraph.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <functional>

namespace {

struct Shot
{
    const char *name;
    std::function<void(frmMain *)> open;
};

constexpr int TickerTop = 120;

QList<Shot> shots()
{
    const auto options = [](int page) { return [page](frmMain *w) { ShowOptions(w, TickerTop, page); }; };
    return {
        {"options-0", options(0)},
        {"options-1", options(1)},
        {"options-2", options(2)},
        {"options-3", options(3)},
        {"options-4", options(4)},
        {"options-5", options(5)},
        {"options-6", options(6)},
        {"netsetting", [](frmMain *) { ShowNetSetting(); }},
        {"stkset", [](frmMain *w) { ShowStkSet(w); }},
        {"purchase",
         [](frmMain *w) {
             PurchaseRequest request;
             request.symbol = QStringLiteral("ACME");
             ShowPurchase(w, TickerTop, request);
         }},
        {"properties", [](frmMain *w) { ShowProperties(w, stockSet().refOf(1)); }},
        {"summaryopt", [](frmMain *w) { ShowSummaryOpt(w, w->mapToGlobal(QPoint(300, 300))); }},
        {"news", [](frmMain *w) { ShowNews(w); }},
        {"adviser", [](frmMain *w) { ShowAdviser(w, TickerTop, {}); }},
        {"email", [](frmMain *w) { ShowEmail(w, TickerTop); }},
        {"support", [](frmMain *w) { ShowSupport(w, TickerTop); }},
        {"thanks", [](frmMain *) { ShowThanks(); }},
        {"upgrade", [](frmMain *) { ShowUpgrade(); }},
        {"relax", [](frmMain *) { ShowGRP(); }},
        {"about", [](frmMain *w) { ShowAbout(w); }},
        {"screener", [](frmMain *w) { ShowScr(w, TickerTop); }},
        {"bigchart", [](frmMain *) { ShowBigChartWindow(); }},
        {"techgraph", [](frmMain *) { ShowTechGraphWindow(); }},
        {"reuters", [](frmMain *) { ShowReuters(QStringLiteral("ACME")); }},
        {"speech", [](frmMain *w) { LoadSpeech(w)->show(); }},
        {"zoom", [](frmMain *) { ZoomSheet(QStringLiteral("Current")); }},
    };
}

// The visible windows other than the ones in before (menus and tips aside).
QList<QWidget *> newWindows(const QSet<QWidget *> &before)
{
    QList<QWidget *> found;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->isVisible() && !before.contains(top) && top->windowType() != Qt::Popup
            && top->windowType() != Qt::ToolTip && top->windowType() != Qt::Desktop)
            found << top;
    return found;
}

QSet<QWidget *> visibleWindows()
{
    QSet<QWidget *> shown;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->isVisible())
            shown.insert(top);
    return shown;
}

void settle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The window's picture once two pictures 300 ms apart are the same (at
// most 10 s).
QImage stillPicture(QWidget *window)
{
    QImage last = window->grab().toImage();
    for (int i = 0; i < 33; ++i) {
        settle(300);
        const QImage now = window->grab().toImage();
        if (now == last)
            return now;
        last = now;
    }
    return last;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        QTextStream(stderr) << "usage: window_pictures OUTDIR\n";
        return 2;
    }
    QTemporaryDir profile;
    qputenv("XDG_DATA_HOME", (profile.path() + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (profile.path() + QStringLiteral("/config")).toLocal8Bit());
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Pellor"));
    QApplication::setApplicationName(QStringLiteral("Brindlewick5"));
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);

    const QString root = FixtureSite::defaultRoot();
    FixtureSite site(root);
    site.setPageMaker([root](const QString &target) { return samplePageFor(root, target); });
    if (!site.start()) {
        QTextStream(stderr) << "window_pictures: the sample site cannot listen\n";
        return 1;
    }
    DataDir = defaultDataDir();
    QDir().mkpath(DataDir);
    CreateNewKey(HKEY_CURRENT_USER, QString::fromLatin1(ProgramKey));
    setAllSiteHosts(site.host());
    // The first Update fetches the quotes and the analysts' ratings only.
    for (int box = 0; box < BatchBoxCount; ++box)
        SaveSetting(QStringLiteral("Update%1").arg(box), box <= 1 ? 1 : 0);
    SaveSetting(QStringLiteral("SplashDelay"), 0);
    SaveSetting(QStringLiteral("Prompt"), 0);
    if (!saveRecordFile(setFilePath(0), setFileBytes(sampleStocks())) || !ReadStocks().done()) {
        QTextStream(stderr) << "window_pictures: the sample set cannot be written\n";
        return 1;
    }

    installZoomWindows();
    frmMain::Show();
    frmMain *w = frmMain::instance();
    settle(1000);
    w->UpdateAll();
    FG_Current(FillTarget::MainGrid); // the price sheet, as the tree's first item shows it
    settle(1000);
    const auto save = [&](const char *name, QWidget *window) {
        const QString file = out + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png");
        if (!stillPicture(window).save(file))
            QTextStream(stderr) << "window_pictures: cannot write " << file << "\n";
        else
            QTextStream(stdout) << file << "\n";
    };
    save("main", w);

    int failed = 0;
    const QList<Shot> all = shots();
    int next = 0;
    QSet<QWidget *> before;
    bool opening = false;
    QTimer step;
    step.setInterval(50);
    QElapsedTimer waited;
    QObject::connect(&step, &QTimer::timeout, &app, [&] {
        if (!opening) {
            if (next == all.size()) {
                step.stop();
                QApplication::quit();
                return;
            }
            before = visibleWindows();
            opening = true;
            waited.start();
            // A modal window runs a loop of its own: the step goes on inside it.
            QTimer::singleShot(0, w, [&, shot = all[next]] { shot.open(w); });
            return;
        }
        const QList<QWidget *> shown = newWindows(before);
        if (shown.isEmpty() && waited.elapsed() < 10000)
            return;
        step.stop();
        const Shot &shot = all[next];
        if (shown.isEmpty()) {
            QTextStream(stderr) << "window_pictures: " << shot.name << " did not open\n";
            ++failed;
        } else {
            save(shot.name, shown.first());
        }
        // Gone before the next one opens: a window that shows the screen
        // behind it (a backdrop) must not catch this one rolling up.
        for (QWidget *window : shown)
            window->close();
        QElapsedTimer closing;
        closing.start();
        while (!newWindows(before).isEmpty() && closing.elapsed() < 5000)
            settle(100);
        for (QWidget *window : newWindows(before))
            window->hide();
        settle(500);
        ++next;
        opening = false;
        step.start();
    });
    step.start();
    app.exec();
    delete w;
    return failed ? 1 : 0;
}
