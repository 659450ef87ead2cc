#pragma once

#include <QString>

// The program's commands. Each is one action, whoever triggers it: a
// toolbar button, a label of the bottom bar, a menu item, the tray, a key,
// a window's button. What each does is given by the part of the program
// that owns it; whether it takes clicks, and the Update button's caption,
// follow the owner of what runs (core/Activity) alone.
enum class Command {
    // The toolbar's buttons, in their order.
    Update, Ticker, News, Zoom, Stocks, Screen, Setting,
    // The bottom bar's menu labels, in their order.
    Start, SetMenu, Chat, Adviser, Summary, Reports,
    // The menus', the tray's and the keys' own.
    StopUpdate, UpdateSelectedStock, NewMessage, TellFriend, SendErrorLog, Documentation, Relax, About, ShutDown,
    HtmlReport, Export,
    // The secondary windows' own.
    SendMail, SubmitSupport, GenerateSummary, CheckUpgrade, FreeTip,
};
inline constexpr int CommandCount = int(Command::FreeTip) + 1;

// Whether the command takes clicks now. The set editor waits while an
// Update holds the records (the set menu opens, and a set chosen from it
// is refused by the set's owner); a window's own long action (sending a
// mail or a support request, writing the summary, the version check, the
// adviser's tip) waits while another long action runs or a sheet is being
// drawn. Every other command takes clicks always: Update is Stop during
// its run, and the long ones among them say in a box what runs.
bool commandEnabled(Command id);

// The caption the command's own action carries now: the Update button's
// "Update", or "Stop" while an Update runs.
QString commandText(Command id);

// The command of toolbar button i (0 to 6), of menu label i (0 to 5) of
// the bottom bar.
Command toolbarCommand(int i);
Command labelCommand(int i);
