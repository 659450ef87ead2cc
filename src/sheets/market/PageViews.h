#pragma once

#include "core/VbString.h"

#include <QString>
#include <QStringView>

// What vb::Mid(text, start, length) gives (start counted from 1), as a view
// of text: the same checks and errors, no copy.
inline QStringView midView(const QString &text, int start, int length)
{
    if (start < 1 || length < 0)
        vb::raise(vb::InvalidCall);
    if (start > text.size())
        return {};
    return QStringView(text).mid(start - 1, length);
}
