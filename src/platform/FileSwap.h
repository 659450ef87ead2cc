#pragma once

#include <QByteArray>

// Replacing a file whole, so that its name always holds the old bytes or
// the whole new ones, whenever the program stops. Every save of the
// program's files goes through here.
//
// A file kept as a symbolic link (a set file linked to a folder kept
// elsewhere) is written at the link's target, the link left as it is: the
// new file is made in the target's folder and takes the target's name.
//
// By default the new bytes are written into a spare file kept in the same
// folder (the hidden ".spare"), which then trades places with the old file
// in one step, and the old file becomes the spare that the next replace in
// that folder writes over. A folder whose files are replaced again and
// again (the page cache, the set file after every stock) thus costs the
// file system no new file and no freed one per write. Where the file
// system cannot swap two names, the spare is renamed over the old file
// instead. A file new to the folder, or any file when no spare is to be
// kept (files in folders of the user's own), is written beside it under a
// hidden temporary name of its own that then takes the file's name. The
// new file keeps the old one's permissions.

struct SwapOptions
{
    bool reserveRoom = false; // take the file's room before writing, so a full disk fails at once
    bool keepSpare = true;    // false: no spare is kept in the folder
    bool sync = false;        // wait until the bytes and the new name are on the disk
    int fault = 0;            // tests: an error number the write fails with
    int exchangeFault = 0;    // tests: an error number trading the two names fails with
};

// target: the file's encoded full path. 0 when the file holds the bytes,
// else the system's error number; the file is then as it was.
int swapInFile(const QByteArray &target, const QByteArray &bytes, const SwapOptions &options = {});

// The file a path names once its symbolic links are followed to the end
// (the path itself when it is no link; the last target named when a link
// leads nowhere, so that a write makes it).
QByteArray linkTarget(const QByteArray &path);

// The spare's encoded path for a file at target (a link's target).
QByteArray spareFileFor(const QByteArray &target);
