#pragma once
// The executors of the super filters on a workbench window: each reads the window's
// super-filter state (StepCount, EnteredDigits, GroupSize, BankerCount, BankerDigits) and
// its order option, runs its filter on the window's table in one transaction, stores back
// what the run leaves in the state (sorted entries, DigitStrings, LikePattern, the
// NumstringArr flag) and refreshes the grid. They never prompt and never change the
// pointer or a button. A count the filter cannot use (empty, not a number, out of range)
// runs nothing and changes nothing.
//
// The run* functions throw DbError with nothing changed. The window's named methods
// (GAgan::Option25up, ...) and HistorySameDigitsFilter below call them under the busy cursor
// and report a DbError to the user themselves, so the buttons and template replay need no
// error handling of their own.
#include <QString>
#include <cstdint>

class GAgan;

// Reason captions of the stored kinds no button runs (4 and 5 to 7).
inline const QString kSameOrderCaption = QStringLiteral("历史定位同号滤");
QString equalPositionCaption(int k);  // 3 and 2: their buttons' captions

// The order option "否" (Option1(3)) selected: match in any order. A window without the
// option matches in any order, the option's design state.
bool orderFree(const GAgan& window);
// Selects "是" (ordered) or "否" as a stored step does; no question is asked.
void setOrderFree(GAgan& window, bool anyOrder);

void runOption25up(GAgan& window, int16_t index);  // entered numbers, 0..2
void runOption3up(GAgan& window);                  // restrain groups
void runOption4up(GAgan& window);                  // keep groups
void runOption43up(GAgan& window);                 // template match (not in GAganZhMb)
void runOption2up(GAgan& window);                  // history odd/even
void runOption8up(GAgan& window);                  // history big/small
void runHistorySameDigits(GAgan& window);          // history same digits, any order
void runOption27up(GAgan& window);                 // history same digits in order
void runEqualPositions(GAgan& window, int k);      // Option6up 3, Option7up 2, the rest 4..6

// Option9's executor, which has no named method of the window: reports its own failure.
void HistorySameDigitsFilter(GAgan& window);

// Fills the window's named-method slots with the reporting executors.
void registerSuperFilterMethods();
