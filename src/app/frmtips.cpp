/*
 * Steps through a list of tips and shows them one at a time. TipBook keeps the lines and an index
 * that counts from 1, with 0 for no position; frmTips shows the current tip and the counter. The
 * file is read once, in the constructor, while Show() returns to the first tip only if the window
 * was closed since its last use. After a step, the tip and the counter are refreshed separately,
 * so a new command that moves the index has to do both.
 */
#include "app/frmtips.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "storage/gbk_text.h"
#include "storage/program_folder.h"

bool TipBook::LoadTips(const QString& file) {
    if (file.isEmpty() || !QFileInfo(file).isFile()) return false;
    // A file that exists but cannot be read counts as not found.
    const std::optional<QStringList> lines = readGbkLines(file);
    if (!lines) return false;
    for (const QString& line : *lines) {
        // Checked against the whole list, so tips from an earlier call count towards the limit
        // too.
        if (TipList.size() >= kMaxTips) break;
        TipList << line;
    }
    // On a fresh book this moves the index from 0 to 1, the first tip.
    ShowNextTip();
    return true;
}

void TipBook::ShowNextTip() {
    ++TipIndex;
    // With 3 tips, stepping on from 3 gives 4, which turns into 1. An empty list also ends at 1,
    // and currentTip() then returns nothing.
    if (TipList.size() < TipIndex) TipIndex = 1;
}

void TipBook::ShowPreviousTip() {
    --TipIndex;
    // With 3 tips, stepping back from 1 gives 0, which turns into 3.
    if (TipIndex < 1) TipIndex = static_cast<int16_t>(TipList.size());
}

std::optional<QString> TipBook::currentTip() const {
    // The index can be 0 after unloading, or 1 with no tips, so both ends are checked before it is
    // used.
    if (TipList.isEmpty() || TipIndex < 1 || TipIndex > TipList.size()) return std::nullopt;
    return TipList.at(TipIndex - 1);
}

QString TipBook::counterText() const {
    // The total comes first: the third of 24 tips reads "24-3".
    return QStringLiteral("%1-%2").arg(TipList.size()).arg(TipIndex);
}

QString tipsNotFoundText() {
    return QStringLiteral("文件 ") + kTipsFile + QStringLiteral(" 没有被找到吗? ") +
           QStringLiteral("\r\n\r\n") + QStringLiteral("创建文本文件名为 ") + kTipsFile +
           QStringLiteral(" 使用记事本每行写一条提示。 ") +
           QStringLiteral("然后将它存放在应用程序所在的目录 ");
}

namespace {

QPushButton* plainButton(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // Buttons in a QDialog are auto-default, so one with the focus would take Enter; switching
    // that off leaves Enter to OK, made the default explicitly.
    b->setAutoDefault(false);
    return b;
}

QLabel* namedLabel(QWidget* parent, const char* name, const QString& caption) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

}  // namespace

frmTips::frmTips(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmTips"));
    setWindowTitle(QStringLiteral("新手上路"));
    setModal(false);

    QLabel* picture = namedLabel(this, "Picture1", QString());
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    QLabel* heading = namedLabel(this, "Label1", QStringLiteral("新手上路(Newuser Winzard)"));
    lblTipText_ = namedLabel(this, "lblTipText", QString());
    lblTipText_->setWordWrap(true);
    lblTipText_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblTipText_->setMinimumSize(360, 140);
    lblTipText_->setFrameShape(QFrame::StyledPanel);
    // Sample text only; Form_Load writes the real counter before the window is shown.
    Label3_ = namedLabel(this, "Label3", QStringLiteral("24-24"));
    QPushButton* last = plainButton(this, "cmdLastTip", QStringLiteral("上一条提示(&L)"));
    QPushButton* next = plainButton(this, "cmdNextTip", QStringLiteral("下一条提示(&N)"));
    QPushButton* ok = plainButton(this, "cmdOK", QStringLiteral("确定(&O)"));
    ok->setDefault(true);

    auto* top = new QHBoxLayout;
    top->addWidget(picture);
    top->addWidget(heading, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Label3_);
    buttons->addStretch(1);
    buttons->addWidget(last);
    buttons->addWidget(next);
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(lblTipText_, 1);
    layout->addLayout(buttons);

    connect(last, &QPushButton::clicked, this, &frmTips::cmdLastTip_Click);
    connect(next, &QPushButton::clicked, this, &frmTips::cmdNextTip_Click);
    connect(ok, &QPushButton::clicked, this, &frmTips::cmdOK_Click);

    // Form_Initialize
    if (book_.LoadTips(programPath(kTipsFile)))
        DisplayCurrentTip();
    else
        lblTipText_->setText(tipsNotFoundText());
}

void frmTips::Show() {
    // After OK the window is hidden but still loaded, so this is skipped and the user returns to
    // the same tip.
    if (!loaded_) Form_Load();
    show();
    raise();
    activateWindow();
}

void frmTips::Form_Load() {
    loaded_ = true;
    // Set even when there are no tips; the counter then reads "0-1" and the text label keeps what
    // it had.
    book_.TipIndex = 1;
    refreshCounter();
    DisplayCurrentTip();
}

void frmTips::Form_Unload() {
    loaded_ = false;
    book_.TipIndex = 0;
}

void frmTips::DisplayCurrentTip() {
    // With no current tip the label is left alone, which keeps the not-found message in place when
    // the buttons are pressed.
    if (const auto tip = book_.currentTip()) lblTipText_->setText(*tip);
}

void frmTips::refreshCounter() { Label3_->setText(book_.counterText()); }

void frmTips::cmdNextTip_Click() {
    book_.ShowNextTip();
    DisplayCurrentTip();
    refreshCounter();
}

void frmTips::cmdLastTip_Click() {
    book_.ShowPreviousTip();
    DisplayCurrentTip();
    refreshCounter();
}

void frmTips::cmdOK_Click() {
    hide();  // stays loaded, keeping its place in the list
    // Hiding the window may leave another one in front, so the parent, if there is one, is brought
    // forward.
    if (QWidget* owner = parentWidget()) {
        owner->raise();
        owner->activateWindow();
    }
}

void frmTips::closeEvent(QCloseEvent* event) {
    // Closing, unlike OK, gives up the place in the list: the next Show() loads again and starts
    // at tip 1. The tips themselves stay in memory.
    Form_Unload();
    QDialog::closeEvent(event);
}
