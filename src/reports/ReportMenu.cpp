/*
 * Turns a report-menu choice into work. RunReportCommand rejects indexes outside 0 to 16. Index 0
 * builds the sheet's HTML report through ReportSheet, and 1 to 16 export the stock set in layout
 * index − 1. Index 15 runs at once; every other index runs through activity().
 */
#include "reports/Reports.h"

#include "core/Activity.h"

#include <QHash>

void ReportSheet(QString sheetKey, QString symbol)
{
    Reports report;
    if (sheetKey == QLatin1String("Current"))
        report.H_Current();
    if (symbol.isEmpty())
        return;
    using Member = void (Reports::*)(const QString &);
    // Built once. A key with no entry yields a null member, so such a sheet writes at most the
    // quote table.
    static const QHash<QString, Member> members = {
        {"AIS", &Reports::H_AIS}, {"ABS", &Reports::H_ABS}, {"Call", &Reports::H_Calls}, {"Put", &Reports::H_Puts},
        {"IT", &Reports::H_IT},   {"EC", &Reports::H_EC},   {"ER", &Reports::H_ER},     {"EH", &Reports::H_EH},
        {"EG", &Reports::H_EG},   {"QR", &Reports::H_QR},   {"SI", &Reports::H_SI}};
    if (const auto member = members.value(sheetKey))
        (report.*member)(symbol);
}

void RunReportCommand(int index, const QString &sheetKey, const QString &symbol)
{
    constexpr int ClipboardCommand = 15; // no wait: it copies at once
    if (index < 0 || index > 16)
        return;
    const auto command = [&] {
        if (index == 0)
            ReportSheet(sheetKey, symbol);
        else
            Reports().Export(short(index - 1));
    };
    if (index == ClipboardCommand)
        command();
    else
        activity().run(index == 0 ? LongKind::Report : LongKind::Export, command);
}
