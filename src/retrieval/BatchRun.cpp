#include "retrieval/BatchRun.h"

#include "core/ErrorLog.h"
#include "core/Activity.h"
#include "core/MainWindow.h"
#include "core/Portfolio.h"
#include "core/StockSet.h"
#include "core/Registry.h"
#include "core/SharedState.h"
#include "platform/Dialogs.h"
#include "platform/Heap.h"
#include "platform/Sleep.h"
#include "platform/SocketControl.h"
#include "platform/TransferControl.h"
#include "transport/UpdateRun.h"
#include "transport/TransferFetch.h"
#include "services/SmtpClient.h"
#include "text/ReadableCut.h"

#include <QScopeGuard>

namespace {
// What one run gathers to say at its end.
struct RunNotes
{
    // What the status panel says of a run the user stopped.
    QString stopped;
    // Why the queued feedback did not go this run.
    QString feedbackFailure;
    // The feedback went, but the settings kept it queued.
    bool feedbackStillQueued = false;
};
// The reason last logged for a queued feedback that did not go: a timer's
// runs against a mail server that is down log it once, not every run.
QString g_feedbackLogged;

void panelText(int index, const QString &text)
{
    if (MainWindow *w = mainWindow())
        w->setPanelText(index, text);
}

// A transfer left over from an earlier run is cancelled before anything else.
void cancelTransfer(int timeoutSeconds, const QString &notice)
{
    TransferControl &inet = Inet1();
    inet.setRequestTimeout(timeoutSeconds);
    if (inet.StillExecuting()) {
        inet.Cancel();
        panelText(6, notice);
        DoEvents();
    }
}

// Pages and files the run fetched but could not store (a full disk): each
// in the error log (when it can still be written) and their count said.
void reportFailedStores(const UpdateRun &run, QStringList &said)
{
    QList<ErrorRecord> records;
    for (const FailedStore &f : run.failedStores())
        records.append({f.why, 0, QString::fromLatin1(ErrSource), QStringLiteral("Store ") + f.file});
    ErrorTrapAll(records);
    const int n = int(run.failedStores().size());
    if (n > 0)
        said << (n == 1 ? QStringLiteral("1 page could not be stored")
                        : QStringLiteral("%1 pages could not be stored").arg(n));
}

// The set and the portfolio were saved after every stock without waiting
// for the disk: once more where a save failed, then put on the disk, so a
// power cut after the run leaves whole files. Those still not saved are
// said with the pages and logged by their owners.
void saveRecords(UpdateRun &run, QStringList &said)
{
    QString why;
    if (stockSet().unsaved())
        run.noteSave(QStringLiteral("stock set"), SaveStocks(&why), why);
    if (!stockSet().sync(&why))
        run.noteSave(QStringLiteral("stock set"), false, why);
    if (portfolio().unsaved())
        run.noteSave(QStringLiteral("portfolio"), WritePortfolio(&why), why);
    if (!portfolio().sync(&why))
        run.noteSave(QStringLiteral("portfolio"), false, why);
    for (const FailedSave &f : run.failedSaves())
        said << (f.what == QLatin1String("stock set") ? QStringLiteral("The stock set could not be saved: ")
                                                      : QStringLiteral("The portfolio could not be saved: "))
                    + f.why;
}

// A run whose pages did not all come says so: the count in the status
// panel and each failure in the error log. A queued feedback mail that
// could not go is said there too, and logged once for the same reason.
void reportFailedFetches(UpdateRun &run, const RunNotes &notes)
{
    QStringList said;
    if (!notes.feedbackFailure.isEmpty()) {
        if (notes.feedbackFailure != g_feedbackLogged)
            ErrorTrap(notes.feedbackFailure, 0, QString::fromLatin1(ErrSource), QStringLiteral("Update feedback mail"),
                      false);
        g_feedbackLogged = notes.feedbackFailure;
        // The server's words in it, a status line's worth (the log keeps more).
        said << QStringLiteral("Feedback mail not sent (") + readableCut(notes.feedbackFailure, StatusWords)
                    + QLatin1Char(')');
    }
    if (notes.feedbackStillQueued)
        said << QStringLiteral("Feedback mail sent, but it stays queued (the settings file could not be written)");
    QList<ErrorRecord> records;
    records.reserve(run.failedFetches().size());
    for (const FailedFetch &f : run.failedFetches())
        records.append({f.why, 0, QString::fromLatin1(ErrSource), QStringLiteral("Update ") + f.url});
    ErrorTrapAll(records);
    const int n = int(run.failedFetches().size());
    if (!notes.stopped.isEmpty())
        said.prepend(notes.stopped);
    else if (n > 0)
        said << (n == 1 ? QStringLiteral("1 page not fetched") : QStringLiteral("%1 pages not fetched").arg(n));
    reportFailedStores(run, said);
    saveRecords(run, said);
    if (!said.isEmpty())
        panelText(6, said.join(QStringLiteral(", ")));
}

// A run that ends by itself empties the counter; one the user stopped
// leaves it at the tasks Stop found left.
void closingSteps(UpdateRun &run, const RunNotes &notes)
{
    if (!run.stopped())
        panelText(7, QString());
    run.stop();
    StopUpdate();
    reportFailedFetches(run, notes);
}

// Mails the queued feedback; it stays queued unless the server took it.
void sendQueuedFeedback(const UpdateRun &run, const BatchServices &services, RunNotes &notes)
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
        if (!run.stopped())
            notes.feedbackFailure = failure;
        return;
    }
    g_feedbackLogged.clear();
    // Taken off the queue, or the next run would send it again: said at the end.
    notes.feedbackStillQueued = !SaveSetting(QStringLiteral("Q_Message"), QString());
    panelText(6, QStringLiteral("Mail Sent"));
    DoEvents();
}
} // namespace

bool storedBoxTicked(int box)
{
    const Variant v = QuerySetting(QStringLiteral("Update%1").arg(box));
    return v.toString().isEmpty() || !(v == 0);
}

void Panel7(short Task, short TaskTotal)
{
    panelText(7, QString::number(Task) + QLatin1Char('/') + QString::number(TaskTotal));
}

QString sendFeedbackMail(const QString &server, const QString &fromAddress, const QString &body)
{
    SmtpClient mail;
    // Stop ends the exchange at once.
    const OnStop abort([&mail] { mail.abort(); });
    const bool sent = mail.SendEmail(server, fromAddress, fromAddress, QStringLiteral("Pellor"),
                                     QString::fromLatin1(FeedbackAddress), QStringLiteral("Brindlewick User Feedback"),
                                     body);
    return sent ? QString() : mail.LastFailure;
}

namespace {
// The counter shows the tasks left of all, as each task starts: all of
// them at the start, 0 when the last is done.
void showTasksLeft(const UpdateRun &run)
{
    Panel7(run.tasksLeft(), run.taskTotal());
}

void runUpdate(const BatchTable &table, const BatchServices &services, RunCovers covers)
{
    // What the run made and dropped goes back to the system once it is over
    // (after the run's own state, below, is gone).
    const auto giveBack = qScopeGuard([] { giveBackFreeMemory(); });
    // A run for the selected stock covers the stock selected now, to its end.
    UpdateRun run(covers == RunCovers::SelectedStock ? CurSymbol : QString(), BaseCaption);
    RunNotes notes;
    // The user's Stop (not the run's own end) says what was not done, in
    // the counter's tasks: the one under way and every one after it. No
    // further task starts.
    const OnStop stopping([&run, &notes] {
        if (!run.stopped())
            notes.stopped = run.taskTotal() == 0 ? QStringLiteral("Update stopped") // before its tasks were counted
                                                 : QStringLiteral("Update stopped: %1 of %2 tasks not done")
                                                       .arg(run.tasksLeft())
                                                       .arg(run.taskTotal());
        run.stop();
    });
    panelText(7, QString()); // what a stopped run left is not this run's count
    if (!services.checkConnection || !services.checkConnection()) {
        closingSteps(run, notes);
        return;
    }
    cancelTransfer(30, QStringLiteral("Please Wait.."));
    Inet1().setRequestTimeout(90);
    run.setTransfer(&Inet1());

    if (covers == RunCovers::SelectedStock && run.stock().isEmpty()) {
        MsgBox(QStringLiteral("You have to select one stock."), Msg::OKOnly + Msg::Information,
               QStringLiteral("Select stock and try again"));
        closingSteps(run, notes);
        return;
    }

    sendQueuedFeedback(run, services, notes);

    // Only boxes that have a routine count, so the counter reaches 0.
    const auto ticked = [&](int box) { return services.boxTicked ? services.boxTicked(box) : storedBoxTicked(box); };
    short total = 0;
    for (int box = 0; box < BatchBoxCount; ++box)
        if (table[box] && ticked(box))
            ++total;
    run.countTasks(total);
    showTasksLeft(run);
    DoEvents();

    for (int box = 0; box < BatchBoxCount; ++box) {
        if (!table[box] || !ticked(box))
            continue;
        // After Stop no further task starts, and the counter stays at the
        // tasks Stop found left (the one under way among them).
        if (run.stopped())
            continue;
        table[box](run);
        if (run.stopped())
            continue;
        run.taskDone();
        showTasksLeft(run);
        DoEvents();
    }
    closingSteps(run, notes);
}
} // namespace

void UpdateAll(const BatchTable &table, const BatchServices &services, RunCovers covers)
{
    // None in a program that is ending. One run at a time, also while a
    // stopped run still passes its last boxes, and never inside another
    // long action's wait: the user is told what runs.
    if (programEnding())
        return;
    activity().run(LongKind::Update, [&] { runUpdate(table, services, covers); });
}

void StopUpdate()
{
    // The run under way first: it starts nothing more, its socket exchange
    // and the feedback mail it sends end, and the records are the user's
    // again at once.
    activity().stop(LongKind::Update);
    cancelTransfer(1, QStringLiteral("Please Wait.."));
    Inet1().setRequestTimeout(1);
    // What a stopped run did not do is said once it has passed its last box.
    panelText(6, QString());
    if (MainWindow *w = mainWindow())
        w->setCaption(BaseCaption);
}
