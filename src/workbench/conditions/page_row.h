#pragma once
// One row of the condition page table (page_table.h): what a page is, what its run reads from
// the window, and the value computation it points to. The pages' value computations stand on
// this; the table that lists them all stands on them.
#include <QColor>
#include <QString>
#include <QVariantList>
#include <array>
#include <optional>
#include <vector>

class Database;

// What a page run reads from the window's controls at the moment of the run.
struct PageInputs {
    std::array<int, 3> weights{1, 1, 1};  // ChkBt(1..3): 1 ticked, 0 not
    bool listMode = false;                // Option36 selected
    bool keep = true;                     // ParamFilterMode is -1
    QString lowText, highText, listText;  // the page's bound and list boxes as typed
    int oddTick = 1, evenTick = 1;        // Check2 of a position page: 1 ticked, 0 not
};

// One failing test of a page: the rows it matches fail, and get the reason.
struct RuleCondition {
    QString failing;  // SQL predicate over the table's columns
    QVariantList failingParams;
    QString reason;  // SQL text expression
    QVariantList reasonParams;
};

struct ConditionPage;

// Sets canshu of every row of the table (a bracketed name) for the inputs; throws DbError.
using ValueComputation = void (*)(Database& db, const QString& tableSql, const ConditionPage& page,
                                  const PageInputs& in);

// A page's value of a row: an SQL expression over the row's columns, with its parameters.
struct PageValue {
    QString sql;
    QVariantList params;
};
// The page's value for the inputs; nothing when the inputs ask for none, canshu then keeping
// what it holds. Throws DbError.
using ValueExpression = std::optional<PageValue> (*)(Database& db, const ConditionPage& page,
                                                     const PageInputs& in);
// Conditions a page tests before its range or list (the parity of a position page).
using ExtraConditions = std::vector<RuleCondition> (*)(const ConditionPage& page,
                                                       const PageInputs& in);

// Which items of the page's text-box array hold what. A page with an array of its own has
// the four items in this order; the members of a family sharing one array name theirs.
struct BoxArray {
    QString name{};  // "txtDS"
    int low = 0, high = 1, count = 2, list = 3;
};

// The page's fields in a named condition set and in a stored integrated-filter step.
struct StoredFields {
    QString list{}, low{}, high{};
};

enum class ListTest {
    WholeToken,  // the value stands in the list as a blank-separated token
    Substring,   // the value's characters stand anywhere in the list
};

enum class GridRefresh {
    WithParameter,     // xianshi, then the page's header over column 4
    WithoutParameter,  // xianshijb, no parameter column and no header
};

// One row of the page table. Rows are written with designated initializers, so every index
// and name stands beside the field it fills; fields a row leaves out keep the defaults here.
struct ConditionPage {
    QString button{};       // the option button ("OptDs") or button array ("Opt3c")
    int buttonIndex = -1;   // member of the array, -1 for a single button
    QString caption{};      // opens every reason the page writes
    QString header{};       // grid column 4 and the export column; empty: none
    int check1 = -1;        // the page's tick Check1(i) in the integrated filter and the export
    int combo1 = -1;        // the page's period list Combo1(i)
    int screenRow = -1;     // row of the page on screen, 0 at the top
    QString listColumn{};   // fig column the list fill reads
    QString rangeColumn{};  // fig column the range fill reads; left out in a row: the list column
    BoxArray boxes{};
    QString lowDesign = QStringLiteral("0");  // the boxes' texts before the load (lists empty)
    QString highDesign{}, countDesign{};
    bool keyFilter = false;  // the boxes take only digits, ".", blank, Backspace
    StoredFields fields{};
    QString exportProcedure{};           // "ExportDsColumn"; empty: the page exports nothing
    QColor designColour{};               // the button's text colour before its first run
    ValueComputation compute = nullptr;  // null: the page is not available yet
    ValueExpression value = nullptr;     // what storePageValue stores
    QString testedColumn = QStringLiteral("canshu");  // the value the condition tests
    ListTest listTest = ListTest::WholeToken;
    GridRefresh refresh = GridRefresh::WithParameter;
    ExtraConditions extra = nullptr;
    int check2Odd = -1;  // a position page's parity ticks: Check2(odd) "奇", Check2(odd + 1) "偶"

    bool available() const { return compute != nullptr; }
    // "OptDs" or "Opt3c(1)": the button's objectName.
    QString buttonName() const;
    // "txtDS(3)": the objectName of one item of the page's box array.
    QString boxName(int item) const;
};

// canshu of every row of the table becomes the value.
void storeValue(Database& db, const QString& tableSql, const PageValue& value);
// The computation of every page with a value: canshu of every row becomes page.value.
void storePageValue(Database& db, const QString& tableSql, const ConditionPage& page,
                    const PageInputs& in);
