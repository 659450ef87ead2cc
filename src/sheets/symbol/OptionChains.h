#pragma once

#include "core/FillTarget.h"

// The current stock's option chain from the comma-separated file
// "<symbol>_op.Sh": the calls ("Call"), the puts ("Put") and both side by
// side ("Options"); one strike a line, the option's exchange code in
// parentheses.
void FG_Calls(FillTarget where);
void FG_Puts(FillTarget where);
void FG_Options(FillTarget where);
