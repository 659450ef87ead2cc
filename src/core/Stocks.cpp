#include "core/Stocks.h"

#include "core/DataDir.h"
#include "core/ErrorLog.h"
#include "core/RecordFile.h"
#include "core/SharedState.h"
#include "core/ValueHelpers.h"
#include "core/StockSet.h"

#include "platform/PathResolver.h"

#include <QDir>
#include <QStringList>
#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <memory>
#include <type_traits>

namespace {

template <class R, class F>
void usFields(R &r, F &&f)
{
    f(r.LastTrade);
    f(r.TradeTime);
    f(r.Change);
    f(r.PctChange);
    f(r.MoreInfo);
}

const auto stockVisit = [](auto &rec, auto &&f) { stockFields(rec, f); };
const auto usVisit = [](auto &rec, auto &&f) { usFields(rec, f); };

// Index of symbol among records first to last (inclusive), -1 when absent;
// a free record (no symbol) is never a hit.
int findIn(const QString &symbol, int first, int last)
{
    if (symbol.isEmpty())
        return -1;
    last = qMin(last, SetSize - 1);
    for (int i = qMax(first, 0); i <= last; ++i)
        if (Sets[i].Symbol == symbol)
            return i;
    return -1;
}

// The records read from a record file's bytes: a whole file, an empty one
// (a new set) or one that ran out early, which is logged; true when the
// bytes held them whole (or there were none).
template <class Rec, std::size_t N, class Fields>
bool readBytes(const std::optional<QByteArray> &bytes, std::array<Rec, N> &records, Fields fields,
               const QString &where)
{
    records.fill(Rec{});
    if (!bytes) {
        ErrorTrap(QStringLiteral("Permission denied"), ErrNo::PermissionDenied, ErrSource, where, false);
        return false;
    }
    if (!readRecords(*bytes, records, fields) && !bytes->isEmpty()) {
        ErrorTrap(QStringLiteral("Input past end of file"), ErrNo::InputPastEnd, ErrSource, where, false);
        return false;
    }
    return true;
}

template <class Rec, std::size_t N, class Fields>
void readFile(const QString &path, std::array<Rec, N> &records, Fields fields, const QString &where)
{
    readBytes(loadRecordFile(path), records, fields, where);
}

} // namespace

QString setFilePath()
{
    return setFilePath(CurSetNo);
}

QString setFilePath(short n)
{
    return DataDir + QStringLiteral("\\Set") + QString::number(n) + QStringLiteral(".dat");
}

SetRecords readSetFile(short n)
{
    SetRecords records;
    readSetFile(n, records);
    return records;
}

void readSetFile(short n, SetRecords &records)
{
    readFile(setFilePath(n), records, stockVisit, QStringLiteral("Stocks_ReadStocks"));
}

QByteArray setFileBytes(const SetRecords &records)
{
    return recordBytes(records, stockVisit);
}

std::optional<int> stocksInDamagedSetFile(const QByteArray &bytes)
{
    // Walked, not read: the start reads the set it shows once, later.
    const RecordWalk walk = walkRecords<StockRec, SetSize>(bytes, stockVisit, &StockRec::Symbol, true);
    if (bytes.isEmpty() || walk.whole)
        return std::nullopt;
    return walk.keyed;
}

Outcome ReadStocks()
{
    return stockSet().read();
}

bool SaveStocks(QString *why, DiskSync sync)
{
    return stockSet().save(why, sync);
}

QString setNotSavedMessage(const QString &why, short n)
{
    return recordsKeptMessage(setFilePath(n), why);
}

QString GetStockLine(const QString &symbol)
{
    // Every record: a stock after free records, or in the last one, is still in the set.
    const int i = findIn(symbol, 0, SetSize - 1);
    if (i < 0)
        return QString();
    stockSet().m_found = short(i);
    const StockRec &s = Sets[i];
    return QStringList{s.Name, s.Change, s.PctChange, s.Volume, s.DayHigh, s.DayLow, s.Bid,
                       s.Ask, s.LastTradeSize, s.Open, s.PrevClose, s.High52, s.Low52, s.EPS,
                       s.PERatio, s.DivPerShare, s.Exchange, s.Industry, s.LastUpdate}
        .join(QLatin1Char(';'));
}

short FindSymbol(const QString &symbol)
{
    return short(qMax(findIn(symbol, 0, SetSize - 1), 0));
}

short StockIndex(const QString &symbol)
{
    return short(findIn(symbol, 0, SetSize - 1));
}

QString GetPriceText(const QString &symbol)
{
    const int i = findIn(symbol, 0, SetSize - 1);
    return i < 0 ? QString() : FormatP(Sets[i].LastSale, false);
}

float GetRating(const QString &symbol)
{
    const int i = findIn(symbol, 0, 200);
    return i < 0 ? 0.0f : Sets[i].Rating;
}

QString DisplayNameOf(const QString &symbol)
{
    if (symbol.isEmpty())
        return QString();
    // Every record: a stock after a free record is still in the set.
    const int i = findIn(symbol, 0, SetSize - 1);
    if (i < 0)
        return QString();
    return Sets[i].Name.size() >= 2 ? Sets[i].Name : symbol;
}

QString GetDisplayName()
{
    return DisplayNameOf(CurSymbol);
}

QString limitText(float limit)
{
    char buf[64];
    const auto end = std::to_chars(buf, buf + sizeof buf, limit).ptr;
    return QString::fromLatin1(buf, end - buf);
}

USTable &USTable::instance()
{
    static USTable owner;
    return owner;
}

void USTable::setRow(int i, const USRec &rec)
{
    if (i >= 0 && i < USSize)
        m_rows[size_t(i)] = rec;
}

void USTable::write() const
{
    // A failed write is skipped silently: the table is parsed again on the next update.
    saveRecordFile(DataDir + QStringLiteral("\\US.dat"), recordBytes(m_rows, usVisit));
}

void USTable::read()
{
    readFile(DataDir + QStringLiteral("\\US.dat"), m_rows, usVisit, QStringLiteral("Stocks_ReadUS"));
}

void WriteUS()
{
    USTable::instance().write();
}

void ReadUS()
{
    USTable::instance().read();
}
