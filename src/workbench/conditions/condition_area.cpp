// Building the condition area's controls from the page table, at their design positions and
// in their design states.
#include "workbench/conditions/condition_area.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "desktop/designed_controls.h"
#include "desktop/key_filter.h"
#include "desktop/value_box.h"
#include "workbench/conditions/condition_layout.h"
#include "workbench/conditions/filter_mode.h"
#include "workbench/conditions/page_rule.h"
#include "workbench/workbench_window.h"

namespace {

const QString kPeriodTip =
    QStringLiteral("选择检索期数范围来检索历史号码参数最值或均值差幅自动设置过滤条件");
const QString kPositionTip = QStringLiteral("彩色参数是否按照所选位计算过滤");

// Builds the key of a numbered control: name "Combo1" and index 3 give "Combo1(3)". The builders
// and the accessors both use it, so a changed format must stay the same for both.
QString indexed(const QString& name, int index) {
    return QStringLiteral("%1(%2)").arg(name).arg(index);
}

// Buttons whose captions fill their designed width: the caption stands closer to its own
// box, so that it keeps clear of the next button's box or the list beside it.
void keepCaptionClose(QAbstractButton& button) {
    // The selector is the button's own class as Qt's meta-object names it, for example
    // "QRadioButton { spacing: 2px; }".
    button.setStyleSheet(QStringLiteral("%1 { spacing: 2px; }")
                             .arg(QLatin1String(button.metaObject()->className())));
}

// The text colour of an enabled control; a disabled one keeps the grey of its kind.
void setTextColour(QWidget& widget, const QColor& colour) {
    QPalette palette = widget.palette();
    // Disabled is left out on purpose. Both text roles are set because styles differ in which one
    // they use for a caption.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText, colour);
        palette.setColor(group, QPalette::ButtonText, colour);
    }
    widget.setPalette(palette);
}

void setBoldRed(QWidget& widget) {
    QFont font = widget.font();
    font.setBold(true);
    font.setPointSizeF(condition_layout::kSearchFontPoints);
    widget.setFont(font);
    setTextColour(widget, QColor(255, 0, 0));
}

// An option button whose caption wraps onto further lines, as the list-search option's does,
// in a smaller type when the lines need more height than the button has.
class WrappingRadioButton : public QRadioButton, public PaintsOwnCaption {
  public:
    using QRadioButton::QRadioButton;
    // Gives the caption's text, font, area and flags in one value, and paintEvent draws from that
    // same value, so what is reported and what is painted cannot differ.
    CaptionLayout captionLayout() const override {
        // The caption takes all the width right of the indicator and the button's full height. An
        // indicator whose right() is 12 puts the caption's left edge at 16.
        const QRect area = rect().adjusted(indicator().right() + 4, 0, 0, 0);
        const int flags = Qt::TextWordWrap | Qt::AlignVCenter | Qt::AlignLeft;
        return {text(), fittingFont(font(), area, flags, text()), area, flags};
    }

  protected:
    // Replaces the base painting entirely, since a plain radio button does not wrap its caption:
    // the mark is drawn by the style, the text by the painter.
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionButton mark;
        initStyleOption(&mark);
        mark.text.clear();
        // The primitive fills the rectangle it is given, so the option's rectangle is narrowed
        // from the whole button to the indicator.
        mark.rect = indicator();
        painter.drawPrimitive(QStyle::PE_IndicatorRadioButton, mark);
        // The colour follows the palette's current group, so the red from setBoldRed shows while
        // the button is enabled and the grey while it is disabled.
        painter.setPen(palette().color(QPalette::WindowText));
        const CaptionLayout caption = captionLayout();
        painter.setFont(caption.font);
        painter.drawText(caption.area, caption.flags, caption.text);
    }
    // The whole rectangle takes clicks, so that each wrapped line of the caption selects the
    // option.
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

  private:
    // Asks the style where the mark belongs within the full button; captionLayout and paintEvent
    // both start from this rectangle, which keeps mark and caption apart under any style.
    QRect indicator() const {
        QStyleOptionButton option;
        initStyleOption(&option);
        return style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, this);
    }
};

}  // namespace

// Registers a control under its name and hands back its concrete type for further setup. The Qt
// parent given at construction owns the control. Names must be unique: a second control under the
// same name would take the first one's place in controls_.
template <typename T>
T* ConditionArea::add(T* control, const QString& name) {
    control->setObjectName(name);
    controls_[name] = control;
    return control;
}

// The cast is unchecked, so T must be the class the control was created with or a base of it. A
// name that was never added makes at() throw.
template <typename T>
T& ConditionArea::named(const QString& name) const {
    return *static_cast<T*>(controls_.at(name));
}

ConditionArea::ConditionArea(GAgan& window, QWidget& place) : window_(window) {
    // The area holds many captions in narrow columns: a smaller type than the grid's.
    QFont font = place.font();
    font.setPointSizeF(condition_layout::kFontPoints);
    place.setFont(font);
    // The order of these calls is the order of creation, which by default also sets Qt's tab order
    // and the stacking of siblings.
    buildBoxFrames(place);
    buildPageRows(place);
    buildPeriodLists(place);
    buildModeFrames(place);
    buildSearchFrame(place);
    buildIntegratedFrame(place);
}

void ConditionArea::buildPageRows(QWidget& place) {
    using namespace condition_layout;
    auto* pages = new QButtonGroup(this);  // the page buttons are one group of options
    for (const ConditionPage& page : conditionPages()) {
        // The row comes from screenRow rather than from the loop position, because the page table
        // runs in fill order, not in screen order.
        const int top = rowTop(page.screenRow);
        auto* button = add(new QRadioButton(page.caption, &place), page.buttonName());
        window_.placeControl(*button, {kPageLeft, top, kPageWidth, kRowHeight});
        keepCaptionClose(*button);  // the longest captions end just before the period list
        if (page.designColour.isValid()) setTextColour(*button, page.designColour);
        button->setEnabled(page.available());
        button->installEventFilter(this);
        pages->addButton(button);
        // Keeps the address of the table entry, so the page table must not move its elements while
        // the area lives.
        pageOfButton_[button] = &page;

        // The tick shows only its box; its caption names the page for the integrated filter.
        auto* tick = add(new TickBox(page.caption, &place), indexed("Check1", page.check1));
        // Follows the page button's state, so a page that cannot be opened cannot be ticked
        // either.
        tick->setEnabled(page.available());
        window_.placeControl(*tick, {kTickLeft, top, kTickWidth, kRowHeight});
    }
}

// Two frames share one rectangle: Frame9 holds the bounds and the parity ticks, Frame10 the counts
// and the lists. Each page has its boxes in both at the same row height, so switching frames keeps
// a page on its line.
void ConditionArea::buildBoxFrames(QWidget& place) {
    using namespace condition_layout;
    auto* frame9 = add(new QFrame(&place), QStringLiteral("Frame9"));
    auto* frame10 = add(new QFrame(&place), QStringLiteral("Frame10"));
    for (QFrame* frame : {frame9, frame10}) window_.placeControl(*frame, kBoxFrames);
    frame10->setAutoFillBackground(true);  // covers Frame9 while shown
    frame10->raise();
    // Starts hidden to match the range option, which buildSearchFrame checks as the default.
    frame10->hide();

    for (const ConditionPage& page : conditionPages()) {
        const int top = rowTop(page.screenRow);
        // The lambda captures the loop's page and top by reference and is called only within the
        // same pass. Its item selects the box within the page, and boxName turns it into the name
        // that box() later looks up.
        auto makeBox = [&](QFrame* frame, int item, const QString& text, int left, int width) {
            auto* box = add(new QLineEdit(text, frame), page.boxName(item));
            // A control inside a frame is placed relative to that frame; the ones standing
            // directly on the area go through window_.placeControl instead.
            setTwipsGeometry(*box, {left, top, width, kRowHeight});
            if (page.keyFilter) KeyAsciiFilter::install(*box, conditionKeyPasses);
            // A bound or a count is replaced whole; a list is added to.
            if (item != page.boxes.list) selectValueOnClick(*box);
        };
        auto makeLabel = [&](QFrame* frame, const QString& text, int left, int width) {
            auto* label = new QLabel(text, frame);
            label->setAlignment(Qt::AlignCenter);
            setTwipsGeometry(*label, {left, top, width, kRowHeight});
        };
        makeBox(frame9, page.boxes.low, page.lowDesign, kLowLeft, kBoundWidth);
        makeLabel(frame9, QStringLiteral("到"), kToLeft, kToWidth);
        makeBox(frame9, page.boxes.high, page.highDesign, kHighLeft, kBoundWidth);
        makeBox(frame10, page.boxes.count, page.countDesign, kCountLeft, kCountWidth);
        makeLabel(frame10, QStringLiteral("个"), kUnitLeft, kUnitWidth);
        makeBox(frame10, page.boxes.list, QString(), kListLeft, kListWidth);
        // A negative check2Odd marks a page without parity ticks. Otherwise the pair takes two
        // neighbouring indices: check2Odd 4 gives Check2(4) for odd and Check2(5) for even.
        if (page.check2Odd < 0) continue;
        const QString parity[] = {QStringLiteral("奇"), QStringLiteral("偶")};
        for (int k = 0; k < 2; ++k) {
            auto* tick =
                add(new QCheckBox(parity[k], frame9), indexed("Check2", page.check2Odd + k));
            tick->setChecked(true);
            keepCaptionClose(*tick);
            setTwipsGeometry(*tick, {k == 0 ? kOddLeft : kEvenLeft, top, kParityWidth, kRowHeight});
        }
    }
}

void ConditionArea::buildPeriodLists(QWidget& place) {
    using namespace condition_layout;
    // A list is created for every index, also where no page belongs to it, because AutomaticBounds
    // connects all kCombo1Count lists and named() would throw on a gap.
    for (int i = 0; i < kCombo1Count; ++i) {
        auto* combo = add(new QComboBox(&place), indexed("Combo1", i));
        combo->setEditable(true);
        // Typed text stays in the edit field and never becomes an item, so the list holds nothing
        // but real periods with their data.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setToolTip(kPeriodTip);
        // This sets the shown text only. The list has no items yet, so nothing counts as picked.
        combo->setEditText(QStringLiteral("所有期"));
        // Widens the popup alone, so the entries can be wider than the narrow box that opens them.
        combo->view()->setMinimumWidth(twipsToPixels(1200));
        // Tested before the page lookup, in the same order as in pagesOfPeriodList, so that the
        // all-pages list gets its own fixed place.
        if (i == kAllPagesCombo1) {
            window_.placeControl(*combo, kAllPagesPeriod);
        } else if (const ConditionPage* page = pageOfCombo1(i)) {
            window_.placeControl(
                *combo, {kPeriodLeft, rowTop(page->screenRow) - 8, kPeriodWidth, kPeriodHeight});
        } else {
            // The lists that serve no page keep their place in the screen order but have no
            // row of their own to stand in.
            combo->hide();
        }
    }
}

void ConditionArea::buildModeFrames(QWidget& place) {
    using namespace condition_layout;
    auto* keep = new QGroupBox(QStringLiteral("参数过滤设置方式"), &place);
    window_.placeControl(*keep, kKeepFrame);
    auto* order = new QGroupBox(QStringLiteral("生克过滤是否顺序对应"), &place);
    order->setToolTip(QStringLiteral("生克号过滤是否按照输入顺序先后对应"));
    window_.placeControl(*order, kOrderFrame);
    const QString captions[] = {"保留", "排除", "是", "否"};
    QButtonGroup* groups[] = {new QButtonGroup(this), new QButtonGroup(this)};
    for (int i = 0; i < 4; ++i) {
        QGroupBox* frame = i < 2 ? keep : order;
        auto* option = add(new QRadioButton(captions[i], frame), indexed("Option1", i));
        // Indices 0 and 1 go into the first frame, 2 and 3 into the second; i % 2 is the column
        // and i / 2 the group. Index 3 stands at 45 + 805 = 850 in the second frame.
        setTwipsGeometry(*option, {45 + 805 * (i % 2), 225, 800, 270});
        groups[i / 2]->addButton(option);
    }
    // One default per group: "保留" in the first, "否" in the second.
    Option1(0).setChecked(true);
    Option1(3).setChecked(true);
    // ParamFilterMode follows "保留" however it changes.
    connect(&Option1(0), &QRadioButton::toggled, this,
            [](bool keepChosen) { ParamFilterMode = keepChosen ? -1 : 0; });

    auto* positions = new QGroupBox(QStringLiteral("参数过滤选择"), &place);
    window_.placeControl(*positions, kPositionFrame);
    // The indices are the digit positions themselves, so ChkBt starts at 1 and has no index 0. The
    // left edges come to 45, 590 and 1135.
    for (int k = 1; k <= 3; ++k) {
        auto* tick =
            add(new QCheckBox(QStringLiteral("%1位").arg(k), positions), indexed("ChkBt", k));
        tick->setToolTip(kPositionTip);
        tick->setChecked(true);
        setTextColour(*tick, QColor(255, 128, 0));
        keepCaptionClose(*tick);
        setTwipsGeometry(*tick, {45 + 545 * (k - 1), 225, 545, 270});
    }
}

void ConditionArea::buildSearchFrame(QWidget& place) {
    using namespace condition_layout;
    auto* frame =
        add(new QGroupBox(QStringLiteral("参数检索设置方式"), &place), QStringLiteral("Frame1"));
    window_.placeControl(*frame, kSearchFrame);
    auto* range =
        add(new QRadioButton(QStringLiteral("范围查询"), frame), QStringLiteral("Option22"));
    auto* list =
        add(new WrappingRadioButton(QStringLiteral("最值查询（出现概率最大的若干个参数）"), frame),
            QStringLiteral("Option36"));
    auto* band = add(new QRadioButton(QStringLiteral("均差幅"), frame), QStringLiteral("Option21"));
    setTwipsGeometry(*range, {30, 240, 1600, 240});
    setTwipsGeometry(*list, {30, 480, 1640, 585});
    setTwipsGeometry(*band, {30, 1080, 800, 255});
    keepCaptionClose(*band);  // clear of the percentage list beside it
    setBoldRed(*range);
    setBoldRed(*list);
    // Checked before the handlers below are connected, so building the area does not run
    // Option22_Click.
    range->setChecked(true);  // the three are one group: the frame is their container
    auto* percent = add(new QComboBox(frame), QStringLiteral("Combo2"));
    percent->setEditable(true);
    percent->setInsertPolicy(QComboBox::NoInsert);
    // Adding items to an empty list makes the first one current, so the percentage starts at 100.
    // In boundsOf that puts each bound half the span between smallest and largest value away from
    // the mean. "05" is read as 5.
    percent->addItems({"100", "90", "80", "75", "70", "66", "60", "50", "40", "33", "30", "25",
                       "20", "16", "12", "10", "05"});
    setTwipsGeometry(*percent, {840, 1080, 735, 300});

    // toggled also fires for the option that loses its mark, hence the test of on; without it,
    // leaving range search would run its handler as well.
    connect(range, &QRadioButton::toggled, this, [this](bool on) {
        if (on) Option22_Click();
    });
    connect(list, &QRadioButton::toggled, this, [this](bool on) {
        if (on) Option36_Click();
    });
    // The band option has no toggled handler here; it is watched through this object's event
    // filter, as the list option is in addition to its handler.
    band->installEventFilter(this);
    list->installEventFilter(this);
}

void ConditionArea::buildIntegratedFrame(QWidget& place) {
    using namespace condition_layout;
    auto* frame = new QGroupBox(QStringLiteral("多参数整合过滤"), &place);
    window_.placeControl(*frame, kLogicFrame);
    auto* logic = new QButtonGroup(this);
    const QString captions[] = {"逻辑和", "逻辑或"};
    for (int i = 0; i < 2; ++i) {
        auto* option = add(new QRadioButton(captions[i], frame), indexed("Option37", i));
        keepCaptionClose(*option);
        setTwipsGeometry(*option, {45 + 805 * i, 225, 800, 270});
        logic->addButton(option);
    }
    Option37(0).setChecked(true);
    auto* tolerance =
        add(new QCheckBox(QStringLiteral("整合过滤容错比"), frame), QStringLiteral("Check3"));
    setTwipsGeometry(*tolerance, {90, 540, 1560, 270});
    // One row: the percentage, "% 共计", the count, "个".
    auto* percent = add(new QLineEdit(QStringLiteral("10"), frame), indexed("TxtRc", 1));
    // The indices run against the screen: TxtRc(1) is the percentage on the left, TxtRc(0) the
    // count on the right. The percentage is created first, so by default Tab moves from left to
    // right.
    auto* count = add(new QLineEdit(QStringLiteral("1"), frame), indexed("TxtRc", 0));
    setTwipsGeometry(*percent, {90, 870, 360, 285});
    setTwipsGeometry(*count, {1050, 870, 360, 285});
    auto* share = new QLabel(QStringLiteral("% 共计"), frame);
    setTwipsGeometry(*share, {465, 870, 570, 285});
    auto* unit = new QLabel(QStringLiteral("个"), frame);
    setTwipsGeometry(*unit, {1425, 870, 210, 285});
    // Both boxes get the key filter unconditionally, unlike the page boxes, where the page's
    // keyFilter decides.
    for (QLineEdit* box : {percent, count}) {
        KeyAsciiFilter::install(*box, conditionKeyPasses);
        selectValueOnClick(*box);
    }
}

QRadioButton& ConditionArea::pageButton(const ConditionPage& page) const {
    return named<QRadioButton>(page.buttonName());
}
// The item is one of the numbers in page.boxes, such as page.boxes.low, and not a position on the
// screen.
QLineEdit& ConditionArea::box(const ConditionPage& page, int item) const {
    return named<QLineEdit>(page.boxName(item));
}
QComboBox& ConditionArea::Combo1(int index) const {
    return named<QComboBox>(indexed("Combo1", index));
}
QComboBox& ConditionArea::Combo2() const { return named<QComboBox>("Combo2"); }
// 0 and 1 are the keep and exclude options, 2 and 3 the yes and no of the order frame.
QRadioButton& ConditionArea::Option1(int index) const {
    return named<QRadioButton>(indexed("Option1", index));
}
QRadioButton& ConditionArea::Option21() const { return named<QRadioButton>("Option21"); }
QRadioButton& ConditionArea::Option22() const { return named<QRadioButton>("Option22"); }
// Created as a WrappingRadioButton and handed out as its base class, which is all that callers
// need.
QRadioButton& ConditionArea::Option36() const { return named<QRadioButton>("Option36"); }
QRadioButton& ConditionArea::Option37(int index) const {
    return named<QRadioButton>(indexed("Option37", index));
}
QCheckBox& ConditionArea::ChkBt(int index) const {
    return named<QCheckBox>(indexed("ChkBt", index));
}
QCheckBox& ConditionArea::Check1(int index) const {
    return named<QCheckBox>(indexed("Check1", index));
}
// Valid only for the pairs that buildBoxFrames created; an index of a page without parity ticks
// throws.
QCheckBox& ConditionArea::Check2(int index) const {
    return named<QCheckBox>(indexed("Check2", index));
}
QCheckBox& ConditionArea::Check3() const { return named<QCheckBox>("Check3"); }
QLineEdit& ConditionArea::TxtRc(int index) const {
    return named<QLineEdit>(indexed("TxtRc", index));
}
QWidget& ConditionArea::Frame9() const { return named<QWidget>("Frame9"); }
QWidget& ConditionArea::Frame10() const { return named<QWidget>("Frame10"); }
