// Cached pages as any server might send them: the quote parser, the
// insider-trades and filings sheets, the headline extractor, a ranking
// list, the winners' list and an IPO calendar; and the shared table walk,
// which must read any text as the walk over the text with its table words
// lowered did.
#include "FuzzProfile.h"
#include "core/SharedState.h"
#include "core/Stocks.h"
#include "sheets/market/BigMovers.h"
#include "sheets/market/IpoCalendars.h"
#include "sheets/market/MarketMovers.h"
#include "sheets/market/QuoteParser.h"
#include "sheets/symbol/InsiderTrades.h"
#include "sheets/symbol/QuarterlyReports.h"
#include "sheets/symbol/RecentNews.h"
#include "support/RecordingMainWindow.h"
#include "support/OwnerReset.h"
#include "text/TableText.h"
#include "text/TableWalk.h"

#include <cstdlib>

namespace {

// The rows and cells the walk finds in text, with their texts.
QString walked(QStringView text, TableWords words)
{
    QString out;
    TableWalk rows(text, words);
    while (rows.nextRow()) {
        out += QLatin1Char('[');
        for (qsizetype i = 0; i < rows.cellCount(); ++i)
            out += QString::number(rows.cellHtml(i).data() - text.data()) + QLatin1Char(':')
                + rows.cellText(i).toString() + QLatin1Char('|');
        out += rows.unclosedCell() ? QStringLiteral("]!") : QStringLiteral("]");
    }
    return rows.unclosedRow() ? out + QLatin1Char('?') : out;
}

// The same read step by step, as the sheets read before the walk: the
// table words lowered, then each "<tr" .. "</tr>" and each "<td" .. "</td>".
QString readStepByStep(const QString &text)
{
    const QString lowered = lowerTableTags(text);
    QString out;
    const bool unclosed = forEachTagSpan(lowered, u"<tr", u"</tr>", [&](qsizetype start, qsizetype length) {
        const QStringView row = QStringView(lowered).sliced(start, length);
        out += QLatin1Char('[');
        const bool open = forEachTagSpan(row, u"<td", u"</td>", [&](qsizetype at, qsizetype cellLength) {
            out += QString::number(start + at) + QLatin1Char(':') + cellTextOf(row.sliced(at, cellLength))
                + QLatin1Char('|');
        });
        out += open ? QStringLiteral("]!") : QStringLiteral("]");
    });
    return unclosed ? out + QLatin1Char('?') : out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString dir = fuzzProgramFolder();
    static RecordingMainWindow window;
    window.grid.setWidth(12000);
    const QByteArray page = fuzzBytes(data, size);
    const QString sheets = dir + QStringLiteral("/Cache/DataSheet/");
    static const SetRecords ibmOnly = [] {
        SetRecords records;
        records[0].Symbol = QStringLiteral("IBM");
        return records;
    }();
    resetStocks(ibmOnly);
    selection().chooseStock(QStringLiteral("IBM"));
    switch (size ? data[0] % 8 : 0) {
    case 0: {
        fuzzWrite(sheets + QStringLiteral("quote.Sh"), page);
        ParseQuote(QStringLiteral("IBM"));
        break;
    }
    case 1:
        fuzzWrite(sheets + QStringLiteral("IBM_it.Sh"), page);
        FG_IT(FillTarget::MainGrid);
        break;
    case 2:
        fuzzWrite(sheets + QStringLiteral("IBM_qr.Sh"), page);
        FG_QR(FillTarget::MainGrid);
        break;
    case 3:
        fuzzWrite(sheets + QStringLiteral("brPG_Q.Sh"), page);
        Pares_BR(QStringLiteral("brPG_Q.Sh"), QStringLiteral("Largest % Gain in Price (NASDAQ)"));
        break;
    case 4:
        fuzzWrite(sheets + QStringLiteral("mwwinners.Sh"), page);
        FG_WinLos(QStringLiteral("mwwinners.Sh"));
        break;
    case 5:
        fuzzWrite(sheets + QStringLiteral("IPO_L3.sh"), page);
        FG_IPO_Loss(FillTarget::MainGrid);
        break;
    case 6: {
        const QString text = QString::fromLatin1(page);
        if (walked(text, TableWords::AnyCase) != readStepByStep(text))
            std::abort(); // the walk reads the page apart from the lowered page
        break;
    }
    default: {
        const QString news = dir + QStringLiteral("/Cache/News/");
        fuzzWrite(news + QStringLiteral("Temp.htm"), page);
        QFile::remove(news + QStringLiteral("IBM.txt"));
        ParseRecentNews(QStringLiteral("IBM"), news + QStringLiteral("Temp.htm"), news + QStringLiteral("IBM.txt"));
        break;
    }
    }
    return 0;
}
