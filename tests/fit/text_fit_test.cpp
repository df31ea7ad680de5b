// The clipped-text check itself: each kind of control, sized so that a text just fits, passes
// with that text and is named with one character more.
#include "fit/text_fit.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTableView>
#include <QTest>
#include <functional>

#include "desktop/designed_controls.h"

namespace {

// initStyleOption is protected in QGroupBox. The using declaration makes the name public here but
// still refers to the base member, so a pointer taken through this struct has the type of a
// QGroupBox member and can be called on a plain QGroupBox without a cast. No object of this struct
// is ever created.
struct GroupBoxStyleAccess : QGroupBox {
    using QGroupBox::initStyleOption;
};
struct RadioButtonStyleAccess : QRadioButton {
    using QRadioButton::initStyleOption;
};

// Builds, in `window`, a control sized for `fitted` that shows `shown`.
using Build = std::function<void(QWidget& window, const QString& fitted, const QString& shown)>;

// Sizes the control while it still holds `fitted`, then swaps in `shown`. No layout manages the
// control, so setText leaves the size alone; setting `shown` before the resize would make every
// text fit. The parent passed as `window` owns the control and may itself be a child widget.
template <typename Control>
Control* sizedControl(QWidget& window, const QString& fitted, const QString& shown) {
    auto* control = new Control(fitted, &window);
    control->setObjectName(QStringLiteral("control"));
    control->resize(control->sizeHint());
    control->setText(shown);
    return control;
}

// One column, one row. The 300 by 200 view lies inside the 400 by 300 test window, so only the
// column width can cut a short title or cell. The window owns model and view, and the model owns
// the item.
QTableView* grid(QWidget& window, const QString& title, const QString& cell) {
    auto* model = new QStandardItemModel(1, 1, &window);
    model->setHorizontalHeaderLabels({title});
    model->setItem(0, 0, new QStandardItem(cell));
    auto* view = new QTableView(&window);
    view->setObjectName(QStringLiteral("control"));
    view->setWordWrap(false);  // a long cell text is elided, not wrapped
    view->setModel(model);
    view->setGeometry(0, 0, 300, 200);
    return view;
}

// `text` is the longest text that must pass; the test appends one character to get the one that
// must be reported.
struct Case {
    const char* kind;
    QString text;
    const char* named;  // the name the fault is reported under
    Build build;
};

// The table is built on the first call and lives until the program ends, so references into it
// stay valid. The lambdas create widgets only when clippedIn runs them.
const std::vector<Case>& cases() {
    static const std::vector<Case> table = {
        {"label", QStringLiteral("投注组合情况"), "control",
         [](QWidget& w, const QString& f, const QString& s) { sizedControl<QLabel>(w, f, s); }},
        {"check box", QStringLiteral("9"), "control",
         [](QWidget& w, const QString& f, const QString& s) { sizedControl<QCheckBox>(w, f, s); }},
        {"option button", QStringLiteral("冲动型"), "control",
         [](QWidget& w, const QString& f, const QString& s) {
             sizedControl<QRadioButton>(w, f, s);
         }},
        {"button", QStringLiteral("历史号码文本下载更新(&N)"), "control",
         [](QWidget& w, const QString& f, const QString& s) {
             sizedControl<QPushButton>(w, f, s);
         }},
        // Two full lines of four characters; a ninth character needs a third line.
        {"wrapping label", QStringLiteral("请选择您购买彩票类型"), "control",
         [](QWidget& w, const QString& f, const QString& s) {
             auto* label = new QLabel(s, &w);
             label->setObjectName(QStringLiteral("control"));
             label->setWordWrap(true);
             // Five characters wide, so the ten of `f` fill two lines and an eleventh starts a
             // third. The 1000 below is just ample height, letting boundingRect return what the
             // wrapped text really needs.
             const int width = label->fontMetrics().horizontalAdvance(f.left(5));
             label->resize(width, QFontMetrics(label->font())
                                      .boundingRect(QRect(0, 0, width, 1000), Qt::TextWordWrap, f)
                                      .height());
         }},
        // Two full lines of four characters inside the button's frame.
        {"wrapping button", QStringLiteral("翻页翻页翻页翻页"), "control",
         [](QWidget& w, const QString& f, const QString& s) {
             auto* button = new WrapButton(s, &w);
             button->setObjectName(QStringLiteral("control"));
             // A trial size, used to measure the frame: whatever the contents rectangle lacks of
             // 200 is taken by the style. If the contents were 190 wide, the frame would take 10
             // and the final width would be line + 2 + 10, which leaves the text two spare pixels.
             button->resize(200, 200);
             QStyleOptionButton option;
             option.initFrom(button);
             const QRect contents =
                 button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
             const QFontMetrics metrics(button->font());
             const int line = metrics.horizontalAdvance(f.left(4));
             const int twoLines =
                 metrics.boundingRect(QRect(0, 0, line, 1000), Qt::TextWordWrap, f).height();
             button->resize(line + 2 + 200 - contents.width(), twoLines + 200 - contents.height());
         }},
        {"group box title", QStringLiteral("请选择您购买彩票的心理类型"), "control",
         [](QWidget& w, const QString& f, const QString& s) {
             auto* box = new QGroupBox(f, &w);
             box->setObjectName(QStringLiteral("control"));
             // Wide enough to lay out the whole title, so the label rectangle measured next is not
             // squeezed by the box.
             box->resize(400, 60);
             QStyleOptionGroupBox option;
             (box->*&GroupBoxStyleAccess::initStyleOption)(&option);
             const QRect title = box->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                              QStyle::SC_GroupBoxLabel, box);
             // right() is the last pixel inside the rectangle, hence the + 1: a label starting at
             // 8 and 100 wide has right() 107, and the box becomes 108 wide. The new title follows
             // only after this, so it cannot influence the measurement.
             box->resize(title.right() + 1, 60);
             box->setTitle(s);
         }},
        {"grid header", QStringLiteral("号码索引"), "control.header(0)",
         [](QWidget& w, const QString& f, const QString& s) {
             QTableView* view = grid(w, f, QString());
             // The cell is blank, so the title alone decides the column width. The column does not
             // follow later header changes, which is why the longer title must come after this
             // call.
             view->resizeColumnsToContents();
             view->model()->setHeaderData(0, Qt::Horizontal, s);
         }},
        {"grid cell", QStringLiteral("和值不在范围内"), "control[0,0]",
         [](QWidget& w, const QString& f, const QString& s) {
             // The short header leaves the cell as the wider of the two, so the column is sized
             // for `f` and only the cell can be cut.
             QTableView* view = grid(w, QStringLiteral("1"), f);
             view->resizeColumnsToContents();
             view->model()->setData(view->model()->index(0, 0), s);
         }},
        // The label is wide enough; the frame around it is not.
        {"label in a narrow frame", QStringLiteral("2009-10-13"), "control",
         [](QWidget& w, const QString& f, const QString& s) {
             auto* frame = new QWidget(&w);
             QLabel* label = sizedControl<QLabel>(*frame, f, s);
             // The frame takes the size that just fits `f`; the label then grows by 40 pixels,
             // room for the extra character. The label by itself would pass, so a report can only
             // come from the frame's edge.
             frame->resize(label->size());
             label->resize(label->width() + 40, label->height());
         }},
    };
    return table;
}

// Every call gets a fresh window, destroyed on return; the results hold strings and numbers, not
// widgets. The controls are built before show() because a child added to a window already shown
// stays hidden, and hidden texts are not reported. qWait(0) lets pending events run before
// measuring.
std::vector<ClippedText> clippedIn(const Case& c, const QString& shown) {
    QWidget window;
    window.setObjectName(QStringLiteral("window"));
    window.resize(400, 300);
    c.build(window, c.text, shown);
    window.show();
    QTest::qWait(0);
    return clippedTexts(window);
}

TEST(TextFit, AFittingTextPassesAndOneCharacterMoreIsNamed) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.kind);
        const std::vector<ClippedText> fitting = clippedIn(c, c.text);
        EXPECT_TRUE(fitting.empty()) << describe(fitting).toStdString();
        const QString longer = c.text + QStringLiteral("码");
        const std::vector<ClippedText> clipped = clippedIn(c, longer);
        // Exactly one report: a header, cell or frame beside the control under test must not be
        // named as well. The ASSERT also guards the clipped[0] accesses below, and its failure
        // ends the loop, skipping the remaining kinds.
        ASSERT_EQ(clipped.size(), 1u) << describe(clipped).toStdString();
        EXPECT_EQ(clipped[0].window, QStringLiteral("window"));
        EXPECT_EQ(clipped[0].control, QLatin1String(c.named));
        // The text comes back as it was set, so the button's "(&N)" keeps its ampersand.
        EXPECT_EQ(clipped[0].text, longer);
    }
}

// A control stacked above a text cuts the part it covers; one below it does not, and one
// that hides all of it (a frame laid over another) leaves a hidden text, not a cut one.
TEST(TextFit, AControlAboveATextCutsIt) {
    QWidget window;
    window.setObjectName(QStringLiteral("window"));
    window.resize(400, 300);
    // Created before the label, so it starts out below it: later siblings are stacked on top. It
    // has no caption, so it adds no report of its own.
    auto* below = new QPushButton(&window);
    below->setObjectName(QStringLiteral("below"));
    QLabel* label =
        sizedControl<QLabel>(window, QStringLiteral("盈亏金额"), QStringLiteral("盈亏金额"));
    // Covers the right half: for a label 80 wide, the button runs from 40 to 80.
    below->setGeometry(label->geometry().adjusted(label->width() / 2, 0, 0, 0));
    window.show();
    QTest::qWait(0);
    EXPECT_TRUE(clippedTexts(window).empty()) << describe(clippedTexts(window)).toStdString();

    // Only the stacking order changes here; the geometry that passed above now cuts the text.
    below->raise();
    const std::vector<ClippedText> covered = clippedTexts(window);
    ASSERT_EQ(covered.size(), 1u) << describe(covered).toStdString();
    EXPECT_EQ(covered[0].control, QStringLiteral("control"));
    EXPECT_EQ(covered[0].fault, QStringLiteral("covered by below"));

    below->setGeometry(label->geometry());
    EXPECT_TRUE(clippedTexts(window).empty()) << describe(clippedTexts(window)).toStdString();
}

// A column wider than its grid never shows whole: its title must show together with the
// column's start, where the grid opens, not centred past the grid's edge.
TEST(TextFit, TheTitleOfAColumnWiderThanItsGridShowsAtItsStart) {
    QWidget window;
    window.setObjectName(QStringLiteral("window"));
    window.resize(400, 300);
    QTableView* view = grid(window, QStringLiteral("Name"), QStringLiteral("名"));
    // The column is 900 pixels in a 300 pixel view. A centred title sits around 450, beyond the
    // visible part, while the cell's text starts at the left and is seen whole.
    view->setColumnWidth(0, 3 * view->width());
    window.show();
    QTest::qWait(0);
    const std::vector<ClippedText> centred = clippedTexts(window);
    ASSERT_EQ(centred.size(), 1u) << describe(centred).toStdString();
    EXPECT_EQ(centred[0].control, QStringLiteral("control.header(0)"));

    view->model()->setHeaderData(0, Qt::Horizontal, int(Qt::AlignLeft | Qt::AlignVCenter),
                                 Qt::TextAlignmentRole);
    EXPECT_TRUE(clippedTexts(window).empty()) << describe(clippedTexts(window)).toStdString();
}

// Option buttons side by side: a caption that ends closer than two pixels to the next
// button's box, or closer than three to a list box, runs into it; a caption further off, or
// beside a plain control, does not.
TEST(TextFit, ACaptionRunningIntoTheNextBoxIsNamed) {
    QWidget window;
    window.setObjectName(QStringLiteral("window"));
    window.resize(400, 100);
    QRadioButton* first =
        sizedControl<QRadioButton>(window, QStringLiteral("逻辑和"), QStringLiteral("逻辑和"));
    auto* next = new QRadioButton(QStringLiteral("逻辑或"), &window);
    next->setObjectName(QStringLiteral("next"));
    auto* plain = new QPushButton(&window);
    plain->setObjectName(QStringLiteral("plain"));
    auto* list = new QComboBox(&window);
    list->setObjectName(QStringLiteral("list"));
    window.show();
    QTest::qWait(0);
    QStyleOptionButton option;
    (first->*&RadioButtonStyleAccess::initStyleOption)(&option);
    // Where the caption's last character ends, in the button's own coordinates: the start of the
    // contents, after the round indicator, plus the text's width. The button's right edge would
    // not do, as its size hint can leave space after the text.
    const int captionEnd =
        first->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, first).left() +
        first->fontMetrics().horizontalAdvance(first->text());
    // Leaves `beside` as the only neighbour, with its left edge `gap` pixels after the caption:
    // for a caption ending at 60 and a gap of 3, it starts at 63. The width of 80 must also hold
    // the caption of `next`, or that would be reported too.
    const auto besideAt = [&](QWidget* beside, int gap) {
        next->hide();
        plain->hide();
        list->hide();
        beside->setGeometry(first->x() + captionEnd + gap, first->y(), 80, first->height());
        beside->show();
        return clippedTexts(window);
    };
    const std::vector<ClippedText> touching = besideAt(next, 0);
    ASSERT_EQ(touching.size(), 1u) << describe(touching).toStdString();
    EXPECT_EQ(touching[0].control, QStringLiteral("control"));
    // A fourth form of fault, besides the three the struct's comment lists.
    EXPECT_EQ(touching[0].fault, QStringLiteral("touches next"));
    // The message after << is evaluated only on failure; it then places the same control again at
    // the same gap, so it describes the same situation.
    EXPECT_TRUE(besideAt(next, 3).empty()) << describe(besideAt(next, 3)).toStdString();
    EXPECT_TRUE(besideAt(plain, 0).empty()) << describe(besideAt(plain, 0)).toStdString();
    // A gap of 1 is under both limits; the passing gaps, 3 for the button and 4 for the list, each
    // lie one pixel above their own limit.
    const std::vector<ClippedText> intoList = besideAt(list, 1);
    ASSERT_EQ(intoList.size(), 1u) << describe(intoList).toStdString();
    EXPECT_EQ(intoList[0].fault, QStringLiteral("touches list"));
    EXPECT_TRUE(besideAt(list, 4).empty()) << describe(besideAt(list, 4)).toStdString();
}

}  // namespace
