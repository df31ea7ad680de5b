#pragma once
// A temporary program folder with one user's history and filter databases, the dialog
// service scripted, and g set up as the main window leaves it for an empty history.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include "common/state.h"
#include "history/append_draws.h"
#include "history/history_delete.h"
#include "history/history_lines.h"
#include "history/history_read.h"
#include "history/history_text.h"
#include "storage/gbk_text.h"
#include "storage/program_folder.h"
#include "storage/schema.h"
#include "support/file_bytes.h"
#include "support/scripted_ui.h"

class HistoryFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        resetProgramState();
        ASSERT_TRUE(dir_.isValid());
        setProgramFolders(dir_.filePath(QStringLiteral("program")),
                          dir_.filePath(QStringLiteral("settings")));
        QDir program(programDir());
        for (const QString& folder : {kDigitHistoryFolder, k3dHistoryFolder, kUser})
            ASSERT_TRUE(program.mkpath(folder));
        const QString userDir = program.filePath(kUser);
        createTemplateDatabase(userDir + QStringLiteral("/") + kUser + QStringLiteral(".mdb"),
                               TemplateKind::History);
        createTemplateDatabase(userDir + QStringLiteral("/filnum.mdb"), TemplateKind::Filnum);
        g.CurrentUser = kUser;
        g.dbHistory =
            Database::open(userDir + QStringLiteral("/") + kUser + QStringLiteral(".mdb"));
        g.dbFilnum = Database::open(userDir + QStringLiteral("/filnum.mdb"));
        g.CurrentOmission = emptyHistoryOmission();  // as the main window loads an empty history
    }
    void TearDown() override { resetProgramState(); }

    Database& history() { return *g.dbHistory; }
    Database* filnum() { return g.dbFilnum.get(); }

    // Writes a GBK text with CR LF line ends and returns its path.
    QString writeText(const QString& relative, const QStringList& lines) {
        const QString path = QDir(programDir()).filePath(relative);
        EXPECT_TRUE(writeGbkLines(path, lines));
        return path;
    }
    // A copy of the 4096-draw fixture in the given folder of the program folder.
    QString copyFixture(const QString& folder, const QString& name = QStringLiteral("h.txt")) {
        const QString path = QDir(programPath(folder)).filePath(name);
        EXPECT_TRUE(QFile::copy(QStringLiteral(LOTTO3D_FIXTURES "/history-4096.txt"), path));
        return path;
    }
    int rows(Database& db, const QString& table) {
        return db.scalar(QStringLiteral("SELECT count(*) FROM [%1]").arg(table)).toInt();
    }
    // fig0..fig3 of the history table in Idx order, checking Idx runs 1, 2, 3...
    std::vector<NewDraw> storedDraws() {
        std::vector<NewDraw> draws;
        QSqlQuery q = history().exec(
            QStringLiteral("SELECT Idx, fig0, fig1, fig2, fig3 FROM fig ORDER BY Idx"));
        while (q.next()) {
            EXPECT_EQ(q.value(0).toInt(), static_cast<int>(draws.size()) + 1) << "Idx gap";
            draws.push_back(
                {q.value(1).toInt(), {q.value(2).toInt(), q.value(3).toInt(), q.value(4).toInt()}});
        }
        return draws;
    }
    // Every stored column of a table, row by row in rowid order.
    QList<QVariantList> tableRows(const QString& table) {
        QList<QVariantList> result;
        QSqlQuery q =
            history().exec(QStringLiteral("SELECT * FROM [%1] ORDER BY rowid").arg(table));
        while (q.next()) {
            QVariantList row;
            for (int c = 0; c < q.record().count(); ++c) row << q.value(c);
            result << row;
        }
        return result;
    }
    std::array<double, 3> gailvRow(int digit) {
        QSqlQuery q = history().exec(
            QStringLiteral(
                "SELECT Gailv1, Gailv2, Gailv3 FROM Gailv ORDER BY rowid LIMIT 1 OFFSET ?"),
            {digit});
        EXPECT_TRUE(q.next());
        return {q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toDouble()};
    }

    // The whole or append read as the menu runs it: OK to the question, then the file; any
    // answers already scripted follow the question.
    std::optional<HistoryView> read(ReadKind kind, const QString& path,
                                    const QDateTime& now = QDateTime::currentDateTime()) {
        ui_.messageAnswers.push_front(MsgResult::Ok);
        ui_.fileAnswers.push_back(path);
        const std::optional<QString> chosen = chooseHistoryText(kind);
        if (!chosen) return std::nullopt;
        return readHistoryText(kind, *chosen, history(), filnum(), now);
    }

    std::vector<NewDraw> memoryDraws() const {
        std::vector<NewDraw> draws;
        for (int n = 1; n <= g.DrawCount; ++n)
            draws.push_back(
                {g.DrawDigits[n][0], {g.DrawDigits[n][1], g.DrawDigits[n][2], g.DrawDigits[n][3]}});
        return draws;
    }

    static inline const QString kUser = QStringLiteral("张三");
    QTemporaryDir dir_;
    ScriptedUi ui_;
};

inline std::ostream& operator<<(std::ostream& os, const NewDraw& d) {
    return os << d.issue << ' ' << d.digits[0] << d.digits[1] << d.digits[2];
}
