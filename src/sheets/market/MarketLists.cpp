/*
 * Maps a market-list index to the sheet that shows it. Indexes 0 to 3 and 11 to 13 call their own
 * fill functions. Any other index whose cache file name is not empty goes to the big-movers sheet,
 * and the rest draw nothing. ShowConsultation records the index before drawing, so
 * ConsultationShown changes even when nothing is drawn.
 */
#include "sheets/market/MarketLists.h"

#include "sheets/market/AnalystActions.h"
#include "sheets/market/BigMovers.h"
#include "sheets/market/MarketMovers.h"
#include "sheets/market/PriceSheet.h"

#include <QString>

const char *consultationFile(short Index)
{
    static const char *const files[31] = {
        "",              "",              "",              "",               "brPG_Q.Sh",     "brPL_Q.Sh",
        "brVG_Q.Sh",     "brVL_Q.Sh",     "br52-WPH_Q.Sh", "br52-WPL_Q.Sh",  "brMAS_Q.Sh",    "",
        "",              "",              "brPG_N.Sh",     "brPL_N.Sh",      "brVG_N.Sh",     "brVL_N.Sh",
        "br52-WPH_N.Sh", "br52-WPL_N.Sh", "brMAS_N.Sh",    "brPG_A.Sh",      "brPL_A.Sh",     "brVG_A.Sh",
        "brVL_A.Sh",     "br52-WPH_A.Sh", "br52-WPL_A.Sh", "brMAS_A.Sh",     "BrLMM_Q.Sh",    "BrLMM_N.Sh",
        "BrLMM_A.Sh",
    };
    // Negative indexes and those above 30 give "" like the unused slots, so callers need no range
    // check.
    return Index >= 0 && Index <= 30 ? files[Index] : "";
}

short ConsultationShown = -1;

void ShowConsultation(short Index)
{
    // Set before any fill runs, so the index stays recorded even if the fill throws.
    ConsultationShown = Index;
    switch (Index) {
    case 0: FG_Current(FillTarget::MainGrid); return;
    case 1: FG_Surp(FillTarget::MainGrid); return;
    case 2: FG_WinLos(QStringLiteral("mwwinners.Sh")); return;
    case 3: FG_WinLos(QStringLiteral("mwlosers.Sh")); return;
    case 11: FG_Upgrades(FillTarget::MainGrid); return;
    case 12: FG_Downgrades(FillTarget::MainGrid); return;
    case 13: FG_Coverage(FillTarget::MainGrid); return;
    default: break;
    }
    // Only indexes the switch did not handle reach here, so 11 to 13 never look up a file.
    const QString file = QLatin1String(consultationFile(Index));
    // An empty name means nothing is drawn, while ConsultationShown still holds the index.
    if (!file.isEmpty())
        ShowBigMovers(file);
}
