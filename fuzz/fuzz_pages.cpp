// Cached pages as any server might send them: the quote parser, the
// insider-trades and filings sheets, the headline extractor, a ranking
// list and the winners' list.
#include "FuzzProfile.h"
#include "core/SharedState.h"
#include "core/Stocks.h"
#include "sheets/market/BigMovers.h"
#include "sheets/market/MarketMovers.h"
#include "sheets/market/QuoteParser.h"
#include "sheets/symbol/InsiderTrades.h"
#include "sheets/symbol/QuarterlyReports.h"
#include "sheets/symbol/RecentNews.h"
#include "support/RecordingMainWindow.h"
#include "support/OwnerReset.h"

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
    switch (size ? data[0] % 6 : 0) {
    case 0: {
        fuzzWrite(sheets + QStringLiteral("quote.Sh"), page);
        ParseQuote(QStringLiteral("IBM"));
        break;
    }
    case 1:
        fuzzWrite(sheets + QStringLiteral("IBM_it.Sh"), page);
        FG_IT();
        break;
    case 2:
        fuzzWrite(sheets + QStringLiteral("IBM_qr.Sh"), page);
        FG_QR();
        break;
    case 3:
        fuzzWrite(sheets + QStringLiteral("brPG_Q.Sh"), page);
        Pares_BR(QStringLiteral("brPG_Q.Sh"), QStringLiteral("Largest % Gain in Price (NASDAQ)"));
        break;
    case 4:
        fuzzWrite(sheets + QStringLiteral("mwwinners.Sh"), page);
        FG_WinLos(QStringLiteral("mwwinners.Sh"));
        break;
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
