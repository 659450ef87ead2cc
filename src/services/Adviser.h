#pragma once

#include "text/ReadableCut.h"

#include <QString>

// The weekly adviser tip: a plain text page on the maker's web server,
// stored whole (status line, headers, body) in the program folder's
// "Tip.Sh" and cut out of it for the adviser window.

// DataDir + "/Tip.Sh".
QString tipFilePath();
// "http://" + the maker's host + "/pellor/tip.txt".
QString tipPageUrl();

// Replies shorter than this are error pages or refusals, never a tip.
inline constexpr qint64 ShortestTip = 2500;

// The most of a tip the window shows (a tip is a page of text at most).
inline constexpr ReadableBound TipWords{400, 160};

class UpdateRun;

enum class TipFetch { Stored, Failed, Busy };

// Fetches the tip into "Tip.Sh" over the run's socket exchange.
// A fetch that fails, is refused or brings an error page leaves the tip
// stored before it; a whole reply too short to hold a tip deletes
// "Tip.Sh" (Failed all the same). While another page
// is being fetched on that exchange, nothing is started: that fetch is
// never cut off. The adviser window's own fetch is a run of its own
// (UpdateRun made for it alone).
TipFetch UpdateAdvise(UpdateRun &run);
// Ends the tip's exchange under way in run at once; nothing of it is stored.
void StopAdviseFetch(UpdateRun &run);

// The tip as the window shows it, cut from the stored reply: line feeds
// become blanks, each CR a line break, and the text runs from 9
// characters before the first "Brindlewick" to the character before the
// last; a text longer than any weekly tip is cut to TipWords. Empty when
// the word is missing or stands among the first 9 characters (found then
// false).
QString cutTip(const QString &stored, bool *found = nullptr);
