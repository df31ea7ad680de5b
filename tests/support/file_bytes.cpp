/*
 * Reads a whole file, or gives a marker where opening fails.
 */
#include "support/file_bytes.h"

#include <QFile>

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}
