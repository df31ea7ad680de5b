#pragma once
// A user with an open filter database (the workbench fixture), plus helpers to fill a
// combination table with given digits and to set the latest draw.
#include <QStringList>
#include <array>
#include <vector>

#include "common/state.h"
#include "support/file_bytes.h"
#include "workbench/workbench_fixture.h"

class OutputTest : public WorkbenchTest {
  public:
    // Rows idx 1..n with the given digits, all still in.
    void fillRows(const QString& table, const std::vector<std::array<int, 3>>& rows) {
        Database::Transaction t(db());
        db().exec(QString("DELETE FROM [%1]").arg(table));
        int idx = 0;
        for (const auto& r : rows)
            db().exec(
                QString("INSERT INTO [%1]([idx],[fig1],[fig2],[fig3]) VALUES(?,?,?,?)").arg(table),
                {++idx, r[0], r[1], r[2]});
        t.commit();
    }

    static void setLatestDraw(int32_t issue, int d1, int d2, int d3) {
        g.DrawCount = 1;
        g.DrawDigits[1] = {issue, d1, d2, d3};
    }
};
