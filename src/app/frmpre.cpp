/*
 * Shows the user list at start-up and turns clicks on three labels into the commands to create,
 * delete and enter as a user. An event filter on the labels and their frame draws the borders and
 * detects clicks, then runClick picks the command. Each command hands users_ and the selected row
 * to a function of users.h and changes the list widget only when that function reports success.
 * Entering and deleting also pass a callback that opens the shared password dialog.
 */
#include "app/frmpre.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "app/frmlogin.h"
#include "app/main_window_launcher.h"
#include "common/product.h"
#include "desktop/ui_service.h"
#include "storage/program_folder.h"

namespace {

const QColor kButtonRed(237, 0, 14);

QLabel* makeLabel(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// A child widget paints no background of its own by default, so the Window brush shows only with
// autoFillBackground switched on.
void paintBackground(QWidget* widget, const QBrush& brush, const QColor& text) {
    QPalette palette = widget->palette();
    palette.setBrush(QPalette::Window, brush);
    palette.setColor(QPalette::WindowText, text);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

}  // namespace

Frmpre::Frmpre(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Frmpre"));
    setWindowTitle(QStringLiteral("欢迎进入") + kProductName);
    buildControls();
    Form_Load();
}

Frmpre::~Frmpre() = default;

void Frmpre::buildControls() {
    setFixedSize(550, 429);
    // The gradient is in widget pixels and ends at 429, the fixed height above; change the two
    // together.
    QLinearGradient sky(0, 0, 0, 429);
    sky.setColorAt(0, QColor(120, 10, 20));
    sky.setColorAt(1, QColor(250, 190, 60));
    paintBackground(this, sky, Qt::white);

    Label1_[0] =
        makeLabel(QStringLiteral("Label1(0)"), QStringLiteral("３Ｄ型分析统计预测软件"), this);
    Label1_[1] = makeLabel(QStringLiteral("Label1(1)"), kProductName, this);
    QFont title = font();
    title.setPointSize(16);
    Label1_[0]->setFont(title);
    title.setPointSize(22);
    title.setBold(true);
    Label1_[1]->setFont(title);

    Frame1_ = new QGroupBox(QStringLiteral("用户名及彩票类型选择"), this);
    Frame1_->setObjectName(QStringLiteral("Frame1"));
    paintBackground(Frame1_, kButtonRed, Qt::white);
    LstName_ = new QListWidget(Frame1_);
    LstName_->setObjectName(QStringLiteral("LstName"));
    Label2_ = makeLabel(QStringLiteral("Label2"), QStringLiteral("新建用户"), Frame1_);
    Label4_ = makeLabel(QStringLiteral("Label4"), QStringLiteral("删除用户"), Frame1_);
    Label3_ = makeLabel(QStringLiteral("Label3"), QStringLiteral("进入系统"), Frame1_);

    auto* buttons = new QHBoxLayout;
    // Mouse tracking makes Qt send moves without a pressed button, which the hover effect depends
    // on. The label members must all be set before the filter is installed, because eventFilter
    // compares against them.
    for (QLabel* label : {Label2_, Label4_, Label3_}) {
        paintBackground(label, kButtonRed, Qt::white);
        label->setFixedHeight(26);
        label->setLineWidth(1);
        label->setFrameShadow(QFrame::Plain);
        label->setMouseTracking(true);
        label->installEventFilter(this);
        setBorder(label, true);
        buttons->addWidget(label);
    }
    // The frame is watched as well, since a move over it is the sign that the mouse has left a
    // label.
    Frame1_->setMouseTracking(true);
    Frame1_->installEventFilter(this);
    auto* frameLayout = new QVBoxLayout(Frame1_);
    frameLayout->addWidget(LstName_);
    frameLayout->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 30, 40, 24);
    layout->addWidget(Label1_[0]);
    layout->addWidget(Label1_[1]);
    layout->addSpacing(16);
    layout->addWidget(Frame1_, 1);
}

// Fills the widget in the order of users_.names, so list row i stands for names[i]. The commands
// rely on this match when they pass a row on.
void Frmpre::Form_Load() {
    // The single-instance check runs in main() before this window exists.
    users_ = loadUsers(settings());
    LstName_->clear();
    LstName_->addItems(users_.names);
    const int row = preselectedRow(users_);
    // A negative row means there is no user to preselect, and the list starts without a choice.
    if (row >= 0) LstName_->setCurrentRow(row);
}

frmLogin& Frmpre::login() {
    // Owned by this window through its parent, so the pointer stays valid for the window's life
    // and needs no delete.
    if (!login_) login_ = new frmLogin(this);
    return *login_;
}

// Goes by the selection and not by the current row, which can exist with nothing selected. Gives
// -1 when no user is selected, and the commands pass that on as it is.
int Frmpre::selectedRow() const {
    const auto selected = LstName_->selectedItems();
    return selected.isEmpty() ? -1 : LstName_->row(selected.first());
}

void Frmpre::Label2_Click() {
    // The returned index counts from 1: for 3 the name is names[2] and the row is 2. addItem
    // appends at the end, so the new user has to be the last of users_.names for row and name to
    // agree. No index means no user was made, and the list stays as it is.
    const auto index = createUser(ui(), settings(), programDir(), users_);
    if (!index) return;
    LstName_->addItem(users_.names[*index - 1]);
    LstName_->setCurrentRow(*index - 1);
}

void Frmpre::Label3_Click() {
    // Passing a callback puts off building the password dialog until enterUser calls for it.
    if (!enterUser(ui(), settings(), programDir(), users_, selectedRow(),
                   [this] { return login().ask(); }))
        return;
    // Hidden first, so closing this window cannot end the program before the main one shows.
    hide();
    launchMainWindow();
    close();
}

void Frmpre::Label4_Click() {
    // Taken before the command runs, so the row removed below is the one deleteUser was given.
    const int row = selectedRow();
    if (!deleteUser(ui(), settings(), programDir(), users_, row, [this] { return login().ask(); }))
        return;
    // takeItem hands the item's ownership to the caller, so it has to be deleted here.
    delete LstName_->takeItem(row);
    // Removing a row can make a neighbour current; clearing both selection and current row makes
    // the user choose again before the next command.
    LstName_->clearSelection();
    LstName_->setCurrentRow(-1);
}

void Frmpre::setBorder(QLabel* label, bool on) {
    label->setFrameShape(on ? QFrame::Box : QFrame::NoFrame);
}

void Frmpre::runClick(QLabel* label) {
    if (label == Label2_) Label2_Click();
    if (label == Label3_) Label3_Click();
    if (label == Label4_) Label4_Click();
}

// The labels act as flat buttons: a border while idle or pressed, none under the mouse.
bool Frmpre::eventFilter(QObject* watched, QEvent* event) {
    // Stays null for Frame1 and any other object, so the label branches below are skipped for
    // them.
    QLabel* label = nullptr;
    for (QLabel* candidate : {Label2_, Label3_, Label4_})
        if (watched == candidate) label = candidate;
    switch (event->type()) {
        // The label's own mouse events stop there; unhandled, they would reach Frame1.
        case QEvent::MouseMove:
            if (label) {
                setBorder(label, false);
                return true;
            }
            // Reaching the frame's own surface restores every border, whichever label the mouse
            // came from. The event is not consumed.
            if (watched == Frame1_)
                for (QLabel* each : {Label2_, Label3_, Label4_}) setBorder(each, true);
            break;
        case QEvent::MouseButtonPress:
            if (label) {
                setBorder(label, true);
                pressed_ = label;
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            // A click needs press and release on the same label. Qt sends the release to the
            // pressed label even when the mouse has moved off it, so the position is checked too:
            // on these labels, 26 pixels high, a release at y = 30 runs nothing. pressed_ is
            // cleared first, because the command may open a dialog and handle further events
            // before it returns.
            if (label && label == pressed_) {
                pressed_ = nullptr;
                const auto* mouse = static_cast<QMouseEvent*>(event);
                if (label->rect().contains(mouse->position().toPoint())) runClick(label);
                return true;
            }
            break;
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}
