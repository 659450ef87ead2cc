#pragma once

#include <QString>

#include <optional>

// Text from outside (a record's field, a cell of a cached page, the
// exchange's chain, a link target on a page) as the reports write it into
// their own markup: it stays text, and a link goes to the web only.
namespace report {

// Page text or a record's field between the program's own tags: "<" and
// ">" as references, so that it opens no tag; the references it holds
// ("&amp;", "&nbsp;") read as they did on the page.
QString asText(const QString &text);

// Plain text (a field of the chain, a symbol): every "&", "<", ">" and
// double quote as a reference, so it reads as it stands, also inside a
// double-quoted attribute. (The page is written in 8 bits: a wider
// character, which only a link's numeric reference gives, becomes "?".)
QString plainText(const QString &text);

// An address taken from a page as the value of the program's own
// double-quoted link: its references read as a browser reads them, then
// written back so that the browser reads exactly that. Only a web address
// (http or https with a host) or a path with neither scheme nor host of
// its own is given; anything else (javascript:, file:, "//" another host)
// is nothing, and the caller writes no link.
std::optional<QString> linkAddress(const QString &address);

} // namespace report
