#pragma once
// The condition area of a workbench window, built from the page table: the page buttons with
// their ticks and period lists, the bound boxes (Frame9) and the count and list boxes
// (Frame10), the keep/exclude, position and parity options, the search-mode frame and the
// integrated filter's logic and tolerance controls. It runs the pages through the condition
// page rule and fills the boxes from the history at the window's load.
#include <QObject>
#include <QString>
#include <cstdint>
#include <map>

#include "workbench/conditions/page_table.h"
#include "workbench/workbench_panels.h"

class ColumnSink;
class DeferredValue;
class GAgan;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QWidget;

class ConditionArea : public QObject, public WorkbenchPanel {
    Q_OBJECT
  public:
    ConditionArea(GAgan& window, QWidget& place);

    // Load step 4 (ParamFilterMode from "保留") and the condition set-up after the first list.
    void loadBeforeTable() override;
    void loadAfterList() override;

    // Controls, by their names.
    QRadioButton& pageButton(const ConditionPage& page) const;
    QLineEdit& box(const ConditionPage& page, int item) const;  // item of the page's array
    QComboBox& Combo1(int index) const;
    QComboBox& Combo2() const;
    QRadioButton& Option1(int index) const;
    QRadioButton& Option21() const;
    QRadioButton& Option22() const;
    QRadioButton& Option36() const;
    QRadioButton& Option37(int index) const;
    QCheckBox& ChkBt(int index) const;
    QCheckBox& Check1(int index) const;
    QCheckBox& Check2(int index) const;
    QCheckBox& Check3() const;
    QLineEdit& TxtRc(int index) const;
    QWidget& Frame9() const;
    QWidget& Frame10() const;

    // What a run of the page reads from the controls now.
    PageInputs readInputs(const ConditionPage& page) const;

    // A press of any mouse button on a page button: filters; with IntegratedFilterShift it
    // counts in the mode ParamFilterMode shows.
    void Page_MouseDown(const ConditionPage& page, int16_t Button, int16_t Shift);
    // The integrated filter's call of a page: counts failures in the given keep/exclude mode,
    // the value handed to `deferred` when given (see runPageCount). False when the page is
    // not available or its statements failed (nothing changed).
    bool countPage(const ConditionPage& page, bool keep, DeferredValue* deferred = nullptr);
    // The page's export column routine (its value, the rows still in by idx, into the sink).
    // Throws DbError; false when the page has no export column.
    bool exportColumn(const ConditionPage& page, ColumnSink& sink);

    // The search-mode frame.
    void Option22_Click();
    void Option21_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    void Option36_Click();
    void Option36_Validate(bool& Cancel);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildPageRows(QWidget& place);
    void buildBoxFrames(QWidget& place);
    void buildPeriodLists(QWidget& place);
    void buildModeFrames(QWidget& place);
    void buildSearchFrame(QWidget& place);
    void buildIntegratedFrame(QWidget& place);
    template <typename T>
    T* add(T* control, const QString& name);
    template <typename T>
    T& named(const QString& name) const;

    void fillPeriodLists();
    void fillBoxesFromHistory();
    void markRun(const ConditionPage& page);
    // The page's error-count run; throws DbError with nothing counted.
    bool countOrThrow(const ConditionPage& page, bool keep, DeferredValue* deferred = nullptr);
    void refreshGrid(const ConditionPage& page);

    GAgan& window_;
    std::map<QString, QObject*> controls_;
    std::map<QObject*, const ConditionPage*> pageOfButton_;
};

// Registers the condition area into every workbench window (from the composition root).
void registerConditionArea();
