#pragma once

#include <QString>
#include <array>
#include <functional>

// The batch update run: the program's one way of filling the page cache.
// It walks the 89 update categories in ascending order and calls the fetch
// routine of each ticked one, showing "Stop" and a task counter meanwhile.

inline constexpr int BatchBoxCount = 89;
class UpdateRun;
// Each is handed the run it is a step of.
using BatchRoutine = std::function<void(UpdateRun &)>;
// The fetch routine of each box; an empty entry is a box without one.
using BatchTable = std::array<BatchRoutine, BatchBoxCount>;

// What a run needs of the rest of the program.
struct BatchServices
{
    std::function<bool()> checkConnection;
    // Whether box i is ticked now (read when its turn comes).
    std::function<bool(int)> boxTicked;
    // Sends the queued feedback mail: "" when the server took it, else why not.
    std::function<QString(const QString &server, const QString &fromAddress, const QString &body)> sendFeedback;
};

// What a run covers: every stock of the set, or the stock selected when it starts.
enum class RunCovers { WholeSet, SelectedStock };

// While another long action is under way (a run that Stop has ended but
// that still passes its remaining boxes too) it says what runs and does
// nothing (core/Activity.h); in a program that is ending it does nothing.
// The run's look (the Update button's "Stop", the set's controls held)
// follows the owner of what runs.
void UpdateAll(const BatchTable &table, const BatchServices &services, RunCovers covers = RunCovers::WholeSet);
// Ends the run: no further fetch starts, the transfer, socket exchange or
// feedback mail under way ends at once, and the records are the user's
// again at once (the run's remaining boxes are passed without work; until
// it has passed them it is under way, stopped, and no other long action
// begins). What was not done is said when it has passed them.
void StopUpdate();
// The feedback mail through the SMTP client (BatchServices::sendFeedback).
QString sendFeedbackMail(const QString &server, const QString &fromAddress, const QString &body);
// Shows "<Task>/<TaskTotal>" in the task counter panel.
void Panel7(short Task, short TaskTotal);

// Where the feedback mail goes, and the mail server proposed when none is set.
inline constexpr const char *FeedbackAddress = "feedback@pellor.example";
inline constexpr const char *ExampleMailServer = "mail.example.com";

// Whether box i is ticked by its stored "Update<i>" value (missing counts as ticked).
bool storedBoxTicked(int box);
