#pragma once

#include <QString>
#include <QStringView>

// How much of an outside text (a server's reply, an error page's status
// line) a box or a status line shows: so many lines of so many letters.
struct ReadableBound
{
    int lines = 6;
    int lineLetters = 100;
};

// The most a box shows of a server's words, and the most of them the error
// log keeps.
inline constexpr ReadableBound BoxWords{6, 100};
inline constexpr ReadableBound StatusWords{1, 100};
inline constexpr qsizetype LoggedWordsLetters = 16 * 1024;

// The words as plain text of a readable length: each line broken at a
// blank (or, with none, anywhere) into lines of at most lineLetters, at
// most `lines` of them, control characters (but the tab) shown as blanks. When anything
// was left out the last line ends in a mark that says how much. Only what
// is kept is read, however long the words are.
QString readableCut(QStringView words, ReadableBound bound = BoxWords);
