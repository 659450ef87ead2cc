/*
 * Tables and conversions behind the Options window. They cover the pages and their Alt keys, the
 * caption and page of each of the 89 update boxes, and the interval, bar style and select-button
 * tables. Stored setting values are turned into control indices, with -1 marking a value no entry
 * matches. Delay text is checked, all options are written in one store, and cache folders are
 * emptied after confirmation.
 */
#include "retrieval/OptionsSettings.h"

#include "core/DataDir.h"
#include "core/Registry.h"
#include "core/SharedState.h"
#include "platform/Dialogs.h"
#include "platform/PathResolver.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

// Indexed by page number; the last field is the key optionsPageForKey matches.
constexpr OptionsPageInfo kPages[OptionsPageCount] = {
    {"Daily Consultation", "Daily Consultation", "Select daily consultation update options (Alt D)", 'D'},
    {"Stocks Data", "Stocks Data", "Select stock data update options (Alt S)", 'S'},
    {"Market Data", "Market Data", "Select market data and Ipo's update options (Alt M)", 'M'},
    {"Funds", "Funds", "Brindlewick general options (Alt G)", 'F'},
    {"Voice Options", "Voice", "Voice Options (Alt V)", 'V'},
    {"Network Options", "Network Setting", "Brindlewick general options (Alt G)", 'G'},
    {"General Options", "General Options", "Brindlewick general options (Alt G)", 'N'},
};

// Boxes 20 to 49: ten rows of NASDAQ, NYSE and AMEX; only the AMEX box of a
// row carries the row's caption.
constexpr const char *kBigMoverRows[10] = {
    "Largest % Gain In Price", "Largest % Loss In Price", "Largest % Gain In Volume", "Largest % Loss In Volume",
    "52-Week Price Highs",     "52-Week Price Lows",      "Most Active Stocks",       "Largest Money Movers",
    "Most Recent Corporate Earnings", "Largest Short Interest",
};

// Boxes 20 to 49 have no case here and get "", as any other box does; updateBoxCaption answers
// those before calling this. In Qt text, "&&" shows as a single "&" rather than marking a
// mnemonic.
const char *fixedCaption(int box)
{
    switch (box) {
    case 0: return "Update Recommendation Graph";
    case 1: return "Update Current Stock Prices";
    case 2: return "Update News";
    case 3: return "Update Annual Balance Sheet";
    case 4: return "Update Annual Incomes Statement";
    case 5: return "Earnings Estimates and Recommendations";
    case 6: return "Update Quarterly Reports ";
    case 7: return "Insider Trades ";
    case 8: return "Update Call/Put Options";
    case 9: return "Update Splits History";
    case 10: return "Update Upgrades History";
    case 11: return "Update Downgrades History";
    // The analyst-data site's name, then the words Momentum Rating.
    case 12: return "Analyst Data Momentum Rating";
    case 13: return "Broker Reports";
    case 14: return "Profile";
    case 15: return "Top 25  Earnings Surprises";
    case 16: return "Percentage Winners";
    case 17: return "Percentage Losers ";
    case 18: return "Upgrades / Downgrades";
    case 19: return "Weekly adviser service";
    case 50: return "U.S. Market Data";
    case 51: return "International Market Data";
    case 52: return "Latest IPO";
    case 53: return "IPO News";
    case 54: return "IPO Gainers";
    case 55: return "IPO Losers";
    case 56: return "IPO Registrations";
    case 57: return "IPO Pricings";
    case 58: return "IPO Withdrawals";
    case 59: return "Broad Market Overviews *";
    case 60: return "Options Market Summary";
    case 61: return "Largest Convertible Bond";
    case 62: return "Largest Growth Funds";
    case 63: return "Largest Equity Funds";
    case 64: return "Largest High-Yield Bond Funds";
    case 65: return "Largest Money Market Funds";
    case 66: return "Largest International Funds";
    case 67: return "Largest Precious Metals Funds";
    case 68: return "Smith Barney Mutual && Money Market Funds";
    case 69: return "AIM Mutual && Money Market Funds";
    case 70: return "Benham Mutual && Money Market Funds";
    case 71: return "Dean Witter Mutual && Money Market Funds";
    case 72: return "Franklin/Templeton Mutual && Money Market Funds";
    case 73: return "Fidelity Mutual && Money Market Funds";
    case 74: return "Merrill Lynch Mutual && Money Market Funds";
    case 75: return "Janus Mutual && Money Funds";
    case 76: return "Putnam Mutual && Money Market Funds";
    case 77: return "Scudder Mutual && Money Market Funds";
    case 78: return "Stagecoach Mutual && Money Market";
    case 79: return "Strong Mutual && Money Market Funds";
    case 80: return "T. Rowe Price Mutual && Money Market";
    case 81: return "Twentieth Century Mutual && Money Market";
    case 82: return "Vanguard Mutual && Money Market Funds";
    case 83: return "Today's Splits";
    case 84: return "This Week Splits";
    case 85: return "Next Week's Splits";
    case 86: return "Recently Announced";
    case 87: return "Top Tech Splits";
    case 88: return "Short Interest ";
    default: return "";
    }
}

// The list position is the control's index and the second field is the stored minutes, 0 for
// manual.
constexpr IntervalChoice kIntervals[IntervalChoiceCount] = {
    {"Manually", 0},      {"5    Minutes", 5},  {"10  Minutes", 10}, {"15  Minutes", 15}, {"20  Minutes", 20},
    {"30  Minutes", 30},  {"45  Minutes", 45},  {"1     Hour", 60},  {"1.5   Hour", 90},  {"2     Hour", 120},
    {"4     Hour", 240},  {"6     Hour", 360},  {"12    Hour", 720}, {"24    Hour", 1440},
};

constexpr const char *kBarStyles[BarStyleCount] = {
    "Blue Neon",  "Green Neon", "Red Neon",     "Gold Metal", "Green Metal",    "Blue Glass",
    "Green Glass", "Red Glass", "Blue Plastic", "Red Plastic", "Violet Plastic",
};

constexpr SelectButtonInfo kSelectButtons[SelectButtonCount] = {
    {1, "Select &All", "Click to select all options", true},
    {1, "C&lear All", "Click to clear all options", false},
    {0, "&Select All", "Click to select all options", true},
    {0, "C&lear All", "Click to clear all options", false},
    {2, "C&lear All", "Click to clear all options", false},
    {2, "Select &All", "Click to clear all options", true},
    {3, "C&lear All", "Click to clear all options", false},
    {3, "Select &All", "Click to clear all options", true},
};

// The range is inclusive, so (15, 49) holds 35 boxes; a first value past the last gives an empty
// list.
QList<int> range(int first, int last)
{
    QList<int> boxes;
    for (int b = first; b <= last; ++b)
        boxes << b;
    return boxes;
}

// A whole number stored or typed as text: the stored value, if it is one.
bool wholeNumber(const Variant &v, int *out)
{
    // The value must be numeric, within ±1e9 and without a fraction: "15" gives 15, while "7.5"
    // and "abc" are rejected and leave *out as it was.
    if (!v.isNumeric() || v.isEmpty())
        return false;
    const double d = v.toDouble();
    if (d < -1e9 || d > 1e9 || d != double(int(d)))
        return false;
    *out = int(d);
    return true;
}

// Deletes the files lying directly in the folder; what cannot be deleted stays.
void deleteFilesIn(const QString &folder)
{
    // Only files directly in the folder are removed; subfolders and files that cannot be removed
    // stay, without a message.
    QDir dir(resolvePath(folder));
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(dir.filePath(name));
}

bool askYes(const char *prompt, const char *title)
{
    // DefaultButton2 makes No the default, and only Yes returns true.
    return MsgBox(QString::fromLatin1(prompt), Msg::YesNo + Msg::Exclamation + Msg::DefaultButton2,
                  QString::fromLatin1(title)) == Msg::Yes;
}

} // namespace

const OptionsPageInfo &optionsPage(int page)
{
    // An out-of-range page is clamped, so 9 gives page 6 and -1 gives page 0.
    return kPages[qBound(0, page, OptionsPageCount - 1)];
}

int optionsPageForKey(QChar key)
{
    // The key is upper-cased first, so 'g' finds page 5 and 'n' finds page 6; a key no page has
    // gives -1.
    const QChar k = key.toUpper();
    for (int i = 0; i < OptionsPageCount; ++i) {
        if (k == QLatin1Char(kPages[i].key))
            return i;
    }
    return -1;
}

QString updateBoxCaption(int box)
{
    // Box 26 is row 2, column 0, and gets "". Box 28 is row 2, column 2, and gets "Largest % Gain
    // In Volume".
    if (box >= 20 && box <= 49) {
        const int row = (box - 20) / 3;
        return (box - 20) % 3 == 2 ? QString::fromLatin1(kBigMoverRows[row]) : QString();
    }
    return QString::fromLatin1(fixedCaption(box));
}

int updateBoxPage(int box)
{
    // The tests run in order: 0 to 14 and 88 go to page 1, 15 to 49 to page 0, 50 to 60 and 83 to
    // 87 to page 2, and 61 to 82 fall through to page 3.
    if (box <= 14 || box == 88)
        return 1;
    if (box <= 49)
        return 0;
    if (box <= 60 || (box >= 83 && box <= 87))
        return 2;
    return 3;
}

QString updateSettingName(int box)
{
    // The same "Update<box>" key that storedBoxTicked reads.
    return QStringLiteral("Update%1").arg(box);
}

int checkValueFromStore(const Variant &stored)
{
    // Same rule as storedBoxTicked: a missing value counts as ticked, and only a stored 0 unticks.
    if (stored.toString().isEmpty())
        return 1;
    return stored == 0 ? 0 : 1;
}

const IntervalChoice &intervalChoice(int index)
{
    return kIntervals[qBound(0, index, IntervalChoiceCount - 1)];
}

int intervalIndexFor(const Variant &stored)
{
    // Blank means manual (index 0). 90 gives index 8, while 25 or "abc" give -1 because no entry
    // matches.
    if (stored.toString().trimmed().isEmpty())
        return 0;
    int minutes = 0;
    if (!wholeNumber(stored, &minutes))
        return -1;
    for (int i = 0; i < IntervalChoiceCount; ++i) {
        if (kIntervals[i].minutes == minutes)
            return i;
    }
    return -1;
}

QString barStyleCaption(int index)
{
    if (index < 0 || index >= BarStyleCount)
        return QString();
    return QString::fromLatin1(kBarStyles[index]);
}

int barStyleIndexFor(const Variant &stored)
{
    int n = -1;
    // Unlike the interval, a blank value gives -1 here. "3" gives 3, and "11" is past the last
    // style and gives -1.
    if (stored.toString().trimmed().isEmpty() || !wholeNumber(stored, &n))
        return -1;
    return n >= 0 && n < BarStyleCount ? n : -1;
}

int voiceIndexFor(const Variant &stored, int count)
{
    int n = 0;
    // Blank reads as voice 0; with count 0 every value gives -1.
    if (!stored.toString().trimmed().isEmpty() && !wholeNumber(stored, &n))
        return -1;
    return n >= 0 && n < count ? n : -1;
}

int pageFor(const Variant &stored)
{
    int n = 0;
    // Anything that is not a whole page number falls back to page 0 rather than -1.
    if (!wholeNumber(stored, &n) || n < 0 || n >= OptionsPageCount)
        return 0;
    return n;
}

bool proxyEnabledFromStore(const Variant &stored, bool *ok)
{
    // Empty reads as the number 0.
    *ok = stored.isEmpty() || stored.isNumeric();
    // Non-numeric text sets *ok false, and only a value equal to 1 turns the proxy on.
    return *ok && stored == 1;
}

const SelectButtonInfo &selectButton(int index)
{
    return kSelectButtons[qBound(0, index, SelectButtonCount - 1)];
}

QList<int> selectButtonBoxes(int index)
{
    // Grouped as updateBoxPage groups them, so Select All and Clear All cover exactly the boxes on
    // the button's page.
    switch (selectButton(index).page) {
    case 1: return range(0, 14) << 88;
    case 0: return range(15, 49);
    case 2: return range(50, 60) + range(83, 87);
    default: return range(61, 82);
    }
}

QString exchangeLabelCaption(int index)
{
    static const char *const captions[3] = {"AMEX", "NYSE", "NASDAQ"};
    return QString::fromLatin1(captions[qBound(0, index, 2)]);
}

QList<int> exchangeColumnBoxes(int label)
{
    // Grid column 2 is AMEX (label 0), column 0 NASDAQ (label 2).
    const int column = 2 - qBound(0, label, 2);
    QList<int> boxes;
    for (int row = 0; row < 10; ++row)
        boxes << 20 + 3 * row + column;
    return boxes;
}

// Setting name, upper limit, fallback text and the message shown when a value is rejected.
const DelayRule SplashDelayRule = {"SplashDelay", 20, "5", "Set the value between 0 (None) up to 20 seconds please."};
const DelayRule SaverDelayRule = {"SaverDelay", 60, "12", "Set the value between 0 (None) up to 60 minutes please."};

bool delayAccepted(const QString &text, const DelayRule &rule)
{
    // Only digits with optional surrounding spaces pass, so signs and decimals are rejected. "  7
    // " is accepted with limit 20 and "21" is not; a digit string too long for int fails toInt.
    static const QRegularExpression digits(QStringLiteral("^\\s*[0-9]+\\s*$"));
    if (!digits.match(text).hasMatch())
        return false;
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok && n >= 0 && n <= rule.limit;
}

bool CheckDelay(QString &text, const DelayRule &rule)
{
    if (delayAccepted(text, rule))
        return true;
    MsgBox(QString::fromLatin1(rule.message), Msg::OKOnly + Msg::Exclamation, QStringLiteral("Wrong Value"));
    // The caller's text is replaced by the fallback, so what it shows is a value the rule accepts.
    text = QString::fromLatin1(rule.fallback);
    return false;
}

QString loadDelay(const DelayRule &rule)
{
    const QString name = QString::fromLatin1(rule.setting);
    const QString stored = QuerySetting(name).toString();
    // A stored value is returned unchecked against the rule; an empty one is replaced by the
    // fallback, which is also written back.
    if (!stored.isEmpty())
        return stored;
    StoreSettings({{name, QString::fromLatin1(rule.fallback)}});
    return QString::fromLatin1(rule.fallback);
}

bool StoreOptions(const OptionsValues &values)
{
    // Everything goes in one StoreSettings call: the delays, the 89 update boxes, then the
    // display, server and mail settings.
    QList<SettingValue> settings = {{QStringLiteral("SplashDelay"), values.splashDelay},
                                    {QStringLiteral("SaverDelay"), values.saverDelay}};
    for (int box = 0; box < BatchBoxCount; ++box)
        settings.append({updateSettingName(box), values.update[box]});
    settings.append({{QStringLiteral("Fractions"), values.fractions},
                     {QStringLiteral("Volume"), values.volume},
                     {QStringLiteral("FrmNav"), values.page},
                     {QStringLiteral("NewsServer"), values.newsServer},
                     {QStringLiteral("EmailServer"), values.emailServer},
                     {QStringLiteral("Email"), values.email}});
    const bool stored = StoreSettings(settings, QStringLiteral("The Options window stays open with your choices."));
    // Fractions and volume are read back from the settings rather than taken from values.
    ShowFractions = QuerySetting(QStringLiteral("Fractions")).toString();
    ShowVolume = QuerySetting(QStringLiteral("Volume")).toString();
    return stored;
}

void EmptyCache()
{
    // A No to the first question keeps everything; after a Yes, each folder is asked about
    // separately.
    if (!askYes("Are you sure you want to delete all downloaded data?", "Clear Cache?"))
        return;
    if (askYes("Delete data?", "Clear Data?"))
        deleteFilesIn(DataDir + QStringLiteral("\\Cache\\DataSheet"));
    if (askYes("Delete stocks News?", "Clear News?"))
        deleteFilesIn(DataDir + QStringLiteral("\\Cache\\News"));
    if (askYes("Delete stocks reports?", "Clear Reports?"))
        deleteFilesIn(DataDir + QStringLiteral("\\Cache\\Reports"));
}
