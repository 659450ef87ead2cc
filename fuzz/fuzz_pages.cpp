// Cached pages as any server might send them: the quote parser, the
// insider-trades and filings sheets, the headline extractor, a ranking
// list, the winners' list, an IPO calendar, the analyst actions, a fund
// list and the upgrades history; and the shared table walk, which must
// read any text as the walk over the text with its table words lowered
// did, and a page whose clean-up takes texts out after the lowering as
// the page cleaned in that order reads.
#include "FuzzProfile.h"
#include "core/SharedState.h"
#include "core/Stocks.h"
#include "sheets/market/AnalystActions.h"
#include "sheets/market/BigMovers.h"
#include "sheets/market/FundPages.h"
#include "sheets/market/IpoCalendars.h"
#include "sheets/market/MarketMovers.h"
#include "sheets/market/QuoteParser.h"
#include "sheets/symbol/AnalystSheets.h"
#include "sheets/symbol/InsiderTrades.h"
#include "sheets/symbol/QuarterlyReports.h"
#include "sheets/symbol/RecentNews.h"
#include "support/RecordingMainWindow.h"
#include "support/OwnerReset.h"
#include "support/StepReading.h"
#include "text/TableText.h"
#include "text/TableWalk.h"
#include "text/TextHelpers.h"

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

// The rows and cells of a text read step by step with searches that keep
// letter case, as the sheets read before the walk: each "<tr" .. "</tr>"
// and each "<td" .. "</td>".
QString readAsWritten(const QString &lowered)
{
    QString out;
    const bool unclosed = forEachTagSpan(lowered, u"<tr", u"</tr>", [&](qsizetype start, qsizetype length) {
        const QStringView row = QStringView(lowered).sliced(start, length);
        out += QLatin1Char('[');
        const bool open = forEachTagSpan(row, u"<td", u"</td>", [&](qsizetype at, qsizetype cellLength) {
            out += QString::number(start + at) + QLatin1Char(':') + plainCellText(row.sliced(at, cellLength).toString())
                + QLatin1Char('|');
        });
        out += open ? QStringLiteral("]!") : QStringLiteral("]");
    });
    return unclosed ? out + QLatin1Char('?') : out;
}

// The same of the text with its table words lowered.
QString readStepByStep(const QString &text)
{
    return readAsWritten(lowerTableTags(text));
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
    switch (size ? data[0] % 11 : 0) {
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
        // A text taken out after the lowering, written where the page holds
        // a byte 1 and after the "T" of some tags' names (as the second
        // byte's bits pick them): the page as cleaned in that order reads.
        static const char16_t *const removed[] = {u"&nbsp;", u"&#187;", u"Zacks", u"\t"};
        const int picks = size > 1 ? data[1] : 0;
        const QStringView r(removed[picks % 4]);
        QString odd;
        for (qsizetype i = 0, tags = 0; i < text.size(); ++i) {
            odd += text[i] == QChar(1) ? r : QStringView(text).sliced(i, 1);
            const bool named = text[i] == u'T' && i > 0 && (text[i - 1] == u'<' || (text[i - 1] == u'/' && i > 1 && text[i - 2] == u'<'));
            if (named && (picks >> (2 + tags++ % 6)) & 1)
                odd += r;
        }
        QString cleaned = lowerTableTags(odd);
        removeAll(cleaned, r);
        const LoweredPage read(odd, TableWords::AnyCase, {r});
        if (walked(read.text, read.words) != readAsWritten(cleaned) || read.tableEnd(0) != cleaned.indexOf(u"</table>")
            || read.tableOpening(0) != cleaned.indexOf(u"<table") || read.find(u"Date") != cleaned.indexOf(u"Date"))
            std::abort();
        break;
    }
    case 7:
        fuzzWrite(sheets + QStringLiteral("UpDown.Sh"), page);
        FG_Upgrades(FillTarget::MainGrid);
        FG_Coverage(FillTarget::MainGrid);
        break;
    case 8:
        fuzzWrite(sheets + QStringLiteral("F_Conv.Sh"), page);
        FG_Funds(QStringLiteral("F_Conv"), FillTarget::MainGrid);
        break;
    case 9:
        fuzzWrite(sheets + QStringLiteral("IBM_uph.Sh"), page);
        FG_UpgradeHistory(FillTarget::MainGrid);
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
