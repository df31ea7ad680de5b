/*
 * Runs the program inside a test with a fixed work area and scripted dialogs, and gathers layout
 * faults as windows appear. The constructor sets the work area, hooks modal dialogs, stores the
 * draws and shows the main window; the destructor undoes the global parts. Triggers and clicks
 * drive the program, and a modal dialog opened by one comes back through the hook to its script or
 * a plain look. Looks append to shared lists of faults and window names, which the caller judges
 * at the end.
 */
#include "fit/program_screens.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QSet>
#include <QTest>

#include "analysis/frmpic.h"
#include "app/main_window/frmmain.h"
#include "app/main_window/wiring.h"
#include "desktop/geometry.h"
#include "desktop/qt_boxes.h"
#include "fit/screenshots.h"
#include "workbench/workbench_panels.h"
#include "workbench/workbench_state.h"

namespace {
// Long enough for the deferred fitting and painting of a window just shown.
constexpr int kSettleMs = 10;
}  // namespace

ProgramScreens::ProgramScreens(const QRect& workArea, int draws) : workArea_(workArea) {
    setWorkAreaOverride(workArea);
    // The hook captures this object, so it must stay at the same address while the program can
    // open dialogs.
    ui.onModal = [this](QDialog& dialog) { return showModal(dialog); };
    if (draws > 0) user_.storeHistory(readFixtureDraws(history4096(LOTTO3D_FIXTURES), draws));
    resetWorkbenchRoleStates();
    clearWorkbenchRegistrations();
    wireApplication();
    main_ = std::make_unique<Frmmain>();
    main_->show();
    QTest::qWait(kSettleMs);
}

ProgramScreens::~ProgramScreens() {
    // The analysis window has no owner; it goes before the main window, whose owned windows
    // go with it.
    delete Frmpic::instance();
    main_.reset();
    clearWorkbenchRegistrations();
    setWorkAreaOverride(std::nullopt);
}

void ProgramScreens::look(QWidget& window, const QString& state) {
    if (!window.isVisible()) window.show();
    QTest::qWait(kSettleMs);
    looked << window.objectName();
    const QString seen =
        state.isEmpty() ? window.objectName() : window.objectName() + QLatin1Char('-') + state;
    // Size is tested first, so one window gets one of the two faults. On a 1024x768 area at the
    // origin, a 1000 pixel wide window at x=100 fits by size, but its right edge, 1099, passes
    // 1023 and it counts as standing out.
    const QRect outer = window.frameGeometry();
    if (outer.width() > workArea_.width() || outer.height() > workArea_.height())
        clipped.push_back({seen, window.objectName(), window.windowTitle(),
                           QStringLiteral("window larger than the work area"), outer.width(),
                           workArea_.width(), outer.height(), workArea_.height()});
    else if (!workArea_.contains(outer))
        clipped.push_back({seen, window.objectName(), window.windowTitle(),
                           QStringLiteral("window standing out of the work area"), outer.right(),
                           workArea_.right(), outer.bottom(), workArea_.bottom()});
    // A button off the screen can only be reached with the keyboard, if at all.
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        // Buttons hidden within the window, as on a page not shown, have no place on the screen to
        // check.
        if (!button->isVisibleTo(&window)) continue;
        const QRect place(button->mapToGlobal(QPoint()), button->size());
        if (!workArea_.contains(place))
            clipped.push_back({seen, button->objectName(), button->text(),
                               QStringLiteral("button off the work area"), place.right(),
                               workArea_.right(), place.bottom(), workArea_.bottom()});
    }
    for (ClippedText text : clippedTexts(window)) {
        text.window = seen;
        clipped.push_back(text);
    }
    if (!screenshotFolder().isEmpty())
        saveScreenshot(window, QStringLiteral("%1_%2-%3x%4.png")
                                   .arg(pictureGroup, QString(seen).replace('/', '_'))
                                   .arg(workArea_.width())
                                   .arg(workArea_.height()));
}

void ProgramScreens::whileModal(const QString& name, std::function<int(QDialog&)> script) {
    // A second script under the same name replaces the first, and a script stays registered for
    // every later opening of its dialog.
    scripts_[name] = std::move(script);
}

int ProgramScreens::showModal(QDialog& dialog) {
    const auto script = scripts_.find(dialog.objectName());
    if (script == scripts_.end()) {
        look(dialog, context);
        return QDialog::Rejected;
    }
    // The dialog is shown without an event loop of its own: the script runs straight through, and
    // its return value becomes the modal result.
    dialog.show();
    QTest::qWait(kSettleMs);
    return script->second(dialog);
}

void ProgramScreens::trigger(QWidget& window, const QString& actionName) {
    auto* action = window.findChild<QAction*>(actionName);
    // A failed assertion leaves only this function; the calling script goes on.
    ASSERT_NE(action, nullptr) << actionName.toStdString();
    action->trigger();
}

void ProgramScreens::click(QWidget& window, const QString& buttonName) {
    auto* button = window.findChild<QAbstractButton*>(buttonName);
    ASSERT_NE(button, nullptr) << buttonName.toStdString();
    button->click();
}

void ProgramScreens::lookAtBoxes() {
    // Both loops share the set: input keys hold three strings and message keys two, so they cannot
    // collide.
    QSet<QStringList> seen;  // a box asked again looks the same
    for (const ScriptedUi::Asked& asked : ui.inputs) {
        const QStringList box{asked.title, asked.prompt, asked.defaultText};
        if (seen.contains(box)) continue;
        seen.insert(box);
        look(*makeInputBox(asked.markedPrompt, asked.title, asked.defaultText, main_.get()),
             asked.title);
    }
    for (const ScriptedUi::Shown& shown : ui.messages) {
        const QStringList box{shown.title, shown.text};
        if (seen.contains(box)) continue;
        seen.insert(box);
        look(*makeMessageBox(shown.markedText, shown.title, shown.icon, shown.buttons, main_.get()),
             shown.title);
    }
}

QWidget& ProgramScreens::shown(const QString& name) const {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == name && top->isVisible()) return *top;
    // The failure is recorded without stopping the test, and the main window stands in so that the
    // returned reference stays valid.
    ADD_FAILURE() << "no window " << name.toStdString();
    return *main_;
}
