/*
 * Counts what a group list costs: GroupListBound charges EntryCost plus each line's bytes and
 * refuses past MaxCost, GroupNames charges each added name by its kept bytes and counts its rows,
 * and the helpers test names and read them from the server's lines.
 */
#include "services/GroupList.h"

#include "platform/Latin1File.h"

bool GroupListBound::take(qsizetype bytes)
{
    // An empty line still costs 256; "alt.x", 5 bytes, adds 261.
    const qint64 cost = m_cost + EntryCost + bytes;
    if (cost > MaxCost)
        return false;
    m_cost = cost;
    return true;
}

QStringList GroupNames::add(const QStringList &names, bool newOnly, bool *cut)
{
    QStringList added;
    for (const QString &name : names) {
        if (newOnly && m_rows.contains(name))
            continue;
        // The first name refused ends the list: shorter names after it are not tried.
        if (!m_cost.take(keptTextBytes(name).size())) {
            if (cut)
                *cut = true;
            break;
        }
        added << name;
    }
    // (Listed together: a list that names a group twice shows it twice.)
    for (const QString &name : std::as_const(added))
        ++m_rows[name];
    return added;
}

void GroupNames::remove(const QString &name)
{
    const auto row = m_rows.find(name);
    if (row == m_rows.end())
        return;
    if (--*row == 0)
        m_rows.erase(row);
    // Gives back what add charged for one row, whether or not other rows of the name remain.
    m_cost.giveBack(keptTextBytes(name).size());
}

void GroupNames::clear()
{
    m_rows.clear();
    m_cost.clear();
}

QString lineFault(QStringView text)
{
    if (text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')))
        return QStringLiteral("a line break");
    return text.contains(QChar()) ? QStringLiteral("a NUL character") : QString();
}

bool isOneLine(QStringView text)
{
    return lineFault(text).isEmpty();
}

bool namesGroup(QStringView name)
{
    return !name.trimmed().isEmpty() && isOneLine(name);
}

QByteArray listedGroupName(QByteArrayView line)
{
    // A leading ".." stands for one dot: "..foo 12 1 y" names ".foo".
    if (line.startsWith(".."))
        line = line.sliced(1);
    const qsizetype blank = line.indexOf(' ');
    return (blank < 0 ? line : line.first(blank)).toByteArray();
}
