#pragma once
// frmSplash1, the calculator's about box: logo, product, series, rights holder, supported
// systems, version and the usage text in blue. Any key, or a click on its frame or on one
// of its text lines, closes and unloads it.
#include <QDialog>
#include <vector>

class QFrame;
class QLabel;

// The usage text the box shows.
QString fortuneUsageText();

class frmSplash1 : public QDialog {
    Q_OBJECT
  public:
    explicit frmSplash1(QWidget* parent = nullptr);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Form_Load();
    QLabel* textLine(const char* name, const QString& text);

    QFrame* fraMainFrame_ = nullptr;
    QLabel* logo_ = nullptr;
    QLabel* lblVersion_ = nullptr;
    std::vector<QObject*> closers_;  // the frame and the text lines
};
