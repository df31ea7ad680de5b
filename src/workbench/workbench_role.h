#pragma once
// The four roles of the workbench window: which combination table each works on and the
// few things in which they differ.
#include <QString>
#include <QStringList>
#include <array>

enum class WorkbenchRole { GAgan, GAganMB, GAganRead, GAganZhMb };

inline constexpr std::array<WorkbenchRole, 4> kWorkbenchRoles = {
    WorkbenchRole::GAgan, WorkbenchRole::GAganMB, WorkbenchRole::GAganRead,
    WorkbenchRole::GAganZhMb};

struct WorkbenchRoleInfo {
    QString windowName;      // also the window's objectName
    QString table;           // the combination table every statement of the window names
    bool buildsTable;        // GAgan rebuilds zuhe from the picks at every opening
    QStringList loadTitles;  // titles of grid columns 0..3 written by the load
    bool clearsTemplate;     // cmdAdmb empties the group-number template instead of adding
    bool hasOption43;        // the template-same option and step kind 18
    QString workbook;        // workbook of the parameter export, in the program folder
};

const WorkbenchRoleInfo& roleInfo(WorkbenchRole role);
