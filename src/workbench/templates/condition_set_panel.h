#pragma once
// The named condition sets in a workbench window: the buttons "保存过滤设置(&S)" (Command7),
// which stores the window's condition controls under a name, and "调用过滤设置(&C)"
// (Command6), which puts the set chosen in the picker back into them.
#include <QObject>

#include "workbench/workbench_panels.h"

class GAgan;
class QPushButton;

// The buttons in the window's condition-set place.
class ConditionSetPanel : public QObject, public WorkbenchPanel {
    Q_OBJECT
  public:
    ConditionSetPanel(GAgan& window, QWidget& place);

    QPushButton& Command6() const { return *Command6_; }
    QPushButton& Command7() const { return *Command7_; }

    // Restore: the picker, then the chosen set into the controls. Nothing is filtered.
    void Command6_Click();
    // Save: asks for a name and stores the controls under it (asking before it replaces).
    void Command7_Click();

  private:
    GAgan& window_;
    QPushButton* Command6_ = nullptr;
    QPushButton* Command7_ = nullptr;
};

// Registers the condition-set buttons into every workbench window (composition root).
void registerConditionSets();
