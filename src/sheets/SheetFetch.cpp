#include "sheets/SheetFetch.h"

#include "core/DataDir.h"
#include "platform/SocketControl.h"
#include "transport/UpdateRun.h"
#include "transport/SocketFetch.h"
#include "transport/TransferFetch.h"

// The size rule is applied to the page in memory: only a page that passes
// it replaces the cached one, so an error page or a refusal never costs
// the page fetched before.

QString sheetCachePath(const QString &fileName)
{
    return DataDir + QStringLiteral("\\Cache\\DataSheet\\") + fileName;
}

bool FetchSheetPage(UpdateRun &run, const QString &fileName, const QString &address, const QString &words,
                    qint64 minBytes)
{
    if (run.stopped())
        return false;
    return GetUrlToPage(run, sheetCachePath(fileName), address, run.caption() + QStringLiteral("    ") + words,
                        minBytes);
}

bool FetchSheetPageBySocket(UpdateRun &run, const QString &fileName, const QString &address, const QString &words,
                            qint64 minBytes)
{
    run.exchange().Winsock1().Close();
    if (run.stopped())
        return false;
    return SocketFetchPage(run, sheetCachePath(fileName), address, run.caption() + QStringLiteral("    ") + words,
                           minBytes);
}
