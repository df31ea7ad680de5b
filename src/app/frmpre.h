#pragma once
// The start-up window: the user list with its three label buttons to create a user, delete
// one and enter the program as the chosen user. The commands themselves live in users.h.
#include <QWidget>
#include <memory>

#include "app/users.h"

class QGroupBox;
class QLabel;
class QListWidget;
class frmLogin;

class Frmpre : public QWidget {
    Q_OBJECT
  public:
    explicit Frmpre(QWidget* parent = nullptr);
    ~Frmpre() override;

    void Form_Load();
    void Label2_Click();  // new user
    void Label3_Click();  // enter
    void Label4_Click();  // delete user

    // The password dialog, created on first use and kept for the enter and delete commands.
    frmLogin& login();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildControls();
    void setBorder(QLabel* label, bool on);
    int selectedRow() const;
    void runClick(QLabel* label);

    UserList users_;
    QGroupBox* Frame1_;
    QListWidget* LstName_;
    QLabel* Label1_[2];
    QLabel* Label2_;
    QLabel* Label3_;
    QLabel* Label4_;
    QLabel* pressed_ = nullptr;
    frmLogin* login_ = nullptr;
};
