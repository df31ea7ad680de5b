#pragma once
// Scratch folders the program makes beside a file it works on (hidden, named after the file
// and the work, six characters QTemporaryDir chooses), and the clean-up of those that a
// process ending half way left.
#include <QRegularExpression>
#include <QString>

// A scratch folder's template for QTemporaryDir beside `name` in `folder`: ".<name><mark>XXXXXX".
QString scratchTemplate(const QString& folder, const QString& name, const QString& mark);
// The names scratchTemplate gives for `name`, or for any name when it is empty.
QRegularExpression scratchNames(const QString& name, const QString& mark);

// Removes the entries of `folder` whose whole names match `names`, touching only what the
// program made: a folder with the files in it, and a link as a link. Nothing is followed
// through a link, so nothing outside `folder` is touched; a folder inside a scratch folder
// (the program makes none) keeps it where it is.
void removeLeftScratch(const QString& folder, const QRegularExpression& names);
