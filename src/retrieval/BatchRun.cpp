#include "retrieval/BatchRun.h"

#include "core/ErrorLog.h"
#include "core/MainWindow.h"
#include "core/Portfolio.h"
#include "core/StockSet.h"
#include "core/Registry.h"
#include "core/SharedState.h"
#include "core/UpdateGuard.h"
#include "platform/Dialogs.h"
#include "platform/Sleep.h"
#include "platform/SocketControl.h"
#include "platform/TransferControl.h"
#include "transport/RunState.h"
#include "transport/SocketFetch.h"
#include "transport/TransferFetch.h"
#include "services/SmtpClient.h"

#include <QPointer>
#include <QScopeGuard>

short TaskTotal = 0;

namespace {
// A run is under way and not stopped. Stop ends it at once: the records
// are the user's again, while its remaining boxes are passed without work
// (the run is still on the stack: no other starts meanwhile).
bool g_runActive = false;
int g_runsOnStack = 0;
// What the status panel says of a run the user stopped.
QString g_stoppedNote;

// The feedback mail being sent by the run, which Stop ends.
QPointer<SmtpClient> g_feedbackMail;
// Why the queued feedback did not go this run, and the reason last logged.
QString g_feedbackFailure;
QString g_feedbackLogged;
// The feedback went, but the settings kept it queued.
bool g_feedbackStillQueued = false;

void panelText(int index, const QString &text)
{
    if (MainWindow *w = mainWindow())
        w->setPanelText(index, text);
}

// A transfer left over from an earlier run is cancelled before anything else.
void cancelTransfer(int timeoutSeconds, const QString &notice)
{
    CurInet = &Inet1();
    CurInet->setRequestTimeout(timeoutSeconds);
    if (CurInet->StillExecuting()) {
        CurInet->Cancel();
        panelText(6, notice);
        DoEvents();
    }
}

// Pages and files the run fetched but could not store (a full disk): each
// in the error log (when it can still be written) and their count said.
void reportFailedStores(QStringList &said)
{
    QList<ErrorRecord> records;
    for (const FailedStore &f : FailedStores)
        records.append({f.why, 0, QString::fromLatin1(ErrSource), QStringLiteral("Store ") + f.file});
    ErrorTrapAll(records);
    const int n = int(FailedStores.size());
    if (n > 0)
        said << (n == 1 ? QStringLiteral("1 page could not be stored")
                        : QStringLiteral("%1 pages could not be stored").arg(n));
    FailedStores.clear();
}

// The set and the portfolio were saved after every stock without waiting
// for the disk: once more where a save failed, then put on the disk, so a
// power cut after the run leaves whole files. Those still not saved are
// said with the pages and logged by their owners.
void saveRecords(QStringList &said)
{
    QString why;
    if (stockSet().unsaved())
        noteSave(QStringLiteral("stock set"), SaveStocks(&why), why);
    if (!stockSet().sync(&why))
        noteSave(QStringLiteral("stock set"), false, why);
    if (portfolio().unsaved())
        noteSave(QStringLiteral("portfolio"), WritePortfolio(&why), why);
    if (!portfolio().sync(&why))
        noteSave(QStringLiteral("portfolio"), false, why);
    for (const FailedSave &f : std::as_const(FailedSaves))
        said << (f.what == QLatin1String("stock set") ? QStringLiteral("The stock set could not be saved: ")
                                                      : QStringLiteral("The portfolio could not be saved: "))
                    + f.why;
    FailedSaves.clear();
}

// A run whose pages did not all come says so: the count in the status
// panel and each failure in the error log. A queued feedback mail that
// could not go is said there too, and logged once for the same reason.
void reportFailedFetches()
{
    QStringList said;
    if (!g_feedbackFailure.isEmpty()) {
        if (g_feedbackFailure != g_feedbackLogged)
            ErrorTrap(g_feedbackFailure, 0, QString::fromLatin1(ErrSource), QStringLiteral("Update feedback mail"),
                      false);
        g_feedbackLogged = g_feedbackFailure;
        said << QStringLiteral("Feedback mail not sent (") + g_feedbackFailure + QLatin1Char(')');
        g_feedbackFailure.clear();
    }
    if (std::exchange(g_feedbackStillQueued, false))
        said << QStringLiteral("Feedback mail sent, but it stays queued (the settings file could not be written)");
    QList<ErrorRecord> records;
    records.reserve(FailedFetches.size());
    for (const FailedFetch &f : FailedFetches)
        records.append({f.why, 0, QString::fromLatin1(ErrSource), QStringLiteral("Update ") + f.url});
    ErrorTrapAll(records);
    const int n = int(FailedFetches.size());
    if (!g_stoppedNote.isEmpty())
        said.prepend(std::exchange(g_stoppedNote, QString()));
    else if (n > 0)
        said << (n == 1 ? QStringLiteral("1 page not fetched") : QStringLiteral("%1 pages not fetched").arg(n));
    FailedFetches.clear();
    reportFailedStores(said);
    saveRecords(said);
    if (!said.isEmpty())
        panelText(6, said.join(QStringLiteral(", ")));
}

void closingSteps(BatchView &view)
{
    if (MainWindow *w = mainWindow())
        w->setPanelText(7, QString());
    UpdateSelectedOnly = false;
    StopFlag = true;
    StopUpdate(view);
    reportFailedFetches();
}

// Mails the queued feedback; it stays queued unless the server took it.
void sendQueuedFeedback(const BatchServices &services)
{
    const QString message = QuerySetting(QStringLiteral("Q_Message")).toString();
    if (message.size() <= 2)
        return;
    panelText(6, QStringLiteral("Sending Email.."));
    QString server = QuerySetting(QStringLiteral("EmailServer")).toString();
    if (server.size() < 2) {
        MsgBox(QStringLiteral("Enter mail server in options"), Msg::OKOnly + Msg::Critical,
               QStringLiteral("Missing mail server"));
        panelText(6, QStringLiteral("No Email Server"));
        server = InputBox(QStringLiteral("Please enter your mail server address.\r\nEx.: \"smtp.example.com\""),
                          QStringLiteral("Mail Server"), QString::fromLatin1(ExampleMailServer));
        if (server.size() < 2)
            return;
    }
    QString from = QuerySetting(QStringLiteral("Email")).toString();
    if (from.size() < 2)
        from = QStringLiteral("-");
    const QString failure = services.sendFeedback ? services.sendFeedback(server, from, message)
                                                  : QStringLiteral("No mail sender");
    DoEvents();
    if (!failure.isEmpty()) {
        // It stays queued for the next run; the end of this run says why.
        if (!StopFlag)
            g_feedbackFailure = failure;
        return;
    }
    g_feedbackLogged.clear();
    // Taken off the queue, or the next run would send it again: said at the end.
    g_feedbackStillQueued = !SaveSetting(QStringLiteral("Q_Message"), QString());
    panelText(6, QStringLiteral("Mail Sent"));
    DoEvents();
}
} // namespace

bool storedBoxTicked(int box)
{
    const Variant v = QuerySetting(QStringLiteral("Update%1").arg(box));
    return v.toString().isEmpty() || !(v == 0);
}

void Panel7(short Task)
{
    panelText(7, QString::number(Task) + QLatin1Char('/') + QString::number(TaskTotal));
}

QString sendFeedbackMail(const QString &server, const QString &fromAddress, const QString &body)
{
    SmtpClient mail;
    g_feedbackMail = &mail;
    const bool sent = mail.SendEmail(server, fromAddress, fromAddress, QStringLiteral("Pellor"),
                                     QString::fromLatin1(FeedbackAddress), QStringLiteral("Brindlewick User Feedback"),
                                     body);
    g_feedbackMail = nullptr;
    return sent ? QString() : mail.LastFailure;
}

namespace {
// The counter shows the pages done of all: 0 of all at the start.
void showPagesDone()
{
    Panel7(short(TaskTotal - TasksLeft));
}
} // namespace

void UpdateAll(BatchView &view, const BatchTable &table, const BatchServices &services)
{
    // One run at a time, also while a stopped run still passes its last
    // boxes; none in a program that is ending.
    if (updateRunning() || g_runsOnStack > 0 || programEnding())
        return;
    ++g_runsOnStack;
    const auto left = qScopeGuard([] { --g_runsOnStack; });
    g_runActive = true;
    g_stoppedNote.clear();
    setUpdateRunning(true);
    const auto ended = qScopeGuard([] {
        if (std::exchange(g_runActive, false))
            setUpdateRunning(false);
    });
    if (!services.checkConnection || !services.checkConnection()) {
        closingSteps(view);
        return;
    }
    cancelTransfer(30, QStringLiteral("Please Wait.."));
    CurInet->setRequestTimeout(90);

    view.setRunningLook(true);
    StopFlag = false;
    TaskTotal = 0;
    TasksLeft = 0;
    FailedFetches.clear();
    RunErrorBoxShown = false;
    FailedStores.clear();
    FailedSaves.clear();

    // A run for the selected stock covers the stock selected now, to its end.
    RunStock = UpdateSelectedOnly ? CurSymbol : QString();
    const auto forgetStock = qScopeGuard([] { RunStock.clear(); });
    if (UpdateSelectedOnly && RunStock.isEmpty()) {
        MsgBox(QStringLiteral("You have to select one stock."), Msg::OKOnly + Msg::Information,
               QStringLiteral("Select stock and try again"));
        closingSteps(view);
        return;
    }

    sendQueuedFeedback(services);

    // Only boxes that have a routine count, so the counter reaches 0.
    const auto ticked = [&](int box) { return services.boxTicked ? services.boxTicked(box) : storedBoxTicked(box); };
    TaskTotal = 0;
    for (int box = 0; box < BatchBoxCount; ++box)
        if (table[box] && ticked(box))
            ++TaskTotal;
    TasksLeft = TaskTotal;
    showPagesDone();
    DoEvents();

    for (int box = 0; box < BatchBoxCount; ++box) {
        if (!table[box] || !ticked(box))
            continue;
        // After Stop no further fetch starts, and the counter stays at the
        // pages done before it.
        if (StopFlag)
            continue;
        table[box]();
        --TasksLeft;
        if (!StopFlag)
            showPagesDone();
        DoEvents();
    }
    closingSteps(view);
}

void StopUpdate(BatchView &view)
{
    // The user's Stop (not the run's own end) says what did not come: the
    // page under way and every one after it.
    const bool stoppedByUser = g_runActive && !StopFlag;
    if (stoppedByUser)
        g_stoppedNote = TaskTotal == 0 ? QStringLiteral("Update stopped") // before its pages were counted
                                       : QStringLiteral("Update stopped: %1 of %2 pages not fetched")
                                             .arg(TasksLeft)
                                             .arg(TaskTotal);
    StopFlag = true;
    if (std::exchange(g_runActive, false))
        setUpdateRunning(false);
    if (g_feedbackMail)
        g_feedbackMail->abort();
    cancelTransfer(1, QStringLiteral("Please Wait.."));
    CurInet->setRequestTimeout(1);
    CurInet = nullptr;
    if (WsBusy) {
        Winsock1().Close();
        WsBusy = false;
    }
    view.setRunningLook(false);
    panelText(6, g_stoppedNote);
    if (MainWindow *w = mainWindow())
        w->setCaption(BaseCaption);
    UpdateSelectedOnly = false;
}
