/*
 * Sets up a user and a history for tests through the program's own writers. Draws are parsed from
 * a text, then stored through the global state g: each one is put into g first, and the derivation
 * and the row writers are given only its number. A TestUser must exist before its history is
 * stored, because it makes the folder and the databases that are opened there.
 */
#include "history_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "app/users.h"
#include "common/state.h"
#include "history/draw_store.h"
#include "history/draws_change.h"
#include "history/history_lines.h"
#include "history/history_text.h"
#include "storage/gbk_text.h"
#include "storage/program_folder.h"
#include "storage/program_folder_setup.h"

std::vector<FixtureDraw> readFixtureDraws(const QString& path, int limit) {
    std::vector<FixtureDraw> draws;
    const std::optional<QStringList> lines = readGbkLines(path);
    if (!lines) return draws;
    for (const QString& line : *lines) {
        if (static_cast<int>(draws.size()) >= limit) break;
        const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // "2004001 444" passes; a line with a third part or with two digits is skipped, and does
        // not count towards the limit.
        if (parts.size() != 2 || parts[1].size() != 3) continue;
        bool ok = false;
        const int32_t issue = parts[0].toInt(&ok);
        if (!ok) continue;
        FixtureDraw draw{issue, {}};
        for (int i = 0; i < 3; ++i) draw.digits[i] = parts[1][i].digitValue();
        // digitValue gives -1 for a character that is no digit, so "44x" is dropped here.
        if (draw.digits[0] < 0 || draw.digits[1] < 0 || draw.digits[2] < 0) continue;
        draws.push_back(draw);
    }
    return draws;
}

void storeFixtureDraws(Database& history, Database* filnum, const std::vector<FixtureDraw>& draws) {
    // Draws beyond kMaxDraws are left out.
    const int count = std::min<int>(static_cast<int>(draws.size()), kMaxDraws);
    g.CurrentOmission = {};
    {
        Database::Transaction transaction(history);
        // Numbered as a change of the program's own numbers its draws.
        advanceHistoryChange(history, 0);
        DrawRowWriter writer(history);
        for (int n = 1; n <= count; ++n) {
            const FixtureDraw& draw = draws[n - 1];
            // Draws are numbered from 1, so draws[0] goes to g.DrawDigits[1]. This must come
            // before DeriveDrawParams, which gets no digits passed.
            g.DrawDigits[n] = {draw.issue, draw.digits[0], draw.digits[1], draw.digits[2]};
            DeriveDrawParams(n);
            writer.writeFig(n);
            writer.writeYlqs(n);
        }
        transaction.commit();
    }
    // The filter copy is another database with a transaction of its own, written after the history
    // is committed and given the history's change number.
    if (filnum) {
        Database::Transaction transaction(*filnum);
        DrawCopyWriter copy(*filnum);
        for (int n = 1; n <= count; ++n) copy.write(n);
        setDrawsChangeNumber(*filnum, drawsChangeNumber(history));
        transaction.commit();
    }
    g.DrawCount = static_cast<int16_t>(count);
    g.DigitHitCount = countDigitHits(g.DrawDigits, count);
    RewriteGailv(history);
    g.ParamArraysLoaded = false;
}

void pickEveryDigit() {
    for (int p = 1; p <= 3; ++p) {
        g.PickedCount[p] = 10;
        // The slots start at 1 as well: digit 0 is in slot 1, digit 9 in slot 10.
        for (int d = 0; d <= 9; ++d) g.PickedDigits[p][d + 1] = static_cast<int16_t>(d);
    }
}

TestUser::TestUser(const QString& name) : name_(name) {
    // The reset comes first, so that nothing of an earlier test's state remains; a failed
    // temporary folder then leaves valid_ false.
    resetProgramState();
    if (!dir_.isValid()) return;
    setProgramFolders(dir_.filePath(QStringLiteral("program")),
                      dir_.filePath(QStringLiteral("settings")));
    prepareProgramFolder();
    fillUserFolder(programDir(), name_);
    g.CurrentUser = name_;
    // Begins with a slash because it is appended to programDir(): the user "a" gives "/a/a.mdb".
    g.UserDbRelPath = QLatin1Char('/') + name_ + QLatin1Char('/') + name_ + QStringLiteral(".mdb");
    valid_ = QFileInfo::exists(historyPath());
}

TestUser::~TestUser() { resetProgramState(); }

QString TestUser::folder() const { return QDir(programDir()).filePath(name_); }
QString TestUser::historyPath() const { return folder() + QLatin1Char('/') + name_ + ".mdb"; }
QString TestUser::filnumPath() const { return folder() + QStringLiteral("/filnum.mdb"); }

void TestUser::storeHistory(const std::vector<FixtureDraw>& draws) {
    DbPtr history = Database::open(historyPath());
    DbPtr filnum = Database::open(filnumPath());
    storeFixtureDraws(*history, filnum.get(), draws);
}

bool writeHistoryText() {
    try {
        // The user's history database, opened for the while where no window holds it.
        const DbPtr history =
            g.dbHistory ? g.dbHistory : Database::open(programDir() + g.UserDbRelPath);
        HistoryTextChange change;
        change.stage(*history, g.DrawDigits, g.DrawCount);
        change.place();
    } catch (const DbError&) {
        return false;
    }
    return QFileInfo(userHistoryTextPath(g.CurrentUser)).isFile();
}
