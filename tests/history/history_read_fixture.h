#pragma once
// The read tests' fixture: the history fixture's program folder with the reads' own helpers, the
// history text's path in a folder, a small history read whole, the draws the user can still
// find and the files kept aside in a history folder.
#include <QDir>
#include <QDirIterator>
#include <QSet>
#include <algorithm>

#include "history/history_lines.h"
#include "history_fixture.h"
#include "storage/gbk_text.h"

// Named apart so that the fixture, shared by the read's test files, is one class in the program.
namespace history_read_tests {

class HistoryRead : public HistoryFixture {
  protected:
    QString historyTextIn(const QString& folder) {
        return QDir(programPath(folder)).filePath(historyTextName(kUser));
    }
    // A small history read whole from lines, leaving the file renamed in 3D历史号码.
    void readWhole(const QStringList& lines) {
        const QString path = writeText(k3dHistoryFolder + QStringLiteral("/small.txt"), lines);
        ASSERT_TRUE(read(ReadKind::Whole, path));
        QFile::remove(historyTextIn(k3dHistoryFolder));
    }
    // The draws the user can find: those the history holds and those of every file of the
    // history folders that a box named, as history text lines.
    QSet<QString> drawsFound() {
        QSet<QString> found;
        for (const NewDraw& draw : storedDraws()) found << historyTextLine(draw.issue, draw.digits);
        for (const QString& folder : {kDigitHistoryFolder, k3dHistoryFolder}) {
            QDirIterator files(programPath(folder), QDir::Files);
            while (files.hasNext()) {
                const QString file = files.next();
                const bool named = std::ranges::any_of(
                    ui_.messages, [&file](const auto& shown) { return shown.text.contains(file); });
                if (!named) continue;
                for (const NewDraw& draw : parseWholeHistory(*readGbkLines(file)).draws)
                    found << historyTextLine(draw.issue, draw.digits);
            }
        }
        return found;
    }
    // The files "<user> 保留 ….TXT" in a history folder.
    QStringList keptFiles(const QString& folder) {
        QStringList kept;
        for (const QString& name :
             QDir(programPath(folder)).entryList({kUser + QStringLiteral(" 保留 *.TXT")}))
            kept << QDir(programPath(folder)).filePath(name);
        return kept;
    }
};

}  // namespace history_read_tests
