/*
 * Sets up the bench for report tests: stock ACME added and chosen, US English number and date
 * formats, a fixed report clock, and a URL opener that records the local file of each address
 * instead of opening it. The destructor removes the clock and the opener. Also reads back the
 * picture addresses of a written page.
 */
#include "support/ReportBench.h"

#include "core/SharedState.h"
#include "platform/UrlOpener.h"
#include "reports/Reports.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

ReportBench::ReportBench()
{
    addStock(0, QStringLiteral("ACME"), QStringLiteral("Acme Widgets Inc"));
    selection().chooseStock(QStringLiteral("ACME"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // A fixed clock keeps the dates and times written into reports the same on every run.
    setReportClock([] { return QDateTime(QDate(2026, 12, 9), QTime(10, 30)); });
    setUrlOpenerHandler([this](const QUrl &u) {
        // Returning true tells the program the open succeeded.
        opened << u.toLocalFile();
        return true;
    });
}

ReportBench::~ReportBench()
{
    setUrlOpenerHandler({});
    setReportClock({});
}

// Each double-quoted src or background value is resolved against the page's folder and cleaned.
// For example, "img/../a.png" in /r/p.html gives /r/a.png. An unreadable page gives an empty list.
QStringList picturesOfPage(const QString &pageFile)
{
    QFile f(pageFile);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString page = QString::fromLatin1(f.readAll());
    const QDir folder = QFileInfo(pageFile).absoluteDir();
    QStringList pictures;
    static const QRegularExpression address(QStringLiteral(R"re((?:src|background)="([^"]+)")re"),
                                            QRegularExpression::CaseInsensitiveOption);
    for (auto it = address.globalMatch(page); it.hasNext();)
        pictures << QDir::cleanPath(folder.absoluteFilePath(it.next().captured(1)));
    return pictures;
}
