#pragma once
// A filter database whose zuhe holds the 1000 combinations of the fixture file (idx 1..1000
// in file order, every row in), a history database with a table fig to fill by hand, and
// readers of the rows' filter state.
#include <QFile>
#include <QSqlQuery>
#include <array>
#include <map>

#include "common/numbers.h"
#include "workbench/conditions/filter_mode.h"
#include "workbench/conditions/page_rule.h"
#include "workbench/conditions/page_table.h"
#include "workbench/workbench_fixture.h"

struct RowState {
    int unslt = 0;
    int preunslt = 0;
    int errnum = 0;
    QString reason;
    int canshu = 0;
};

class ConditionsTest : public WorkbenchTest {
  public:
    void SetUp() override {
        WorkbenchTest::SetUp();
        ParamFilterMode = -1;
        loadCombinations();
    }

    void TearDown() override {
        g.dbHistory.reset();
        WorkbenchTest::TearDown();
    }

    // zuhe from the fixture: "379" per line.
    void loadCombinations() {
        QFile file(QStringLiteral(LOTTO3D_FIXTURES "/combinations-1000.txt"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        Database::Transaction t(db());
        db().exec("DELETE FROM [zuhe]");
        int idx = 0;
        while (!file.atEnd()) {
            const QByteArray line = file.readLine().trimmed();
            if (line.size() != 3) continue;
            ++idx;
            db().exec("INSERT INTO [zuhe]([idx],[fig1],[fig2],[fig3]) VALUES(?,?,?,?)",
                      {idx, line[0] - '0', line[1] - '0', line[2] - '0'});
            digits[idx] = {line[0] - '0', line[1] - '0', line[2] - '0'};
        }
        t.commit();
    }

    // The idx of the combination with these digits.
    int idxOf(int d1, int d2, int d3) const {
        for (const auto& [idx, d] : digits)
            if (d == std::array<int, 3>{d1, d2, d3}) return idx;
        return 0;
    }

    RowState row(int idx) {
        QSqlQuery q = db().exec(
            "SELECT [unslt],[preunslt],[Errnum],[Fliter],[canshu] FROM [zuhe] WHERE [idx] = ?",
            {idx});
        RowState r;
        if (q.next())
            r = {q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toString(),
                 q.value(4).toInt()};
        return r;
    }

    int countIn() { return db().scalar("SELECT COUNT(*) FROM [zuhe] WHERE [unslt] = 0").toInt(); }

    // A history database with an empty fig, open as g.dbHistory.
    void openHistory() {
        createTemplateDatabase(programPath("tester/history.mdb"), TemplateKind::History);
        g.dbHistory = Database::open(programPath("tester/history.mdb"));
    }

    // Appends draws to fig with one statistic column set, Idx continuing from the last.
    void addDraws(const QString& column, const std::vector<int>& values) {
        Database& h = *g.dbHistory;
        int idx = h.scalar("SELECT IFNULL(MAX([Idx]), 0) FROM [fig]").toInt();
        for (int v : values)
            h.exec(QString("INSERT INTO [fig]([Idx],[%1]) VALUES(?,?)").arg(column), {++idx, v});
    }

    static const ConditionPage& page(const char* button, int index = -1) {
        const ConditionPage* found = findPage(button, index);
        EXPECT_TRUE(found) << button;
        return *found;
    }

    std::map<int, std::array<int, 3>> digits;
};

// Records the columns an export writes: all of them in order, and the last one on its own.
struct RecordingSink : ColumnSink {
    void writeColumn(const QString& h, const std::vector<int>& v) override {
        headers << h;
        columns.push_back(v);
        header = h;
        values = v;
    }
    QStringList headers;
    std::vector<std::vector<int>> columns;
    QString header;
    std::vector<int> values;
};

inline PageInputs rangeInputs(const QString& low, const QString& high, bool keep = true) {
    PageInputs in;
    in.lowText = low;
    in.highText = high;
    in.keep = keep;
    return in;
}

inline PageInputs listInputs(const QString& list, bool keep = true) {
    PageInputs in;
    in.listMode = true;
    in.listText = list;
    in.keep = keep;
    return in;
}
