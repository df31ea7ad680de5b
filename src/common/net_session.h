#pragma once
// What a player's session knows of the net of replaced copies ("数字历史号码/已替换") and of the
// user's kept files, so that a tidy plans on what earlier ones read and an entry's tidy reads no
// file. The program's state holds it (Module1::ReplacedNet) for as long as the user is entered,
// and starts a fresh one with the rest of that state; only the replaced copies' module
// (history/keeping/replaced_copies) reads or writes it.
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <memory>
#include <vector>

#include "storage/file_memo.h"

struct NetSession {
    // Draws as the session knows a file to hold them (the keys of draws, sorted), shared: a tidy's
    // plan keeps what it counted on whatever the memo learns meanwhile. Null where the file holds
    // anything but draws.
    using KnownDraws = std::shared_ptr<const std::vector<qint64>>;
    // What the session read or wrote of each file, with the bytes the file held then.
    FileMemo<KnownDraws> files;
    // The file a read is taking: no tidy lets it go meanwhile.
    QString inUse;
    // How many tidies the session ran, any caller's.
    quint64 tidies = 0;
};
