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
#define CALLGRIND_TOGGLE_COLLECT
#define CALLGRIND_DUMP_STATS_AT(label) ((void)(label))
#endif

namespace bench {

// The counts callgrind dumped (CALLGRIND_DUMP_STATS_AT, each label starting
// "bw:") into DIR/cg.out*, by label; files, where given, the dump of each.
std::map<QString, qint64> dumpedCounts(const QString &dir, std::map<QString, QString> *files = nullptr);

} // namespace bench
