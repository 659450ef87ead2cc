/*
 * At start-up, checks the set files, the portfolio and the settings file. A file that stands there
 * but cannot be read is noted as unreadable. A file that reads but is damaged gets a copy beside
 * it and a note of what was kept. The list feeds settingsUnreadable, which tells start-up that
 * settings were lost, and damagedFilesMessage, which builds the box's text.
 */
#include "core/DamagedFiles.h"

#include "core/DataDir.h"
#include "core/Portfolio.h"
#include "core/Registry.h"
#include "core/Stocks.h"
#include "platform/Latin1File.h"
#include "platform/PathResolver.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// A free name beside path for its damaged copy, or the name of a copy
// that already holds these very bytes.
QString copyName(const QString &path, const QByteArray &bytes)
{
    // Tries path.damaged, then path.damaged2 up to .damaged99. A name already holding the same
    // bytes is reused, so the same damage seen on each start makes no new copy; the result is
    // empty when all 99 hold other bytes.
    for (int n = 1; n < 100; ++n) {
        const QString name = path + (n == 1 ? QStringLiteral(".damaged") : QStringLiteral(".damaged%1").arg(n));
        if (!QFileInfo::exists(name))
            return name;
        if (readBinaryFile(name) == bytes)
            return name;
    }
    return QString();
}

void setAside(QList<DamagedFile> &found, const QString &path, const QByteArray &bytes, const QString &kept)
{
    DamagedFile f{path, copyName(path, bytes), kept};
    // Copies only to a free name, since an existing one already holds these bytes; a failed copy
    // clears the name, so the message mentions no copy.
    if (!f.copy.isEmpty() && !QFileInfo::exists(f.copy) && !QFile::copy(path, f.copy))
        f.copy.clear();
    found << f;
}

// A file that is there but cannot be read: the program reads it as empty
// and cannot save over it, which the user must hear. what says what that
// means for the file.
bool noteUnreadable(QList<DamagedFile> &found, const QString &path,
                    const QString &what = QStringLiteral("nothing of it was read"))
{
    const QFileInfo info(path);
    // A dangling symlink counts as standing there; a file that is simply absent is not noted.
    if (!info.exists() && !info.isSymLink())
        return false;
    DamagedFile f;
    f.path = path;
    f.unreadable = true;
    f.kept = (info.isDir() ? QStringLiteral("a folder stands where this file should be, so ")
                           : QStringLiteral("this file could not be read, so "))
             + what;
    found << f;
    return true;
}

QString counted(int n, const char *one, const char *many)
{
    // counted(1, "stock", "stocks") gives "1 stock"; counted(3, ...) gives "3 stocks".
    return QString::number(n) + QLatin1Char(' ') + QLatin1String(n == 1 ? one : many);
}

} // namespace

QList<DamagedFile> setAsideDamagedFiles()
{
    QList<DamagedFile> found;
    // Set files 0 to 20, 21 in all, each resolved to its real path first.
    for (short n = 0; n <= 20; ++n) {
        const QString path = resolvePath(setFilePath(n));
        const auto bytes = readBinaryFile(path);
        // When the read fails, noteUnreadable adds an entry only if something stands at the path,
        // so a set file that does not exist is skipped.
        if (!bytes) {
            noteUnreadable(found, path);
            continue;
        }
        // Only a count from stocksInDamagedSetFile sets the file aside, and that count becomes
        // what was kept.
        if (const auto stocks = stocksInDamagedSetFile(*bytes))
            setAside(found, path, *bytes, counted(*stocks, "stock", "stocks") + QStringLiteral(" kept"));
    }
    const QString portfolio = resolvePath(DataDir + QStringLiteral("\\Portfolio.dat"));
    if (const auto bytes = readBinaryFile(portfolio)) {
        if (const auto trades = tradesInDamagedPortfolio(*bytes))
            setAside(found, portfolio, *bytes, counted(*trades, "trade", "trades") + QStringLiteral(" kept"));
    } else {
        noteUnreadable(found, portfolio);
    }
    // Settings that cannot be read are named too: the program then starts
    // with its defaults, and must not take that for a first run.
    const QString settings = SettingsStore::fileFor(QString::fromLatin1(ProgramKey));
    // The settings file is read once to test it and again for its copy's bytes; value_or lets
    // setAside go on if that second read fails.
    if (!readBinaryFile(settings))
        noteUnreadable(found, settings,
                       QStringLiteral("no setting was read: Brindlewick starts with its default sites, servers and "
                                      "group names"));
    else if (SettingsStore::fileDamaged(settings))
        setAside(found, settings, readBinaryFile(settings).value_or(QByteArray()),
                 counted(SettingsStore::valueCount(settings), "setting", "settings") + QStringLiteral(" kept"));
    return found;
}

bool settingsUnreadable(const QList<DamagedFile> &files)
{
    const QString settings = SettingsStore::fileFor(QString::fromLatin1(ProgramKey));
    // Matched by path and the unreadable flag, so a settings file that was damaged but still
    // readable does not count as lost.
    return std::any_of(files.cbegin(), files.cend(),
                       [&settings](const DamagedFile &f) { return f.unreadable && f.path == settings; });
}

QString damagedFilesMessage(const QList<DamagedFile> &files)
{
    QString text = QStringLiteral("These files of yours were damaged (cut off or garbled) and were read only as far "
                                  "as they go:\r\n");
    bool allCopied = true, anyUnreadable = false;
    for (const DamagedFile &f : files) {
        // Each file adds a line such as "Portfolio.dat: 3 trades kept; the damaged file was copied
        // to Portfolio.dat.damaged".
        text += QStringLiteral("\r\n") + QDir::toNativeSeparators(f.path) + QStringLiteral(": ") + f.kept;
        if (!f.copy.isEmpty())
            text += QStringLiteral("; the damaged file was copied to ") + QFileInfo(f.copy).fileName();
        // An unreadable file never gets a copy, so it leaves allCopied true; only a damaged file
        // whose copy failed makes it false.
        allCopied = allCopied && (!f.copy.isEmpty() || f.unreadable);
        anyUnreadable = anyUnreadable || f.unreadable;
    }
    text += QStringLiteral("\r\n\r\nWhat was kept is saved over the damaged file the next time you save.");
    if (!allCopied)
        text += QStringLiteral(" A file without a copy could not be copied: copy it yourself before you save.");
    if (anyUnreadable)
        text += QStringLiteral(" A file that could not be read shows as empty and cannot be saved until it can be "
                               "read again (move a folder standing in its place away).");
    return text;
}
