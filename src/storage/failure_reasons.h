#pragma once
// Why a database or file could not be read or written, as the user is told it: in Chinese,
// from the error's code, never the statement or the system's English.
#include <QString>

// The reason for a failed SQLite call, from its result code (primary or extended).
QString databaseFailureReason(int sqliteCode);

// The reason for a failed file operation, from the system's error number (errno).
QString fileFailureReason(int systemError);

// The reason a workbook was not written, from libxlsxwriter's error and the system's error
// number at that moment (0 when none is known).
QString workbookFailureReason(int workbookError, int systemError);
