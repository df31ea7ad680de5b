#pragma once
// The prepared user every row of the writer table starts from, built once per test run in
// folders of its own ("program" and "settings"): two users, the first with 1000 draws and
// what the workbench, the templates and the reports need; the history texts the reads take.
#include <QString>

inline const QString kGoldenUser = QStringLiteral("甲");
inline const QString kOtherUser = QStringLiteral("乙");
constexpr int kGoldenDraws = 1000;
// The append read's text: the user's draws and this many more.
constexpr int kAppendedDraws = 100;
// The whole read's text: the first draws of the 4096-draw history, enough for hundreds of
// writes while the table stays quick.
constexpr int kWholeReadDraws = 2000;

class TestServer;

// The download server the prepared user's settings name, for the whole test run.
TestServer& goldenServer();

// The folder holding "program" and "settings"; built on first use, or the one an earlier
// process built when the environment names it (kGoldenFolderEnv).
QString goldenFolder();
inline constexpr char kGoldenFolderEnv[] = "LOTTO3D_GOLDEN_FOLDER";

// The texts the reads choose.
QString wholeReadText();
QString appendReadText();
// The bets the workbench's import reads, one a line.
QString combinationText();
