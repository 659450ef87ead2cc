#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>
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
    // A line of so many bytes that was counted leaves the list.
    void giveBack(qsizetype bytes) { m_cost -= EntryCost + bytes; }
    void clear() { m_cost = 0; }

private:
    qint64 m_cost = 0;
};

// The rows of the reader's group list, and what they cost: no more than
// "Server.lst" may hold when the list is saved. A row costs what its line
// there costs (its bytes as saved, without the line end), within
// GroupListBound, as "Local List" counts it: so a list saved is read back
// whole. The server's list asked for again adds only the groups not listed
// yet.
class GroupNames
{
public:
    // Those of names to append, in their order, as far as the bound takes
    // them (cut: it left one out); newOnly: those not listed before.
    QStringList add(const QStringList &names, bool newOnly, bool *cut = nullptr);
    // One row of the group leaves the list.
    void remove(const QString &name);
    void clear();

private:
    QHash<QString, int> m_rows; // how many rows list each group
    GroupListBound m_cost;
};

// What keeps the text from going to a server as one command line, or
// from staying one line of "Server.lst": "a line break" (CR, LF) or "a NUL
// character"; empty when nothing does.
QString lineFault(QStringView text);
bool isOneLine(QStringView text);

// Whether a name read from a group list names a group: not empty nor
// blanks alone, and one line. The server's list and "Server.lst" take the
// same names.
bool namesGroup(QStringView name);

// The group a line of the server's list names: its first word (a leading
// ".." is one dot).
QByteArray listedGroupName(QByteArrayView line);
