#include "services/GroupList.h"

bool GroupListBound::take(qsizetype bytes)
{
    const qint64 cost = m_cost + EntryCost + bytes;
    if (cost > MaxCost)
        return false;
    m_cost = cost;
    return true;
}

bool isOneLine(QStringView text)
{
    return !text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n')) && !text.contains(QChar());
}

QByteArray listedGroupName(QByteArrayView line)
{
    if (line.startsWith(".."))
        line = line.sliced(1);
    const qsizetype blank = line.indexOf(' ');
    return (blank < 0 ? line : line.first(blank)).toByteArray();
}
