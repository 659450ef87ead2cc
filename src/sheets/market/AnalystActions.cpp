#include "sheets/market/AnalystActions.h"

#include "core/DataDir.h"
#include "sheets/DataSheet.h"
#include "text/TextHelpers.h"
#include "text/VbString.h"

namespace {

struct Member
{
    const char *key;
    const char *heading;
    const char *title;
    int cols;
    QList<int> links;
    QList<Variant> widths;
    const char *noData;
};

// The member's table: the first one after its heading, as the page reads
// with its tabs taken out, the table words of its tags in lower case ("TH"
// and "Th" read "td"), then its "&#187;"s taken out. A page without the
// heading has no such sheet (never another table shown in its place).
SheetTable memberTable(QString text, const Member &m, bool coverage)
{
    if (coverage) {
        text = keepHtml(ReplaceInTags(std::move(text), {{QStringLiteral("HTML"), QStringLiteral("html")},
                                                        {QStringLiteral("Html"), QStringLiteral("html")}}));
    }
    removeAll(text, u"\t");
    LoweredPage page(std::move(text), TableWords::AnyCaseWithHeadings, {u"&#187;"});
    // "TH" and "Th" made "td" leave the headings (no "t" before a "d" in
    // them, none starting with "d").
    const qsizetype heading = page.find(QString::fromLatin1(m.heading));
    if (heading < 0)
        vb::raise(vb::InvalidCall);
    // From the first "<table" after the heading's first letter up to the
    // next "</table>"; either one missing fails the page.
    const qsizetype start = page.tableOpening(heading + 1);
    const qsizetype stop = start < 0 ? -1 : page.tableEnd(start);
    if (stop < 0)
        vb::raise(vb::InvalidCall);
    return partOf(std::move(page), start, stop);
}

void fill(const Member &m, bool coverage, FillTarget where)
{
    SheetSpec s;
    s.key = QLatin1String(m.key);
    s.cachePath = DataDir + QStringLiteral("/Cache/DataSheet/UpDown.Sh");
    s.noDataText = QLatin1String(m.noData);
    s.hourglass = true;
    s.cut = [m, coverage](QString page) { return memberTable(std::move(page), m, coverage); };
    s.rows = 1;
    s.cols = m.cols;
    s.firstRow = 0;
    s.nextRowHeight = 0;
    // Every cell is written, empty or not; link looks from row 1 on.
    s.cell = [links = m.links](SheetWalk &walk, const SheetCell &cell) {
        walk.write(walk.col, cell.text);
        if (walk.row > 0 && links.contains(walk.col))
            walk.linkLook(walk.col);
        ++walk.col;
    };
    s.aligns = QList<Variant>(m.cols, 1);
    for (int c = 0; c < m.cols; ++c)
        s.centredHeaders << c;
    s.title.text = QLatin1String(m.title);
    s.title.col = 0;
    s.title.backColor = 0xFFFFFF;
    s.rowHeights = {{0, 2}, {1, 2}, {-1, 0}};
    s.widths = m.widths;
    s.onBadPage = SheetFailure::NoData;
    s.onOtherError = SheetFailure::EmptyCell;
    FillSheet(s, where);
}

} // namespace

void FG_Upgrades(FillTarget where)
{
    fill({"Upgrade", "<big><b>Upgrades</b></big>", "Upgrades", 6, {1, 5}, {25, 12, 25, 12, 12, 10},
          "Brindlewick do not have additional information for Upgardes"},
         false, where);
}

void FG_Downgrades(FillTarget where)
{
    fill({"Downgrade", "<big><b>Downgrades</b></big>", "Downgrades", 6, {1, 5}, {25, 12, 25, 12, 12, 10},
          "Brindlewick do not have additional information for Downgrades"},
         false, where);
}

void FG_Coverage(FillTarget where)
{
    fill({"Coverage", "<big><b>Coverage Initiated</b></big>", "Coverage Initiated", 5, {1, 4}, {25, 12, 27, 20, 12},
          "Brindlewick do not have additional information for Coverage Initiated"},
         true, where);
}
