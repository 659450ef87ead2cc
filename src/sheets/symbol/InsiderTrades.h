#pragma once

#include "core/FillTarget.h"

#include <QString>

// The insider-trades sheet of the current symbol (key "IT") from its
// cached page "<symbol>_it.Sh": one row per trade, the insider's name as a
// link whose address stays in the hidden column 1.
void FG_IT(FillTarget where);

// The trades' table of the cached page's part from "Insider Trades" on:
// its fourth table, the table words of its tags in lower case, tabs as
// blanks, and a linked name cell <td><a href="ADDRESS.html">NAME</a> made
// two cells, the address and then the name.
QString insiderTradesTable(QString part);
