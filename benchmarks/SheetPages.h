#pragma once

// What the sheet programs share: every data sheet by name, and the cached
// pages grown to a size by copies of one of their rows.

#include "BenchSite.h"

#include "support/TempProfile.h"
#include "support/site/FixtureSite.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace bench {

struct Sheet
{
    const char *name;
    std::function<void()> fill;
    // For a sheet that shows one of its page's tables: the cache file and
    // the text its table follows, that table grown for it.
    const char *file = nullptr;
    const char *after = nullptr;
};

// Every data sheet a stock's pages and the market pages fill, in one order.
std::vector<Sheet> sheets();

// The cached pages an update run left (the reports' folder aside), by path.
QHash<QString, QByteArray> cachedPages();

// The grown pages' copies: as users have them, each copy's numbers varied
// (seeded, the same every run), or each the same as the row copied, so
// that whatever a sheet keeps by a cell's text finds it again.
enum class GrownRows { Distinct, Identical };

// The page grown to about `bytes` by copies of a middle row of its longest
// table. Where that table stands inside another table's cell it lists the
// labels of a table of a fixed shape (an estimates table's rows), and so
// does every table of such a page: the page's last table is repeated
// instead, for the sheets to pass over.
// With `after`, the first table after that text is grown instead (a page
// that lists several sheets' tables, each sheet showing its own).
// A comma-separated page (an option chain: a heading line, then one line
// of fields per option, each ended by CR LF) grown to about `bytes` by
// copies of its middle data line (the one with most fields, from the
// middle on), set after it. Empty when the page cannot be grown.
// Each copy's numbers take other digits of the same shape (sign, grouping,
// decimal point, number of digits kept), unless the rows are identical.
QByteArray grown(const QByteArray &page, qsizetype bytes, const QByteArray &after = QByteArray(),
                 GrownRows kind = GrownRows::Distinct);

// A fresh profile whose set holds ACME (the stock the fixture site has
// every per-symbol page for), IBM and BOLT, each page of every sheet cached
// by an update run over the fixture site in the real main window.
class CachedSheets
{
public:
    // False when the fixture site does not start.
    bool start();
    static QString stock() { return QStringLiteral("ACME"); }
    QString host() const { return m_site.host(); }
    Window &view() { return *m_view; }

private:
    TempProfile m_profile;
    FixtureSite m_site;
    std::optional<Window> m_view;
};

} // namespace bench
