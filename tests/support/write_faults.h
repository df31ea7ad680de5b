#pragma once
// Write faults on demand: once armed, the Nth write of the program fails, or the process ends
// just before it as at a power cut. Writes are the
// writes, syncs and truncations of every SQLite file (through a file system registered as
// SQLite's default, wrapping the real one) and the steps of changing a file through the
// file layer (a save's bytes and its final rename, a removal). The count starts when a test arms
// it, so connections opened before count nothing until then.
#include <QString>
#include <QStringList>
#include <vector>

namespace write_faults {

enum class Kind {
    IoError,   // the write fails with an I/O error, once
    DiskFull,  // the write fails because the disk is full, once
    Kill,      // the process ends before the write, as at a power cut (exit status kKilledStatus)
};

// The exit status of a process that a Kill ended.
constexpr int kKilledStatus = 86;

// Registers the failing file system as SQLite's default, and hooks and watches the file
// layer. Every connection opened afterwards goes through it; idempotent.
void install();

// Counts writes from now; the nth one fails with `kind`. n = 0 counts without failing.
void arm(int n, Kind kind);
// Stops counting; the number of writes since arm.
int disarm();
// Whether the armed write was reached and failed.
bool fired();

// What the failed write was (for test output), e.g. "write filnum.mdb-wal".
QString firedAt();
// What each write counted since arm was, in order, named as firedAt names them.
QStringList writesMade();

// Every rename of the file layer that puts a file at path is refused from now on, as by a
// disk that takes no more renames there, without counting; an empty path ends it.
void refuseRenamesTo(const QString& path);

// A file put in place by the file layer's rename since arm, and the database files (as SQLite
// names them, "-wal" and all) that had been written by then, and of those, the ones whose
// last writes had not been synced: a power cut at the rename would lose those writes and
// keep the renamed file.
struct RenameSeen {
    QString path;
    QStringList written;
    QStringList unsynced;
};
std::vector<RenameSeen> renamesSeen();

// A file the file layer renamed since arm, into place or aside (its new name), and whether
// the very next thing the layer did was to sync the file's folder. Until then the rename is
// only in the system's cache: a power cut may undo it while later steps that count on it
// survive.
struct RenameMade {
    QString path;
    bool folderSynced = false;
};
std::vector<RenameMade> renamesMade();

}  // namespace write_faults
