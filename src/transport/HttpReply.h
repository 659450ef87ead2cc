#pragma once

#include <QString>

// A reply as the socket client receives it (status line, headers, empty
// line, body; one byte a character). "" when it is a whole page: the
// status 200 and, when the headers promise a length, at least that many
// bytes of body. Otherwise what is wrong with it, in words: "no reply",
// the status line of an error page, or how far a page was cut short.
QString replyFault(const QString &reply);
