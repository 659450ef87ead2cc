#pragma once

#include "core/StockSet.h"

#include <QString>

// The quote parser of the price update: turns the cached single-stock quote
// page "Cache\DataSheet\quote.Sh" into the quote fields of one stock record.

// The cached quote page's company name and quote fields.
//
// Only the text between "<!-- SECTION: single stock quote -->" and the next
// "!--END: of insert" is read; its non-empty <td> cells count from 0: 0 the
// name, 1 the time of the last update, then label/value pairs whose values
// (the odd cells 3 to 37) go to LastSale, Open, Change, PrevClose,
// PctChange, High52, Volume, Low52, DayHigh, EPS, DayLow, PERatio, Bid,
// DivPerShare, Ask, Exchange, LastTradeSize and Industry, as text. A field
// whose cell the page lacks is not among the fields (the record keeps its
// value). A missing file or a page without both markers gives nothing.
// Events run while the page is read. Never fails.
struct QuotePage
{
    QString name;
    QuoteFields fields;
};
QuotePage ReadQuotePage();

// The cached quote applied to the record of symbol, found once the page is
// read, through the set's owner; the company name the page gave ("" when it
// gave none). *applied tells whether the set held the stock (nothing is
// written when it does not).
QString ParseQuote(const QString &symbol, bool *applied = nullptr);

// The path of the cached quote page under DataDir.
QString quoteCachePath();
