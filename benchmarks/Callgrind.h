#pragma once

// Counting by callgrind from inside a benchmark: its client requests where
// valgrind's header is installed (none elsewhere), and the counts it dumped.

#include <QString>

#include <map>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define BW_HAVE_CALLGRIND 1
#else
#define BW_HAVE_CALLGRIND 0
#define RUNNING_ON_VALGRIND 0
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(label) ((void)(label))
#endif

namespace bench {

// One stretch of a run counted on every thread of the process: the counts
// zeroed where it starts and dumped under its label where it ends. (A
// toggle of collection would count the calling thread only: callgrind runs
// with collection on from the start, --collect-atstart=yes, its default.)
inline void startCount()
{
    CALLGRIND_ZERO_STATS;
}

inline void endCount(const QString &label)
{
    CALLGRIND_DUMP_STATS_AT(label.toLatin1().constData());
}

// Called once before the first count: the first dump of a process carries
// into its call graph the costs of the threads before it (its "totals" do
// not), which would fill that count's profile; one dump set aside first.
inline void setAsideFirstDump()
{
    startCount();
    endCount(QStringLiteral("set aside"));
}

// The counts callgrind dumped (CALLGRIND_DUMP_STATS_AT, each label starting
// "bw:") into DIR/cg.out*, by label; files, where given, the dump of each.
// A dump tells its count twice, and either may hold costs from before the
// count began: its "summary" those since the last dump where no dump came
// before (set one aside), its "totals" costs left over from before the
// count (a dump at once after a zero shows hundreds of thousands there,
// and a few hundred in its summary). The smaller of the two is taken.

std::map<QString, qint64> dumpedCounts(const QString &dir, std::map<QString, QString> *files = nullptr);

} // namespace bench
