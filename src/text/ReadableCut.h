#pragma once

#include <QString>
#include <QStringView>

// How much of an outside text (a server's reply, an error page's status
// line) a box or a status line shows: about so many lines of so many letters.
struct ReadableBound
{
    int lines = 6;
    int lineLetters = 100;
};

// The most a box and a status line show of a server's words, and the most
// of them the error log keeps.
inline constexpr ReadableBound BoxWords{8, 60};
inline constexpr ReadableBound StatusWords{1, 160};
inline constexpr qsizetype LoggedWordsLetters = 16 * 1024;

// The words as plain text of a readable length: their lines as long as
// `lines` lines of lineLetters letters hold (a line counts for as many of
// them as it fills; the last cut at a blank near its end where it has
// one), a run of letters with no blank broken into lines of lineLetters
// (but where the bound is one line), control characters (but the tab)
// shown as blanks. When anything was left out the text ends in a mark that
// says how much. Only what is kept is read, however long the words are.
QString readableCut(QStringView words, ReadableBound bound = BoxWords);
