#pragma once
// Test and benchmark set-up of a user with a history: a temporary program folder with its
// templates, one entered user whose folder holds the template databases, and the draws of a
// history text ("2004001 444" per line) stored the way a whole read of that text stores
// them (omission from 0; fig, Ylqs, the filter copy and Gailv).
#include <QString>
#include <QTemporaryDir>
#include <vector>

#include "history/draw_record.h"
#include "storage/database.h"

struct FixtureDraw {
    int32_t issue = 0;
    DrawTriple digits{};
};

// The draws of a history text, at most `limit`; lines that are not "issue digits" are skipped.
std::vector<FixtureDraw> readFixtureDraws(const QString& path, int limit = kMaxDraws);

// Derives and stores the draws into empty history tables (and the filter copy when given),
// then rewrites Gailv. g follows: DrawDigits, Params, DrawCount, CurrentOmission, hit counts
// and percentages; ParamArraysLoaded is left false so the main window's creation reloads.
void storeFixtureDraws(Database& history, Database* filnum, const std::vector<FixtureDraw>& draws);

// Writes the user's history text from the draws g holds through the writer every change of the
// program uses; false when no text was written.
bool writeHistoryText();

// The path of the shared 4096-draw history text among the fixtures of `fixturesDir`.
inline QString history4096(const QString& fixturesDir) {
    return fixturesDir + QStringLiteral("/history-4096.txt");
}

// Every digit picked in all three positions, so the workbench builds all 1000 combinations.
void pickEveryDigit();

// A temporary program folder with one user entered (g reset, g.CurrentUser and
// g.UserDbRelPath set, the folder filled from the templates). Nothing is opened in g.
class TestUser {
  public:
    explicit TestUser(const QString& name = QStringLiteral("测试用户"));
    ~TestUser();
    bool valid() const { return valid_; }
    QString folder() const;
    QString historyPath() const;
    QString filnumPath() const;

    // Stores the draws into the user's history and filter databases (closed afterwards).
    void storeHistory(const std::vector<FixtureDraw>& draws);

  private:
    QTemporaryDir dir_;
    QString name_;
    bool valid_ = false;
};
