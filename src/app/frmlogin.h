#pragma once
// The password dialog of the start-up window. It compares what was typed with the chosen
// user's password (frmpreVars().strPword) and is hidden, not destroyed, so its box keeps the
// text of its last use.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class frmLogin : public QDialog {
    Q_OBJECT
  public:
    explicit frmLogin(QWidget* parent = nullptr);

    // The answer of the last showing: true only after the right password and OK.
    bool LoginSucceeded = false;

    // Shows the dialog modally through the ui service; returns LoginSucceeded.
    bool ask();

    void cmdOK_Click();
    void cmdCancel_Click();
    // Closing the dialog any other way (Escape, the window's close button) is Cancel.
    void reject() override;

  private:
    QLabel* lblLabels_[2];
    QLineEdit* txtPassword_;
    QPushButton* cmdOK_;
    QPushButton* cmdCancel_;
};
