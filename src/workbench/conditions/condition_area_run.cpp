// The condition area at work: the condition set-up of the window's load, the page runs, the
// search-mode frame and the mouse and focus events they need.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <optional>

#include "common/state.h"
#include "desktop/busy_cursor.h"
#include "desktop/mouse_args.h"
#include "storage/database.h"
#include "workbench/conditions/bounds_period.h"
#include "workbench/conditions/condition_area.h"
#include "workbench/conditions/filter_mode.h"
#include "workbench/conditions/page_rule.h"
#include "workbench/workbench_window.h"

namespace {

constexpr int kPeriodSteps = 25;  // 前10期 .. 前250期

}  // namespace

// Option1(0) checked gives -1, which keepMode() reads as keep; unchecked gives 0, exclude.
void ConditionArea::loadBeforeTable() { ParamFilterMode = Option1(0).isChecked() ? -1 : 0; }

void ConditionArea::loadAfterList() {
    fillPeriodLists();
    fillBoxesFromHistory();
}

void ConditionArea::fillPeriodLists() {
    for (int i = 0; i < kCombo1Count; ++i) {
        QComboBox& combo = Combo1(i);
        combo.addItem(QStringLiteral("前所有期"), 0);
        // The item data carries the number of periods: k = 1 adds "前10期" with 10, k = 25 adds
        // "前250期" with 250, and the entry before the loop holds 0 for all periods.
        for (int k = 1; k <= kPeriodSteps; ++k)
            combo.addItem(QStringLiteral("前%1期").arg(10 * k), 10 * k);
        combo.setCurrentIndex(-1);  // no period chosen: the list shows "所有期"
        // Must follow setCurrentIndex(-1), which empties the text of an editable combo and would
        // wipe this one.
        combo.setEditText(QStringLiteral("所有期"));
    }
}

void ConditionArea::fillBoxesFromHistory() {
    // With no history database open the boxes keep the texts they already have.
    if (!g.dbHistory) return;
    fillBoxesFromEveryDraw(*g.dbHistory, [this](const ConditionPage& page, int item) -> QLineEdit& {
        return box(page, item);
    });
}

PageInputs ConditionArea::readInputs(const ConditionPage& page) const {
    PageInputs in;
    // The ticks count from 1 and the array from 0: ChkBt(1) goes to weights[0], ChkBt(3) to
    // weights[2].
    for (int k = 1; k <= 3; ++k) in.weights[k - 1] = ChkBt(k).isChecked() ? 1 : 0;
    in.listMode = Option36().isChecked();
    in.keep = keepMode();
    in.lowText = box(page, page.boxes.low).text();
    in.highText = box(page, page.boxes.high).text();
    in.listText = box(page, page.boxes.list).text();
    // A negative index marks a page without parity ticks; both then keep their default of 1. With
    // check2Odd = 4 the odd tick is Check2(4) and the even one Check2(5).
    if (page.check2Odd >= 0) {
        in.oddTick = Check2(page.check2Odd).isChecked() ? 1 : 0;
        in.evenTick = Check2(page.check2Odd + 1).isChecked() ? 1 : 0;
    }
    return in;
}

void ConditionArea::markRun(const ConditionPage& page) {
    // A page that has run shows it in blue for the life of the window.
    QRadioButton& button = pageButton(page);
    // Works on a copy so that the button's other colours stay. Both text roles are set because
    // styles differ in which one they draw the caption with.
    QPalette palette = button.palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    palette.setColor(QPalette::ButtonText, QColor(0, 0, 255));
    button.setPalette(palette);
}

void ConditionArea::refreshGrid(const ConditionPage& page) {
    if (page.refresh == GridRefresh::WithoutParameter) {
        window_.xianshijb();
        return;
    }
    window_.xianshi();
    window_.setGridTitle(4, page.header);
}

void ConditionArea::Page_MouseDown(const ConditionPage& page, int16_t, int16_t Shift) {
    // Carries the error out of the inner block, so that the busy cursor is gone before the failure
    // is reported.
    std::optional<DbError> failure;
    {
        BusyCursor busy;
        markRun(page);
        try {
            // An exact match: Shift together with a further modifier filters instead. A count
            // raises Errnum but takes no row out, and the grid is refreshed only after a filter
            // that ran.
            if (Shift == IntegratedFilterShift) {
                countOrThrow(page, keepMode());
            } else if (runPageFilter(window_.db(), window_.tableName(), page,
                                     pageButton(page).text(), readInputs(page))) {
                refreshGrid(page);
            }
        } catch (const DbError& error) {
            failure = error;
        }
    }
    if (failure) GAgan::reportFailure(*failure);
}

bool ConditionArea::countOrThrow(const ConditionPage& page, bool keep, DeferredValue* deferred) {
    PageInputs in = readInputs(page);
    // Replaces the mode readInputs took from ParamFilterMode, since the integrated filter may run
    // a page in another one.
    in.keep = keep;
    return runPageCount(window_.db(), window_.tableName(), page, pageButton(page).text(), in,
                        deferred);
}

// Database errors end here as false, the same answer as for a page not yet available; the page
// button turns blue in either case.
bool ConditionArea::countPage(const ConditionPage& page, bool keep, DeferredValue* deferred) {
    BusyCursor busy;
    markRun(page);
    try {
        return countOrThrow(page, keep, deferred);
    } catch (const DbError&) {
        return false;  // nothing counted: the integrated filter undoes its whole run and says so
    }
}

bool ConditionArea::exportColumn(const ConditionPage& page, ColumnSink& sink) {
    // Recomputes canshu for every row before reading it, so the value of the page run last is
    // overwritten.
    return exportPageColumn(window_.db(), window_.tableName(), page, readInputs(page), sink);
}

// Frame10 covers the same rectangle as Frame9, so hiding it leaves the bound boxes in view.
void ConditionArea::Option22_Click() { Frame10().hide(); }

void ConditionArea::Option21_MouseDown(int16_t, int16_t, float, float) {
    Combo2().setEnabled(true);
    Frame10().hide();
}

void ConditionArea::Option36_Click() { Frame10().show(); }

void ConditionArea::Option36_Validate(bool&) {
    // Runs when Option36 loses the focus; the list boxes stay while it is still selected.
    if (!Option36().isChecked()) Frame10().hide();
}

bool ConditionArea::eventFilter(QObject* watched, QEvent* event) {
    // Acts on the press of any button, before the control itself handles the event, so its checked
    // state is still the old one here.
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const int16_t button = buttonNumber(mouse->button());
        const int16_t shift = shiftNumber(mouse->modifiers());
        const QPointF at = mouse->position();
        if (const auto found = pageOfButton_.find(watched); found != pageOfButton_.end())
            Page_MouseDown(*found->second, button, shift);
        else if (watched == &Option21())
            Option21_MouseDown(button, shift, float(at.x()), float(at.y()));
    } else if (event->type() == QEvent::FocusOut && watched == &Option36()) {
        bool cancel = false;
        Option36_Validate(cancel);
    }
    // The base class returns false, so the control still receives the event and can select itself.
    return QObject::eventFilter(watched, event);
}

void registerConditionArea() {
    // Hands over only a factory; each call builds one area and passes its ownership to the caller.
    registerWorkbenchPanel(WorkbenchPlace::ConditionArea, [](GAgan& window, QWidget& place) {
        return std::make_unique<ConditionArea>(window, place);
    });
}
