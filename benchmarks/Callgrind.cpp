/*
 * Reads back the counts callgrind dumped into dir. Each cg.out* file takes its label from the
 * client request that triggered the dump and its count from the smaller of its totals and summary.
 * Only dumps labelled "bw:" that carry a count are kept, and files, when given, receives each
 * dump's file name.
 */
#include "Callgrind.h"

#include <QDir>
#include <QFile>

namespace bench {

std::map<QString, qint64> dumpedCounts(const QString &dir, std::map<QString, QString> *files)
{
    std::map<QString, qint64> counts;
    const QStringList names = QDir(dir).entryList({QStringLiteral("cg.out*")}, QDir::Files);
    for (const QString &name : names) {
        QFile f(dir + QLatin1Char('/') + name);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        QString label;
        qint64 total = -1;
        while (!f.atEnd()) {
            const QByteArray line = f.readLine().trimmed();
            static const QByteArray trigger = "desc: Trigger: Client Request: ";
            if (line.startsWith(trigger)) {
                label = QString::fromLatin1(line.mid(trigger.size()));
            } else if (line.startsWith("totals:") || line.startsWith("summary:")) {
                const qint64 count = line.mid(line.indexOf(':') + 1).trimmed().split(' ').value(0).toLongLong();
                // The first count found is kept, then the smaller one; a dump with neither line
                // stays at -1 and is dropped.
                total = total < 0 ? count : qMin(total, count);
            }
        }
        if (label.startsWith(QLatin1String("bw:")) && total >= 0) {
            counts[label] = total;
            if (files)
                (*files)[label] = f.fileName();
        }
    }
    return counts;
}

} // namespace bench
