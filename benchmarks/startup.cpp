// Start-up as the user waits for it: from starting a fresh process to the
// main window's first paint, on a profile with a set of 20 stocks and with a
// full set of 201, no splash delay; beside it, alternating with it, the
// floor: a fresh process that shows a splash with text, then a window, to
// the window's first paint. Prints min / median / max of the runs, the ratio
// of the medians and a last line a script can read. Run under
// QT_QPA_PLATFORM=offscreen, or under Xvfb (benchmarks/xvfb.sh).
// With --instructions, the same starts counted instead of timed: the main
// thread's instructions from the process's start to the first paint, by
// callgrind (needs valgrind), which no load on the machine moves.
//
//   startup [runs]   (default 9; at least 7)
//   startup --instructions   (STARTUP_CALLGRIND_DIR=DIR keeps the counts in DIR)
#include "BenchSite.h"

#include "app/Main.h"
#include "core/Registry.h"
#include "core/Stocks.h"
#include "mainwindow/ui/frmMain.h"
#include "platform/FontWarmup.h"
#include "platform/Heap.h"
#include "platform/ui/WidgetDialogs.h"
#include "reports/ui/Zoom.h"
#include "sheets/ColLayout.h"
#include "support/Seed.h"
#include "support/TempProfile.h"
#include "webqueries/ui/TechGraph.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Once a window that `wanted` picks has painted: `then` (by default: says
// "painted" and ends the process).
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(std::function<bool(QWidget *)> wanted, std::function<void()> then = nullptr)
        : m_wanted(std::move(wanted)), m_then(std::move(then))
    {
        if (!m_then)
            m_then = [] {
                std::fputs("painted\n", stdout);
                std::fflush(stdout);
                std::_Exit(0);
            };
    }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && !m_seen) {
            auto *w = qobject_cast<QWidget *>(o);
            if (w && m_wanted(w->window())) {
                m_seen = true;
                // Once this paint is done, ahead of anything the program
                // queued meanwhile for after it.
                QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::HighEventPriority);
            }
        }
        return false;
    }

protected:
    void customEvent(QEvent *e) override
    {
        if (e->type() == QEvent::User)
            m_then();
    }

private:
    std::function<bool(QWidget *)> m_wanted;
    std::function<void()> m_then;
    bool m_seen = false;
};

// The program's main, as src/app/main.cpp runs it.
int program(int argc, char *argv[])
{
    keepMemoryForReuse();
    startFontWarmup();
    QApplication app(argc, argv);
    FirstPaint paint([](QWidget *w) { return qobject_cast<frmMain *>(w) != nullptr; });
    app.installEventFilter(&paint);
    QApplication::setOrganizationName(QStringLiteral("Pellor"));
    QApplication::setApplicationName(QStringLiteral("Brindlewick"));
    QApplication::setQuitOnLastWindowClosed(false);
    WidgetDialogs dialogs;
    setDialogHandler(&dialogs);
    installZoomWindows();
    installQueryWindows();
    if (!Main())
        return 1;
    return app.exec();
}

// The floor: what any program that shows a splash does before its window
// is seen. A splash with a picture's room and lines of text, painted, then
// a plain window, to its first paint.
int splashThenWindow(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget splash(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint);
    QWidget window;
    FirstPaint windowPainted([&window](QWidget *w) { return w == &window; });
    FirstPaint splashPainted([&splash](QWidget *w) { return w == &splash; }, [&window] { window.show(); });
    app.installEventFilter(&windowPainted);
    app.installEventFilter(&splashPainted);
    auto *layout = new QVBoxLayout(&splash);
    for (const char *line : {"Brindlewick", "Version 5.2", "Loading the stock set...", "support@example.com"})
        layout->addWidget(new QLabel(QString::fromLatin1(line), &splash));
    splash.resize(420, 240);
    splash.show();
    window.resize(640, 480);
    return app.exec();
}

// Milliseconds from starting the process to its "painted"; -1 when it never came.
double timeToPaint(const QString &mode)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer t;
    t.start();
    p.start(QCoreApplication::applicationFilePath(), {mode});
    while (p.waitForReadyRead(60000))
        if (p.readAllStandardOutput().contains("painted"))
            break;
    const double ms = t.nsecsElapsed() / 1e6;
    p.waitForFinished(60000);
    return p.exitCode() == 0 ? ms : -1;
}

// The main thread's instructions from the process's start to its first
// paint, counted by callgrind; -1 when none were counted.
double instructionsToPaint(const QString &mode)
{
    // STARTUP_CALLGRIND_DIR keeps the counts there, to read where they go.
    QTemporaryDir temporary;
    const QDir out(qEnvironmentVariableIsSet("STARTUP_CALLGRIND_DIR") ? qEnvironmentVariable("STARTUP_CALLGRIND_DIR")
                                                                       : temporary.path());
    QProcess p;
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(QStringLiteral("valgrind"), {QStringLiteral("--tool=callgrind"), QStringLiteral("--separate-threads=yes"),
                                         QStringLiteral("--callgrind-out-file=")
                                             + out.filePath(QStringLiteral("cg.") + mode.mid(2) + QStringLiteral(".%p")),
                                         QCoreApplication::applicationFilePath(), mode});
    if (!p.waitForFinished(600000) || p.exitCode() != 0)
        return -1;
    // The main thread's file ends in -01; its "totals:" line counts all of it.
    const QStringList files =
        out.entryList({QStringLiteral("cg.") + mode.mid(2) + QStringLiteral(".*-01")}, QDir::Files, QDir::Time);
    QFile main(files.isEmpty() ? QString() : out.filePath(files.first()));
    if (!main.open(QIODevice::ReadOnly))
        return -1;
    while (!main.atEnd()) {
        const QByteArray line = main.readLine();
        if (line.startsWith("totals:"))
            return line.mid(7).trimmed().split(' ').first().toDouble();
    }
    return -1;
}

// A profile as a user's after the first start: a set of `stocks` stocks
// shown last time, the layout file written, no splash delay. The child
// reads it from the environment while `profile` lives.
void prepareProfile(TempProfile &profile, int stocks)
{
    profile.createProgramKey();
    SaveSetting(QStringLiteral("RunOnce"), 1);
    SaveSetting(QStringLiteral("Thanks"), 1);
    SaveSetting(QStringLiteral("SplashDelay"), 0);
    for (int i = 0; i < stocks; ++i) {
        seedSet([&](SetRecords &s) {
            s[i].Symbol = QStringLiteral("S%1").arg(i);
            s[i].Name = QStringLiteral("Company %1").arg(i);
            s[i].Rating = float(1 + i % 5);
        });
    }
    SaveStocks();
    resetStocks();
    // What the first start left behind: the set it showed and the (empty)
    // column layout, so that this start writes neither.
    SaveSetting(QStringLiteral("LastGroup"), QStringLiteral("0"));
    LoadLayout();
}

int countInstructions(const char *platform)
{
    const double floor = instructionsToPaint(QStringLiteral("--floor"));
    std::printf("start-up instructions on the main thread, a fresh process to the first painted window on %s:\n",
                platform);
    std::printf("  floor: a splash with text, then a window   %.1f M\n", floor / 1e6);
    QString summary;
    bool counted = floor > 0;
    for (const int stocks : {20, 201}) {
        TempProfile profile;
        prepareProfile(profile, stocks);
        const double program = instructionsToPaint(QStringLiteral("--program"));
        counted = counted && program > 0;
        std::printf("  main window, %3d stocks   %.1f M   / floor's %.2f (goal <= 1.50)\n", stocks, program / 1e6,
                    program / floor);
        summary += QStringLiteral(" s%1_instructions=%2 s%1_instruction_ratio=%3")
                       .arg(stocks)
                       .arg(qint64(program))
                       .arg(program / floor, 0, 'f', 3);
    }
    std::printf("SUMMARY startup_instructions platform=%s floor_instructions=%lld%s goal_ratio=1.50\n", platform,
                qint64(floor), qPrintable(summary));
    if (!counted)
        std::fputs("startup: a start was not counted (is valgrind installed?)\n", stderr);
    return counted ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && argv[1] == QByteArray("--program"))
        return program(argc, argv);
    if (argc > 1 && argv[1] == QByteArray("--floor"))
        return splashThenWindow(argc, argv);

    QCoreApplication app(argc, argv);
    const QByteArray platformName = qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ? QByteArray("xcb") : qgetenv("QT_QPA_PLATFORM");
    const char *platform = platformName.constData();
    if (argc > 1 && argv[1] == QByteArray("--instructions"))
        return countInstructions(platform);
    const int runs = argc > 1 ? qMax(7, atoi(argv[1])) : 9;
    std::vector<double> floor;
    QList<std::pair<int, bench::Figures>> results;
    for (const int stocks : {20, 201}) {
        std::vector<double> times;
        for (int run = 0; run < runs; ++run) {
            TempProfile profile; // the child reads it from the environment
            prepareProfile(profile, stocks);
            times.push_back(timeToPaint(QStringLiteral("--program")));
            floor.push_back(timeToPaint(QStringLiteral("--floor")));
        }
        results.append({stocks, bench::figures(times)});
    }
    const bench::Figures f = bench::figures(floor);
    std::printf("start-up in a fresh process to the first painted window on %s, %d alternations each "
                "(min / median / max):\n", platform, runs);
    for (const auto &[stocks, r] : results)
        std::printf("  main window, %3d stocks   %.1f / %.1f / %.1f ms   median / floor's median %.2f (goal <= 1.50)\n",
                    stocks, r.min, r.median, r.max, r.median / f.median);
    std::printf("  floor: a splash with text, then a window   %.1f / %.1f / %.1f ms\n", f.min, f.median, f.max);
    std::printf("SUMMARY startup platform=%s", platform);
    for (const auto &[stocks, r] : results)
        std::printf(" s%d_ms_min=%.1f s%d_ms_median=%.1f s%d_ms_max=%.1f s%d_ratio=%.3f", stocks, r.min, stocks, r.median,
                    stocks, r.max, stocks, r.median / f.median);
    std::printf(" floor_ms_min=%.1f floor_ms_median=%.1f floor_ms_max=%.1f goal_ratio=1.50\n", f.min, f.median, f.max);
    return 0;
}
