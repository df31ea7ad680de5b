#pragma once
// The combination workbench window. One class serves the four roles GAgan, GAganMB,
// GAganRead and GAganZhMb (the window's objectName); they differ only in their table and
// in the few steps of their role. The window holds the grid, paging, the reasons view and
// the filter-state buttons; later subsystems fill its named places with their panels.
#include <QDialog>
#include <map>
#include <memory>
#include <vector>

#include "workbench/number_list.h"
#include "workbench/workbench_layout.h"
#include "workbench/workbench_panels.h"
#include "workbench/workbench_role.h"
#include "workbench/workbench_state.h"

class CombinationModel;
class Database;
class DbError;
class Dialog;
class QAction;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTableView;

// Window captions.
inline const QString kWorkbenchDesignCaption =
    QStringLiteral("复选组合情况排列总表（每页至多显示10000注）：");

class GAgan : public QDialog {
    Q_OBJECT
  public:
    explicit GAgan(WorkbenchRole role, QWidget* parent = nullptr);
    ~GAgan() override;

    WorkbenchRole role() const { return role_; }
    const WorkbenchRoleInfo& info() const { return roleInfo(role_); }
    const QString& tableName() const { return info().table; }
    WorkbenchRoleState& state() const { return workbenchRoleState(role_); }
    // The filter database (g.dbFilnum).
    Database& db() const;

    // Life of an opening. GAgan's load closes the progress window it is given.
    void setProgressWindow(std::unique_ptr<Dialog> progress);
    void Form_Load();
    void firstOpening();
    void Form_Unload();

    // Public methods the handlers of the workbench call.
    void xianshi();
    void xianshijb();
    void Option4up();
    void Option43up();
    void Option3up();
    void Option25up(int16_t Index);
    void Option2up();
    void Option27up();
    void Option28up();
    void Option26up();
    void Option5up();
    void Option6up();
    void Option7up();
    void Option8up();
    void WriteCell(const QString& Header);

    // For panels: their place, other panels, the grid's title row, the template menu,
    // positions in window twips and the report of a failed action.
    QWidget& place(WorkbenchPlace where) const;
    template <typename T>
    T* panel() const {
        for (const auto& p : panels_)
            if (auto* found = dynamic_cast<T*>(p.get())) return found;
        return nullptr;
    }
    void placeControl(QWidget& control, const TwipsRect& windowRect);
    void setGridTitle(int column, const QString& title);
    QMenu& mnuAdm() const { return *mnuAdm_; }
    QAction& mnuAdf() const { return *mnuAdf_; }
    CombinationModel& gridModel() const { return *model_; }
    // A right click's recording: PendingStepKind := the kind, then the template menu, whose
    // item appends the step; a dismissed menu records nothing.
    void popUpTemplateMenu(int16_t stepKind);
    static void reportFailure(const DbError& error);
    // How many failures reportFailure has told in this run: an action made of several
    // operations (the template replay) stops at the first one that failed.
    static int reportedFailures();

    // Handlers.
    void Command1_Click();
    void cmdRetn_Click();
    void Command2_MouseUp(int16_t Button, int16_t Shift, float X, float Y);
    void Command3_MouseUp(int16_t Button, int16_t Shift, float X, float Y);
    void MSFlexGrid1_Click();
    void Command111_Click();
    void optZzuhe_Click(int Index);
    void optZzuhe_Validate(int Index);
    void cmdAdmb_Click();
    void CmdPrint_Click();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void buildControls();
    void buildFilterButtons();
    void buildPlaces();
    void buildPanels();
    QPushButton* makeButton(const QString& name, const QString& caption, const TwipsRect& rect,
                            const QString& tip = QString());
    // False when the build failed (the user has been told); the old table stays.
    bool buildTable();
    bool bindGrid(const NumberListQuery& list);
    void writeTitles(const QStringList& titles);
    void showRowsIn(bool withParameter);
    void runFilterAction(void (*action)(Database&, const QString&));
    void addToTemplate();
    void clearTemplate();

    WorkbenchRole role_;
    CombinationModel* model_ = nullptr;
    QTableView* grid_ = nullptr;
    QLineEdit* text1_ = nullptr;
    QRadioButton* optZzuhe0_ = nullptr;
    QPushButton* optZzuhe1_ = nullptr;
    QMenu* mnuAdm_ = nullptr;
    QAction* mnuAdf_ = nullptr;
    std::map<WorkbenchPlace, QWidget*> places_;
    std::vector<std::unique_ptr<WorkbenchPanel>> panels_;
    std::unique_ptr<Dialog> progress_;
    bool afterDoubleClick_ = false;
};
