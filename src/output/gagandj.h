#pragma once
// GAganDj, the prize check: the table named by PrizeCheckTable scored against the latest draw
// when the window loads, its bets and its filtered-out rows side by side with hit length and
// prize, the winners per side, and the cost, income and balance of the bets. Its return
// button writes the dated report and goes back to the main window.
#include <QDialog>
#include <QRect>
#include <array>

#include "output/prize_check.h"

class CombinationModel;
class QLabel;
class QLineEdit;
class QTableView;
class TextGridModel;

inline const QString kPrizeCheckCaption = QStringLiteral(
    "排列组合中奖查询（最后一次复选/"
    "胆拖组合结果与最后一次历史号码对奖，可以在“用户设置”中对中奖规则"
    "进行设置）");

class GAganDj : public QDialog {
    Q_OBJECT
  public:
    explicit GAganDj(QWidget* parent = nullptr);

    // Scores the table and fills the lists, the summary and the money labels.
    void Form_Load();
    void Command1_Click();    // 中奖排序
    void Command111_Click();  // 翻页 of the bets
    void Command2_Click();    // 翻页 of the filtered-out rows
    void cmdQut_Click();      // 返回: report, then back to the main window

    const PrizeTotals& totals() const { return totals_; }
    // False when the scoring failed (the user has been told; no report is written).
    bool scored() const { return scored_; }

  private:
    void buildControls();
    QTableView* makeGrid(const char* name, const QRect& rect);
    // Shows a list in a grid with its titles and column widths (twips).
    void bindList(QTableView& grid, CombinationModel& model, const NumberListQuery& list,
                  const QStringList& titles, const QList<int>& widths);
    void fitSummaryColumns();
    void showSummary();
    void showMoney();
    void writeReport();

    QString table_;
    PrizeTotals totals_;
    bool scored_ = false;
    bool betsSorted_ = false;  // the report lists the bets in the order the left list showed

    std::array<QLabel*, 2> Label7_{};
    QLabel* Label6_ = nullptr;
    QLabel* Label1_ = nullptr;
    QLabel* Label8_ = nullptr;
    QLineEdit* Text1_ = nullptr;
    QLineEdit* Text2_ = nullptr;
    QTableView* MSFlexGrid1_ = nullptr;
    QTableView* MSFlexGrid2_ = nullptr;
    QTableView* MSFlexGrid3_ = nullptr;
    CombinationModel* Data1_ = nullptr;
    TextGridModel* summary_ = nullptr;
    CombinationModel* Data2_ = nullptr;
};
