/*
 * Builds the modeless about dialog in its constructor and fills in the version line as the last
 * step. The two buttons are wired by signals, while the site line is a plain label whose clicks
 * reach the dialog through its event filter. The dialog deletes itself on close, so a pointer to
 * it must not be used afterwards.
 */
#include "app/frmabout.h"

#include <QEvent>
#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

#include "app/web_links.h"
#include "common/product.h"
#include "desktop/ui_service.h"

// Qt tries the families in list order, so the named fonts win over whatever the system offers. The
// size is twice the base, 9 points becoming 18; a base font sized in pixels reports -1 points, and
// then a fixed 18 is used.
QFont productNameFont(const QFont& base) {
    QFont font = base;
    QStringList families{QStringLiteral("楷体_GB2312"), QStringLiteral("KaiTi"),
                         QStringLiteral("AR PL UKai CN")};
    // Whatever CJK font is installed comes last, so the name never shows as boxes.
    const QStringList cjk = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
    // With no such font installed the list keeps its three names and Qt picks its own substitute.
    if (!cjk.isEmpty()) families << cjk.first();
    font.setFamilies(families);
    font.setPointSizeF(base.pointSizeF() > 0 ? base.pointSizeF() * 2 : 18);
    return font;
}

namespace {

// The parent owns the label, so nothing here deletes it; the object name lets it be found with
// findChild.
QLabel* label(QWidget* parent, const char* name, const QString& caption) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// Called twice by the constructor, so two separators carry the same object name and a lookup by
// that name cannot tell them apart.
QFrame* line(QWidget* parent) {
    auto* f = new QFrame(parent);
    f->setObjectName(QStringLiteral("Line1"));
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

}  // namespace

frmAbout::frmAbout(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("关于"));
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose);  // 确定 unloads it; the next opening builds it anew

    QLabel* name = label(this, "Label2", kProductName);
    name->setFont(productNameFont(font()));
    QLabel* series = label(this, "Label1", QStringLiteral("Mirenza系列彩票软件"));
    // Form_Load replaces this caption before the dialog is shown, so editing the text here changes
    // nothing the user sees.
    lblVersion_ = label(this, "lblVersion", QStringLiteral("版本:2.32"));
    QLabel* description =
        label(this, "lblDescription",
              QStringLiteral("三位数字彩票的选号助手：读入历史开奖号码，统计各位数字的"
                             "出现概率与遗漏，选号后在组合工作台中用各种条件逐步过滤，"
                             "最后打印或保存剩下的号码。"));
    description->setWordWrap(true);
    // A placeholder is no site to show the player.
    Label7_ = label(this, "Label7",
                    QStringLiteral("服务站点：") + (addressIsSet(Address::ServiceSite)
                                                        ? links::serviceSite()
                                                        : QStringLiteral("尚未设置")));
    Label7_->setCursor(Qt::PointingHandCursor);
    Label7_->setStyleSheet(QStringLiteral("color: #0000c0; text-decoration: underline;"));
    // QLabel has no clicked signal, so the dialog watches the label's events and eventFilter turns
    // a left-button release into Label7_Click.
    Label7_->installEventFilter(this);
    QLabel* disclaimer = label(this, "lblDisclaimer",
                               QStringLiteral("本软件的统计与过滤结果仅供参考，不保证中奖。"
                                              "彩票有风险，购买请量力而行。"));
    disclaimer->setWordWrap(true);
    QPushButton* ok = button(this, "cmdOK", QStringLiteral("确定(&O)"));
    // Enter presses this button while no other push button has the focus.
    ok->setDefault(true);
    QPushButton* sysInfo = button(this, "cmdSysInfo", QStringLiteral("系统信息(&S)"));

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(sysInfo);
    buttons->addStretch(1);
    auto* texts = new QVBoxLayout;
    texts->addWidget(name);
    texts->addWidget(series);
    texts->addWidget(lblVersion_);
    texts->addWidget(line(this));
    texts->addWidget(description);
    texts->addWidget(Label7_);
    texts->addWidget(line(this));
    texts->addWidget(disclaimer);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(texts, 1);
    layout->addLayout(buttons);
    setMinimumWidth(460);

    connect(ok, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);
    connect(sysInfo, &QPushButton::clicked, this, &frmAbout::cmdSysInfo_Click);
    // Must follow the creation of lblVersion_, which it writes to.
    Form_Load();
}

void frmAbout::Form_Load() { lblVersion_->setText(programVersionLine()); }

void frmAbout::cmdOK_Click() { close(); }

void frmAbout::cmdSysInfo_Click() { StartSysInfo(); }

void frmAbout::Label7_Click() { OpenUrl(Address::HomePage, links::homePage()); }

// Uses no member of the dialog, which is why it can be static and be called without an open about
// box.
void frmAbout::StartSysInfo() {
    ui().message(QStringLiteral("此时系统信息不可用"), QString(), MsgIcon::None, MsgButtons::Ok);
}

// Only a left-button release on Label7_ is taken, and returning true keeps it from the label
// itself. Every other event, including presses and releases of other buttons, goes on to QDialog.
bool frmAbout::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Label7_ && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Label7_Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
