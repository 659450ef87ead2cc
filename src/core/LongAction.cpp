/*
 * Keeps the kind of the one long action under way in a file-wide optional. A LongAction
 * constructor sets it only when nothing runs, and only that same object's destructor clears it. A
 * refused request leaves the optional as it was and shows a box naming the running work; a sheet
 * fill counts as running too.
 */
#include "core/LongAction.h"

#include "core/SheetFill.h"
#include "platform/Dialogs.h"

#include <optional>

namespace {

std::optional<LongKind> g_running;

struct Words
{
    const char *title;
    const char *what;
};

// How the box names what is running.
Words wordsFor(std::optional<LongKind> kind)
{
    // No kind means the refusal came from a sheet fill alone.
    if (!kind)
        return {"Sheet being drawn", "A sheet is being drawn."};
    switch (*kind) {
    case LongKind::Update: return {"Update running", "A stock update is running."};
    case LongKind::Report: return {"Report being written", "A report is being written."};
    case LongKind::Summary: return {"Summary being written", "The summary page is being written."};
    case LongKind::Export: return {"Export running", "The stock group is being exported."};
    case LongKind::Mail: return {"Mail being sent", "A mail is being sent."};
    case LongKind::VersionCheck: return {"Version check running", "The program is looking for a newer version."};
    case LongKind::Tip: return {"Tip being fetched", "The adviser's tip is being fetched."};
    case LongKind::Download: return {"Download running", "The new version is being downloaded."};
    case LongKind::News: return {"News server busy", "The news server is being asked."};
    }
    return {"Busy", "Another task is running."};
}

} // namespace

LongAction::LongAction(LongKind kind)
{
    if (!longActionUnderWay()) {
        g_running = kind;
        // Only the object that began the action clears g_running, so a refused object's destructor
        // leaves the running kind in place.
        m_begun = true;
        return;
    }
    const Words words = wordsFor(g_running);
    QString text = QString::fromLatin1(words.what) + QStringLiteral(" Try again when it has ended");
    // Only a running Update can be stopped by the user, so only its box names the Stop button.
    text += g_running == LongKind::Update ? QStringLiteral(" (or press Stop).") : QStringLiteral(".");
    MsgBox(text, Msg::OKOnly + Msg::Information, QString::fromLatin1(words.title));
}

LongAction::~LongAction()
{
    if (m_begun)
        g_running.reset();
}

bool longActionUnderWay()
{
    return g_running || sheetFillRunning();
}
