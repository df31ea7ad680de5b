#pragma once
// FrmGs, the follow table (modal): which digits came FollowLag + 1 draws after each digit,
// and those counts lined up for the digits of the draw the coming one would follow.
#include <QDialog>

class CellGridModel;
class QTableView;

class FrmGs : public QDialog {
    Q_OBJECT
  public:
    explicit FrmGs(QWidget* parent = nullptr);
    // Loads the table for the current FollowLag and shows it modally.
    static void open(QWidget* parent);

    void Form_Load();
    CellGridModel& model() const { return *model_; }

  private:
    CellGridModel* model_ = nullptr;
    QTableView* MSFlexGrid1_ = nullptr;
};
