#pragma once
// The text files the program reads and writes (history texts, print file, reports, tips), which
// are GBK with CR LF.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// All lines of a GBK text (CR LF, LF or CR line ends). A text that begins with UTF-8's
// byte-order mark is read as UTF-8, without the mark.
QStringList gbkTextLines(const QByteArray& bytes);
// The same of a file, or nothing when it cannot be read.
std::optional<QStringList> readGbkLines(const QString& path);
// The lines as a GBK text, each ended by CR LF.
QByteArray gbkTextBytes(const QStringList& lines);
// Writes the lines so, all or nothing. False when it could not be written.
bool writeGbkLines(const QString& path, const QStringList& lines);
// Whether the file at path can be read and every line of it that holds anything is one of
// `among`.
bool fileLinesAmong(const QString& path, const QStringList& among);
// GBK encoding and decoding of one text.
QByteArray toGbk(const QString& text);
QString fromGbk(const QByteArray& bytes);
