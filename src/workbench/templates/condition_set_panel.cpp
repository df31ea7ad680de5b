/*
 * Puts two buttons into a workbench window that carry its condition controls to and from named
 * rows in the database. Both handlers look the ConditionArea up at click time and do nothing in a
 * window without one. Restoring reads the whole set into memory before it changes a control, so a
 * failed read leaves the controls as they were. Database errors are reported inside the handlers
 * and go no further.
 */
#include "workbench/templates/condition_set_panel.h"

#include <QPushButton>

#include "desktop/ui_service.h"
#include "storage/database.h"
#include "workbench/conditions/condition_area.h"
#include "workbench/templates/condition_set_controls.h"
#include "workbench/templates/frmfind.h"
#include "workbench/workbench_window.h"

namespace {
const QString kSaveTitle = QStringLiteral("过滤设置保存");
}  // namespace

ConditionSetPanel::ConditionSetPanel(GAgan& window, QWidget& place) : window_(window) {
    Command7_ = new QPushButton(QStringLiteral("保存过滤设置(&S)"), &place);
    Command7_->setObjectName(QStringLiteral("Command7"));
    window.placeControl(*Command7_, {11280, 6165, 1950, 450});
    Command6_ = new QPushButton(QStringLiteral("调用过滤设置(&C)"), &place);
    Command6_->setObjectName(QStringLiteral("Command6"));
    window.placeControl(*Command6_, {13290, 6165, 1950, 450});
    // With auto-default on, Enter pressed elsewhere in a dialog could click one of these buttons.
    for (QPushButton* button : {Command6_, Command7_}) button->setAutoDefault(false);
    connect(Command6_, &QPushButton::clicked, this, &ConditionSetPanel::Command6_Click);
    connect(Command7_, &QPushButton::clicked, this, &ConditionSetPanel::Command7_Click);
}

void ConditionSetPanel::Command6_Click() {
    ConditionArea* area = window_.panel<ConditionArea>();
    if (!area) return;
    try {
        Database& db = window_.db();
        const std::optional<QString> name = frmFind::choose(db, &window_);
        if (!name) return;
        const std::optional<ConditionSetValues> values = readConditionSet(db, *name);
        // The picked name may have lost its row by now; the controls then stay untouched.
        if (!values) return;
        restoreConditionSet(*area, *values);
    } catch (const DbError& error) {
        GAgan::reportFailure(error);
    }
}

void ConditionSetPanel::Command7_Click() {
    ConditionArea* area = window_.panel<ConditionArea>();
    if (!area) return;
    const std::optional<QString> name =
        ui().input(QStringLiteral("请输入本次的过滤设置名字："), kSaveTitle,
                   defaultSaveName(QDateTime::currentDateTime()));
    if (!name || name->isEmpty()) return;
    const ConditionSetValues values = readConditionBoxes(*area);
    try {
        Database& db = window_.db();
        // The question has to come before the save, because saveConditionSet deletes the rows of
        // that name without asking.
        if (!replaceAgreed(db, *name, kSaveTitle)) return;
        saveConditionSet(db, *name, values);
    } catch (const DbError& error) {
        GAgan::reportFailure(error);
    }
}

void registerConditionSets() {
    registerWorkbenchPanel(WorkbenchPlace::ConditionSets, [](GAgan& window, QWidget& place) {
        return std::make_unique<ConditionSetPanel>(window, place);
    });
}
