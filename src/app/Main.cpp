#include "app/Main.h"

#include "core/DamagedFiles.h"
#include "core/DataDir.h"
#include "core/Portfolio.h"
#include "core/Registry.h"
#include "core/StartupHooks.h"
#include "core/Stocks.h"
#include "core/ui/frmSplash.h"
#include "mainwindow/ui/frmMain.h"
#include "platform/Dialogs.h"
#include "platform/SessionEnd.h"
#include "platform/SingleInstance.h"
#include "platform/Sleep.h"
#include "platform/ui/WindowDisposal.h"
#include "retrieval/ui/NetSetting.h"
#include "services/ui/Thanks.h"

#include <QCoreApplication>
#include <QDir>
#include <QProgressBar>
#include <future>
#include <memory>
#include <optional>

namespace {
std::unique_ptr<SingleInstance> g_instance;

// The splash delay in milliseconds: 5 seconds unless 0 to 20 seconds are
// stored; a value that is not such a number counts as absent.
int splashWait()
{
    return QuerySettingInRange(QStringLiteral("SplashDelay"), 0, 20, 5) * 1000;
}

// What start-up learns from the user's files before any window shows.
struct StartFiles
{
    SingleInstance::Result lock = SingleInstance::Taken;
    QList<DamagedFile> damaged;
};

// File work only, no window and no box: the lock, and unless another copy
// holds it the data folder, the damaged files set aside (before anything is
// read or written) and the page-cache folders looked up for the main window.
StartFiles takeFiles()
{
    StartFiles files;
    // One copy per user: the lock lives in the program folder.
    g_instance = std::make_unique<SingleInstance>(defaultDataDir());
    files.lock = g_instance->acquire();
    if (files.lock == SingleInstance::HeldByAnother)
        return files;
    InitDataDir();
    files.damaged = setAsideDamagedFiles();
    frmMain::PrepareCacheFolders(DataDir);
    return files;
}

// A log-out came before the main window opened: nothing of the user's has
// changed, so nothing is filed.
bool loggedOut()
{
    return sessionEndSignalled() && !frmMain::instance();
}

// Start-up is given up (another copy runs, or the session ends): the windows
// it opened go, the workers it started are waited for and the lock is freed.
// Called from Main itself, with no window's handler on the stack.
bool giveUpStart()
{
    UnloadThanks();
    UnloadNetSetting();
    UnloadSplash(); // a picture drawn ahead for it is waited for
    deleteDisposedWindows();
    resetMain();
    return false;
}
} // namespace

bool Main()
{
    // From here on a log-out files what Shut Down files, with no question,
    // then ends the program. Before the main window opens nothing of the
    // user's has changed: the waits under way end at once and start-up is
    // given up where it stands.
    onSessionEnd([] {
        if (frmMain *w = frmMain::instance()) {
            w->EndSession();
            return;
        }
        setProgramEnding(true);
        QCoreApplication::exit(0);
    });
    // The splash's picture is drawn on a worker thread meanwhile.
    PrepareSplash();
    // The files are looked at on another worker thread while the splash is
    // built here, not yet shown: it reads no file and no setting, so the two
    // share nothing until the files are done.
    std::future<StartFiles> filesAhead = std::async(std::launch::async, takeFiles);
    LoadSplash();
    const StartFiles files = filesAhead.get();
    if (files.lock == SingleInstance::HeldByAnother || loggedOut())
        return giveUpStart();

    if (files.lock == SingleInstance::NotWritten)
        MsgBox(QStringLiteral("Brindlewick could not write its lock file\r\n") +
                   QDir::toNativeSeparators(g_instance->lockPath()) + QStringLiteral("\r\n(") + g_instance->error() +
                   QStringLiteral(").\r\n\r\nIt starts all the same, but it cannot keep a second copy from starting. ")
                   + (g_instance->permissionDenied()
                          ? QStringLiteral("Make sure that you may write to its data folder.")
                          : QStringLiteral("Make room on the disk of its data folder.")),
               Msg::OKOnly + Msg::Exclamation, QStringLiteral("Lock file"));
    if (!files.damaged.isEmpty())
        MsgBox(damagedFilesMessage(files.damaged), Msg::OKOnly + Msg::Exclamation, QStringLiteral("Damaged files"));
    if (loggedOut())
        return giveUpStart();
    setMainFormOpener([] { frmMain::Show(); });

    ShowSplash();
    if (frmSplash *s = splashWindow())
        s->pb1->setVisible(true);
    SetSplashBar(1);

    const int wait = splashWait();
    SetSplashBar(30);

    // Settings that cannot be read were named above: this is no first run,
    // and the user's records are shown with the default settings.
    const bool settingsLost = settingsUnreadable(files.damaged);
    const bool firstRun = !settingsLost && QuerySetting(QStringLiteral("RunOnce")) == 0;
    if (firstRun) {
        CreateNewKey(HKEY_CURRENT_USER, QString::fromLatin1(ProgramKey));
        CreateNewKey(HKEY_CURRENT_USER, QString::fromLatin1(GroupsKey));
        StoreSettings({{QStringLiteral("Path"), DataDir}});
        ShowNetSetting();
        DoEvents();
    }
    if (loggedOut())
        return giveUpStart();
    SetSplashBar(35);

    // With the settings file named as unreadable, the start's own writes
    // to it (the stock group it shows) are not said once more.
    std::optional<SettingsReport> toldAlready;
    if (settingsLost)
        toldAlready.emplace(SettingsReport::SaidBefore);
    if (settingsLost || !(QuerySetting(QStringLiteral("Thanks")) == 0)) {
        // Nothing is unsaved and no run goes on yet, so a read is refused
        // only for a reason the user must hear.
        for (const Outcome &read : {ReadStocks(), ReadPortfolio()})
            if (!read.done())
                MsgBox(read.why(), Msg::OKOnly + Msg::Exclamation, QStringLiteral("Brindlewick"));
        // The splash stays painted, its picture and progress shown, for the
        // whole delay; the program takes no input meanwhile.
        PaintedSleep(wait);
        SetSplashBar(40);
        DoEvents();
        if (loggedOut())
            return giveUpStart();
        ShowMainForm();
        SetSplashBar(50);
        DoEvents();
    } else if (!firstRun) {
        // The questionnaire was unticked: show it again, its closing opens the
        // main window (otherwise the program would never get past the splash).
        ShowThanks();
        DoEvents();
        if (loggedOut())
            return giveUpStart();
    }
    return true;
}

void leaveMain()
{
    if (!frmMain::instance())
        giveUpStart();
}

void resetMain()
{
    g_instance.reset();
}
