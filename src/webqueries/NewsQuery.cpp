/*
 * Works out the news query's date boxes and headline address from day and month texts, all
 * measured from newsToday, which a test can replace through g_today. newsDatesAtLoad and
 * fillEmptyNewsDates both put the start seven days before today and the end at today.
 * applyNewsLength reworks only the start boxes when a length is picked. newsQueryUrl
 * percent-encodes the symbols and each box into the site's address.
 */
#include "webqueries/NewsQuery.h"

#include "core/Sites.h"
#include "webqueries/QueryWindows.h"

#include <QRegularExpression>

namespace {

std::function<QDate()> g_today;

QString twoDigits(int n)
{
    // Pads to two digits: 3 gives "03", 12 stays "12".
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// The end of the range: the To boxes, an empty one read as today; an
// invalid date when a box does not read as a day or month of this year.
QDate endDate(const NewsDates &d)
{
    const QDate today = newsToday();
    const QString day = d.toDay.isEmpty() ? twoDigits(today.day()) : d.toDay;
    const QString month = d.toMonth.isEmpty() ? twoDigits(today.month()) : d.toMonth;
    if (!readsAsNumber(day) || !readsAsNumber(month))
        return QDate();
    return QDate(today.year(), month.toInt(), day.toInt());
}

void setStart(NewsDates &d, const QDate &from)
{
    d.fromDay = QString::number(from.day());
    d.fromMonth = QString::number(from.month());
}

} // namespace

QStringList newsLengthItems()
{
    return {QStringLiteral("24 Hours"), QStringLiteral("7 Days"), QStringLiteral("30 Dayes")};
}

int newsLengthDays(const QString &item)
{
    // "24 Hours" gives 24, "7 Days" gives "7 " trimmed to 7, and the third item gives 30.
    return item.left(2).trimmed().toInt();
}

QDate newsToday()
{
    // An empty function falls back to the system date.
    return g_today ? g_today() : QDate::currentDate();
}

void setNewsTodayForTests(std::function<QDate()> today)
{
    g_today = std::move(today);
}

bool readsAsNumber(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?\\d+\\s*$"));
    return number.match(text).hasMatch();
}

QString paddedDateText(const QString &text)
{
    if (!readsAsNumber(text))
        return QString();
    // "5" becomes "05"; "12" and any other text of two or more characters stay as typed.
    return text.size() == 1 ? QLatin1Char('0') + text : text;
}

NewsDates newsDatesAtLoad()
{
    const QDate today = newsToday();
    // addDays crosses months and years: on 3 March the start is 24 February, giving "24", "02",
    // "03" and "03".
    const QDate from = today.addDays(-7);
    NewsDates d;
    d.fromDay = QString::number(from.day());
    d.fromMonth = twoDigits(from.month());
    d.toMonth = twoDigits(today.month());
    d.toDay = twoDigits(today.day());
    return d;
}

void applyNewsLength(int lengthDays, NewsDates &dates)
{
    switch (lengthDays) {
    case 7:
        // Seven days counts back from today, whatever the end boxes hold.
        setStart(dates, newsToday().addDays(-7));
        break;
    case 24:
        // The end is one day back: with empty end boxes on 1 March, the start becomes "28" and
        // "2", padded below to "02".
        if (const QDate end = endDate(dates); end.isValid())
            setStart(dates, end.addDays(-1));
        break;
    case 30: {
        const QString month = dates.toMonth.isEmpty() ? twoDigits(newsToday().month()) : dates.toMonth;
        if (readsAsNumber(month))
            dates.fromMonth = QString::number(month.toInt() == 1 ? 12 : month.toInt() - 1);
        break;
    }
    default:
        break;
    }
    // Padding runs for every length, including one that changed nothing.
    for (QString *box : {&dates.fromDay, &dates.fromMonth})
        if (box->size() == 1)
            box->prepend(QLatin1Char('0'));
}

void fillEmptyNewsDates(NewsDates &dates)
{
    const QDate today = newsToday();
    const QDate from = today.addDays(-7);
    // Only empty boxes are filled; a box holding text that is no number keeps it.
    if (dates.fromDay.isEmpty())
        dates.fromDay = QString::number(from.day());
    if (dates.fromMonth.isEmpty())
        dates.fromMonth = twoDigits(from.month());
    if (dates.toMonth.isEmpty())
        dates.toMonth = twoDigits(today.month());
    if (dates.toDay.isEmpty())
        dates.toDay = twoDigits(today.day());
}

QString newsQueryUrl(const QStringList &symbols, int lengthDays, const NewsDates &dates)
{
    // A "+" in the first box is the site's own joiner, kept: it asks for
    // symbols the further boxes leave out (two letters, as GE).
    QString joined = urlPart(symbols.value(0), "+");
    // Boxes 2 to 5 only; among them, symbols of one or two characters are skipped: {"IBM", "GE",
    // "MSFT"} gives "IBM+MSFT".
    for (int i = 1; i < symbols.size() && i < 5; ++i)
        if (symbols[i].size() > 2)
            joined += QLatin1Char('+') + urlPart(symbols[i]);
    // The length and the four boxes go in as they stand, encoded, and no date is checked here.
    return siteUrl(Site::NewsQuerySite,
                   QStringLiteral("/content/MONEYNET/News/NewsHeadlines.asp?FLUSH=Y&symbol=") + joined
                       + QStringLiteral("&prev_symbol=&length=") + QString::number(lengthDays)
                       + QStringLiteral("&time=range&month_from=") + urlPart(dates.fromMonth)
                       + QStringLiteral("&day_from=") + urlPart(dates.fromDay) + QStringLiteral("&month_to=")
                       + urlPart(dates.toMonth) + QStringLiteral("&day_to=") + urlPart(dates.toDay));
}
