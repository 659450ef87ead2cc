// The quote table of the whole stock set.
#include "core/Stocks.h"
#include "platform/ScreenPointer.h"
#include "reports/OutsideText.h"
#include "reports/ReportFrame.h"
#include "reports/Reports.h"

using namespace report;

void Reports::H_Current()
{
    // The hourglass shows until the function returns.
    HourglassPointer busy;
    // Border 1, spacing 1, padding 3, full width, and no subtitle.
    QString out = head(QStringLiteral("#EFFAF9"), QStringLiteral("Current Stock Prices"), QString(),
                       {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("100%")}) +
                  QStringLiteral("<TR>") + LB;
    // Twenty-one headings, one for each cell a stock's row writes; the blank first one heads the
    // arrow column.
    static const char *const headings[] = {"&nbsp;", "Companey", "Last Sale", "Change", "% Change", "Volume",
                                           "Today's High", "Today's Low", "Bid", "Ask", "Last Trade Size", "Open",
                                           "Previous Close", "52 Week High", "52 Week Low", "EPS", "P/E Ratio",
                                           "Dividend Per Share", "Exchange", "Industry", "Last Update"};
    for (const char *heading : headings)
        out += QStringLiteral("<th align=\"center\" nowrap>") + QLatin1String(heading) + QStringLiteral("</th>") + LB;
    // Each row is opened ahead of time, so the one after the last stock stays empty and is closed
    // after the loop.
    out += QStringLiteral("</tr>") + LB + QStringLiteral("<tr>") + LB;

    const QString close = QStringLiteral("</font></td>") + LB;
    // The three cell kinds differ only in alignment; each writes its value through asText and ends
    // with close.
    const auto left = [&](const QString &v) { return QStringLiteral("<td align=\"left\" nowrap><font size=-1>") + asText(v) + close; };
    const auto right = [&](const QString &v) { return QStringLiteral("<td align=\"right\" nowrap><font size=-1>") + asText(v) + close; };
    const auto centre = [&](const QString &v) { return QStringLiteral("<td align=\"center\" nowrap><font size=-1>") + asText(v) + close; };
    // Every stock of the set, also those after a free record; its fields
    // (from the quote pages) as text.
    for (const StockRec &s : Sets) {
        // A record with no symbol writes no row.
        if (s.Symbol.isEmpty())
            continue;
        QString arrow, change;
        // Only the first character of PctChange decides: "-" gives red and a down arrow, "0"
        // neither colour nor arrow, and anything else, an empty value included, green and an up
        // arrow; so "-1.5%" is red, "0.00%" plain, "+2.1%" green.
        const QChar sign = s.PctChange.isEmpty() ? QChar() : s.PctChange.front();
        if (sign == QLatin1Char('-')) {
            change = QStringLiteral("<td align=\"right\" nowrap><font size=-1 color=#ff0000>") + asText(s.PctChange) + close;
            arrow = QStringLiteral("<td align=\"center\"><img src=\"../../dn.gif\"></td>");
        } else if (sign == QLatin1Char('0')) {
            // Unchanged: no arrow and no colour.
            change = right(s.PctChange);
            arrow = QStringLiteral("<td align=\"center\">&nbsp;</td>");
        } else {
            change = QStringLiteral("<td align=\"right\" nowrap><font size=-1 color=#006600>") + asText(s.PctChange) + close;
            arrow = QStringLiteral("<td align=\"center\"><img src=\"../../up.gif\"></td>");
        }
        out += arrow + left(s.Name) + right(s.LastSale) + right(s.Change) + change + right(s.Volume) + right(s.DayHigh) +
               right(s.DayLow) + right(s.Bid) + right(s.Ask) + centre(s.LastTradeSize) + right(s.Open) + right(s.PrevClose) +
               right(s.High52) + right(s.Low52) + centre(s.EPS) + centre(s.PERatio) + centre(s.DivPerShare) +
               left(s.Exchange) + left(s.Industry) + centre(s.LastUpdate);
        out += QStringLiteral("</tr>") + LB + QStringLiteral("<tr>") + LB;
    }
    out += QStringLiteral("</tr>") + LB;
    // Written as Stock Prices.Htm in the reports folder, over any earlier one.
    publish(reportPath(QStringLiteral("Stock Prices.Htm")), out + footer());
}
