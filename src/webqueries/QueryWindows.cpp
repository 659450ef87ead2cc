/*
 * Keeps the installed openers in one module-wide struct and forwards each Show call to its
 * function, doing nothing while that function is empty.
 */
#include "webqueries/QueryWindows.h"

#include <QUrl>

namespace {
QueryWindowOpeners g_openers;
} // namespace

QString urlPart(const QString &text, const QByteArray &kept)
{
    // For example, "A&B" becomes "A%26B", while the characters in kept pass through unchanged.
    return QString::fromLatin1(QUrl::toPercentEncoding(text, kept));
}

void setQueryWindowOpeners(QueryWindowOpeners openers)
{
    g_openers = std::move(openers);
}

void ShowNewsQuery(const QString &symbol)
{
    if (g_openers.newsQuery)
        g_openers.newsQuery(symbol);
}

void ShowTechGraph()
{
    if (g_openers.techGraph)
        g_openers.techGraph();
}

void ShowBigChart()
{
    if (g_openers.bigChart)
        g_openers.bigChart();
}
