#pragma once

#include "text/CharScan.h"
#include "text/TableWalk.h"

#include <QString>
#include <QStringView>
#include <QVarLengthArray>

#include <initializer_list>
#include <utility>

// A page's tables as the sheets read them: the table words in lower case,
// the searches for a table's start and end, and a cell's text. The walk
// over a table's rows and cells is TableWalk (text/TableWalk.h).

// "TABLE", "Table", "TR", "Tr", "TD", "Td" to lower case inside the tags
// (other forms stay, and so does the text between the tags).
QString lowerTableTags(QString text);
// Where `what` first stands in lowerTableTags(text) at or after from; -1
// when nowhere. Only as much of the text is lowered as the search needs.
qsizetype findInLowered(QStringView text, QStringView what, qsizetype from = 0);
// Whether `what` stands inside a tag of text somewhere (the nearest "<" or
// ">" before it a "<"): taking it out there could join a table word.
bool standsInTag(QStringView text, QStringView what);
// Where the first "<table" at or after from stands in lowerTableTags(text)
// ("<table", "<TABLE" or "<Table" in text); -1 when nowhere.
qsizetype tableOpeningIn(QStringView text, qsizetype from);
// Where the first "</table>" at or after from stands in lowerTableTags(text)
// ("</table>", "</TABLE>" or "</Table>" in text); -1 when nowhere.
qsizetype tableEndIn(QStringView text, qsizetype from);
// The same where no tab and no "</html>" stands in text before that end
// (from the text's start); -1 otherwise. The page then reads as it would
// cut at its "</html>" with its tabs dropped.
qsizetype tableEndBeforeTabs(QStringView text, qsizetype from);

// A page as a clean-up leaves it that puts the table words of its tags in
// lower case ("TH" and "Th" as "td" too where `words` reads headings as
// cells) and then takes texts out of it, in that order, read with searches
// that keep letter case: letters that a removal joins into a writing the
// lowering changes are no table word ("<T&nbsp;D>" is no cell,
// "<t&nbsp;d>" is one). Where no text taken out stands inside a tag,
// taking them out first leaves the same page but for its tags' table
// words, which are then read where they stand in every writing (the page
// is not lowered); else the page is lowered first and its table words are
// read only as they then stand.
struct LoweredPage
{
    // `words`: AnyCase or AnyCaseWithHeadings. The texts are taken out in
    // the order given; none holds a "<" or ">".
    LoweredPage(QString page, TableWords words, std::initializer_list<QStringView> removed);

    QString text;     // the page with the texts taken out
    TableWords words; // the writings of the table words a walk reads in it

    // Where `what` stands in the cleaned page at or after from (a text that
    // lowering the headings can neither make nor break); -1 when nowhere.
    qsizetype find(QStringView what, qsizetype from = 0) const;
    // Where its first "<table" and its first "</table>" at or after from stand.
    qsizetype tableOpening(qsizetype from) const;
    qsizetype tableEnd(qsizetype from) const;
};

// Where needle stands in text at or after from (0-based), -1 when nowhere;
// the walk's own search, for short needles in text thick with tags.
qsizetype findText(QStringView text, QStringView needle, qsizetype from = 0);

// A cell's text as every sheet shows it (text/CellText.h): tags dropped,
// "&amp;" as "&", blanks trimmed.
QString cellText(const QString &cellHtml);
QString cellTextOf(QStringView cellHtml); // the same for a part of a longer text
// The same with its blanks kept (HtmlText with "&amp;" read as "&").
QString untrimmedCellText(QStringView cellHtml);
// The text of html by that rule, "&amp;" read as "&" where ampAsChar, its
// blanks trimmed where trim; null when it is empty.
QString cellTextBy(QStringView html, bool ampAsChar, bool trim);
// cellTextOf's text read into buffer, without a string of its own: a view
// of buffer, null when it is empty.
QStringView cellTextInto(QStringView cellHtml, QVarLengthArray<char16_t, 256> &buffer);
