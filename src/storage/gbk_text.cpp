#include "storage/gbk_text.h"

#include <QFile>
#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>

#include "storage/all_or_nothing.h"

QByteArray toGbk(const QString& text) {
    QStringEncoder encoder("GBK");
    return encoder.encode(text);
}

QString fromGbk(const QByteArray& bytes) {
    QStringDecoder decoder("GBK");
    return decoder.decode(bytes);
}

QStringList gbkTextLines(const QByteArray& bytes) {
    // A text saved by an editor as UTF-8 may begin with the byte-order mark; the mark is no
    // part of the first line, and the rest is UTF-8.
    static const QByteArray utf8Mark = QByteArrayLiteral("\xEF\xBB\xBF");
    QString text = bytes.startsWith(utf8Mark) ? QString::fromUtf8(bytes.sliced(utf8Mark.size()))
                                              : fromGbk(bytes);
    // Line ends of any system: CR LF, LF, or a lone CR as old editors save.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();  // final line end
    return lines;
}

std::optional<QStringList> readGbkLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    return gbkTextLines(bytes);
}

QByteArray gbkTextBytes(const QStringList& lines) {
    QString text;
    for (const QString& line : lines) {
        text += line;
        text += QStringLiteral("\r\n");
    }
    return toGbk(text);
}

bool writeGbkLines(const QString& path, const QStringList& lines) {
    return saveFile(path, gbkTextBytes(lines));
}

bool fileLinesAmong(const QString& path, const QStringList& among) {
    const std::optional<QStringList> own = readGbkLines(path);
    if (!own) return false;
    const QSet<QString> set(among.begin(), among.end());
    return std::ranges::all_of(*own, [&set](const QString& line) {
        return line.trimmed().isEmpty() || set.contains(line);
    });
}
