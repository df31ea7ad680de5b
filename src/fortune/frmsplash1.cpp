/*
 * Builds a frameless dialog from a drawn logo and a column of labels, and closes it on a key or a
 * mouse release. textLine makes each label and enters it in closers_; the constructor then makes
 * the dialog the event filter of everything listed there and of the logo, so eventFilter sees
 * their clicks first. Closing deletes the dialog, so a pointer kept to it must be a guarded one.
 */
#include "fortune/frmsplash1.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "common/product.h"

QString fortuneUsageText() {
    return QStringLiteral(
        "本人在参考了大量国内外心理学和人体工程著作后,根据人的周期理论,结合个人心理生理特点,"
        "开发出本程序.根据你在当天所在的生理周期,计算出当天和未来一年的人气和运势情况,"
        "运势指数最高为400000点,由体力,智力和情绪的分值根据性格权重因素的作用结合计算而来."
        "可根据当天指数来判断运势值.本软件适用于各地各种彩票,以及麻将等需要预测运势的地方."
        "与Mirenza其他系列产品同时使用效果更加!使用方法:进入程序后点'输入生日'输入自己生日,"
        "然后选择自己购买彩票的心理类型即可,点'绘运势图'即可,电脑会根据已设置的系统日期来绘出"
        "当天运势图,也可点'输入日期'来观看指定日期的运势情况.以后进入后只用点'绘运势图'即可,"
        "电脑会自动保存您上次的设置");
}

namespace {

// The logo: the three cycles in their chart colours over a dark disc.
QPixmap logo() {
    QPixmap picture(96, 96);
    // A new pixmap's pixels are undefined; this clears the corners that the disc leaves free.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x20, 0x30, 0x80));
    painter.drawEllipse(2, 2, 92, 92);
    const QColor colours[3] = {QColor(0xFF, 0xFF, 0x00), QColor(0xFF, 0x00, 0x00),
                               QColor(0x00, 0xFF, 0x00)};
    const int periods[3] = {23, 28, 33};
    for (int c = 0; c < 3; ++c) {
        QPainterPath path;
        for (int x = 12; x <= 84; ++x) {
            // A day is 2.2 pixels wide, so the 23-day wave repeats after 50.6 pixels and the
            // 33-day one after 72.6: the 72 pixels drawn hold about 1.4 rounds of the first and
            // not quite one of the last. Pixel rows count downwards, so the minus makes each curve
            // rise first from the middle line at 48.
            const double y =
                48 - 22 * std::sin(2 * std::numbers::pi * (x - 12) / (periods[c] * 2.2));
            if (x == 12)
                path.moveTo(x, y);
            else
                path.lineTo(x, y);
        }
        painter.setPen(QPen(colours[c], 2.5));
        // Without this the disc's brush would still be set and would fill the area under the open
        // path.
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    }
    return picture;
}

}  // namespace

frmSplash1::frmSplash1(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmSplash1"));
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("使用说明"));

    fraMainFrame_ = new QFrame(this);
    fraMainFrame_->setObjectName(QStringLiteral("fraMainFrame"));
    fraMainFrame_->setFrameStyle(QFrame::Box | QFrame::Plain);
    logo_ = new QLabel(fraMainFrame_);
    logo_->setObjectName(QStringLiteral("imgLogo"));
    logo_->setPixmap(logo());

    QLabel* product = textLine("lblProductName", QStringLiteral("彩票购买个人运势计算预测"));
    QFont big = product->font();
    big.setPointSizeF(big.pointSizeF() * 1.8);
    big.setBold(true);
    product->setFont(big);
    QLabel* series = textLine("lblCompanyProduct", QStringLiteral("Mirenza系列彩票软件"));
    QLabel* rights = textLine("lblCopyright", QStringLiteral("版权所有 (C) Mirenza"));
    QLabel* systems = textLine("lblPlatform", QStringLiteral("适用于 Linux"));
    lblVersion_ = textLine("lblVersion", QString());
    QLabel* usage = textLine("lblWarning", fortuneUsageText());
    usage->setWordWrap(true);
    usage->setStyleSheet(QStringLiteral("color: #0000FF;"));

    auto* grid = new QGridLayout(fraMainFrame_);
    grid->addWidget(logo_, 0, 0, 3, 1, Qt::AlignTop);
    grid->addWidget(product, 0, 1);
    grid->addWidget(series, 1, 1);
    grid->addWidget(lblVersion_, 2, 1);
    grid->addWidget(systems, 3, 1);
    grid->addWidget(rights, 4, 1);
    grid->addWidget(usage, 5, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(fraMainFrame_);
    // The usage text wraps, so its height depends on the width; fixing the width settles the line
    // breaks.
    setFixedWidth(520);

    // The logo stays out of this list because a click on it must not close the box, yet it is
    // filtered too so that its clicks can be stopped.
    closers_.push_back(fraMainFrame_);
    logo_->installEventFilter(this);
    for (QObject* watched : closers_) watched->installEventFilter(this);
    Form_Load();
}

// The frame must exist before the first call, as it becomes the label's parent. Calls must also
// come before the constructor's loop over closers_, or the label would be listed without being
// watched.
QLabel* frmSplash1::textLine(const char* name, const QString& text) {
    auto* line = new QLabel(text, fraMainFrame_);
    line->setObjectName(QLatin1String(name));
    closers_.push_back(line);
    return line;
}

void frmSplash1::Form_Load() { lblVersion_->setText(programVersionLine()); }

// QDialog's own key handling is passed over, so Enter, Escape and even Shift alone end in the same
// close.
void frmSplash1::keyPressEvent(QKeyEvent* event) {
    event->accept();
    close();
}

bool frmSplash1::eventFilter(QObject* watched, QEvent* event) {
    // The logo takes its clicks, so they do not reach the frame behind it.
    if (watched == logo_ && event->type() == QEvent::MouseButtonRelease) return true;
    if (event->type() == QEvent::MouseButtonRelease &&
        std::find(closers_.begin(), closers_.end(), watched) != closers_.end()) {
        // Returning true ends the event here; otherwise a label's click would travel on to the
        // frame, which is watched as well.
        close();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
