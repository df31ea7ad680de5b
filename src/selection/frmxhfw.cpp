/*
 * Asks which draws a frequency pick should cover and returns the answer as a RangeChoice. ask()
 * shows the one dialog modally and then reads choice(), which combines the checked option with
 * three numbers. Those numbers are copies of the text boxes, refreshed by Text1_Change on each
 * edit, so choice() does not parse text itself. Form_Load runs only when a dialog is built and
 * puts the first and last issue of the history into the interval boxes.
 */
#include "selection/frmxhfw.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <limits>

#include "common/main_window_api.h"
#include "common/numbers.h"
#include "common/state.h"
#include "desktop/geometry.h"
#include "desktop/key_filter.h"
#include "desktop/ui_service.h"

namespace {

QPointer<frmXhfw>& xhfwSlot() {
    static QPointer<frmXhfw> dialog;
    return dialog;
}

// The number a box's text begins with, rounded; beyond the 32-bit range it stops at the
// nearest limit rather than failing.
int32_t boxValue(const QString& text) {
    // "100" gives 100, while 9999999999 does not fit and becomes 2147483647. The sign of the
    // number decides which limit is used.
    const double value = leadingNumber(text);
    if (const auto whole = roundToInt32(value)) return *whole;
    return value < 0 ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
}

// The issue of the first or last draw, or an empty text when there is none to show.
QString edgeIssue(bool last) {
    // Rows are ordered by Idx, not by issue number; DESC turns the last row into the first, so one
    // query serves both ends. An absent database, an empty table and a failed read all give an
    // empty text.
    if (!g.dbHistory) return {};
    try {
        const QVariant issue =
            g.dbHistory->scalar(QStringLiteral("SELECT [fig0] FROM [fig] ORDER BY [Idx]%1 LIMIT 1")
                                    .arg(last ? QStringLiteral(" DESC") : QString()));
        return issue.isNull() ? QString() : QString::number(issue.toLongLong());
    } catch (const DbError&) {
        return {};
    }
}

QLabel* labelAt(QWidget* parent, const char* name, const char* text, const QRect& place) {
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setObjectName(QString::fromUtf8(name));
    l->setGeometry(place);
    return l;
}

}  // namespace

// After the button the same dialog is read, and its option and texts are still there at the next
// call, because loaded() does not run Form_Load again for it.
RangeChoice frmXhfw::ask() {
    const bool confirmed = ui().showModal(loaded()) == QDialog::Accepted;
    // The close box unloads the dialog; reading its options loads it again.
    if (!confirmed) unload();
    return loaded().choice();
}

frmXhfw& frmXhfw::loaded() {
    if (!xhfwSlot()) {
        MainWindowApi* main = mainWindow();
        xhfwSlot() = new frmXhfw(main ? main->widget() : nullptr);
        xhfwSlot()->Form_Load();
    }
    return *xhfwSlot();
}

bool frmXhfw::isLoaded() { return !xhfwSlot().isNull(); }

void frmXhfw::unload() { delete xhfwSlot().data(); }

frmXhfw::frmXhfw(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmXhfw"));
    setWindowTitle(QStringLiteral("frmXhfw"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(twipsToPixels(4680), twipsToPixels(3285));
    buildControls();
}

void frmXhfw::buildControls() {
    auto* frame = new QGroupBox(QStringLiteral("高/低频选号范围设定"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(twipsRect(0, 0, 4695, 2295));
    auto* group = new QButtonGroup(this);
    const char* options[3] = {"所有期数检索", "指定区间检索", "指定期数检索"};
    const double optionTops[3] = {240, 840, 1440};
    for (int i = 0; i < 3; ++i) {
        Option1_[i] = new QRadioButton(QString::fromUtf8(options[i]), frame);
        Option1_[i]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        Option1_[i]->setGeometry(twipsRect(120, optionTops[i], 1575, 495));
        group->addButton(Option1_[i], i);
    }
    // This start state is what ask() reports after the close box, since it then reads a newly
    // built dialog.
    Option1_[0]->setChecked(true);

    const QRect boxes[3] = {twipsRect(1680, 960, 1215, 375), twipsRect(3360, 960, 1215, 375),
                            twipsRect(2040, 1560, 1215, 375)};
    // These texts are set before textChanged is connected, so they do not reach the three numbers
    // yet. Form_Load replaces the first two; the 100 stays as the suggested number of draws.
    const char* texts[3] = {"2003001", "2004001", "100"};
    for (int i = 0; i < 3; ++i) {
        Text1_[i] = new QLineEdit(QString::fromUtf8(texts[i]), frame);
        Text1_[i]->setObjectName(QStringLiteral("Text1(%1)").arg(i));
        Text1_[i]->setGeometry(boxes[i]);
        KeyAsciiFilter::install(*Text1_[i], [](int key) { return key >= '0' && key <= '9'; });
        connect(Text1_[i], &QLineEdit::textChanged, this,
                [this, i] { Text1_Change(static_cast<int16_t>(i)); });
    }
    labelAt(frame, "Label1", "到", twipsRect(3000, 1080, 255, 255));
    labelAt(frame, "Label2(0)", "前", twipsRect(1680, 1600, 255, 255));
    labelAt(frame, "Label2(1)", "期", twipsRect(3360, 1600, 255, 255));

    auto* ok = new QPushButton(QStringLiteral("确定(&K)"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    ok->setGeometry(twipsRect(3240, 2520, 1215, 495));
    connect(ok, &QPushButton::clicked, this, &frmXhfw::Command1_Click);
}

void frmXhfw::Form_Load() {
    // The interval starts as the whole history; with no draw there is nothing to suggest.
    Text1_[0]->setText(edgeIssue(false));
    Text1_[1]->setText(edgeIssue(true));
    // Needed although setText can trigger the same update: textChanged is not sent when the text
    // stays the same, and the 100 in the third box was set before the connection. Without this
    // call the numbers could remain 0.
    Text1_Change(0);
    // move() places the outer frame, so the centring works on frameGeometry() and not on the inner
    // area.
    QRect frame = frameGeometry();
    frame.moveCenter(screenWorkArea(nullptr).center());
    move(frame.topLeft());
}

// The index is not used. All three boxes are read again at each change, so the numbers always come
// from the same moment.
void frmXhfw::Text1_Change(int16_t) {
    XhLngMin = boxValue(Text1_[0]->text());
    XhLngMax = boxValue(Text1_[1]->text());
    XhlngQs = boxValue(Text1_[2]->text());
}

void frmXhfw::Command1_Click() { accept(); }

// RecentDraws is the starting value and stands unless one of the first two options is checked. All
// three numbers are passed on whatever the kind, so the receiver must go by kind to know which
// ones count.
RangeChoice frmXhfw::choice() const {
    RangeChoice range{PickRange::RecentDraws, XhLngMin, XhLngMax, XhlngQs};
    if (Option1_[0]->isChecked())
        range.kind = PickRange::AllDraws;
    else if (Option1_[1]->isChecked())
        range.kind = PickRange::Interval;
    return range;
}
