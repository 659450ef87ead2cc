#pragma once

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

// The desktop's opener (xdg-open) first on PATH for as long as it lives: a
// script that notes the address it is handed in "got", runs for runSeconds,
// notes "exited" and exits with the status given (3: no browser); or, with
// Cannot, one that cannot be started at all (its interpreter is missing).
struct BrowserStandIn : QTemporaryDir
{
    enum Start { Starts, Cannot };
    const QByteArray oldPath = qgetenv("PATH");

    explicit BrowserStandIn(int exitStatus, double runSeconds = 0, Start start = Starts)
    {
        QFile script(filePath(QStringLiteral("xdg-open")));
        if (!script.open(QIODevice::WriteOnly))
            qFatal("cannot write the browser stand-in");
        script.write((start == Cannot ? QByteArray("#!/nonexistent/sh\n") : QByteArray("#!/bin/sh\n"))
                     + "echo \"$1\" >> \"${0%/*}/got\"\n"
                     + (runSeconds > 0 ? "sleep " + QByteArray::number(runSeconds) + "\n" : QByteArray())
                     + "echo exited >> \"${0%/*}/got\"\nexit " + QByteArray::number(exitStatus) + "\n");
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", QFile::encodeName(path()) + ':' + oldPath);
    }
    ~BrowserStandIn() { qputenv("PATH", oldPath); }

    // The addresses it was handed, one a line, each followed by "exited"
    // once it is about to exit.
    QByteArray got() const
    {
        QFile f(filePath(QStringLiteral("got")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};
