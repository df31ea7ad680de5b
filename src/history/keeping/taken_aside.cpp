/*
 * Moves a file to a name derived from its path and back again, so a take and its put-back share no
 * state but that path and the suffix.
 */
#include "history/keeping/taken_aside.h"

#include <QFileInfo>

#include "storage/plain_files.h"
#include "storage/where_none_stands.h"

namespace {

const QString kTakenSuffix = QStringLiteral(".taken");

}  // namespace

QString takenPathOf(const QString& path) { return path + kTakenSuffix; }

QString pathTakenFrom(const QString& taken) {
    return taken.endsWith(kTakenSuffix) ? taken.chopped(kTakenSuffix.size()) : QString();
}

PlacedWhereNoneStood moveToTakenName(const QString& path) {
    return placeWhereNoneStands(path, takenPathOf(path), Placing::PlayersFileToProgramsName);
}

PutBack putBackTaken(const QString& path) {
    const QString taken = takenPathOf(path);
    // With nothing at the taken name, a repeated call gives Back; a folder there gives Waits and
    // is not moved.
    if (!isPlainFile(taken)) return QFileInfo::exists(taken) ? PutBack::Waits : PutBack::Back;
    const PlacedWhereNoneStood back =
        placeWhereNoneStands(taken, path, Placing::PlayersFileToPlayersName, true);
    if (back.failure.isEmpty()) return PutBack::Back;
    return back.occupied ? PutBack::Occupied : PutBack::Waits;
}
