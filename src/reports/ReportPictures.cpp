#include "reports/ReportPictures.h"

#include "core/DataDir.h"
#include "core/ErrorLog.h"
#include "platform/Latin1File.h"
#include "platform/PathResolver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void InstallReportPictures()
{
    for (const char *name : {"up.gif", "dn.gif", "bar.jpg", "gmb.jpg"}) {
        const QString target = resolvePath(DataDir + QLatin1Char('\\') + QLatin1String(name));
        if (QFileInfo::exists(target))
            continue;
        QFile picture(QStringLiteral(":/report/") + QLatin1String(name));
        // A picture that cannot be written leaves the page without it; the
        // report itself is written all the same, and the failure is logged.
        QString why;
        if (picture.open(QIODevice::ReadOnly) && !saveFileAtomically(target, picture.readAll(), &why))
            ErrorTrap(QDir::toNativeSeparators(target) + QStringLiteral(": ") + why, ErrNo::PermissionDenied,
                      QString::fromLatin1(ErrSource), QStringLiteral("Reports_InstallPictures"), false);
    }
}
