#include "portfolio/Trades.h"

#include "core/UpdateGuard.h"
#include "core/Variant.h"
#include "text/VbString.h"
#include "platform/Latin1File.h"
#include "portfolio/TradeNumbers.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {


constexpr double LargestAmount = 1e9;

bool isBuy(const PortRec &e)
{
    return e.Action == QLatin1String("Buy");
}

bool isSell(const PortRec &e)
{
    return e.Action == QLatin1String("Sell");
}

double toCents(double v)
{
    return std::round(v * 100.0) / 100.0;
}

QString today()
{
    return QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
}

// The date as typed (trimmed) when it reads as a date; "" is today. The
// record file holds Latin-1 text only: a date written in other digits
// (Arabic, Persian, Devanagari) is stored as month/day/year.
bool dateText(const QString &text, QString *out, QString *why)
{
    const QString t = text.trimmed();
    const QDate date = t.isEmpty() ? QDate::currentDate() : readDate(t);
    if (!date.isValid()) {
        *why = QStringLiteral("Date: \"%1\" is not a date.\r\nPlease enter it as month/day/year, for example %2, or as %3.")
                   .arg(t, QDate::currentDate().toString(QStringLiteral("M/d/yyyy")), today());
        return false;
    }
    const QString shown = t.isEmpty() ? today() : t;
    *out = isLatin1Text(shown) ? shown : date.toString(QStringLiteral("M/d/yyyy"));
    return true;
}

// A share count the record's 16-bit field holds: a whole number, 1 to 32,767.
bool shareCount(const QString &text, qint16 *out, QString *why)
{
    const QString t = text.trimmed();
    const NumberReading r = readNumber(t);
    if (r.ambiguous()) {
        *why = twoReadings(QStringLiteral("Quantity"), t, r);
        return false;
    }
    const bool whole = r.value && *r.value == std::trunc(*r.value) && !t.contains(QLatin1Char('/'));
    if (!whole || *r.value < 1 || *r.value > 32767) {
        *why = QStringLiteral("Quantity: \"%1\" is not a number of shares.\r\n"
                              "Please enter a whole number from 1 to 32,767.")
                   .arg(t);
        return false;
    }
    *out = qint16(*r.value);
    return true;
}

// A price or commission: as the sheets write it ("1,234.50", "45 3/8") or
// as the user's regional settings do, from 0 to 1,000,000,000. An empty
// field is 0 where emptyIsZero.
bool amount(const QString &text, const char *field, bool emptyIsZero, float *out, QString *why)
{
    const QString t = text.trimmed();
    if (t.isEmpty() && emptyIsZero) {
        *out = 0;
        return true;
    }
    const NumberReading r = readNumber(t);
    if (r.ambiguous()) {
        *why = twoReadings(QLatin1String(field), t, r);
        return false;
    }
    if (!r.value || !std::isfinite(*r.value) || *r.value < 0 || *r.value > LargestAmount) {
        *why = QStringLiteral("%1: \"%2\" is not an amount.\r\nPlease enter a number from 0 to 1,000,000,000.")
                   .arg(QLatin1String(field), t);
        return false;
    }
    *out = float(*r.value);
    return true;
}

// The part of a purchase's commission that a sale of shares from it takes:
// its share of the lot, to the cent.
double commissionShare(const PortRec &purchase, int shares)
{
    return purchase.Shares > 0 ? toCents(double(purchase.Commission) * shares / purchase.Shares) : 0;
}

// The sales of the purchase in entry lot as the portfolio would hold them
// with entry index holding trade (index -1: trade not yet stored, the
// latest sale).
using LotSales = QList<std::pair<int, PortRec>>; // entry, trade; in entry order, a new sale last

LotSales lotSales(int lot, int index, const PortRec &trade)
{
    LotSales out;
    const PortRec &purchase = Port[size_t(lot)];
    for (int i = 0; i < PortSize; ++i) {
        const PortRec &e = i == index ? trade : Port[size_t(i)];
        if (isSell(e) && e.Symbol == purchase.Symbol && e.RefId == purchase.RefId)
            out.append({i, e});
    }
    if (index < 0 && isSell(trade))
        out.append({PortSize, trade});
    return out;
}

// The sale's realized gain against its purchase, to the cent. Each sale
// takes its share of the purchase's commission; the last of the sales that
// sell the lot out takes what the others left of it, so that the sales
// and the holding between them count the commission once, to the cent.
double realizedGain(const PortRec &purchase, const LotSales &lot, int entry)
{
    int sold = 0;
    double othersTook = 0;
    const PortRec *sale = nullptr;
    for (const auto &[i, e] : lot) {
        sold += e.Shares;
        if (i == entry)
            sale = &e;
        else
            othersTook += commissionShare(purchase, e.Shares);
    }
    if (!sale)
        return 0;
    const bool last = lot.last().first == entry;
    const double commission = last && sold >= purchase.Shares ? toCents(double(purchase.Commission) - othersTook)
                                                              : commissionShare(purchase, sale->Shares);
    const double shares = sale->Shares;
    return toCents(toCents(shares * double(sale->Price) - double(sale->Commission) - shares * double(purchase.Price))
                   - commission);
}

// A new trade in the first free entry; ref < 0 makes it its own reference.
Outcome store(const QString &symbol, const QString &extra, const QString &action, const QString &date, qint16 shares,
              float price, float commission, qint16 ref)
{
    PortRec e;
    e.Symbol = symbol;
    e.DateText = date;
    e.Price = price;
    e.Shares = shares;
    e.Commission = commission;
    e.Extra = vb::Val(extra) > 0 ? extra : QString();
    e.Action = action;
    e.RefId = ref < 0 ? 0 : ref;
    if (isSell(e))
        e.TradeDate = SaleGain(e, -1).value_or(0); // the record's gain field
    return portfolio().addTrade(e);
}

// The typed fields of a new trade as its figures; false with why when a
// field holds no valid entry.
bool parsed(const TradeFields &f, QString *date, qint16 *shares, float *price, float *commission, QString *why)
{
    return dateText(f.date, date, why) && shareCount(f.shares, shares, why)
           && amount(f.price, "Price", false, price, why) && amount(f.commission, "Commission", true, commission, why);
}

Outcome sellLimit(int held)
{
    return Outcome::refused(
        QStringLiteral("You can not sell more then buying.\r\nPlease sell less then %1 shares.").arg(held));
}

bool sameTrade(PortRec a, const PortRec &b)
{
    // The last sale an Update writes into a trade is not the trade.
    a.Extra = b.Extra;
    return a == b;
}

} // namespace

Outcome BuyStock(const QString &symbol, const TradeFields &f, const QString &extra)
{
    QString date, why;
    qint16 shares = 0;
    float price = 0, commission = 0;
    if (!parsed(f, &date, &shares, &price, &commission, &why))
        return Outcome::refused(why);
    return store(symbol, extra, QStringLiteral("Buy"), date, shares, price, commission, -1);
}

int PurchaseSlot(const QString &symbol, qint16 ref)
{
    for (int i = 0; i < PortSize; ++i)
        if (!symbol.isEmpty() && Port[i].Symbol == symbol && isBuy(Port[i]) && Port[i].RefId == ref)
            return i;
    return -1;
}

QList<int> SalesOf(int index)
{
    QList<int> sales;
    if (index < 0 || index >= PortSize || !isBuy(Port[index]) || Port[index].Symbol.isEmpty())
        return sales;
    for (int i = 0; i < PortSize; ++i)
        if (isSell(Port[i]) && Port[i].Symbol == Port[index].Symbol && Port[i].RefId == Port[index].RefId)
            sales << i;
    return sales;
}

int SharesHeld(const QString &symbol, qint16 lotRef)
{
    const int lot = PurchaseSlot(symbol, lotRef);
    if (lot < 0)
        return 0;
    const short held = CheckSold(lotRef, Port[lot].Shares, symbol);
    return held == SoldOut ? 0 : (held > 0 ? held : std::max<int>(0, Port[lot].Shares));
}

Outcome Sell(const QString &symbol, qint16 lotRef, const TradeFields &f, const QString &extra)
{
    QString date, why;
    qint16 shares = 0;
    float price = 0, commission = 0;
    if (!parsed(f, &date, &shares, &price, &commission, &why))
        return Outcome::refused(why);
    const int held = SharesHeld(symbol, lotRef);
    if (held <= 0)
        return Outcome::gone(QStringLiteral("Nothing of this purchase is held any more."));
    if (shares > held)
        return sellLimit(held);
    return store(symbol, extra, QStringLiteral("Sell"), date, shares, price, commission, lotRef);
}

std::optional<double> SaleGain(const PortRec &sale, int index)
{
    const int lot = PurchaseSlot(sale.Symbol, sale.RefId);
    if (!isSell(sale) || lot < 0)
        return std::nullopt;
    return realizedGain(Port[size_t(lot)], lotSales(lot, index, sale), index < 0 ? PortSize : index);
}

double CommissionLeft(int index)
{
    if (index < 0 || index >= PortSize || !isBuy(Port[size_t(index)]))
        return 0;
    const PortRec &purchase = Port[size_t(index)];
    int sold = 0;
    double taken = 0;
    for (int s : SalesOf(index)) {
        sold += Port[size_t(s)].Shares;
        taken += commissionShare(purchase, Port[size_t(s)].Shares);
    }
    return sold >= purchase.Shares ? 0 : toCents(double(purchase.Commission) - taken);
}

TradeFields EditFields(qint16 index)
{
    if (index < 0 || index >= PortSize)
        return {};
    const PortRec &e = Port[index];
    return {e.DateText, QString::number(e.Shares), singleText(e.Price), singleText(e.Commission)};
}

Outcome EditTransaction(qint16 index, const PortRec &opened, const TradeFields &f)
{
    if (index < 0 || index >= PortSize || Port[index].Symbol.isEmpty() || !sameTrade(Port[index], opened))
        return Outcome::gone(QStringLiteral("This trade is no longer in the portfolio as it was shown; nothing was "
                                            "stored."));
    const TradeFields shown = EditFields(index);
    PortRec e = Port[index];
    QString why;
    // Only what the user changed is read; the rest stays byte for byte.
    if ((f.date != shown.date && !dateText(f.date, &e.DateText, &why))
        || (f.shares != shown.shares && !shareCount(f.shares, &e.Shares, &why))
        || (f.price != shown.price && !amount(f.price, "Price", false, &e.Price, &why))
        || (f.commission != shown.commission && !amount(f.commission, "Commission", true, &e.Commission, &why)))
        return Outcome::refused(why);

    const PortRec &was = Port[index];
    const QList<int> sales = SalesOf(index);
    if (isBuy(e)) {
        int sold = 0;
        for (int s : sales)
            sold += Port[s].Shares;
        if (e.Shares < was.Shares && e.Shares < sold)
            return Outcome::refused(QStringLiteral("Quantity: %1 shares of this purchase are sold.\r\n"
                                                   "It can not hold fewer than %1 shares.")
                                        .arg(sold));
    } else if (isSell(e)) {
        const int lot = PurchaseSlot(e.Symbol, e.RefId);
        if (lot >= 0 && e.Shares > was.Shares) {
            const int room = SharesHeld(e.Symbol, e.RefId) + was.Shares;
            if (e.Shares > room)
                return sellLimit(room);
        }
    }
    const bool figures = e.Shares != was.Shares || e.Price != was.Price || e.Commission != was.Commission;
    QList<std::pair<short, PortRec>> entries{{index, e}};
    const int lot = isBuy(e) ? int(index) : PurchaseSlot(e.Symbol, e.RefId);
    if (figures && lot >= 0) {
        // The stored gains follow the figures they come from: those of every
        // sale of the lot, each worked out with the edited trade in its place
        // (a sale's share of the commission depends on the lot's other sales).
        const PortRec &purchase = lot == index ? e : Port[size_t(lot)];
        const LotSales sales = lotSales(lot, index, e);
        for (const auto &[s, sale] : sales) {
            PortRec stored = sale;
            stored.TradeDate = realizedGain(purchase, sales, s);
            if (s == index)
                entries[0].second = stored;
            else
                entries.append({short(s), stored});
        }
    }
    return portfolio().editTrades(entries);
}

Outcome DeleteTrade(qint16 index)
{
    if (index < 0 || index >= PortSize || Port[index].Symbol.isEmpty())
        return Outcome();
    QList<short> entries;
    for (int s : SalesOf(index))
        entries << short(s);
    entries << index;
    return portfolio().deleteTrades(entries);
}

Outcome RemoveTrade(TradeId trade)
{
    const short index = portfolio().indexOf(trade);
    if (index < 0)
        return Outcome::gone(QStringLiteral("This trade is no longer in the portfolio; nothing was removed."));
    return DeleteTrade(index);
}
