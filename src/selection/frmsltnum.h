#pragma once
// frmSltnum, the selection template window (modeless): the step kinds in List1, the stored
// steps of table Xhmb in the grid, and the buttons that add a step, delete the step of the
// grid's current row and run the template on the main window's picks.
#include <QWidget>
#include <cstdint>

class DbError;
class QListWidget;
class QTableView;
class QPushButton;
class TextGridModel;

class frmSltnum : public QWidget {
    Q_OBJECT
  public:
    // Shows the window without waiting: loads it when it is not loaded, else brings it
    // forward. Null when the load failed (the program is then ending).
    static frmSltnum* showWindow();
    static frmSltnum* instance();

    // The parameter of the step being added; kept for the whole run, 0 before the first.
    static inline int16_t intSelect = 0;

    // The grid's current row: 0 for the title row, k for the k-th step.
    int currentRow() const;
    TextGridModel& model() const { return *gridModel_; }

    // Returns false when the filter database cannot be used (the program is then ended).
    bool Form_Load();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

  private:
    explicit frmSltnum(QWidget* parent);
    void buildControls();
    // Fills the grid from the table: the steps, then one empty row; the current row goes to
    // the last step.
    void fillGrid();
    static void reportNotStored(const DbError& error);
    // The parameter of a new step of the kind, as intSelect ends up after asking for it.
    int16_t askParameter(int kind);

    QListWidget* List1_ = nullptr;
    QPushButton* Command1_ = nullptr;
    QPushButton* Command2_ = nullptr;
    QPushButton* Command3_ = nullptr;
    QTableView* MSFlexGrid1_ = nullptr;
    TextGridModel* gridModel_ = nullptr;
};
