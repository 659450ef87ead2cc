#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// HTML pages read back the way a browser's tokenizer reads them (Python's
// html.parser, run once for a whole list of files): every start tag with
// its attributes, their values with references read, and the page's text.
struct ParsedElement
{
    QString name;
    QList<QPair<QString, QString>> attributes;

    // The element's name and its attributes' names, sorted: "a href".
    QString kind() const;
};

struct ParsedPage
{
    QList<ParsedElement> elements;
    QString text;
};

// One page per file, in order; empty when python3 could not read them
// (*error then says why).
QList<ParsedPage> parseHtmlFiles(const QStringList &files, QString *error);

// Whether a browser following this link address (an attribute value as
// read) stays on the web: an http or https address, or a path with no
// scheme and no host of its own (one that stays on the page's site).
bool isWebOrLocalPath(const QString &address);
