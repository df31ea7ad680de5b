/*
 * Turns GBK files into lines and back, and saves, renames, removes and restores files for other
 * code. Writing goes from lines through toGbk to saveFile; reading comes back through fromGbk.
 * saveFile, renameOver and removeFile ask one process-wide hook before they act, so that a chosen
 * step can be made to fail.
 */
#include "common/text_file.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <cstdio>

QByteArray toGbk(const QString& text) {
    QStringEncoder encoder("GBK");
    return encoder.encode(text);
}

QString fromGbk(const QByteArray& bytes) {
    QStringDecoder decoder("GBK");
    return decoder.decode(bytes);
}

std::optional<QStringList> readGbkLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    QString text = fromGbk(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    // "a\r\nb\r\n" splits into "a", "b" and "", and the last is dropped. An empty file thus gives
    // an empty list, not nullopt.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();  // final line end
    // A CR can survive the replacement: "a\r\r\n" has become "a\r\n" and splits into "a\r".
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    return lines;
}

namespace {
SaveFaultHook& saveFaultHook() {
    static SaveFaultHook hook;
    return hook;
}
}  // namespace

void setSaveFaultHook(SaveFaultHook hook) { saveFaultHook() = std::move(hook); }

bool saveStepRefused(const QString& path, SaveStep step) {
    return saveFaultHook() && saveFaultHook()(path, step);
}

bool saveFile(const QString& path, const QByteArray& bytes) {
    // QSaveFile writes to a temporary file, so the old contents stay in place until commit() and
    // survive each early return.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (saveStepRefused(path, SaveStep::Write) || file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    if (saveStepRefused(path, SaveStep::Rename)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool renameOver(const QString& written, const QString& path) {
    if (saveStepRefused(path, SaveStep::Rename)) return false;
    return std::rename(QFile::encodeName(written).constData(),
                       QFile::encodeName(path).constData()) == 0;
}

bool removeFile(const QString& path) {
    // A file that is already gone counts as removed, and the hook is not asked.
    if (!QFile::exists(path)) return true;
    return !saveStepRefused(path, SaveStep::Remove) && QFile::remove(path);
}

bool writeGbkLines(const QString& path, const QStringList& lines) {
    QString text;
    for (const QString& line : lines) {
        text += line;
        text += QStringLiteral("\r\n");
    }
    return saveFile(path, toGbk(text));
}

FileSnapshot::FileSnapshot(const QStringList& paths) {
    for (const QString& path : paths) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            kept_.push_back({path, file.readAll()});
        else
            kept_.push_back({path, std::nullopt});
    }
}

bool FileSnapshot::restore() const {
    bool restored = true;
    for (const Kept& file : kept_) {
        // The file operation stands left of && so that one failure does not stop the remaining
        // files from being restored.
        if (file.bytes)
            restored = saveFile(file.path, *file.bytes) && restored;
        else if (QFile::exists(file.path))
            restored = QFile::remove(file.path) && restored;
    }
    return restored;
}
