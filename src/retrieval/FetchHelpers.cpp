/*
 * Shared helpers for the page fetches. They build cache paths under DataDir, delete short or
 * failed downloads, and move a fresh file over an old one. They also set the window caption, read
 * a file with its CR and CRLF line breaks removed, and look up a symbol's index in Sets. The
 * routines are independent; the fetch routines call them around each download.
 */
#include "retrieval/FetchHelpers.h"

#include "core/DataDir.h"
#include "core/MainWindow.h"
#include "core/Stocks.h"
#include "platform/Latin1File.h"
#include "platform/PathResolver.h"
#include "transport/TransferFetch.h"

#include <QFile>
#include <QFileInfo>

#include <filesystem>

#include <sys/stat.h>

QString dataSheetPath(const QString &name)
{
    return DataDir + QStringLiteral("\\Cache\\DataSheet\\") + name;
}

QString newsPath(const QString &name)
{
    return DataDir + QStringLiteral("\\Cache\\News\\") + name;
}

void deleteWhenShorter(const QString &file, qint64 minBytes)
{
    QString real;
    struct stat st {};
    // Only a file that statResolved finds is checked, and it is removed by its resolved path. With
    // minBytes 2500, an 1800-byte file is deleted and a 2500-byte file stays.
    if (statResolved(file, &real, &st) && qint64(st.st_size) < minBytes)
        removeFile(real);
}

void deleteIfExists(const QString &file)
{
    removeFile(file);
}

void fetchFresh(UpdateRun &run, const QString &file, const QString &url, const QString &status)
{
    // Whenever the fetch reports failure, the file is deleted, so an earlier page cannot remain
    // under this name.
    if (!GetUrlToPage(run, file, url, status, 0))
        deleteIfExists(file);
}

void replaceWith(const QString &file, const QString &fresh)
{
    const QString from = resolvePath(fresh);
    if (!QFileInfo::exists(from))
        return;
    // rename(2) puts the new file in place of the old in one step.
    const QString to = resolvePath(file);
    std::error_code error;
    // The error_code overload throws nothing. When the rename fails, both files stay and the path
    // notes are skipped.
    std::filesystem::rename(from.toStdString(), to.toStdString(), error);
    if (!error) {
        notePathRemoved(from);
        notePathCreated(to);
    }
}

void showCaption(const QString &text)
{
    if (MainWindow *w = mainWindow())
        w->setCaption(text);
}

QString readJoinedLines(const QString &file)
{
    const std::optional<QString> text = readLatin1File(file);
    if (!text)
        return QString();
    QString joined;
    joined.reserve(text->size());
    qsizetype start = 0;
    // Each CR ends a line, and an LF right after it is dropped as well. "ab\r\ncd\r\n" gives
    // "abcd", while a lone LF, as in "a\nb", stays in the text.
    while (start < text->size()) {
        qsizetype cr = text->indexOf(QLatin1Char('\r'), start);
        if (cr < 0)
            cr = text->size();
        joined += QStringView(*text).mid(start, cr - start);
        start = cr + 1;
        if (start < text->size() && text->at(start) == QLatin1Char('\n'))
            ++start;
    }
    return joined;
}

short findRecord(const QString &symbol)
{
    // The first SetSize entries are searched in order, so with duplicate symbols the lowest index
    // wins.
    for (int i = 0; i < SetSize; ++i)
        if (Sets[size_t(i)].Symbol == symbol)
            return short(i);
    return -1;
}
