#pragma once

#include <QString>

class UpdateRun;

// The per-stock page fetches of the batch run. Each fetches one page per
// stock of the set (indices 0 to SetCount - 1), or for the selected stock
// alone when the run covers only that stock, into the page cache, and deletes a
// page below its size rule as an error page. A stock whose page cannot be
// fetched is passed over; the walk goes on with the next one. Symbols that
// are not plain tickers are passed over too. Nothing is fetched once
// the run is stopped.

// Insider trades: "\Cache\DataSheet\<symbol>_it.Sh" (under 1000 bytes: deleted).
void UpdateIT(UpdateRun &run);
// Quarterly reports: "\Cache\DataSheet\<symbol>_qr.Sh" (under 1000 bytes: deleted).
void UpdateQR(UpdateRun &run);
// Option chains, over the socket (the request asks for the symbol in
// capitals): "\Cache\DataSheet\<symbol>_op.Sh", headers included (under
// 1000 bytes: deleted).
void UpdateOptions(UpdateRun &run);
// Headlines: the quote page into "\Cache\News\Temp.htm", turned into a new
// "\Cache\News\<symbol>.txt".
void UpdateNews(UpdateRun &run);
// Earnings estimates: "\Cache\DataSheet\<symbol>_ee.Sh" (under 1000 bytes: deleted).
void UpdateEE(UpdateRun &run);
// Annual report Code ("ABS" balance sheet, "AIS" income statement):
// "\Cache\DataSheet\<symbol>_<Code>.Sh" (under 1000 bytes: deleted). Status
// follows the symbol in the caption.
void UpdateReport(UpdateRun &run, const QString &Code, const QString &Status);

// The analyst pages of each stock, over the socket, headers included
// (replies under 2500 bytes are not kept): splits "<symbol>_sp.Sh",
// upgrade and downgrade histories "_uph.Sh" and "_dnh.Sh", momentum
// "_mr.Sh", broker reports "_brp.Sh"; and short interest "_SI.Sh".
void Update_Splits(UpdateRun &run);
void Update_UpgradeHistory(UpdateRun &run);
void Update_DowngradeHistory(UpdateRun &run);
void Update_Momentum(UpdateRun &run);
void Update_BrokerReports(UpdateRun &run);
void Update_SI(UpdateRun &run);
