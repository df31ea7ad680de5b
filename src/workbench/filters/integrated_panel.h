#pragma once
// The integrated filter's place in a workbench window: the button "多选(勾选)参数整合过滤" that
// runs the ticked condition pages together (or, with the right button, records them as a
// template step) and the parameter export "多选参数导出". It works with the condition area's
// ticks Check1, the logic options Option37, the tolerance switch Check3 and the tolerance
// boxes TxtRc, keeping the tolerance count in step with the ticks.
#include <QObject>
#include <cstdint>

#include "workbench/workbench_panels.h"

class ConditionArea;
class ExportSheet;
class GAgan;
class QRadioButton;
class QWidget;

class IntegratedFilterPanel : public QObject, public WorkbenchPanel {
    Q_OBJECT
  public:
    IntegratedFilterPanel(GAgan& window, QWidget& place);

    QRadioButton& Option29() const { return *option29_; }
    QRadioButton& Option42() const { return *option42_; }

    // Any button but the right one runs the integrated filter; the right one records it.
    void Option29_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    // The export of the combinations still in, with the ticked conditions' parameters.
    void Option42_Click();
    // A tick changed: the tolerance count follows the percent of the ticked conditions.
    void Check1_Click(int Index);
    // Leaving a tolerance box derives the other one from it (0 the count, 1 the percent),
    // with the tick count of the last tick change, also one of an earlier opening.
    void TxtRc_LostFocus(int Index);

    // The export being written, to which WriteCell adds its columns; null between exports.
    ExportSheet* activeExport() const { return activeExport_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    ConditionArea* area() const;
    void connectToArea(ConditionArea& area);
    int tickedCount() const;
    void runFilter(ConditionArea& area);
    // The export's columns; the parameter columns it computes are written in the caller's
    // transaction.
    void collectExport(ConditionArea& area, ExportSheet& sheet);

    GAgan& window_;
    QRadioButton* option29_ = nullptr;
    QRadioButton* option42_ = nullptr;
    ExportSheet* activeExport_ = nullptr;
};

// Registers the panel into every workbench window, after the condition area, and the
// window's WriteCell (from the composition root).
void registerIntegratedFilter();
