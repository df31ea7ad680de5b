#pragma once
// Text files of the program (history texts, print file, reports, tips) are GBK with CR LF.
#include <QString>
#include <QStringList>
#include <optional>

// All lines of a GBK text file (CR LF or LF line ends), or nothing when it cannot be read.
std::optional<QStringList> readGbkLines(const QString& path);
// Writes the lines, each ended by CR LF, all or nothing. False when it could not be written.
bool writeGbkLines(const QString& path, const QStringList& lines);
// GBK encoding and decoding of one text.
QByteArray toGbk(const QString& text);
QString fromGbk(const QByteArray& bytes);
