#pragma once

#include <QList>
#include <QString>

#include <utility>

// Text and HTML helpers of the page parsers and sheet fillers. Every
// search here is case-sensitive, and the parsers depend on these exact rules.
// (FormatP, NumOrZero and ReplaceFromArray, which work on the program's
// values and error log, are in core/ValueHelpers.h.)

// The text of an HTML cell fragment. In s (which the caller sees changed),
// BrToCrLf turns "<br>" into CR LF and AmpToChar "&amp;" into "&". GetLink
// returns the double-quoted target of the first <A href="..."> (written
// A HREF, A Href, a href or A href), "" when there is none. Otherwise the
// tags are stripped: text before the first ">" is dropped (the callers pass
// fragments that start inside an opening tag) and nothing is decoded or
// trimmed ("&nbsp;" stays).
QString HtmlText(QString &s, bool BrToCrLf, bool AmpToChar, bool GetLink);
// What GetLink gives for s as it stands (no "&amp;" read).
QString LinkTarget(QStringView s);
// Where that target stands in s, as the page wrote it (null when there is
// none): LinkTarget gives it as it stands unless it holds a blank.
QStringView linkTargetIn(QStringView s);

// The n-th table of a page (1 = the first), from its "<table" up to but not
// including its first "</table"; an inner table counts as a table of its own.
// "<TABLE" and "<Table" in html are rewritten to "<table" (the caller sees
// that). "" when there are fewer than n tables or n < 1.
QString GetTable(QString &html, short n);
// The same table from a text left as it is (its "<TABLE" and "<Table" read
// as "<table"), for a caller that has no more use for the text.
QString GetTableOf(QStringView html, short n);
// The same table cut out of html where it stands, with no copy.
QString GetTableOf(QString &&html, short n);

// Every `what` taken out of text, left to right as QString::remove takes
// them, by the eight-at-a-time scan; a text without one is not touched.
void removeAll(QString &text, QStringView what);
// Every letter `from` in text made `to`, the same way.
void replaceLetter(QString &text, char16_t from, char16_t to);

// Each (from, to) pair applied in order inside the tags of text only (a tag
// runs from a "<" to the next ">"; an unclosed one to the end); the text
// between tags is kept as the page has it.
QString ReplaceInTags(QString text, const QList<std::pair<QString, QString>> &steps);
