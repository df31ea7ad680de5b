#pragma once
// Tests of the start-up steps: a temporary program folder filled from the templates, the
// program-wide state and the start-up window's variables reset, and the dialogs scripted.
#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>

#include "app/users.h"
#include "common/state.h"
#include "storage/program_folder.h"
#include "storage/program_folder_setup.h"
#include "support/scripted_ui.h"

class ProgramFolderTest : public ::testing::Test {
  protected:
    // The program's own settings file.
    static inline const QString kApp = QStringLiteral("NVRTK3D");

    void SetUp() override {
        setProgramFolders(dir.filePath("prog"), dir.filePath("conf"));
        prepareProgramFolder();
        resetProgramState();
        frmpreVars() = {};
    }
    void TearDown() override {
        resetProgramState();  // open databases must close before Qt's SQL layer goes
    }

    QTemporaryDir dir;
    ScriptedUi ui;
};
