/*
 * Gives each test its own program folder in a temporary directory and a filter database opened
 * from a copy of a new template. The database helpers work through db() on the global handle
 * g.dbFilnum, while pick and pickAll write the global picks. A combination row is in while unslt
 * is 0 and out at -1: filterOut writes that state and rowsIn reads it. SetUp must run before any
 * helper, and a derived fixture that overrides it has to call it.
 */
#pragma once
// A program folder with one user whose filter database is open as g.dbFilnum, a scripted
// dialog service, and helpers to set picks and read combination tables.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <set>
#include <vector>

#include "common/state.h"
#include "storage/database.h"
#include "storage/program_folder.h"
#include "storage/schema.h"
#include "support/scripted_ui.h"
#include "workbench/number_list.h"
#include "workbench/workbench_panels.h"
#include "workbench/workbench_state.h"

class WorkbenchTest : public ::testing::Test {
  public:
    void SetUp() override {
        resetProgramState();
        resetWorkbenchRoleStates();
        clearWorkbenchRegistrations();
        closeNumberList();
        // The folders are set before the first programPath call, and the user's folder is made
        // before the copy, since QFile::copy creates no directories.
        setProgramFolders(dir.filePath("program"), dir.filePath("settings"));
        QDir().mkpath(programPath("tester"));
        createTemplateDatabase(programPath("filnum.mdb"), TemplateKind::Filnum);
        g.CurrentUser = "tester";
        openUserDatabase();
    }

    void TearDown() override {
        // The handle is global and outlives the test object, so it is dropped here, before `dir`
        // is destroyed and its files are removed.
        g.dbFilnum.reset();
        clearWorkbenchRegistrations();
        closeNumberList();
    }

    void openUserDatabase() {
        // QFile::copy does not overwrite, so calling this again within a test reopens the existing
        // copy with its data.
        QFile::copy(programPath("filnum.mdb"), programPath("tester/filnum.mdb"));
        g.dbFilnum = Database::open(programPath("tester/filnum.mdb"));
    }

    Database& db() { return *g.dbFilnum; }

    static void pick(const std::vector<int>& p1, const std::vector<int>& p2,
                     const std::vector<int>& p3) {
        const std::vector<int>* lists[] = {&p1, &p2, &p3};
        for (int p = 1; p <= 3; ++p) {
            // Positions and digit slots count from 1: picking {4, 7} first sets the count to 2 and
            // slots 1 and 2. Slots beyond the count keep their old values.
            g.PickedCount[p] = int32_t(lists[p - 1]->size());
            for (size_t i = 0; i < lists[p - 1]->size(); ++i)
                g.PickedDigits[p][i + 1] = int16_t((*lists[p - 1])[i]);
        }
    }

    static void pickAll() {
        const std::vector<int> all = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        pick(all, all, all);
    }

    // Fills a table with n rows idx 1..n (digits from idx), all in.
    void fillTable(const QString& table, int n) {
        // Row 379 gets the digits 3, 7, 9. From 1000 on the digits repeat.
        Database::Transaction t(db());
        db().exec(QString("DELETE FROM [%1]").arg(table));
        for (int i = 1; i <= n; ++i)
            db().exec(
                QString("INSERT INTO [%1]([idx],[fig1],[fig2],[fig3]) VALUES(?,?,?,?)").arg(table),
                {i, (i / 100) % 10, (i / 10) % 10, i % 10});
        t.commit();
    }

    // A filtering operation as every condition page runs it: the undo copy, then the
    // given rows out with a reason.
    void filterOut(const QString& table, const std::set<int>& rows, const QString& reason = "F") {
        // The copy comes first, so that preunslt holds the state before this operation. Rows
        // already out keep their earlier reason.
        db().exec(QString("UPDATE [%1] SET [preunslt] = [unslt]").arg(table));
        for (int idx : rows)
            db().exec(
                QString(
                    "UPDATE [%1] SET [unslt] = -1, [Fliter] = ? WHERE [idx] = ? AND [unslt] = 0")
                    .arg(table),
                {reason, idx});
    }

    std::set<int> rowsIn(const QString& table) {
        std::set<int> in;
        QSqlQuery q = db().exec(QString("SELECT [idx] FROM [%1] WHERE [unslt] = 0").arg(table));
        while (q.next()) in.insert(q.value(0).toInt());
        return in;
    }

    // The table's rows as "idx:digits" ("3:379"), in stored order.
    QStringList digitsOf(const QString& table) {
        QStringList rows;
        QSqlQuery q =
            db().exec(QString("SELECT idx, fig1, fig2, fig3 FROM [%1] ORDER BY rowid").arg(table));
        while (q.next())
            rows << QString("%1:%2%3%4")
                        .arg(q.value(0).toInt())
                        .arg(q.value(1).toInt())
                        .arg(q.value(2).toInt())
                        .arg(q.value(3).toInt());
        return rows;
    }

    QString reason(const QString& table, int idx) {
        return db()
            .scalar(QString("SELECT [Fliter] FROM [%1] WHERE [idx] = ?").arg(table), {idx})
            .toString();
    }

    // Both ends are included; `from` above `to` gives an empty set.
    static std::set<int> range(int from, int to) {
        std::set<int> s;
        for (int i = from; i <= to; ++i) s.insert(i);
        return s;
    }

    QTemporaryDir dir;
    ScriptedUi ui;
};
