#pragma once
// The condition page rule, the one procedure every condition page follows. A page computes
// its value into canshu of every row, then either filters (takes out the rows still in that
// fail its range or list, with a reason, after an undo point) or counts (raises Errnum and
// appends its reason on every failing row, in or out), or hands its value column to an export.
// The texts read from controls enter the statements only as bound parameters.
#include <QString>
#include <vector>

#include "workbench/conditions/page_table.h"

class Database;

// The Shift value with which the integrated filter calls a page to count instead of filter.
constexpr int16_t IntegratedFilterShift = 32767;

// A bound box's value: blanks removed, the leading number with at most one point, 0 when none.
double boundValue(const QString& text);

// The condition text of a reason: " 保留" or " 排除", then low~high (bounds in shortest
// decimal form) or the list as typed.
QString conditionText(const PageInputs& in);

// The page's range-or-list condition, reason caption + "大小:" + value + condition text.
RuleCondition pageCondition(const ConditionPage& page, const QString& caption,
                            const PageInputs& in);

// Filter run: value computation, undo point (preunslt = unslt), then each condition on the
// rows still in. One transaction: on failure (DbError) nothing changed, the previous undo
// point included. A page that is not available does nothing and returns false.
bool runPageFilter(Database& db, const QString& table, const ConditionPage& page,
                   const QString& caption, const PageInputs& in);

// The value a run of several counts leaves in canshu (the integrated filter): each count hands
// its value over instead of storing it, and store() writes the last one handed over.
class DeferredValue {
  public:
    void store(Database& db, const QString& table);

  private:
    friend bool runPageCount(Database&, const QString&, const ConditionPage&, const QString&,
                             const PageInputs&, DeferredValue*);
    std::optional<PageValue> value_;
};

// Error-count run: value computation, then each condition adds 1 to Errnum and appends its
// reason to Fliter, without separator, on every failing row, in or out. One transaction.
// With `deferred`, a page whose computation is storePageValue is tested on its value where it
// stands and hands the value over; canshu is left for DeferredValue::store.
bool runPageCount(Database& db, const QString& table, const ConditionPage& page,
                  const QString& caption, const PageInputs& in, DeferredValue* deferred = nullptr);

// Receives one export column: the header and the value of every row still in, in idx order.
class ColumnSink {
  public:
    virtual ~ColumnSink() = default;
    virtual void writeColumn(const QString& header, const std::vector<int>& values) = 0;
};

// Export-column run: value computation, then the values of the rows still in, ordered by
// idx, handed to the sink under the page's header. Pages without an export procedure write
// nothing and return false. Throws DbError.
bool exportPageColumn(Database& db, const QString& table, const ConditionPage& page,
                      const PageInputs& in, ColumnSink& sink);

// The key filter of the condition boxes: digits, ".", blank and Backspace pass.
bool conditionKeyPasses(int keyAscii);
