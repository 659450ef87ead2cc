/*
 * Fetches each stock's profile page into the cache file "<symbol>_P.Sh" and shows its description,
 * the text between horizontal rules, as a one-cell sheet or as plain text. Update_Profile fetches
 * the run's single stock, or every stock held in Sets until the run stops. FG_Profile cuts and
 * lays out the cached page through FillSheet. GetProfileText returns the same description as plain
 * text for other callers, read again only when the file changes.
 */
#include "sheets/symbol/Profile.h"

#include "core/DataDir.h"
#include "core/GridMessage.h"
#include "core/SharedState.h"
#include "core/Sites.h"
#include "core/Stocks.h"
#include "platform/Latin1File.h"
#include "platform/PathResolver.h"
#include "platform/Sleep.h"
#include "sheets/DataSheet.h"
#include "sheets/SheetFetch.h"
#include "text/TextHelpers.h"
#include "text/VbString.h"
#include "transport/UpdateRun.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>

namespace {

// Both the sheet and GetProfileText read this path; the fetch names the same file.
QString profilePath(const QString &symbol)
{
    return DataDir + QStringLiteral("\\Cache\\DataSheet\\") + symbol + QStringLiteral("_P.Sh");
}

// From the first "hr" up to the next "<hr".
QString description(const QString &page)
{
    return cutFrom(page, QStringLiteral("hr"), QStringLiteral("<hr"));
}

// The page's source lines run on with a blank between them, as the
// words they end are apart.
QString sourceLinesJoined(QString text)
{
    // CR LF is replaced first so that each pair becomes one blank and not two; lone LF and CR then
    // become blanks too.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    replaceLetter(text, u'\n', u' ');
    replaceLetter(text, u'\r', u' ');
    return text;
}

struct CachedText
{
    // The file's stamp when the text was read: a file with the same time and size is taken as
    // unchanged.
    QDateTime modified;
    // Starts at -1 so a new entry never matches a real file's size and is always read.
    qint64 size = -1;
    QString text;
};

} // namespace

void Update_Profile(UpdateRun &run)
{
    // The symbol by value: events run while its page comes.
    const auto fetch = [&run](const QString symbol) {
        // Names shorter than two letters are not fetched.
        if (symbol.size() < 2)
            return;
        // One stock's failed fetch does not end the walk.
        FetchSheetPage(run, symbol + QStringLiteral("_P.Sh"),
                       siteUrl(Site::CompanyProfile,
                               QStringLiteral("/cgi-bin/brand_newsalert_mlist.cgi?symbol=") + symbol.toUpper()),
                       QStringLiteral("Updating ") + symbol + QStringLiteral(" Profile"), 2500);
        DoEvents();
        DoEvents();
    };
    // A run for one stock fetches only that stock, unless the run has already stopped.
    if (!run.stock().isEmpty()) {
        if (!run.stopped())
            fetch(run.stock());
        return;
    }
    // Every record holding a stock: one may stand after free records.
    for (int i = 0; i < SetSize && !run.stopped(); ++i)
        if (!Sets[size_t(i)].Symbol.isEmpty())
            fetch(Sets[size_t(i)].Symbol);
}

void FG_Profile(FillTarget where)
{
    SheetSpec s;
    s.key = QStringLiteral("Profile");
    s.cachePath = profilePath(CurSymbol);
    s.noDataText = QStringLiteral("Brindlewick do not have additional information for ") + GetDisplayName();
    s.hourglass = true;
    s.cut = [](const QString &page) {
        QString text = description(page);
        text.remove(QChar(8));
        removeAll(text, u"\t");
        // Backspaces and tabs are removed, lines are joined, and each ". " becomes a line break,
        // so every sentence starts a new line in the cell.
        return sourceLinesJoined(text).replace(QStringLiteral(". "), QStringLiteral("\r\n"));
    };
    s.rows = 2;
    s.cols = 3;
    s.walk = [](FlexGrid &grid, const SheetSpec &, const QString &cut) {
        // No grid lines: the sheet reads as one block of text in cell (1,1).
        grid.setGridLines(0);
        QString html = cut;
        const QString text = vb::Trim(HtmlText(html, false, true, false));
        // An empty text leaves the cell as it was.
        if (!text.isEmpty())
            grid.setTextMatrix(1, 1, text);
        grid.setRowHeight(0, BaseRowHeight);
        // Row 1 is seven base rows high to hold the description.
        grid.setRowHeight(1, 7 * BaseRowHeight);
        grid.setColAlignment(0, 0);
        for (int row : {0, 1})
            for (int col = 0; col < 3; ++col) {
                grid.setRow(row);
                grid.setCol(col);
                grid.setCellBackColor(0xFFFFFF);
            }
        grid.setRow(0);
        grid.setCol(1);
        grid.setCellFontBold(true);
        grid.setCellTextStyle(3);
        grid.setCellFontUnderline(false);
        grid.setCellAlignment(4);
        grid.setCellFontWidth(4);
        grid.setRow(1);
        grid.setCellBackColor(0xFFFFFF);
        grid.setCellForeColor(0x404040);
        grid.setCellAlignment(1);
    };
    // Narrow side columns frame column 1, which holds both the title and the text.
    s.widths = {1, 97, 1};
    s.headers = {"", GetDisplayName() + QStringLiteral(" (") + CurSymbol + QStringLiteral(") Profile")};
    s.onBadPage = SheetFailure::NoData;
    s.onOtherError = SheetFailure::EmptyCell;
    FillSheet(s, where);
}

QString GetProfileText()
{
    if (CurSymbol.isEmpty())
        return QString();
    // Read again only when the stock's file has changed.
    static QHash<QString, CachedText> cache;
    const QFileInfo info(resolvePath(profilePath(CurSymbol)));
    if (!info.exists())
        return QString();
    CachedText &entry = cache[CurSymbol];
    // With the same size and modification time, the text read before is returned without reading
    // the file.
    if (entry.size == info.size() && entry.modified == info.lastModified())
        return entry.text;
    // The stamp is stored before reading, so a read that raises a vb::Error leaves an empty text,
    // returned until the file changes.
    entry.modified = info.lastModified();
    entry.size = info.size();
    entry.text.clear();
    try {
        // Unlike the sheet, there is no backspace or tab removal and no line per sentence: the
        // description comes back as one run of plain text.
        QString text = sourceLinesJoined(description(readLatin1File(info.filePath()).value_or(QString())));
        entry.text = vb::Trim(HtmlText(text, false, true, false));
    } catch (const vb::Error &) {
    }
    return entry.text;
}
