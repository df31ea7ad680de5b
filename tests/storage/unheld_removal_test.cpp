// A file the program did not write goes only while no other process holds it open and it holds
// what was judged; whatever else stands at its name stays.
#include "storage/unheld_removal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <ostream>

#include "storage/all_or_nothing.h"

namespace {

struct Case {
    const char* name;
    bool heldOpen;       // another handle on the file is open
    const char* judged;  // the bytes the caller judged; nullptr: none given
    LetGo expected;
};

std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.name; }

class RemoveUnheld : public ::testing::TestWithParam<Case> {};

TEST_P(RemoveUnheld, GoesOnlyUnheldAndAsJudged) {
    const Case& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("甲 3D号码.TXT"));
    ASSERT_TRUE(saveFile(path, "2004001 123\r\n"));
    const int held = c.heldOpen ? ::open(QFile::encodeName(path).constData(), O_RDONLY) : -1;
    const std::optional<QByteArray> judged =
        c.judged ? std::optional<QByteArray>(c.judged) : std::nullopt;
    EXPECT_EQ(removeUnheldFile(path, judged), c.expected);
    EXPECT_EQ(QFile::exists(path), c.expected != LetGo::Removed);
    if (held >= 0) ::close(held);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RemoveUnheld,
    ::testing::Values(Case{"AsJudged", false, "2004001 123\r\n", LetGo::Removed},
                      Case{"NothingJudged", false, nullptr, LetGo::Removed},
                      Case{"WrittenSinceJudged", false, "2004001 123\r\n2004002 4", LetGo::Changed},
                      Case{"HeldOpenElsewhere", true, "2004001 123\r\n", LetGo::Held},
                      Case{"HeldOpenNothingJudged", true, nullptr, LetGo::Held}),
    [](const auto& info) { return std::string(info.param.name); });

// A link at the name is removed as a link; the file it names, and a name already gone, stay so.
TEST(RemoveUnheldLinks, ALinkGoesAsALinkAndAGoneNameIsGone) {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("t.TXT"));
    const QString link = dir.filePath(QStringLiteral("l.TXT"));
    ASSERT_TRUE(saveFile(target, "x"));
    ASSERT_TRUE(QFile::link(target, link));
    EXPECT_EQ(removeUnheldFile(link, QByteArray("x")), LetGo::Removed);
    EXPECT_TRUE(QFile::exists(target));
    EXPECT_EQ(removeUnheldFile(dir.filePath(QStringLiteral("gone.TXT"))), LetGo::Removed);
}

}  // namespace
