#pragma once

#include "core/Outcome.h"
#include "core/OwnerViews.h"
#include "core/RecordFile.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

// The current stock set, its file "Set<n>.dat" and the US index table.

// One stock of a set with its latest quote. Quote fields hold the text as the
// quote page gave it (prices may be fractions, "12 3/8"; FormatP turns them
// into decimals). Field order is the file order.
struct StockRec
{
    QString Reserved0;     // not used; kept with the record
    QString Symbol;        // "" = free slot
    QString Name;
    float Rating = 0;      // analysts' average, 1 strong buy .. 5 sell; 0 or less = none
    QString LastSale;
    QString PctChange;     // its sign picks the up/down picture
    QString Change;
    QString DayHigh;
    QString DayLow;
    QString Volume;
    QString Ask;
    QString Bid;
    QString LastTradeSize;
    QString PERatio;
    QString DivPerShare;
    QString Open;
    QString PrevClose;
    QString High52;
    QString Low52;
    QString EPS;
    QString Exchange;
    QString Industry;
    QString LastUpdate;    // quote time as the page gives it
    float LowTarget = 0;   // alert limits; 0 = none
    float HighTarget = 0;
    QString Reserved25;    // not used; kept with the record

    bool operator==(const StockRec &) const = default;
};

// One row of the US market indicators sheet.
struct USRec
{
    QString LastTrade;
    QString TradeTime;
    QString Change;
    QString PctChange;
    QString MoreInfo;

    bool operator==(const USRec &) const = default;
};

inline constexpr int SetSize = 201;   // records 0 to 200
inline constexpr int USSize = 37;     // rows 0 to 36

using SetRecords = std::array<StockRec, SetSize>;

// The current set, read-only, through its owner StockSet (StockSet.h),
// which keeps the records and makes every change. A record with an empty
// Symbol is a free slot; stocks need not stand together.
struct SetsView : RecordsView<SetsView, SetRecords>
{
    const SetRecords &records() const;
};
inline constexpr SetsView Sets{};
// Records with a symbol.
struct SetCountView : OwnerView
{
    operator short() const;
};
inline constexpr SetCountView SetCount{};
// The current set: 0 is "All Stocks", 1 to 20 the user's groups.
struct CurSetNoView : OwnerView
{
    operator short() const;
};
inline constexpr CurSetNoView CurSetNo{};
// Index of the record that the last successful GetStockLine found.
struct FoundIndexView : OwnerView
{
    operator short() const;
};
inline constexpr FoundIndexView FoundIndex{};

using USRecords = std::array<USRec, USSize>;

// The owner of the US index table: its rows as the indicators page and
// "US.dat" in the program folder gave them, read through the view US and
// changed only here.
class USTable
{
public:
    static USTable &instance();
    const USRecords &records() const { return m_rows; }
    // Row i (0 to 36) takes rec.
    void setRow(int i, const USRec &rec);
    // The rows from "US.dat" (ReadUS), and to it (WriteUS).
    void read();
    void write() const;

private:
    friend struct OwnerReset;
    USTable() = default;
    USRecords m_rows;
};

struct USView : RecordsView<USView, USRecords>
{
    const USRecords &records() const { return USTable::instance().records(); }
};
inline constexpr USView US{};

// The owner's read and save of the current set (StockSet::read, ::save).
Outcome ReadStocks();
bool SaveStocks(QString *why = nullptr, DiskSync sync = DiskSync::Synced);
// What the user is told when set n's file (by default the current set's)
// could not be saved, with the changes the program keeps for its next save
// (an Update's quotes).
QString setNotSavedMessage(const QString &why, short n = CurSetNo);

// Lookups walk every record (free ones hold no symbol, so never match).
// For the first record whose Symbol equals symbol (case-sensitive):
// sets FoundIndex and returns Name, Change, PctChange, Volume, DayHigh,
// DayLow, Bid, Ask, LastTradeSize, Open, PrevClose, High52, Low52, EPS,
// PERatio, DivPerShare, Exchange, Industry, LastUpdate joined by ";".
// "" (FoundIndex unchanged) when absent.
QString GetStockLine(const QString &symbol);
// First index whose Symbol equals symbol; 0 when absent, which callers
// cannot tell from a hit at 0 (compare the record's Symbol).
short FindSymbol(const QString &symbol);
// The index of the symbol's record, -1 when the set holds no such stock.
short StockIndex(const QString &symbol);
// FormatP of the LastSale (two decimals) of the symbol; "" when absent.
QString GetPriceText(const QString &symbol);
// Rating of the symbol among 0 to 200; 0 when absent.
float GetRating(const QString &symbol);
// The company name of the symbol's first record (searched among all
// records), or the symbol itself when the name is shorter than 2
// characters; "" when the symbol is "" or absent.
QString DisplayNameOf(const QString &symbol);
// DisplayNameOf(CurSymbol).
QString GetDisplayName();
// An alert limit as the shortest text that reads back as exactly the
// same single ("12345.67", "0").
QString limitText(float limit);

// The US index table to and from DataDir\US.dat (USTable::write, ::read).
void WriteUS();
void ReadUS();

// Path of the current set's file, and of set n's.
QString setFilePath();
QString setFilePath(short n);

// The records of set n's file (created empty when missing); a short or
// damaged file reads as far as it is whole and is logged as
// "Stocks_ReadStocks".
SetRecords readSetFile(short n);
// The same into records (a set is a tenth of a megabyte: no copy of it on
// the stack).
void readSetFile(short n, SetRecords &records);
// The records as a set file holds them.
QByteArray setFileBytes(const SetRecords &records);

// For the bytes of a set file: nullopt when they are whole (201 records,
// perhaps with bytes behind them, as old files have) or empty (a new
// set); otherwise the file was cut off or garbled, and the answer is how
// many stocks the records read before it ran out hold.
std::optional<int> stocksInDamagedSetFile(const QByteArray &bytes);

// Visits the fields of a stock record in the set file's order.
template <class R, class F>
void stockFields(R &r, F &&f)
{
    f(r.Reserved0);
    f(r.Symbol);
    f(r.Name);
    f(r.Rating);
    f(r.LastSale);
    f(r.PctChange);
    f(r.Change);
    f(r.DayHigh);
    f(r.DayLow);
    f(r.Volume);
    f(r.Ask);
    f(r.Bid);
    f(r.LastTradeSize);
    f(r.PERatio);
    f(r.DivPerShare);
    f(r.Open);
    f(r.PrevClose);
    f(r.High52);
    f(r.Low52);
    f(r.EPS);
    f(r.Exchange);
    f(r.Industry);
    f(r.LastUpdate);
    f(r.LowTarget);
    f(r.HighTarget);
    f(r.Reserved25);
}
