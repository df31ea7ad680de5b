#pragma once
// A history database of our schema, as the download server of the online update serves it.
#include <QByteArray>
#include <QString>
#include <array>
#include <vector>

// Makes a history database in dir holding the draws (issue, three digits) with their
// statistics and omission rows, and returns its bytes; without Gailv when withGailv is false.
// g is left as it was.
QByteArray historyDatabaseBytes(const QString& dir, const std::vector<std::array<int, 4>>& draws,
                                bool withGailv = true);
