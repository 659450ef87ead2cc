#pragma once

#include "core/FillTarget.h"

#include <QString>
#include <QtGlobal>

class UpdateRun;

// The four IPO calendars of the finance portal, each a cached page of one
// table: pricings ("IPO_Price"), gainers ("IPO_Gain"), losers ("IPO_Loss")
// and registrations ("IPO_Reg"). The fetches run in the batch run; the
// fills draw the sheets.
void Update_IPO_Price(UpdateRun &run);
void Update_IPO_Gain(UpdateRun &run);
void Update_IPO_Loss(UpdateRun &run);
void Update_IPO_Reg(UpdateRun &run);

void FG_IPO_Price(FillTarget where);
void FG_IPO_Gain(FillTarget where);
void FG_IPO_Loss(FillTarget where);
void FG_IPO_Reg(FillTarget where);

// Replies shorter than this are error pages, never an IPO page.
inline constexpr qint64 MinIpoPageBytes = 2500;

// A cell of an offering row: the row's last cell holds its "More Info"
// words ("News, Chart, Profile"), which become cells of their own wherever
// that cell falls, each with the link look where its column is a link
// column; any other cell is written as the data sheet pattern writes it
// (a comma in a company name stays in its cell). Nothing is written past
// the last column. Shared by the IPO sheets whose rows end with such a cell.
struct SheetWalk;
struct SheetCell;
void offeringCell(SheetWalk &walk, const SheetCell &cell);
