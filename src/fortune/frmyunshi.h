#pragma once
// frmYunshi, the fortune calculator: from the birthday, a date (today unless another is
// entered) and the buyer type it shows the fortune index and its level word, and draws the
// three cycles and their weighted sum over 361 days. It keeps the birthday and the type in
// the settings store between runs and reads no lottery data.
#include <QDate>
#include <QPointer>
#include <QWidget>
#include <array>

#include "fortune/fortune_index.h"
#include "fortune/fortune_settings.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class FortuneBox;
class frmSplash1;

class frmYunshi : public QWidget {
    Q_OBJECT
  public:
    // `today` is the date the window opens on (tests fix it).
    explicit frmYunshi(QWidget* parent = nullptr, QDate today = QDate::currentDate());
    ~frmYunshi() override;

    void Option1_Click();
    void Option2_Click();
    void Option3_Click();
    void Option4_Click();
    void Command1_Click();
    void Command2_Click();
    void Command6_Click();
    void Command7_Click();
    // True when the key was taken (Enter moves on to the drawing button).
    bool Text1_KeyPress(int KeyAscii);
    bool Text4_KeyPress(int KeyAscii);

    void DrawFortuneChart();

    int BuyerType() const { return kept_.buyerType; }
    BuyerWeights weights() const { return weights_; }
    frmSplash1* splash() const;

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // frmyunshi_layout.cpp
    void buildControls();
    void buildTopRows();
    void buildBoxes();
    void buildBottomRow();
    // frmyunshi.cpp
    void Form_Load();
    void Form_Unload();
    void chooseBuyerType(int type);
    void setDateLabels(const QDate& first);
    void drawGrid();
    void drawCurves(const FortuneChart& chart);
    void showBadDate();
    void showEarlyDate();

    QDate today_;
    // The type last chosen and the birthday last read by a drawing: what closing saves.
    FortuneSettings kept_;
    BuyerWeights weights_;  // none until a type is chosen
    bool unloaded_ = false;

    QPushButton* Command1_ = nullptr;
    QPushButton* Command2_ = nullptr;
    QPushButton* Command6_ = nullptr;
    QPushButton* Command7_ = nullptr;
    QLabel* Label3_ = nullptr;
    QLabel* Label4_ = nullptr;
    QLabel* Label5_ = nullptr;
    QLineEdit* Text1_ = nullptr;
    QLineEdit* Text2_ = nullptr;
    QLineEdit* Text3_ = nullptr;
    QLineEdit* Text4_ = nullptr;
    std::array<FortuneBox*, 3> Picture1_{};
    FortuneBox* Picture2_ = nullptr;
    std::array<QLabel*, 13> Label1_{};
    std::array<QRadioButton*, 4> Option_{};  // Option1 .. Option4
    QPointer<frmSplash1> splash_;
};
