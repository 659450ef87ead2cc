#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// The system's word on the folders the path resolver keeps the names of
// (inotify): every entry made, removed or renamed in a watched folder, by
// this program or any other on this machine, is queued before the call that
// made it returns. A look-up that reads the queue first so knows every
// change made before it, however coarse the file system's clock; the queue
// is also read as events come, whenever the program's event loop runs, so
// that it does not overflow while the program waits.
namespace folderwatch {

// A watch on the folder; -1 where there is none to rely on: the system
// gives none (its limits), the folder is on a file system whose changes
// made on other machines it would not tell (a network share), or the
// folder is watched already under another path.
int add(const QString &folder);
void remove(int watch);

struct Event
{
    enum Kind {
        Entry,      // `name` in the watched folder changed: made, removed or renamed
        FolderGone, // the watched folder itself was removed, moved or unmounted; its watch is over
        Lost,       // events were lost (or the watches are no longer this process's): any folder may have changed
    };
    Kind kind = Entry;
    int watch = -1;
    QByteArray name; // as the folder lists it
};

// Every event queued since the last call, in order.
void takeEvents(const std::function<void(const Event &)> &seen);

// What reads the queue (with takeEvents) when events come while the event
// loop of the application's thread runs.
void whenEventsCome(const std::function<void()> &read);

} // namespace folderwatch
