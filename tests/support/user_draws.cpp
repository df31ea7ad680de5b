/*
 * Puts a test in the place of a user at the program. enterUser resets the global state and fills
 * in the user's name and database path before it builds the main window; heldDraws, enterDraw and
 * refuseCopyWrites then work on g, so they come after it.
 */
#include "support/user_draws.h"

#include <gtest/gtest.h>

#include <QFile>

#include "app/main_window/frmmain.h"
#include "common/state.h"
#include "history/history_lines.h"
#include "history/manual_entry.h"
#include "storage/database.h"
#include "storage/gbk_text.h"
#include "support/scripted_ui.h"

std::unique_ptr<Frmmain> enterUser(const QString& user, ScriptedUi& ui) {
    resetProgramState();
    g.CurrentUser = user;
    g.UserDbRelPath = "/" + user + "/" + user + ".mdb";
    ui.messages.clear();
    return std::make_unique<Frmmain>();
}

QStringList heldDraws() {
    QStringList lines;
    // Draws count from 1 up to and including DrawCount.
    for (int n = 1; n <= g.DrawCount; ++n) {
        const auto& d = g.DrawDigits[n];
        lines << historyTextLine(d[0], {d[1], d[2], d[3]});
    }
    return lines;
}

QStringList linesOf(const QString& path) {
    return readGbkLines(path).value_or(QStringList{QStringLiteral("(no file)")});
}

void enterDraw(const QString& digits, const ScriptedUi& ui) {
    const EntryBoxes boxes{digits.mid(0, 1), digits.mid(1, 1), digits.mid(2, 1)};
    // A failed assertion leaves only this helper; the calling test runs on.
    ASSERT_EQ(entryBoxChanged(3, boxes, *g.dbHistory, g.dbFilnum.get()).action,
              EntryResult::Action::Stored)
        << (ui.messages.empty() ? std::string() : ui.messages.back().text.toStdString());
}

// SQLite's query_only holds for this one connection; others to the same file can still write.
void refuseCopyWrites() { g.dbFilnum->exec(QStringLiteral("PRAGMA query_only = ON")); }

void damageFile(const QString& file) {
    QFile damaged(file);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(damaged.write(kDamagedBytes), kDamagedBytes.size());
}
