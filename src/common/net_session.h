#pragma once
// What a player's session knows of the net of replaced copies ("数字历史号码/已替换") and of the
// user's kept files, so that a tidy plans on what earlier ones read and an entry's tidy reads no
// file once the session's first tidy read them. The program's state holds it (Module1::ReplacedNet)
// for as long as the user is entered, and starts a fresh one with the rest of that state; only the
// replaced copies' module (history/keeping/replaced_copies) reads or writes it.
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <ctime>
#include <map>
#include <memory>
#include <vector>

#include "storage/file_memo.h"

// A file's look, as lstat gives it: its size, times and inode. It can say that a file changed,
// never that it did not.
struct FileLook {
    qint64 size = 0;
    timespec modified{};
    timespec changed{};
    quint64 inode = 0;
    quint64 device = 0;
    bool operator==(const FileLook& other) const {
        return size == other.size && modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec &&
               changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec &&
               inode == other.inode && device == other.device;
    }
};

struct NetSession {
    // Draws as the session knows a file to hold them (the keys of draws, sorted), shared: a tidy's
    // plan keeps what it counted on whatever the memo learns meanwhile. Null where the file holds
    // anything but draws.
    using KnownDraws = std::shared_ptr<const std::vector<qint64>>;
    // What the session read or wrote of each file, with the bytes the file held then.
    FileMemo<KnownDraws> files;
    // The files of the folder a tidy judged held elsewhere but could not let go (another program
    // held them, or held one when it came here), each with its look once put back: one that still
    // looks so and is still held is not taken aside and read again, however many tidies follow.
    std::map<QString, FileLook> notLetGo;
    // The file a read is taking: no tidy lets it go meanwhile.
    QString inUse;
    // How many tidies the session ran, any caller's.
    quint64 tidies = 0;
    // Whether a tidy of this session read every file of the net it did not know: files an earlier
    // session left there (a copy a viewer held to that session's end, say) are judged once, by the
    // session's first tidy, and an entry's tidy reads no file after.
    bool readWhole = false;
};
