#pragma once
// The about box: product name, series and version, the service site link, and the system
// information button (no such program on this platform: it says so).
#include <QDialog>
#include <QFont>
#include <QString>

class QLabel;

// The product name's font: 楷体_GB2312 where installed, else an installed CJK font.
QFont productNameFont(const QFont& base);

class frmAbout : public QDialog {
    Q_OBJECT
  public:
    explicit frmAbout(QWidget* parent = nullptr);

    void cmdOK_Click();
    void cmdSysInfo_Click();
    void Label7_Click();

    // Tells the user the system information program is unavailable (there is none here).
    static void StartSysInfo();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Form_Load();

    QLabel* lblVersion_ = nullptr;
    QLabel* Label7_ = nullptr;
};
