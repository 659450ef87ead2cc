#pragma once

// The market-list chooser: shows the sheet of list index 0 to 30 (the
// price sheet, the surprises, winners, losers, analyst actions or a
// big-movers list) and keeps the index as the one shown, which the main
// window's "Consultation" menu checks (items 0 to 15; other indexes leave
// none checked).
void ShowConsultation(short Index);
// The list shown last (-1 none yet).
extern short ConsultationShown;

// The cache file of a big-movers index (4 to 10, 14 to 30); "" for others.
const char *consultationFile(short Index);
