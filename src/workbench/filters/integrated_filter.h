#pragma once
// The integrated filter: every ticked condition page counts its failures into Errnum, in the
// mode that the keep/exclude and AND/OR options give together, and the rows that were in
// before the run stay or go by their count against a tolerance. The pages are handed their
// mode; the program-wide keep/exclude mode stays as the window's option shows it.
#include <QString>
#include <functional>
#include <vector>

class Database;
class DeferredValue;
struct ConditionPage;

// The mode the pages count in: "保留" with "逻辑和" keep, "排除" with "逻辑或" exclude, and the
// mixed pairs the opposite of the keep/exclude option.
bool integratedCountsKeep(bool keepChosen, bool andChosen);
// The mixed pairs invert the outcome: a row stays when it failed more than the tolerance.
bool integratedInverts(bool keepChosen, bool andChosen);

// The tolerance: with the switch on, the count box read leniently and rounded half to even
// into 16 bits (0 when it does not fit); 0 with the switch off.
int integratedTolerance(bool toleranceOn, const QString& countText);

// What a run reads from the window.
struct IntegratedRun {
    bool keepChosen = true;                   // Option1(0) "保留"
    bool andChosen = true;                    // Option37(0) "逻辑和"
    bool toleranceOn = false;                 // Check3
    QString toleranceText;                    // TxtRc(0)
    std::vector<const ConditionPage*> pages;  // the ticked pages, in tick order
};

// Counts one page's failures in the given mode (true keep), handing its value to `values`;
// false when its statements failed.
using PageCounter =
    std::function<bool(const ConditionPage& page, bool keep, DeferredValue& values)>;

// The ticked pages that can run, in tick order; ticked(i) tells whether Check1(i) is ticked.
std::vector<const ConditionPage*> integratedPages(const std::function<bool(int check1)>& ticked);

// One transaction: Errnum 0 and the undo point (preunslt = unslt) on every row, each page's
// count, canshu the value of the last page that computed one, then the outcome on the rows that
// were in: out when the count exceeds the tolerance (inverted pairs: when it does not). Rows that
// were out stay out. A page whose count fails ends the run with DbError naming it, and nothing has
// changed.
void runIntegratedFilter(Database& db, const QString& table, const IntegratedRun& run,
                         const PageCounter& count);
