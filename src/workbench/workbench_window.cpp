/*
 * Builds one workbench window for its role and carries it through loading, first opening and
 * closing. The constructor makes the fixed controls, then the containers, then the registered
 * panels, because a factory is handed a container that must already exist. Form_Load lets the
 * panels act, rebuilds the table where the role calls for it, binds the first list to the grid and
 * lets the panels act again. Differences between roles come from info(), while values that must
 * outlast the window go to state().
 */
#include "workbench/workbench_window.h"

#include <QAction>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include "desktop/busy_cursor.h"
#include "desktop/key_filter.h"
#include "desktop/ui_service.h"
#include "storage/database.h"
#include "workbench/combination_model.h"
#include "workbench/combination_table.h"
#include "workbench/progress_dialog.h"

namespace {
QString loadCaption(int total) {
    return QStringLiteral(
               "复选组合情况排列总表（双击任意注可删除）   合计：%1注（每页至多显示10000注）：")
        .arg(total);
}

// Calls a registered method when a later subsystem has provided it.
template <typename Slot, typename... Args>
void callSlot(const Slot& slot, Args&&... args) {
    // Calling an empty std::function throws std::bad_function_call, so an unregistered slot is
    // skipped here.
    if (slot) slot(std::forward<Args>(args)...);
}

void setFace(QPushButton& button, const QColor& colour) {
    button.setStyleSheet(
        QStringLiteral("QPushButton { background-color: %1; }").arg(colour.name()));
}
}  // namespace

GAgan::GAgan(WorkbenchRole role, QWidget* parent) : QDialog(parent), role_(role) {
    setObjectName(info().windowName);
    setWindowTitle(kWorkbenchDesignCaption);
    setWindowFlag(Qt::WindowMinMaxButtonsHint);
    setFixedSize(twipsToPixels(kWorkbenchWidth), twipsToPixels(kWorkbenchHeight));
    buildControls();
    buildFilterButtons();
    buildPlaces();
    buildPanels();
    // Enter in an entry box must never press a button of the window.
    for (QPushButton* button : findChildren<QPushButton*>()) {
        // A push button inside a QDialog is auto-default unless told otherwise. The loop follows
        // buildPanels so that it also reaches buttons the factories have put under the window; one
        // added later must clear the flag itself.
        button->setAutoDefault(false);
        button->setDefault(false);
    }
}

// Defined here because the header only declares Dialog, and destroying progress_ needs the full
// type. The panels go with the members, before the QDialog base deletes the window's remaining
// child widgets.
GAgan::~GAgan() = default;

Database& GAgan::db() const { return filterDatabase(); }

QPushButton* GAgan::makeButton(const QString& name, const QString& caption, const TwipsRect& rect,
                               const QString& tip) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(name);
    button->setToolTip(tip);
    setTwipsGeometry(*button, rect);
    return button;
}

void GAgan::buildControls() {
    model_ = new CombinationModel(this);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("MSFlexGrid1"));
    grid_->setModel(model_);
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(twipsToPixels(255));
    // No highlight: the current cell only gets the focus frame, so the grey index of a row
    // just deleted by hand is seen at once.
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->horizontalHeader()->setHighlightSections(false);
    // The digit columns are 500 twips wide: a smaller title font keeps "第一位" whole.
    QFont titleFont = grid_->horizontalHeader()->font();
    titleFont.setPointSizeF(8);
    grid_->horizontalHeader()->setFont(titleFont);
    grid_->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { padding: 0px; }"));
    // Mouse events of a table view go to its viewport, so a filter installed on grid_ itself would
    // miss them.
    grid_->viewport()->installEventFilter(this);
    setTwipsGeometry(*grid_, {60, 60, 4680, 6000});
    // A click on the title row is a click on the grid whose current cell holds a caption.
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this] {
        // The invalid index stands for the title row; without it the grid would still hold the
        // cell chosen earlier when the handler runs.
        grid_->setCurrentIndex(QModelIndex());
        MSFlexGrid1_Click();
    });

    text1_ = new QLineEdit(QStringLiteral("1"), this);
    text1_->setObjectName(QStringLiteral("Text1"));
    setTwipsGeometry(*text1_, {60, 6135, 900, 330});
    KeyAsciiFilter::install(*text1_, isDigitOrBackspace);
    connect(makeButton(QStringLiteral("Command111"), QStringLiteral("翻页(&U)"),
                       {1020, 6120, 1200, 360}),
            &QPushButton::clicked, this, &GAgan::Command111_Click);

    auto* frame = new QGroupBox(QStringLiteral("过滤缘故显示"), this);
    frame->setObjectName(QStringLiteral("fraZzuhe"));
    setTwipsGeometry(*frame, {60, 6540, 4680, 780});
    optZzuhe0_ = new QRadioButton(QStringLiteral("过滤剩余"), frame);
    optZzuhe0_->setObjectName(QStringLiteral("optZzuhe(0)"));
    optZzuhe0_->setChecked(true);
    setTwipsGeometry(*optZzuhe0_, {120, 375, 1300, 300});
    optZzuhe1_ = new QPushButton(QStringLiteral("所有组合(含被过滤)显示"), frame);
    optZzuhe1_->setObjectName(QStringLiteral("optZzuhe(1)"));
    optZzuhe1_->setCheckable(true);
    optZzuhe1_->installEventFilter(this);
    setTwipsGeometry(*optZzuhe1_, {1500, 330, 3060, 360});
    // The group makes the radio button and the checkable push button exclude each other, and its
    // ids 0 and 1 arrive as the Index of optZzuhe_Click. A setChecked call in code does not emit
    // idClicked.
    auto* group = new QButtonGroup(frame);
    group->addButton(optZzuhe0_, 0);
    group->addButton(optZzuhe1_, 1);
    connect(group, &QButtonGroup::idClicked, this, &GAgan::optZzuhe_Click);
}

void GAgan::buildFilterButtons() {
    const QColor blue(192, 192, 255), green(192, 255, 192);
    QPushButton* reset = makeButton(QStringLiteral("Command1"), QStringLiteral("全部复位(&U)"),
                                    {60, 7410, 2280, 390}, QStringLiteral("回收所有被滤掉的组合"));
    QPushButton* undo =
        makeButton(QStringLiteral("cmdRetn"), QStringLiteral("过滤复位(&T)"),
                   {2460, 7410, 2280, 390}, QStringLiteral("回收上次过滤被滤掉的组合"));
    QPushButton* all = makeButton(QStringLiteral("Command2"), QStringLiteral("全部反选(&L)"),
                                  {60, 7860, 2280, 390}, QStringLiteral("反选所有被滤掉的组合"));
    QPushButton* last = makeButton(QStringLiteral("Command3"), QStringLiteral("上次反选(&R)"),
                                   {2460, 7860, 2280, 390}, QStringLiteral("反选上次被滤掉的组合"));
    setFace(*reset, blue);
    setFace(*undo, blue);
    setFace(*all, green);
    setFace(*last, green);
    connect(reset, &QPushButton::clicked, this, &GAgan::Command1_Click);
    connect(undo, &QPushButton::clicked, this, &GAgan::cmdRetn_Click);
    // The inversions act on the release of a mouse button only, never on keys.
    all->installEventFilter(this);
    last->installEventFilter(this);

    const bool clears = info().clearsTemplate;
    QPushButton* admb = makeButton(
        QStringLiteral("cmdAdmb"),
        clears ? QStringLiteral("清空组号模板(&A)") : QStringLiteral("添加到组号模板(&A)"),
        {60, 8310, 2280, 390}, clears ? QString() : QStringLiteral("添加到组号模板供调用"));
    setFace(*admb, QColor(255, 0, 255));
    connect(admb, &QPushButton::clicked, this, &GAgan::cmdAdmb_Click);
    connect(makeButton(QStringLiteral("CmdPrint"), QStringLiteral("打印预览(&P)"),
                       {2460, 8310, 2280, 390}),
            &QPushButton::clicked, this, &GAgan::CmdPrint_Click);

    mnuAdm_ = new QMenu(QStringLiteral("添加模板(&D)"), this);
    mnuAdm_->setObjectName(QStringLiteral("mnuAdm"));
    mnuAdf_ = mnuAdm_->addAction(QStringLiteral("添加到过滤模板(&A)"));
    mnuAdf_->setObjectName(QStringLiteral("mnuAdf"));
    mnuAdf_->setEnabled(false);  // the template panel enables it when it records steps
}

void GAgan::buildPlaces() {
    // Every WorkbenchPlace must be listed. For one left out, place() would throw from at(), and
    // naming it through operator[] below would insert a null pointer and then use it.
    for (WorkbenchPlace where : {WorkbenchPlace::ConditionArea, WorkbenchPlace::IntegratedFilter,
                                 WorkbenchPlace::SuperFilters, WorkbenchPlace::ConditionSets,
                                 WorkbenchPlace::TemplateFrame}) {
        auto* container = new QWidget(this);
        setTwipsGeometry(*container, placeRect(where));
        places_[where] = container;
    }
    places_[WorkbenchPlace::ConditionArea]->setObjectName(QStringLiteral("ConditionArea"));
    places_[WorkbenchPlace::IntegratedFilter]->setObjectName(
        QStringLiteral("IntegratedFilterArea"));
    places_[WorkbenchPlace::SuperFilters]->setObjectName(QStringLiteral("SuperFilterArea"));
    places_[WorkbenchPlace::ConditionSets]->setObjectName(QStringLiteral("ConditionSetArea"));
    places_[WorkbenchPlace::TemplateFrame]->setObjectName(QStringLiteral("TemplateArea"));
}

void GAgan::buildPanels() {
    // A factory that returns null adds no panel. The others are kept in registration order, which
    // is also the order of their load and closing calls; while a factory runs, panel<T>() finds
    // only the panels made before it.
    for (const RegisteredPanel& registered : registeredWorkbenchPanels())
        if (auto panel = registered.factory(*this, place(registered.place)))
            panels_.push_back(std::move(panel));
}

QWidget& GAgan::place(WorkbenchPlace where) const { return *places_.at(where); }

void GAgan::placeControl(QWidget& control, const TwipsRect& windowRect) {
    QRect rect = twipsToRect(windowRect);
    // setGeometry counts from the parent's corner, but the rectangle counts from the window's.
    // With a container at pixel (60, 50), a control meant for window pixel (100, 80) is moved to
    // (40, 30) inside it, its size unchanged. The parent must lie somewhere under this window, as
    // mapTo requires.
    if (QWidget* parent = control.parentWidget(); parent && parent != this)
        rect.translate(-parent->mapTo(this, QPoint(0, 0)));
    control.setGeometry(rect);
}

void GAgan::setGridTitle(int column, const QString& title) { model_->setTitle(column, title); }

namespace {
// Shared by all windows and not reset, so a caller compares the values before and after an action
// instead of testing for zero.
int failuresReported = 0;
}  // namespace

int GAgan::reportedFailures() { return failuresReported; }

void GAgan::reportFailure(const DbError& error) {
    ++failuresReported;
    ui().message(QStringLiteral("数据库读写错误，本次操作没有改变任何数据：\n") + error.message(),
                 QStringLiteral("数据库错误"), MsgIcon::Warning);
}

void GAgan::setProgressWindow(std::unique_ptr<Dialog> progress) { progress_ = std::move(progress); }

bool GAgan::buildTable() {
    Dialog* progress = progress_.get();
    if (progress) progress->show();  // brings it back if the user closed it
    try {
        // The lambda holds a plain pointer, which is valid throughout because progress_ owns the
        // dialog until Form_Load resets it after the build. Without a progress window the lengths
        // are ignored. db() can throw DbError too, hence its place inside the try.
        buildCombinationTable(db(), currentPicks(), [progress](int length) {
            if (progress) progress->Picture1->drawBar(length);
        });
        return true;
    } catch (const DbError& error) {
        reportFailure(error);
        return false;
    }
}

void GAgan::Form_Load() {
    BusyCursor busy;
    for (auto& panel : panels_) panel->loadBeforeTable();
    // A table that could not be built is the last one, filter state and all: its rows in.
    const bool fresh = info().buildsTable && buildTable();
    // The condition groups as (!buildsTable || fresh). A role that does not build has fresh false
    // and still takes firstListQuery; GAgan takes it only after a successful build, and otherwise
    // falls back to rowsInQuery on the old table.
    const NumberListQuery first =
        !info().buildsTable || fresh ? firstListQuery(role_) : rowsInQuery(tableName(), false);
    // A table that does not exist leaves the grid empty under the designed caption.
    const bool shown = bindGrid(first);
    if (shown) {
        setNumberList(first);
        writeTitles(info().loadTitles);
    }
    // Destroying the dialog is what removes it. It stays up until the grid is bound, and goes even
    // when nothing could be shown.
    progress_.reset();
    if (shown) setWindowTitle(loadCaption(model_->rowCount()));
    for (auto& panel : panels_) panel->loadAfterList();
}

void GAgan::firstOpening() {
    for (auto& panel : panels_) panel->firstOpening();
}

void GAgan::Form_Unload() {
    for (auto& panel : panels_) panel->closing();
    closeNumberList();
    // The role's state outlives the window, so a flag left set would carry over to the next
    // opening.
    state().SortedDigitsReady = false;
}

void GAgan::keyPressEvent(QKeyEvent* event) {
    // Escape does not close the window; only its close box does.
    if (event->key() == Qt::Key_Escape) return;
    // QDialog would reject the dialog on Escape, which is why that key stops above. Its handling
    // of Enter looks for a default button and finds none, since the constructor cleared the flags.
    QDialog::keyPressEvent(event);
}

// The slot is looked up at each call, so a method registered after the window was built still
// takes effect, unlike a panel.
void GAgan::Option4up() { callSlot(workbenchMethods().Option4up, *this); }
void GAgan::Option43up() {
    // The template window has no template-same filter.
    if (info().hasOption43) callSlot(workbenchMethods().Option43up, *this);
}
void GAgan::Option3up() { callSlot(workbenchMethods().Option3up, *this); }
void GAgan::Option25up(int16_t Index) { callSlot(workbenchMethods().Option25up, *this, Index); }
void GAgan::Option2up() { callSlot(workbenchMethods().Option2up, *this); }
void GAgan::Option27up() { callSlot(workbenchMethods().Option27up, *this); }
void GAgan::Option28up() { callSlot(workbenchMethods().Option28up, *this); }
void GAgan::Option26up() { callSlot(workbenchMethods().Option26up, *this); }
void GAgan::Option5up() { callSlot(workbenchMethods().Option5up, *this); }
void GAgan::Option6up() { callSlot(workbenchMethods().Option6up, *this); }
void GAgan::Option7up() { callSlot(workbenchMethods().Option7up, *this); }
void GAgan::Option8up() { callSlot(workbenchMethods().Option8up, *this); }
void GAgan::WriteCell(const QString& Header) {
    callSlot(workbenchMethods().WriteCell, *this, Header);
}
