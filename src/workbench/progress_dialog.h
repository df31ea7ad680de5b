#pragma once
// The progress window of the table build: caption "组合排列进度栏" and one picture box
// Picture1 in which the build draws a blue bar that grows one unit per progress step.
#include <QDialog>
#include <QWidget>

class ProgressBox : public QWidget {
    Q_OBJECT
  public:
    // The box is this many units wide and kBarHeight high: the longest bar is 127 units.
    static constexpr int kUnitsWide = 130;
    static constexpr int kBarHeight = 10;

    explicit ProgressBox(QWidget* parent = nullptr);
    // Draws the box from (0, 0) to (length, 10) and paints it at once.
    void drawBar(int length);
    int barLength() const { return length_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int length_ = 0;
};

class Dialog : public QDialog {
    Q_OBJECT
  public:
    explicit Dialog(QWidget* parent = nullptr);
    // Shows the window and waits briefly, without user input, until the window system has
    // put it on screen: the build draws the bar without returning to the event loop, and
    // a window not yet on screen would never show it.
    void showNow();
    ProgressBox* Picture1;
};
