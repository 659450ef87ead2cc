/*
 * Builds the texts the user is shown when a record file cannot be saved, and runs RecordFiling's
 * saving. writeFile puts bytes in place through saveRecordFile and logs a failure under the given
 * label. save files the owner's own bytes and, on success, clears the unsaved mark. sync later
 * flushes to disk what saves made with DiskSync::Renamed left to the system. save sets the
 * m_unsynced mark and sync clears it, so sync is cheap when no such save happened.
 */
#include "core/RecordOwner.h"

#include "core/ErrorLog.h"
#include "platform/PathResolver.h"

#include <QDir>

namespace {

QString fileFailure(const QString &path, const QString &why)
{
    return QStringLiteral("Could not save %1:\r\n%2").arg(QDir::toNativeSeparators(resolvePath(path)), why);
}

} // namespace

QString recordsNotChangedMessage(const QString &path, const QString &why)
{
    return fileFailure(path, why) + QStringLiteral("\r\n\r\nNothing was changed. Make room on the disk and try again.");
}

QString recordsKeptMessage(const QString &path, const QString &why)
{
    return fileFailure(path, why)
           + QStringLiteral("\r\n\r\nYour changes are kept while Brindlewick runs. Make room on the disk and try again.");
}

bool RecordFiling::writeFile(const QString &path, const QByteArray &bytes, const QString &label, QString *why,
                             DiskSync sync)
{
    QString reason;
    if (saveRecordFile(path, bytes, &reason, sync))
        return true;
    // The reason is logged even when the caller passed no why.
    ErrorTrap(reason, ErrNo::PermissionDenied, ErrSource, label, false);
    if (why)
        *why = reason;
    return false;
}

bool RecordFiling::save(QString *why, DiskSync sync)
{
    if (!writeFile(filePath(), fileBytes(), saveLabel(), why, sync))
        return false;
    // Cleared only after the write succeeded, so a failed save leaves the records marked as
    // unsaved.
    m_unsaved = false;
    // Only sync clears this mark, so a Synced save after a Renamed one still leaves it set.
    m_unsynced = m_unsynced || sync == DiskSync::Renamed;
    return true;
}

bool RecordFiling::sync(QString *why)
{
    // No Renamed save since the last sync, so the file is not touched.
    if (!m_unsynced)
        return true;
    QString reason;
    if (!syncRecordFile(filePath(), &reason)) {
        ErrorTrap(reason, ErrNo::PermissionDenied, ErrSource, saveLabel(), false);
        if (why)
            *why = reason;
        return false;
    }
    m_unsynced = false;
    return true;
}
