#include "sheets/market/QuoteParser.h"

#include "core/DataDir.h"
#include "core/StockSet.h"
#include "platform/Latin1File.h"
#include "platform/Sleep.h"
#include "text/TableWalk.h"
#include "text/TextHelpers.h"
#include "text/VbString.h"

#include <QRegularExpression>

namespace {

const QString StartMarker = QStringLiteral("<!-- SECTION: single stock quote -->");
const QString EndMarker = QStringLiteral("!--END: of insert");

// The page read line by line and joined with nothing between the lines: a
// line ends at a CR (a LF right after it goes with it); a lone LF stays.
// Events run after every line, as the page is read.
QString joinLines(const QString &text)
{
    QString joined;
    joined.reserve(text.size());
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype cr = text.indexOf(QLatin1Char('\r'), start);
        if (cr < 0)
            cr = text.size();
        joined += QStringView(text).mid(start, cr - start);
        start = cr + 1;
        if (start < text.size() && text.at(start) == QLatin1Char('\n'))
            ++start;
        DoEvents();
    }
    return joined;
}

// The record field of a value cell; nullptr for labels and cells past 37.
QString StockRec::*fieldOfCell(int cell)
{
    switch (cell) {
    case 0: return &StockRec::Name;
    case 1: return &StockRec::LastUpdate;
    case 3: return &StockRec::LastSale;
    case 5: return &StockRec::Open;
    case 7: return &StockRec::Change;
    case 9: return &StockRec::PrevClose;
    case 11: return &StockRec::PctChange;
    case 13: return &StockRec::High52;
    case 15: return &StockRec::Volume;
    case 17: return &StockRec::Low52;
    case 19: return &StockRec::DayHigh;
    case 21: return &StockRec::EPS;
    case 23: return &StockRec::DayLow;
    case 25: return &StockRec::PERatio;
    case 27: return &StockRec::Bid;
    case 29: return &StockRec::DivPerShare;
    case 31: return &StockRec::Ask;
    case 33: return &StockRec::Exchange;
    case 35: return &StockRec::LastTradeSize;
    case 37: return &StockRec::Industry;
    default: return nullptr;
    }
}

} // namespace

QString quoteCachePath()
{
    return DataDir + QStringLiteral("\\Cache\\DataSheet\\quote.Sh");
}

QuotePage ReadQuotePage()
{
    QuotePage quote;
    const std::optional<QString> file = readLatin1File(quoteCachePath());
    if (!file)
        return quote;
    const QString page = joinLines(*file);
    DoEvents();

    // Positions are not limited to 16 bits: a long page before the quote
    // section must not lose the quote.
    const int start = vb::InStr(page, StartMarker);
    if (start == 0)
        return quote;
    const int end = vb::InStr(start, page, EndMarker);
    if (end == 0)
        return quote;
    QString section = vb::Mid(page, start, end - start);

    removeAll(section, u"\t");
    removeAll(section, u"\n");
    // Cell tags in lower case; the cell texts keep their letter case ("LTD").
    static const QRegularExpression cellTag(QStringLiteral("<(/?)(?:TD|Td)(?![A-Za-z0-9])"));
    section.replace(cellTag, QStringLiteral("<\\1td"));
    section = vb::Replace(section, QStringLiteral("<SUP>"), QStringLiteral(" "));

    // The section's cells, "<td" up to the next "</td>", read as one row;
    // a cell without its end tag ends them.
    TableWalk cells(section, TableWords::AsWritten, TableWalk::Scope::OneRow);
    cells.nextRow();
    int counter = 0;
    for (qsizetype i = 0; i < cells.cellCount(); ++i) {
        QString text = cells.cellString(i);
        removeAll(text, u"&nbsp;");
        if (text.isEmpty())
            continue;
        if (counter == 0)
            quote.name = text;
        if (QString StockRec::*field = fieldOfCell(counter))
            quote.fields.append({field, text});
        ++counter;
    }
    return quote;
}

QString ParseQuote(const QString &symbol, bool *applied)
{
    const QuotePage quote = ReadQuotePage();
    // Events ran while the page was read: the stock is found now, by its symbol.
    const bool held = stockSet().applyQuote(symbol, quote.fields);
    if (applied)
        *applied = held;
    return quote.name;
}
