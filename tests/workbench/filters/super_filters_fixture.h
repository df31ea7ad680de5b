#pragma once
// The super filters on the 1000 combinations of the fixture (zuhe, every row in) with a small
// history in g, a loaded workbench window carrying the condition area and the super-filter
// frame, a stand-in for the template menu's append, and readers of the rows by their digits.
#include <QAction>
#include <QRadioButton>
#include <QSqlRecord>
#include <QTest>
#include <array>
#include <functional>
#include <set>

#include "workbench/conditions/condition_area.h"
#include "workbench/conditions/conditions_fixture.h"
#include "workbench/filters/super_filter_panel.h"
#include "workbench/templates/step_kind_table.h"
#include "workbench/workbench_open.h"
#include "workbench/workbench_window.h"

using Digits = std::array<int, 3>;

class SuperFiltersTest : public ConditionsTest {
  public:
    void TearDown() override {
        if (window) window->Form_Unload();
        window.reset();
        ConditionsTest::TearDown();
    }

    // The history in g: draws 1..n in order, issues 2004001 on.
    static void setHistory(const std::vector<Digits>& draws) {
        g.DrawCount = int16_t(draws.size());
        for (size_t i = 0; i < draws.size(); ++i)
            g.DrawDigits[i + 1] = {int32_t(2004001 + i), draws[i][0], draws[i][1], draws[i][2]};
    }

    // A loaded window of the role with the condition area and the super filters; the
    // template menu's item records the step as the template editor does.
    SuperFilterPanel& open(WorkbenchRole role = WorkbenchRole::GAganMB) {
        registerConditionArea();
        registerSuperFilters();
        window = loadWorkbench(role);
        EXPECT_TRUE(window);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QAction& item = window->mnuAdf();
        item.setEnabled(true);
        QObject::connect(&item, &QAction::triggered, window.get(),
                         [this] { recordTemplateStep(*window); });
        return *window->panel<SuperFilterPanel>();
    }

    QRadioButton& option1(int index) {
        return *window->findChild<QRadioButton*>(QString("Option1(%1)").arg(index));
    }

    // Digits of the rows still in / out of zuhe.
    std::set<Digits> digitsWhere(const QString& condition) {
        std::set<Digits> rows;
        QSqlQuery q = db().exec("SELECT [fig1],[fig2],[fig3] FROM [zuhe] WHERE " + condition);
        while (q.next()) rows.insert({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt()});
        return rows;
    }
    std::set<Digits> out() { return digitsWhere("[unslt] <> 0"); }

    // The combinations (of all 1000) for which the predicate holds.
    static std::set<Digits> every(const std::function<bool(const Digits&)>& holds) {
        std::set<Digits> rows;
        for (int n = 0; n < 1000; ++n) {
            const Digits d{n / 100, n / 10 % 10, n % 10};
            if (holds(d)) rows.insert(d);
        }
        return rows;
    }

    RowState rowOf(int d1, int d2, int d3) { return row(idxOf(d1, d2, d3)); }
    void takeOut(const std::set<int>& idx) { filterOut("zuhe", idx, "earlier"); }

    QSqlRecord lastStep() {
        QSqlQuery q = db().exec("SELECT * FROM [moban] ORDER BY rowid DESC LIMIT 1");
        return q.next() ? q.record() : QSqlRecord();
    }
    int steps() { return db().scalar("SELECT COUNT(*) FROM [moban]").toInt(); }

    std::unique_ptr<GAgan> window;
};

// True when d holds every digit of want with its repetitions, at any positions.
inline bool holdsMultiset(const Digits& d, std::vector<int> want) {
    std::vector<int> have(d.begin(), d.end());
    for (int w : want) {
        auto found = std::find(have.begin(), have.end(), w);
        if (found == have.end()) return false;
        have.erase(found);
    }
    return true;
}

// True when the digits of want stand in d at increasing positions, in that order.
inline bool holdsInOrder(const Digits& d, const std::vector<int>& want) {
    size_t next = 0;
    for (int digit : d)
        if (next < want.size() && digit == want[next]) ++next;
    return next == want.size();
}
