#pragma once
// frmYk, the profit-and-loss viewer: the user's prize-check reports listed with their date
// and time, one shown at a time, stepped through, printed, and deleted ticked or all.
#include <QDialog>
#include <QStringList>
#include <cstdint>

class QListWidget;
class QListWidgetItem;
class QTextEdit;

class frmYk : public QDialog {
    Q_OBJECT
  public:
    explicit frmYk(QWidget* parent = nullptr);

    QTextEdit& textBox() const { return *RichTextBox1_; }
    QListWidget& list() const { return *List1_; }
    int16_t reportCount() const { return ReportCount; }
    int16_t reportPos() const { return ReportPos; }

    // Lists the reports of the user's folder "duijiang" and shows the last listed.
    void Form_Load();
    void List1_ItemCheck(int Item);
    void Command1_Click();  // 上一次
    void Command2_Click();  // 下一次
    void Command6_Click();  // 指定删除
    void Command5_Click();  // 全部删除
    void Command4_Click();  // 打印
    void Command3_Click();  // 关闭

  private:
    void buildControls();
    void listReports();
    // Shows a report; one that cannot be read leaves the box as it was.
    void showReport(int index);
    // Tells the user how many reports a delete left.
    void reportKept(int kept);

    QStringList ReportFiles;  // item i lists ReportFiles[i]
    int16_t ReportCount = 0;
    int16_t ReportPos = 0;

    QTextEdit* RichTextBox1_ = nullptr;
    QListWidget* List1_ = nullptr;
};
