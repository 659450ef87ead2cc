// Start-up as the user waits for it: from starting a fresh process to the
// main window's first paint, on a profile with a set of 20 stocks and with a
// full set of 201, no splash delay; beside it, alternating with it, the
// floor: a fresh process of a program of its own that links Qt alone
// (startup_floor, built beside this one), which shows a splash with text,
// then a window with the fonts of the program's first screen, to the
// window's first paint. Work the first paint does not show (the menus, the
// tray, the window's icon) comes after it and is not counted; the profile
// is one a first start left behind. Prints min / median / max of
// the runs, the ratio of the medians and a last line a script can read. Run
// under QT_QPA_PLATFORM=offscreen, or under Xvfb (benchmarks/xvfb.sh).
// With --instructions, the same starts counted instead of timed: the
// instructions on every thread of the process (the font configuration, the
// splash's picture and the start files are read on worker threads) from its
// start to the first paint, by callgrind (needs valgrind), which no load on
// the machine moves; the floor, the program with 20 stocks and with 201
// alternate, at least 3 times.
//
//   startup [runs]   (default 9; at least 7)
//   startup --instructions [runs]   (default 3; STARTUP_CALLGRIND_DIR=DIR keeps the counts in DIR)
#include "BenchSite.h"
#include "FirstPaint.h"

#include "app/Main.h"
#include "core/DataDir.h"
#include "core/Registry.h"
#include "core/Stocks.h"
#include "mainwindow/ui/frmMain.h"
#include "platform/FontWarmup.h"
#include "platform/Heap.h"
#include "platform/PathResolver.h"
#include "platform/ui/WidgetDialogs.h"
#include "reports/ui/Zoom.h"
#include "sheets/ColLayout.h"
#include "support/Seed.h"
#include "support/TempProfile.h"
#include "webqueries/ui/TechGraph.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdio>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace {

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

// The floor, a program of its own next to this one (startup_floor.cpp):
// a splash with text, then a window, to the window's first paint.
QString floorProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/startup_floor");
}

// The program's start (this binary with --program) or the floor's.
std::pair<QString, QStringList> command(const QString &mode)
{
    if (mode == QLatin1String("--floor"))
        return {floorProgram(), {}};
    return {QCoreApplication::applicationFilePath(), {mode}};
}

// Milliseconds from starting the process to its "painted"; -1 when it never came.
double timeToPaint(const QString &mode)
{
    const auto [program, arguments] = command(mode);
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer t;
    t.start();
    p.start(program, arguments);
    bool painted = false;
    while (!painted && p.waitForReadyRead(60000))
        painted = p.readAllStandardOutput().contains("painted");
    const double ms = t.nsecsElapsed() / 1e6;
    p.waitForFinished(60000);
    return painted && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 ? ms : -1;
}

// Instructions on every thread of a fresh process from its start to its
// first paint (the process ends right there, so callgrind's count at its
// end is the start-up's), counted by callgrind with every thread in one
// count; -1 when the process did not paint or nothing was counted.
double instructionsToPaint(const QString &mode, const QDir &out, int run)
{
    const auto [program, arguments] = command(mode);
    const QString file = out.filePath(QStringLiteral("cg.%1.%2").arg(mode.mid(2)).arg(run));
    QFile::remove(file);
    QProcess p;
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(QStringLiteral("valgrind"), QStringList{QStringLiteral("--tool=callgrind"),
                                                    QStringLiteral("--separate-threads=no"),
                                                    QStringLiteral("--collect-atstart=yes"),
                                                    QStringLiteral("--callgrind-out-file=") + file, program}
                                            + arguments);
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return -1;
    if (!p.readAllStandardOutput().contains("painted"))
        return -1;
    QFile counts(file);
    if (!counts.open(QIODevice::ReadOnly))
        return -1;
    // One dump (at the process's end), all threads in it: its "totals:"
    // line counts everything collected.
    double total = -1;
    while (!counts.atEnd()) {
        const QByteArray line = counts.readLine();
        if (line.startsWith("totals:"))
            total = line.mid(7).trimmed().split(' ').first().toDouble();
    }
    return total > 0 ? total : -1;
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
    // What the first start left behind: the set it showed, the (empty)
    // column layout and the page-cache folders, so that this start makes
    // none of them.
    SaveSetting(QStringLiteral("LastGroup"), QStringLiteral("0"));
    LoadLayout();
    for (const QString &folder : frmMain::CacheFolderPaths(DataDir))
        QDir().mkpath(resolvePath(folder));
}

QString millions(const bench::Figures &f)
{
    return QStringLiteral("%1 / %2 / %3 M").arg(f.min / 1e6, 0, 'f', 1).arg(f.median / 1e6, 0, 'f', 1).arg(f.max / 1e6, 0, 'f', 1);
}

// Alternations of the floor, the program with 20 stocks and with 201, each
// counted on every thread; prints min / median / max, the ratio of the
// medians and a SUMMARY line.
int countInstructions(const char *platform, int runs)
{
    // STARTUP_CALLGRIND_DIR keeps the counts there, to read where they go.
    QTemporaryDir temporary;
    const QDir out(qEnvironmentVariableIsSet("STARTUP_CALLGRIND_DIR") ? qEnvironmentVariable("STARTUP_CALLGRIND_DIR")
                                                                       : temporary.path());
    std::vector<double> floor;
    std::map<int, std::vector<double>> program;
    bool counted = true;
    for (int run = 0; run < runs && counted; ++run) {
        const double f = instructionsToPaint(QStringLiteral("--floor"), out, run);
        counted = f > 0;
        floor.push_back(f);
        for (const int stocks : {20, 201}) {
            TempProfile profile; // the child reads it from the environment
            prepareProfile(profile, stocks);
            const double p = instructionsToPaint(QStringLiteral("--program%1").arg(stocks), out, run);
            counted = counted && p > 0;
            program[stocks].push_back(p);
        }
    }
    if (!counted) {
        std::fputs("startup: a start was not counted (is valgrind installed? did the window paint?)\n", stderr);
        return 1;
    }
    const bench::Figures f = bench::figures(floor);
    std::printf("start-up instructions on every thread, a fresh process to the first painted window on %s,\n"
                "%d alternations (min / median / max):\n", platform, runs);
    std::printf("  floor: a splash with text, then a window with the first screen's fonts (startup_floor)   %s\n",
                qPrintable(millions(f)));
    QString summary;
    for (const auto &[stocks, counts] : program) {
        const bench::Figures p = bench::figures(counts);
        std::printf("  main window, %3d stocks   %s   median / floor's median %.2f (goal <= 1.35)\n", stocks,
                    qPrintable(millions(p)), p.median / f.median);
        summary += QStringLiteral(" s%1_instructions_first=%6 s%1_instructions_min=%2 s%1_instructions_median=%3"
                                  " s%1_instructions_max=%4 s%1_instruction_ratio=%5")
                       .arg(stocks)
                       .arg(qint64(p.min))
                       .arg(qint64(p.median))
                       .arg(qint64(p.max))
                       .arg(p.median / f.median, 0, 'f', 3)
                       .arg(qint64(p.first));
    }
    std::printf("SUMMARY startup_instructions platform=%s runs=%d floor_instructions_first=%lld floor_instructions_min=%lld "
                "floor_instructions_median=%lld floor_instructions_max=%lld%s goal_ratio=1.35\n",
                platform, runs, qint64(f.first), qint64(f.min), qint64(f.median), qint64(f.max), qPrintable(summary));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // --program20, --program201: the program's start (the profile comes
    // from the environment; the number only names the count's file).
    if (argc > 1 && QByteArray(argv[1]).startsWith("--program"))
        return program(argc, argv);

    QCoreApplication app(argc, argv);
    const QByteArray platformName = qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ? QByteArray("xcb") : qgetenv("QT_QPA_PLATFORM");
    const char *platform = platformName.constData();
    if (argc > 1 && argv[1] == QByteArray("--instructions"))
        return countInstructions(platform, argc > 2 ? qMax(3, atoi(argv[2])) : 3);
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
    bool painted = true;
    for (const double t : floor)
        painted = painted && t > 0;
    for (const auto &r : results)
        painted = painted && r.second.min > 0;
    if (!painted) {
        std::fputs("startup: a start never painted its window\n", stderr);
        return 1;
    }
    const bench::Figures f = bench::figures(floor);
    std::printf("start-up in a fresh process to the first painted window on %s, %d alternations each "
                "(min / median / max):\n", platform, runs);
    for (const auto &[stocks, r] : results)
        std::printf("  main window, %3d stocks   %.1f / %.1f / %.1f ms   median / floor's median %.2f (goal <= 1.50)\n",
                    stocks, r.min, r.median, r.max, r.median / f.median);
    std::printf("  floor: a splash with text, then a window with the first screen's fonts (startup_floor)   %.1f / %.1f / %.1f ms\n", f.min, f.median, f.max);
    std::printf("SUMMARY startup platform=%s", platform);
    for (const auto &[stocks, r] : results) {
        std::printf(" s%d_ms_first=%.1f", stocks, r.first);
        std::printf(" s%d_ms_min=%.1f s%d_ms_median=%.1f s%d_ms_max=%.1f s%d_ratio=%.3f", stocks, r.min, stocks, r.median,
                    stocks, r.max, stocks, r.median / f.median);
    }
    std::printf(" floor_ms_first=%.1f floor_ms_min=%.1f floor_ms_median=%.1f floor_ms_max=%.1f goal_ratio=1.50\n", f.first,
                f.min, f.median, f.max);
    return 0;
}
