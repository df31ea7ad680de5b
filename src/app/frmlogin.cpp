/*
 * Asks for a password in a modal dialog that is built once and shown again as needed. ask() clears
 * the answer, shows the dialog and returns what the button handlers left in LoginSucceeded. The
 * expected password is read from frmpreVars() when OK is pressed, so the caller has to put the
 * chosen user's password there before calling ask().
 */
#include "app/frmlogin.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/users.h"
#include "desktop/ui_service.h"

frmLogin::frmLogin(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("登录"));
    setModal(true);

    lblLabels_[0] = new QLabel(QStringLiteral("请输入该用户口令密码："), this);
    lblLabels_[1] = new QLabel(QStringLiteral("密码(&P):"), this);
    lblLabels_[0]->setObjectName(QStringLiteral("lblLabels(0)"));
    lblLabels_[1]->setObjectName(QStringLiteral("lblLabels(1)"));
    txtPassword_ = new QLineEdit(this);
    txtPassword_->setObjectName(QStringLiteral("txtPassword"));
    txtPassword_->setEchoMode(QLineEdit::Password);
    txtPassword_->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));  // '*'
    // With the buddy set, Alt+P in the caption moves the focus to the password box.
    lblLabels_[1]->setBuddy(txtPassword_);
    cmdOK_ = new QPushButton(QStringLiteral("确定"), this);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdOK_->setDefault(true);
    cmdCancel_ = new QPushButton(QStringLiteral("取消"), this);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(lblLabels_[0], 0, 0, 1, 2);
    grid->addWidget(lblLabels_[1], 1, 0);
    grid->addWidget(txtPassword_, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK_);
    buttons->addWidget(cmdCancel_);
    grid->addLayout(buttons, 2, 0, 1, 2);
    setFixedSize(330, 140);

    connect(cmdOK_, &QPushButton::clicked, this, &frmLogin::cmdOK_Click);
    connect(cmdCancel_, &QPushButton::clicked, this, &frmLogin::cmdCancel_Click);
}

bool frmLogin::ask() {
    // The dialog is reused, so a true from an earlier showing must not survive into this one.
    LoginSucceeded = false;
    txtPassword_->setFocus();
    ui().showModal(*this);
    return LoginSucceeded;
}

void frmLogin::cmdOK_Click() {
    // An exact comparison: case counts and surrounding blanks are not trimmed.
    if (txtPassword_->text() == frmpreVars().strPword) {
        LoginSucceeded = true;
        accept();  // hides the dialog; it stays for the next use
        return;
    }
    // A wrong password leaves the dialog open, with the old text selected so that typing replaces
    // it.
    ui().message(QStringLiteral("无效的密码，请重试!"), QStringLiteral("登录"));
    txtPassword_->setFocus();
    txtPassword_->selectAll();
}

void frmLogin::cmdCancel_Click() { reject(); }

void frmLogin::reject() {
    LoginSucceeded = false;
    QDialog::reject();
}
