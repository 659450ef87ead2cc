#pragma once

#include "core/FillTarget.h"

class UpdateRun;

// The world's stock market indices in four regions, from the quote
// portal's international page ("Market.Sh", key "WM").
void Update_WMarket(UpdateRun &run);
void FG_WMarket(FillTarget where);
