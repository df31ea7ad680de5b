/*
 * Connects the two integrated-filter buttons and the condition area's ticks and tolerance boxes to
 * the filter, the template menu and the spreadsheet export. Pressing the first button either opens
 * the menu or gathers the controls into an IntegratedRun and runs it. Tick changes store the
 * number of ticks in the window state, and leaving a tolerance box later reads that number to work
 * out the other box. During an export the panel exposes the open sheet, so that WriteCell can add
 * columns to it.
 */
#include "workbench/filters/integrated_panel.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QUrl>
#include <optional>

#include "desktop/busy_cursor.h"
#include "desktop/mouse_args.h"
#include "desktop/spreadsheet_notice.h"
#include "desktop/ui_service.h"
#include "storage/database.h"
#include "storage/shown_name.h"
#include "workbench/conditions/condition_area.h"
#include "workbench/filters/export_xlsx.h"
#include "workbench/filters/integrated_filter.h"
#include "workbench/filters/integrated_tolerance.h"
#include "workbench/template_step_kind.h"
#include "workbench/workbench_window.h"

namespace {

const QString kExportTitle = QStringLiteral("列表显示错误");
const QString kNotSaved = QStringLiteral("多参数列表无法保存到文件：");
const QString kNothingLeft = QStringLiteral("没有剩余的号码组合，多参数列表无法导出");

// A button that has run shows it in blue for the life of the window.
void markRun(QWidget& button) {
    QPalette palette = button.palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    palette.setColor(QPalette::ButtonText, QColor(0, 0, 255));
    button.setPalette(palette);
}

}  // namespace

IntegratedFilterPanel::IntegratedFilterPanel(GAgan& window, QWidget& place) : window_(window) {
    option29_ = new QRadioButton(QStringLiteral("多选(勾选)参数整合过滤"), &place);
    option29_->setObjectName(QStringLiteral("Option29"));
    option29_->setToolTip(QStringLiteral("右键点击可添加到过滤模板"));
    window_.placeControl(*option29_, {11280, 120, 3960, 330});
    option29_->installEventFilter(this);

    option42_ = new QRadioButton(QStringLiteral("多选参数导出"), &place);
    option42_->setObjectName(QStringLiteral("Option42"));
    window_.placeControl(*option42_, {11280, 480, 3960, 330});
    connect(option42_, &QRadioButton::clicked, this, [this] { Option42_Click(); });

    // The signals and event filters are attached only here, so the condition area must already
    // exist when this panel is created; otherwise tick changes and tolerance boxes go unnoticed.
    if (ConditionArea* found = area()) connectToArea(*found);
}

ConditionArea* IntegratedFilterPanel::area() const { return window_.panel<ConditionArea>(); }

void IntegratedFilterPanel::connectToArea(ConditionArea& area) {
    // A tick changed by the user or by code (the step browser, the replay) recounts.
    for (int i : check1Indexes())
        connect(&area.Check1(i), &QCheckBox::toggled, this, [this, i] { Check1_Click(i); });
    // Focus loss is seen through this panel's eventFilter, which tells the two boxes apart by
    // address.
    for (int i = 0; i < 2; ++i) area.TxtRc(i).installEventFilter(this);
}

int IntegratedFilterPanel::tickedCount() const {
    ConditionArea* found = area();
    int ticked = 0;
    if (found)
        for (int i : check1Indexes()) ticked += found->Check1(i).isChecked() ? 1 : 0;
    return ticked;
}

// Only the button number matters here; the modifiers and the position are ignored.
void IntegratedFilterPanel::Option29_MouseDown(int16_t Button, int16_t, float, float) {
    ConditionArea* found = area();
    if (!found) return;
    if (Button == 2)
        window_.popUpTemplateMenu(StepIntegratedFilter);  // its item records the controls
    else
        runFilter(*found);
}

void IntegratedFilterPanel::runFilter(ConditionArea& area) {
    markRun(*option29_);
    IntegratedRun run;
    run.keepChosen = area.Option1(0).isChecked();
    run.andChosen = area.Option37(0).isChecked();
    run.toleranceOn = area.Check3().checkState() != Qt::Unchecked;
    // The count box alone decides the tolerance. The percent box affects a run only through the
    // count derived from it.
    run.toleranceText = area.TxtRc(0).text();
    run.pages = integratedPages([&area](int i) { return area.Check1(i).isChecked(); });
    std::optional<DbError> failure;
    {
        // The inner block ends the busy cursor before any failure is reported, which is why the
        // error is kept in a variable instead of being shown in the catch.
        BusyCursor busy;
        try {
            runIntegratedFilter(
                window_.db(), window_.tableName(), run,
                [&area](const ConditionPage& page, bool keep, DeferredValue& values) {
                    return area.countPage(page, keep, &values);
                });
        } catch (const DbError& error) {
            failure = error;
        }
        // The window is refreshed only after a committed run, since a failed one has changed no
        // rows.
        if (!failure) window_.xianshi();
    }
    if (failure) GAgan::reportFailure(*failure);
}

void IntegratedFilterPanel::Option42_Click() {
    ConditionArea* found = area();
    if (!found) return;
    ExportSheet sheet;
    const QString path = exportWorkbookPath(window_.info().workbook);
    std::optional<DbError> failure;
    QString error;
    ExportOutcome outcome = ExportOutcome::NotSaved;
    {
        BusyCursor busy;
        // WriteCell receives only the window and a header, so it finds the sheet through this
        // pointer.
        activeExport_ = &sheet;
        try {
            outcome = exportSheet(
                window_.db(), path, sheet,
                [this, found](ExportSheet& filled) { collectExport(*found, filled); }, &error);
        } catch (const DbError& e) {
            failure = e;
        }
        // The sheet is a local variable, so the pointer must be cleared before this function
        // returns. The line stands after the catch so that it is reached after a DbError too.
        activeExport_ = nullptr;
    }
    if (failure) {
        // A database failure is tested first because outcome still holds its initial value when
        // exportSheet has thrown.
        GAgan::reportFailure(*failure);
    } else if (outcome == ExportOutcome::NothingLeft) {
        ui().message(kNothingLeft, kExportTitle, MsgIcon::Warning);  // an earlier export stays
    } else if (outcome == ExportOutcome::NotSaved) {
        ui().message(kNotSaved + shownPath(path) + QLatin1Char('\n') + error, kExportTitle,
                     MsgIcon::Warning);
    } else if (!ui().openUrl(QUrl::fromLocalFile(path))) {
        ui().message(noSpreadsheetText(path), kExportTitle);
    }
}

void IntegratedFilterPanel::collectExport(ConditionArea& area, ExportSheet& sheet) {
    writeFixedColumns(window_.db(), window_.tableName(), sheet);
    // The fixed columns must come first, because their row count tells whether any combination is
    // left.
    if (sheet.rowCount() == 0) return;  // nothing to export: no page computes its column
    for (int i : check1Indexes())
        if (area.Check1(i).isChecked())
            if (const ConditionPage* page = pageOfCheck1(i)) area.exportColumn(*page, sheet);
}

void IntegratedFilterPanel::Check1_Click(int) {
    ConditionArea* found = area();
    if (!found) return;
    int16_t& ticked = window_.state().TickedConditionCount;
    // The number goes into the window state, not into this panel, and TxtRc_LostFocus uses it from
    // there instead of counting again.
    ticked = int16_t(tickedCount());
    // Ten ticks at 25 percent give 2.5, which is rounded to 3. When the result is 0 or less the
    // count box keeps its text.
    if (const auto count = toleranceCountForTicks(ticked, found->TxtRc(1).text()))
        found->TxtRc(0).setText(*count);
}

void IntegratedFilterPanel::TxtRc_LostFocus(int Index) {
    ConditionArea* found = area();
    if (!found) return;
    QLineEdit& count = found->TxtRc(0);
    QLineEdit& percent = found->TxtRc(1);
    const int ticked = window_.state().TickedConditionCount;
    if (Index == 0) {
        // A count of 3 with 10 ticks gives 30 percent. With no ticks, or a text that is no number,
        // the percent box is left as it is.
        if (const auto text = tolerancePercentFromCount(count.text(), ticked))
            percent.setText(*text);
    } else if (const auto text = toleranceCountFromPercent(percent.text(), ticked)) {
        // The product is rounded down here: 25 percent of 10 ticks gives 2, where a tick change
        // with the same percent gives 3.
        count.setText(*text);
    }
}

bool IntegratedFilterPanel::eventFilter(QObject* watched, QEvent* event) {
    // The filter acts on the press, not on the click, because a radio button's clicked signal does
    // not come for the right button.
    if (event->type() == QEvent::MouseButtonPress && watched == option29_) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        Option29_MouseDown(buttonNumber(mouse->button()), shiftNumber(mouse->modifiers()),
                           float(mouse->position().x()), float(mouse->position().y()));
    } else if (event->type() == QEvent::FocusOut) {
        // A pop-up menu or another window taking the focus does not leave the box.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        ConditionArea* found = area();
        // Opening a context menu or switching to another program would otherwise overwrite the
        // other box while the user is still editing this one.
        if (found && reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            for (int i = 0; i < 2; ++i)
                if (watched == &found->TxtRc(i)) TxtRc_LostFocus(i);
    }
    // The base class returns false, so the event still reaches the control and the button or box
    // behaves as usual.
    return QObject::eventFilter(watched, event);
}

void registerIntegratedFilter() {
    registerWorkbenchPanel(WorkbenchPlace::IntegratedFilter, [](GAgan& window, QWidget& place) {
        return std::make_unique<IntegratedFilterPanel>(window, place);
    });
    // A column of canshu of the rows still in, added to the export being written.
    workbenchMethods().WriteCell = [](GAgan& window, const QString& Header) {
        IntegratedFilterPanel* panel = window.panel<IntegratedFilterPanel>();
        // Outside an export there is no sheet to write to, and the call does nothing.
        if (!panel || !panel->activeExport()) return;
        panel->activeExport()->writeColumn(Header,
                                           remainingParameters(window.db(), window.tableName()));
    };
}
