#pragma once
// The filter template's frame in a workbench window: the step selector HScroll1 with the
// description line Label3, the two delete-last buttons and the replay button; it also makes
// the template menu's item mnuAdf append a step.
#include <QObject>

#include "workbench/workbench_panels.h"

class GAgan;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollBar;

class TemplatePanel : public QObject, public WorkbenchPanel {
    Q_OBJECT
  public:
    TemplatePanel(GAgan& window, QWidget& place);

    QScrollBar& HScroll1() const { return *HScroll1_; }
    QLabel& Label3() const { return *Label3_; }
    QPushButton& Command4() const { return *Command4_; }
    QPushButton& Command5() const { return *Command5_; }
    QPushButton& Command9() const { return *Command9_; }

    void loadBeforeTable() override;

    // Records a step of the window's PendingStepKind with what the kind keeps; the selector's
    // range follows.
    void mnuAdf_Click();
    // Both delete the last step.
    void Command4_Click();
    void Command5_Click();
    // Replays the template over the window's table.
    void Command9_Click();
    // Shows the step the selector stands on.
    void HScroll1_Change();

  private:
    void deleteLastStep();
    // Max := the number of steps, at least 1; lowering it may move the selector (and view).
    void setStepRange(int steps);

    GAgan& window_;
    QGroupBox* Frame7_ = nullptr;
    QScrollBar* HScroll1_ = nullptr;
    QGroupBox* Frame8_ = nullptr;
    QLabel* Label3_ = nullptr;
    QPushButton* Command4_ = nullptr;
    QPushButton* Command5_ = nullptr;
    QPushButton* Command9_ = nullptr;
};

// Registers the template frame into every workbench window (composition root).
void registerFilterTemplate();
