#pragma once

#include "core/FillTarget.h"

// The day's analyst actions, three sheets cut from one cached portal page
// ("UpDown.Sh") by their headings: upgrades ("Upgrade"), downgrades
// ("Downgrade") and coverage initiated ("Coverage").
void FG_Upgrades(FillTarget where);
void FG_Downgrades(FillTarget where);
void FG_Coverage(FillTarget where);
