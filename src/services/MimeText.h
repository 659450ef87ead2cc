#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Text as mail and news carry it: the forms a plain-text message needs
// beyond ASCII (UTF-8 sent quoted-printable, header words encoded), and
// the reading back of what other programs send.

// The longest line a mail may carry on the wire, its CR LF not counted.
inline constexpr int MaxMailLineOctets = 998;

// The text with its line breaks taken out: a header value or an address in
// a command is one line, so CR and LF cannot add a header or a command.
QString oneLine(QString value);

// True when the text can go as it is: ASCII only and no line longer than
// MaxMailLineOctets (lines end at CR, LF or CR LF).
bool plainAsciiFits(const QString &text);

// The UTF-8 bytes of text, quoted-printable: lines of at most 76
// characters (soft breaks "=" where a line is longer), line ends CR LF.
QByteArray quotedPrintable(const QString &text);

// The longest line that holds an encoded word, its CR LF not counted.
inline constexpr int MaxEncodedLine = 76;

// One header field as it goes on the wire, without its closing CR LF:
// "Name: value". Line breaks in the value are dropped first. The value
// goes as it is when it is ASCII and the whole line stays within
// MaxMailLineOctets; otherwise as UTF-8 encoded words ("=?UTF-8?B?...?="),
// each at most 75 characters, on lines of at most MaxEncodedLine
// characters (the field's name counted), folded with CR LF and a blank.
QByteArray headerField(const QString &name, const QString &value);
// Whether the field goes as plain ASCII text (headerField writes no encoded word).
bool plainHeaderFits(const QString &name, const QString &value);

// An address field ("From", "To"): the name and the address in angle
// brackets, "Jo Investor <jo@example.org>"; the address alone when the
// name is empty or the address itself, the name alone when there is no
// address. A name with characters an address field cannot hold bare is
// quoted, one beyond ASCII encoded as headerField does.
QByteArray mailboxField(const QString &field, const QString &name, const QString &address);
// Whether mailboxField writes no encoded word.
bool plainMailboxFits(const QString &field, const QString &name, const QString &address);

// Header text as received (one byte a character): its encoded words
// decoded; bytes outside them read as UTF-8 when they are valid UTF-8,
// else as Latin-1.
QString decodeHeaderText(const QString &raw);

// The charset parameter of a Content-Type value, lower case ("" when none).
QString charsetOf(const QString &contentType);

// A body as received (one byte a character) in its declared transfer
// encoding (quoted-printable, base64, or none) and charset (Latin-1 when
// none).
QString decodeBody(const QString &raw, const QString &contentType, const QString &transferEncoding);

// Bytes in a named charset, any the system's converter knows (KOI8-R,
// ISO-8859-2, windows-1252, Shift_JIS, ...); a byte that is no character
// there is taken as Latin-1. A charset the converter does not know is read
// as Latin-1, and logged once in the error log.
QString decodeCharset(const QByteArray &bytes, const QString &charset);
