#pragma once
// The games the download server offers, and where a game's downloaded history text goes. Apart
// from the download itself so that the sweep of what an ended download left knows the names.
#include <QString>
#include <QStringList>

// The games the server offers, in the picker's order; a game's index is its position.
const QStringList& updateGames();
bool isUpdateGame(const QString& game);

// The downloaded text of a game: "数字历史号码/<game>.Txt" in the program folder.
QString downloadedTextPath(const QString& game);
// Whether `name` is the name of a game's downloaded text.
bool isDownloadedTextName(const QString& name);
