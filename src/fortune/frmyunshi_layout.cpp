// The calculator's controls at their designed places (twips; 15 twips per pixel).
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "desktop/designed_controls.h"
#include "fortune/fortune_box.h"
#include "fortune/frmyunshi.h"

namespace {

// The three heights are whole pixels: 255, 285 and 375 twips are 17, 19 and 25 pixels.
constexpr double kLabelHeight = 255;
constexpr double kTextHeight = 285;
constexpr double kButtonHeight = 375;
// Offsets of 0, 45 and 60 from a row's top centre the lower controls on the button: (375 - 285) /
// 2 = 45 for a text box and (375 - 255) / 2 = 60 for a label. The second row repeats the first
// one's offsets from this top, so keep both in step.
constexpr double kRow2Top = 480;

// Takes twips relative to the widget's parent, not to the window, which matters for controls
// inside a group box.
void place(QWidget* widget, double left, double top, double width, double height) {
    widget->setGeometry(twipsToPixelRect(QRectF(left, top, width, height)));
}

// Hands back the same pointer with its concrete type, so a control can be created, named and
// assigned in one expression. Ownership stays with the Qt parent given to its constructor.
template <typename Widget>
Widget* named(Widget* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

QLabel* fittingLabel(QWidget* parent, const QString& name, const QString& caption) {
    return named(new FittingLabel(caption, parent), name);
}

QPushButton* namedButton(QWidget* parent, const QString& name, const QString& caption) {
    return named(new QPushButton(caption, parent), name);
}

QLineEdit* textBox(QWidget* parent, const QString& name, const QString& text) {
    return named(new QLineEdit(text, parent), name);
}

// A box's legend: a short line in the curve's colour above the box's caption.
void legend(QWidget* parent, int index, const QString& caption, double captionTop,
            const QColor& colour) {
    auto* line = named(new QFrame(parent), indexedName(QStringLiteral("Line1"), index));
    // A child widget doesn't paint its palette's Window colour by itself; without this the line
    // would stay invisible.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, colour);
    line->setPalette(palette);
    // The designed line has no height, so one pixel is added after the conversion. For a caption
    // at 1680 the line lies at 1560 twips, which is pixel row 104.
    line->setGeometry(twipsToPixelRect(QRectF(0, captionTop - 120, 720, 0)).adjusted(0, 0, 0, 1));
    QLabel* text = fittingLabel(parent, indexedName(QStringLiteral("Label6"), index), caption);
    place(text, 0, captionTop, 735, kLabelHeight);
}

}  // namespace

void frmYunshi::buildControls() {
    setWindowTitle(QStringLiteral("Mirenza彩票购买个人运势计算预测"));
    // Works on a copy of the current font, so only the size changes; child widgets inherit it from
    // the window.
    QFont designFont = font();
    designFont.setPointSizeF(kDefaultFontPoints);
    setFont(designFont);
    // Wider than the designed 11880, so that the last date label (left 11415, 885 wide,
    // centred on the fortune box's right edge) shows whole, as far from the window's edge as
    // the first one (left 240).
    setFixedSize(twipsToPixelRect(QRectF(0, 0, 12540, 8505)).size());
    // Qt's default tab order follows the order of creation, so moving these calls or the lines
    // within them changes how the Tab key travels.
    buildTopRows();
    buildBoxes();
    buildBottomRow();
}

void frmYunshi::buildTopRows() {
    Command1_ = namedButton(this, QStringLiteral("Command1"), QStringLiteral("输入生日(&B)"));
    place(Command1_, 1920, 0, 1335, kButtonHeight);
    place(fittingLabel(this, QStringLiteral("Label2"), QStringLiteral("您的生日是(yyyy-mm-dd):")),
          3345, 60, 2415, kLabelHeight);
    Text1_ = textBox(this, QStringLiteral("Text1"), QStringLiteral("1970-01-01"));
    // Disabling stops typing only; setText still works on the field. The same holds for Text4_
    // below.
    Text1_->setEnabled(false);
    place(Text1_, 5760, 45, 1695, kTextHeight);
    Label3_ = fittingLabel(this, QStringLiteral("Label3"), QStringLiteral("您今天的运势指数为:"));
    place(Label3_, 7680, 60, 2400, kLabelHeight);
    Text2_ = textBox(this, QStringLiteral("Text2"), QString());
    place(Text2_, 10080, 45, 1695, kTextHeight);

    Command7_ = namedButton(this, QStringLiteral("Command7"), QStringLiteral("输入日期(&I)"));
    place(Command7_, 1920, kRow2Top, 1335, kButtonHeight);
    Label5_ =
        fittingLabel(this, QStringLiteral("Label5"), QStringLiteral("今天的日期(yyyy-mm-dd):"));
    place(Label5_, 3345, kRow2Top + 60, 2415, kLabelHeight);
    Text4_ = textBox(this, QStringLiteral("Text4"), QString());
    Text4_->setEnabled(false);
    place(Text4_, 5760, kRow2Top + 45, 1695, kTextHeight);
    Label4_ = fittingLabel(this, QStringLiteral("Label4"), QStringLiteral("您今天的人气运势值:"));
    place(Label4_, 7680, kRow2Top + 60, 2400, kLabelHeight);
    Text3_ = textBox(this, QStringLiteral("Text3"), QStringLiteral("很好"));
    place(Text3_, 10080, kRow2Top + 45, 1695, kTextHeight);
}

void frmYunshi::buildBoxes() {
    // Boxes 1095 high at steps of 1200 leave a gap of 105 twips, or 7 pixels. One index ties
    // together the top, caption and colour of a box.
    const double tops[3] = {1080, 2280, 3480};
    const char16_t* captions[3] = {u"体力曲线", u"智力曲线", u"情绪曲线"};
    const QColor colours[3] = {QColor(0xFF, 0xFF, 0x00), QColor(0xFF, 0x00, 0x00),
                               QColor(0x00, 0xFF, 0x00)};
    for (int i = 0; i < 3; ++i) {
        Picture1_[i] = named(new FortuneBox(this), indexedName(QStringLiteral("Picture1"), i));
        Picture1_[i]->setUserScale(QRectF(0, 0, 360, 100));
        place(Picture1_[i], 720, tops[i], 11055, 1095);
        // The legend stands in the 720 twips left of the box, near its middle: the first box spans
        // 1080 to 2175 and its caption starts at 1680.
        legend(this, i, QString::fromUtf16(captions[i]), tops[i] + 600, colours[i]);
    }
    Picture2_ = named(new FortuneBox(this), QStringLiteral("Picture2"));
    Picture2_->setUserScale(QRectF(0, 0, 360, 400));
    place(Picture2_, 720, 4680, 11055, 2775);
    // Index 3 carries on after the three small boxes, so the names of its line and label stay
    // distinct from theirs.
    legend(this, 3, QStringLiteral("运势曲线"), 6000, QColor(0x00, 0x00, 0xFF));
    // The two scale labels end at the box's left edge (120 + 600 and 480 + 240 are both 720). The
    // upper one starts at the box's top, and the lower one ends at its bottom, 7200 + 255 = 4680 +
    // 2775.
    place(fittingLabel(this, QStringLiteral("Label10"), QStringLiteral("400000")), 120, 4680, 600,
          kLabelHeight);
    place(fittingLabel(this, QStringLiteral("Label11"), QStringLiteral("0")), 480, 7200, 240,
          kLabelHeight);
    for (int i = 0; i < 13; ++i) {
        Label1_[i] = fittingLabel(this, indexedName(QStringLiteral("Label1"), i), QString());
        Label1_[i]->setAlignment(Qt::AlignCenter);
        // Thirteen labels bound twelve equal steps. Each place is computed from the exact twips,
        // as 931.25 is no whole number of pixels and adding rounded steps would drift.
        place(Label1_[i], 240 + 931.25 * i, 7440, 885, kLabelHeight);
    }
}

void frmYunshi::buildBottomRow() {
    auto* frame = named(new QGroupBox(QStringLiteral("请选择您购买彩票的心理类型"), this),
                        QStringLiteral("Frame1"));
    place(frame, 720, 7680, 5655, 735);
    const char16_t* captions[4] = {u"冲动型", u"理智型", u"情绪型", u"普通型"};
    const double lefts[4] = {3960, 2715, 1485, 240};  // Option4 stands first, Option1 last
    for (int i = 0; i < 4; ++i) {
        // The frame as common parent makes the buttons exclude one another, and their places count
        // from its corner: left 240 is 960 in the window. The array starts at 0 but the names at
        // 1, so Option_[0] is Option1.
        Option_[i] = named(new QRadioButton(QString::fromUtf16(captions[i]), frame),
                           QStringLiteral("Option%1").arg(i + 1));
        place(Option_[i], lefts[i], 330, 1095, kLabelHeight);
    }
    Command2_ = namedButton(this, QStringLiteral("Command2"), QStringLiteral("绘运势图(&D)"));
    place(Command2_, 6720, 7920, 1575, kButtonHeight);
    Command6_ = namedButton(this, QStringLiteral("Command6"), QStringLiteral("使用说明(&I)"));
    place(Command6_, 8520, 7920, 1575, kButtonHeight);
}
