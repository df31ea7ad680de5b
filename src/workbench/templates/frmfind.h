#pragma once
// The named condition sets in a workbench window: the buttons "保存过滤设置(&S)" (Command7)
// and "调用过滤设置(&C)" (Command6), the picker frmFind that lists, deletes and renames the
// saved sets, and the transfer of a set between the window's condition controls and its
// values.
#include <QDialog>
#include <QObject>
#include <optional>

#include "workbench/templates/condition_sets.h"
#include "workbench/workbench_panels.h"

class ConditionArea;
class Database;
class GAgan;
class QAction;
class QMenu;
class QPushButton;
class QTableView;
class TextGridModel;

// The picker: one grid of the names of every saved set, in stored order.
class frmFind : public QDialog {
    Q_OBJECT
  public:
    explicit frmFind(Database& db, QWidget* parent = nullptr);

    // Shows a new picker modally and discards it; the name double-clicked, or nothing when
    // the picker was closed without a choice.
    static std::optional<QString> choose(Database& db, QWidget* parent);

    // The picker's answer, written by the double-click only.
    std::optional<QString> ChosenSettingName;

    TextGridModel& model() const { return *Data1_; }
    QTableView& grid() const { return *MSFlexGrid1_; }
    QMenu& Mnu() const { return *Mnu_; }

    void Form_Load();
    void Form_Resize();
    // Reads the names afresh into the grid.
    void Form_Activate();
    // Chooses the set of the current row and hides the picker; no row chooses nothing.
    void MSFlexGrid1_DblClick();
    // A right release over a row makes that row current and pops the menu up; elsewhere
    // nothing (at: in the grid's viewport).
    void MSFlexGrid1_MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, const QPoint& at);
    void mnuDel_Click();
    void mnuName_Click();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    std::optional<QString> currentName() const;

    Database& db_;
    TextGridModel* Data1_ = nullptr;
    QTableView* MSFlexGrid1_ = nullptr;
    QMenu* Mnu_ = nullptr;
    QAction* mnuDel_ = nullptr;
    QAction* mnuName_ = nullptr;
};

// The window's condition controls as a set: every field has a value.
ConditionSetValues readConditionBoxes(const ConditionArea& area);
// Option36 from the set (nothing: left as it is): selecting it runs its click reaction (the
// list frame shows); clearing it selects no other option of its group. In range mode the list
// frame is then hidden, so the bound boxes the pages filter by are in view.
void restoreListMode(ConditionArea& area, const std::optional<bool>& listMode);
// The boxes of the mode Option36 shows now: the 27 list boxes, or the 54 bound boxes and
// the six parity ticks. A field without a value leaves its control as it is.
void restorePageBoxes(ConditionArea& area, const ConditionSetValues& values);
// TxtRc(1) from RCperct, then TxtRc(0) from RCcount, as stored.
void restoreTolerance(ConditionArea& area, const ConditionSetValues& values);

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
