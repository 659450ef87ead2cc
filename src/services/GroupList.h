#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>

// What a group list may cost the reader, whether a server sends it or
// "Server.lst" keeps it. Every line counts, an empty or a one-letter one
// too: as an entry (what a listed group costs the reader beside its name,
// in the client and in the window's list) and by its bytes. A list stops
// at the line that would take it past MaxCost; the lines before it stand.
class GroupListBound
{
public:
    static constexpr qint64 EntryCost = 256;
    // A server's 200,000 groups fit with room to spare.
    static inline qint64 MaxCost = qint64(80) << 20;

    // Counts a line of so many bytes; false (nothing counted) when it would
    // take the list past its bound.
    bool take(qsizetype bytes);
    void clear() { m_cost = 0; }

private:
    qint64 m_cost = 0;
};

// No line break (CR, LF) and no NUL in the text: it goes to a server as
// one command line, and stays one line of "Server.lst".
bool isOneLine(QStringView text);

// The group a line of the server's list names: its first word (a leading
// ".." is one dot).
QByteArray listedGroupName(QByteArrayView line);
