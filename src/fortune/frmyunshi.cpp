/*
 * Runs the calculator window: choosing a buyer type or pressing the drawing button leads to
 * DrawFortuneChart, which clears the boxes, reads both texts through runFortune and shows either
 * the chart or a message. kept_ gathers what is to be saved, its type from chooseBuyerType and its
 * birthday from each drawing that could read one, and Form_Unload writes it once. The constructor
 * must build the controls before it connects them, and load last, because loading already fills
 * them and draws.
 */
#include "fortune/frmyunshi.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "desktop/ui_service.h"
#include "fortune/fortune_box.h"
#include "fortune/fortune_run.h"
#include "fortune/frmsplash1.h"
#include "storage/program_folder.h"

namespace {
const QColor kGridWhite(0xFF, 0xFF, 0xFF);
const QColor kGridMagenta(0xFF, 0x00, 0xFF);
const QColor kCycleColours[3] = {QColor(0xFF, 0xFF, 0x00), QColor(0xFF, 0x00, 0x00),
                                 QColor(0x00, 0xFF, 0x00)};
const int kCyclePeriods[3] = {23, 28, 33};
const QColor kFortuneBlue(0x00, 0x00, 0xFF);
constexpr double kDays = 360;  // the boxes' user width

// The height comes from the box's own user scale, so one routine serves boxes of different scales.
// White verticals stand on the odd days; the magenta ones come last, over the white horizontals,
// on days 0, 30 and so on to 360. That makes 13 lines, one for each date label.
void drawBoxGrid(FortuneBox& box) {
    const double height = box.userScale().height();
    FortuneBoxPainter paint(box);
    for (int x = 1; x <= 359; x += 2) paint.line(x, 0, x, height, kGridWhite);
    for (int y = 0; y <= height; y += 4) paint.line(0, y, kDays, y, kGridWhite);
    for (int x = 0; x <= kDays; x += 30) paint.line(x, 0, x, height, kGridMagenta);
}
}  // namespace

frmYunshi::frmYunshi(QWidget* parent, QDate today) : QWidget(parent, Qt::Window), today_(today) {
    setObjectName(QStringLiteral("frmYunshi"));
    setAttribute(Qt::WA_DeleteOnClose);  // closing unloads; the next opening loads anew
    buildControls();
    connect(Command1_, &QPushButton::clicked, this, &frmYunshi::Command1_Click);
    connect(Command2_, &QPushButton::clicked, this, &frmYunshi::Command2_Click);
    connect(Command6_, &QPushButton::clicked, this, &frmYunshi::Command6_Click);
    connect(Command7_, &QPushButton::clicked, this, &frmYunshi::Command7_Click);
    // clicked, unlike toggled, is not sent by setChecked, so Form_Load can mark a button without
    // starting a drawing. A click on the type already chosen does draw again.
    connect(Option_[0], &QRadioButton::clicked, this, &frmYunshi::Option1_Click);
    connect(Option_[1], &QRadioButton::clicked, this, &frmYunshi::Option2_Click);
    connect(Option_[2], &QRadioButton::clicked, this, &frmYunshi::Option3_Click);
    connect(Option_[3], &QRadioButton::clicked, this, &frmYunshi::Option4_Click);
    Text1_->installEventFilter(this);
    Text4_->installEventFilter(this);
    Form_Load();
}

// The main window's end destroys the calculator without closing it; the settings are
// still saved.
frmYunshi::~frmYunshi() { Form_Unload(); }

void frmYunshi::Form_Load() {
    kept_ = loadFortuneSettings(settings());
    // Both texts must be in place before chooseBuyerType below, which draws from them at once.
    Text1_->setText(fortuneDateText(kept_.birthday));
    Text4_->setText(fortuneDateText(today_));
    setDateLabels(today_);
    // A stored type outside the four selects nothing and computes nothing: the weights stay
    // 0 until a type is chosen.
    if (!buyerWeights(kept_.buyerType)) return;
    // The check above leaves only types 1 to 4, so the index stays within 0 to 3.
    Option_[kept_.buyerType - 1]->setChecked(true);
    chooseBuyerType(kept_.buyerType);
    // That drawing was made before the window showed, so none of it is on the screen: the
    // window opens with the index and the level word but empty boxes.
    for (FortuneBox* box : Picture1_) box->Cls();
    Picture2_->Cls();
}

void frmYunshi::Form_Unload() {
    // A closed window comes through here twice, from closeEvent and from the destructor. The flag
    // is set before saving, so a failed save is neither tried nor reported a second time.
    if (unloaded_) return;
    unloaded_ = true;
    if (!saveFortuneSettings(settings(), kept_))
        ui().message(QStringLiteral("设置文件无法写入，购买类型和生日没有保存。"),
                     QStringLiteral("运势设置"), MsgIcon::Warning);
}

void frmYunshi::closeEvent(QCloseEvent* event) {
    Form_Unload();
    // The window closes even if the settings could not be saved; the warning has been shown by
    // then.
    event->accept();
}

void frmYunshi::chooseBuyerType(int type) {
    kept_.buyerType = type;
    // A type without weights gives three zeros, so the sum F would be 0 on each day.
    weights_ = buyerWeights(type).value_or(BuyerWeights{});
    DrawFortuneChart();
}

void frmYunshi::Option1_Click() { chooseBuyerType(1); }
void frmYunshi::Option2_Click() { chooseBuyerType(2); }
void frmYunshi::Option3_Click() { chooseBuyerType(3); }
void frmYunshi::Option4_Click() { chooseBuyerType(4); }

void frmYunshi::Command2_Click() { DrawFortuneChart(); }

void frmYunshi::Command1_Click() {
    Text1_->setEnabled(true);
    // Only the text is emptied. kept_ holds the former birthday until a drawing reads a new one,
    // so closing now still saves the old date.
    Text1_->clear();
    Text1_->setFocus();
}

void frmYunshi::Command7_Click() {
    Label5_->setText(QStringLiteral("输入当日日期(yy-mm-dd):"));
    Label3_->setText(QStringLiteral("您当天的人气指数为:"));
    Label4_->setText(QStringLiteral("您当天的人气运势值:"));
    // The index and level belong to the former date, so they go as soon as another is to be
    // entered; the curves stay until the next drawing.
    Text2_->clear();
    Text3_->clear();
    Text4_->setEnabled(true);
    Text4_->clear();
    Text4_->setFocus();
}

bool frmYunshi::Text1_KeyPress(int KeyAscii) {
    // 13 stands for Enter. Taking it only moves the focus to the drawing button and draws nothing
    // yet.
    if (KeyAscii != 13) return false;
    Command2_->setFocus();
    return true;
}

bool frmYunshi::Text4_KeyPress(int KeyAscii) { return Text1_KeyPress(KeyAscii); }

frmSplash1* frmYunshi::splash() const { return splash_.data(); }

void frmYunshi::Command6_Click() {
    // The box deletes itself on closing, which resets the guarded pointer, so the next click makes
    // a new one. While it is open, the same box is brought to the front.
    if (!splash_) splash_ = new frmSplash1(this);
    splash_->show();
    splash_->raise();
    splash_->activateWindow();
}

bool frmYunshi::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == Text1_ || watched == Text4_) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Both Enter keys become 13 and other keys 0. The handlers answer false to 0, which lets
        // the key go on to the text box.
        const int ascii = (key == Qt::Key_Return || key == Qt::Key_Enter) ? 13 : 0;
        return watched == Text1_ ? Text1_KeyPress(ascii) : Text4_KeyPress(ascii);
    }
    return QWidget::eventFilter(watched, event);
}

void frmYunshi::setDateLabels(const QDate& first) {
    // Label i shows day 30 * i: from 2008-10-18, label 1 reads 2008-11-17, and the last, label 12,
    // is day 360.
    for (int i = 0; i < static_cast<int>(Label1_.size()); ++i)
        Label1_[i]->setText(fortuneDateText(first.addDays(30 * i)));
}

void frmYunshi::DrawFortuneChart() {
    // Boxes and grid are redone before the texts are read, so a failed reading leaves an empty
    // grid, not the curves of an earlier date.
    for (FortuneBox* box : Picture1_) box->Cls();
    Picture2_->Cls();
    drawGrid();
    const FortuneRun run = runFortune(Text4_->text(), Text1_->text(), weights_);
    // The labels follow a readable date even when the birthday is bad or too late and no curve is
    // drawn.
    if (run.dateInForce) setDateLabels(*run.dateInForce);
    if (run.birthday) kept_.birthday = *run.birthday;  // kept even when it lies too late
    switch (run.status) {
        case FortuneStatus::BadDate:
            showBadDate();
            return;
        case FortuneStatus::EarlyDate:
            showEarlyDate();
            return;
        case FortuneStatus::Drawn:
            break;
    }
    Text2_->setText(QString::number(run.chart.index));
    Text3_->setText(run.chart.level);
    drawCurves(run.chart);
}

void frmYunshi::drawGrid() {
    for (FortuneBox* box : Picture1_) drawBoxGrid(*box);
    drawBoxGrid(*Picture2_);
}

void frmYunshi::drawCurves(const FortuneChart& chart) {
    for (int c = 0; c < 3; ++c) {
        // Drawn unrounded, the 28-day cycle too, though F takes it rounded.
        FortuneBoxPainter paint(*Picture1_[c]);
        // Each step joins day i - 1 to day i, so the 361 values make 360 segments, which fill the
        // user width of 360.
        for (int i = 1; i < kChartDays; ++i)
            paint.line(i - 1, cycleCurve(chart.days + i - 1, kCyclePeriods[c]), i,
                       cycleCurve(chart.days + i, kCyclePeriods[c]), kCycleColours[c]);
    }
    FortuneBoxPainter paint(*Picture2_);
    for (int i = 1; i < kChartDays; ++i)
        paint.line(i - 1, chart.curve[i - 1].F, i, chart.curve[i].F, kFortuneBlue);
}

void frmYunshi::showEarlyDate() {
    ui().message(QStringLiteral("输入时间必须比您的生日大,请重新输入"), QStringLiteral("输入错误"),
                 MsgIcon::Information);
    // Only the date is asked for again; the birthday was readable and keeps its text.
    Text4_->clear();
    Text4_->setEnabled(true);
    Text4_->setFocus();
}

void frmYunshi::showBadDate() {
    ui().message(QStringLiteral("输入时间错误,请重新输入"), QStringLiteral("输入错误"),
                 MsgIcon::Information);
    // This status covers either text, so both boxes are emptied and opened for typing.
    Text1_->clear();
    Text1_->setEnabled(true);
    Text4_->clear();
    Text4_->setEnabled(true);
}
