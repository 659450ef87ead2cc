/*
 * Redraws a sheet into a new zoom window. It picks the sheet's fill routine by key and runs it
 * with the NewZoomWindow target. A key starting with "F_" always goes to FG_Funds with the whole
 * key. Every other key must be in a fixed, case-sensitive table. zoomSheetKeys and zoomSheetFill
 * read the same table, so callers see exactly what ZoomSheet accepts.
 */
#include "navigation/ZoomDispatch.h"

#include "platform/Sleep.h"
#include "portfolio/PortfolioSheets.h"
#include "sheets/market/AnalystActions.h"
#include "sheets/market/FundPages.h"
#include "sheets/market/IpoCalendars.h"
#include "sheets/market/IpoLists.h"
#include "sheets/market/MarketMovers.h"
#include "sheets/market/PriceSheet.h"
#include "sheets/market/UsIndices.h"
#include "sheets/market/WorldMarkets.h"
#include "sheets/symbol/AnalystSheets.h"
#include "sheets/symbol/InsiderTrades.h"
#include "sheets/symbol/OptionChains.h"
#include "sheets/symbol/Profile.h"
#include "sheets/symbol/QuarterlyReports.h"
#include "sheets/symbol/Statements.h"

#include <QHash>

namespace {

// The sheets a zoom can redraw, by their key (letter case counts).
const QHash<QString, SheetRoutine> &zoomTable()
{
    // Built once. Several keys differ from the routine's name, for example "Call" maps to FG_Calls
    // and "WM" to FG_WMarket.
    static const QHash<QString, SheetRoutine> table = {
        {"Current", FG_Current},       {"ABS", FG_ABS},
        {"AIS", FG_AIS},               {"QR", FG_QR},
        {"Call", FG_Calls},            {"Put", FG_Puts},
        {"IPO_Price", FG_IPO_Price},   {"IPO_Gain", FG_IPO_Gain},
        {"IPO_Reg", FG_IPO_Reg},       {"Coverage", FG_Coverage},
        {"Downgrade", FG_Downgrades},  {"Upgrade", FG_Upgrades},
        {"US", FG_US},                 {"WM", FG_WMarket},
        {"SUP", FG_Surp},              {"IT", FG_IT},
        {"BRP", FG_BrokerReports},     {"NMR", FG_Momentum},
        {"Split", FG_Splits},          {"UPH", FG_UpgradeHistory},
        {"IPO_Last", FG_IPO_Last},     {"IPO_Loss", FG_IPO_Loss},
        {"IPO_News", FG_IPO_News},     {"IPO_With", FG_IPO_With},
        {"Port", FG_Portfolio_All},    {"PortLog", FG_PortfolioLog},
        {"Profile", FG_Profile},       {"Options", FG_Options},
        {"SI", FG_SI}};
    return table;
}

} // namespace

QStringList zoomSheetKeys()
{
    // The keys come back in hash order, not in table order.
    return zoomTable().keys();
}

SheetRoutine zoomSheetFill(const QString &sheetKey)
{
    return zoomTable().value(sheetKey);
}

bool ZoomSheet(const QString &sheetKey)
{
    // Fund keys are not checked against any list, so every "F_" key returns true.
    if (sheetKey.startsWith(QLatin1String("F_"))) {
        const QString key = sheetKey;
        FG_Funds(key, FillTarget::NewZoomWindow);
        return true;
    }
    // For an unknown key, value() returns a null pointer, so nothing is drawn and the function
    // returns false.
    const auto fill = zoomTable().value(sheetKey);
    if (!fill)
        return false;
    fill(FillTarget::NewZoomWindow);
    DoEvents();
    return true;
}
