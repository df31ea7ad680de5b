#pragma once
// Database files at long paths. SQLite's own file layer on Unix takes paths of at most 512
// bytes (its MAX_PATHNAME, the VFS's mxPathname) and keeps fixed buffers of that size, so a
// longer path cannot be opened however it is given: a relative path is made absolute first,
// and a layer that merely claims a larger limit overflows those buffers. A user's history
// database lies two names deep below the program folder, and both names come from the
// user's name, so such paths are real.
#include <QByteArray>

// The name of the file layer to open `path` (in the file system's encoding) with: nothing
// (SQLite's default) for a path SQLite's own layer takes, else a layer of ours that stands in
// front of it and hands it each long path as "/proc/self/fd/<its folder>/<file>", a short
// name the kernel resolves. Registered on first use.
const char* fileLayerFor(const QByteArray& path);
