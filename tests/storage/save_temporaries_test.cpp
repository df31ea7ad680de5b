// A save writes its bytes to a temporary file of the program's own name and renames it over the
// file, keeping what a save through QSaveFile kept: a link stays a link and the file it leads to
// gets the bytes, and the file's permissions stay.
#include "storage/save_temporaries.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <functional>
#include <utility>

#include "storage/all_or_nothing.h"
#include "storage/file_hooks.h"
#include "storage/where_none_stands.h"
#include "support/child_process.h"

namespace save_temporaries_tests {
namespace {

QByteArray bytesIn(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
}

mode_t modeOf(const QString& path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// A library opens the file it is given by name and writes it anew.
QString libraryWrites(const QString& written) {
    QFile file(written);
    return file.open(QIODevice::WriteOnly) && file.write("book") == 4 ? QString()
                                                                      : QStringLiteral("no");
}

// The settings, a workbook or a parameter list may be a link to a file the player keeps
// elsewhere: the save goes beside that file and is renamed over it, that folder is made durable,
// and the link stays. A file made read-only for the group, or private, stays so after a save; a
// new file gets what the umask leaves.
TEST(SaveTemporaryFile, ALinkAndPermissionsStayAsTheyWere) {
    QTemporaryDir dir;
    const struct {
        const char* name;
        std::function<bool(const QString& path)> save;  // saves "book"
    } writers[] = {
        {"a save", [](const QString& path) { return saveFile(path, "book"); }},
        {"a library's file saved",
         [](const QString& path) { return saveWrittenFile(path, libraryWrites).isEmpty(); }},
    };
    for (const auto& writer : writers) {
        SCOPED_TRACE(writer.name);
        const QString elsewhere = dir.filePath("elsewhere/NVRTK3D.ini");
        ASSERT_TRUE(QDir().mkpath(dir.filePath("elsewhere")));
        ASSERT_TRUE(saveFile(elsewhere, "old"));
        const QString link = dir.filePath("NVRTK3D.ini");
        ASSERT_TRUE(QFile::link(elsewhere, link));
        QStringList synced;  // the folder the rename was made in is made durable
        setFileEventWatcher([&](FileEvent event, const QString& path) {
            if (event == FileEvent::FolderSynced) synced << path;
        });
        ASSERT_TRUE(writer.save(link));
        setFileEventWatcher({});
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_EQ(bytesIn(elsewhere), "book");
        EXPECT_EQ(synced, QStringList{QFileInfo(elsewhere).absolutePath()});
        ASSERT_TRUE(QFile::remove(link));
    }

    for (const mode_t mode : {mode_t(0640), mode_t(0600), mode_t(0664)}) {
        const QString path = dir.filePath("kept.txt");
        ASSERT_TRUE(saveFile(path, "a"));
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
        ASSERT_TRUE(saveFile(path, "b"));
        EXPECT_EQ(modeOf(path), mode) << std::oct << mode;
    }

    const mode_t umask = ::umask(022);
    const QString fresh = dir.filePath("fresh.txt");
    ASSERT_TRUE(saveFile(fresh, "c"));
    ::umask(umask);
    EXPECT_EQ(modeOf(fresh), mode_t(0644));
}

// Where no /proc names an unnamed file (a chroot, a bare container), a save writes under the
// program's temporary name from the start, and saves all the same, leaving nothing beside. (The
// settings' scratch step is Qt's, which asks once per process whether /proc is there: a child
// forked from a test program that asked already would answer as its parent, so it is not here.)
TEST(SaveTemporaryFile, SavesWithoutProc) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("张三 3D号码.TXT"));
    ASSERT_TRUE(saveFile(path, "old"));
    const ChildRun run = runInChild(Surroundings::NoProc, [&] {
        if (QFileInfo::exists(QStringLiteral("/proc/self/fd"))) return 2;
        return saveFile(path, "new") && saveFile(path + ".new", "fresh") ? 0 : 1;
    });
    ASSERT_TRUE(run.failure.isEmpty()) << run.failure.toStdString();
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(bytesIn(path), "new");
    EXPECT_EQ(
        QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
        QStringList({QStringLiteral("张三 3D号码.TXT"), QStringLiteral("张三 3D号码.TXT.new")}));
}

// The process's umask while it lives.
struct Umask {
    explicit Umask(mode_t mask) : before(::umask(mask)) {}
    ~Umask() { ::umask(before); }
    mode_t before;
};

// Whoever writes the bytes, a new file gets what the umask leaves of 0666, as the player's own
// programs give one, and a file saved over keeps its permissions, whatever the umask.
TEST(SaveTemporaryFile, EveryWriterGivesPermissionsAsASaveDoes) {
    QTemporaryDir dir;
    const QString source = dir.filePath("source.txt");
    ASSERT_TRUE(saveFile(source, "copied"));
    const struct {
        const char* name;
        std::function<bool(const QString& path)> write;
        bool savesOver;
    } writers[] = {
        {"a save", [](const QString& path) { return saveFile(path, "new"); }, true},
        {"a library's file saved",
         [&](const QString& path) { return saveWrittenFile(path, libraryWrites).isEmpty(); }, true},
        {"a copy placed where none stands",
         [&](const QString& path) { return copyWhereNoneStands(source, path).failure.isEmpty(); },
         false},
    };
    for (const auto& [mask, fresh] :
         {std::pair{mode_t(077), mode_t(0600)}, std::pair{mode_t(022), mode_t(0644)}}) {
        const Umask umask(mask);
        for (const auto& writer : writers) {
            SCOPED_TRACE(testing::Message() << writer.name << ", umask " << std::oct << mask);
            const QString path = dir.filePath(QString::number(mask) + writer.name);
            ASSERT_TRUE(writer.write(path));
            EXPECT_EQ(modeOf(path), fresh) << std::oct << modeOf(path);
            if (!writer.savesOver) continue;
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
            ASSERT_TRUE(writer.write(path));
            EXPECT_EQ(modeOf(path), mode_t(0640)) << std::oct << modeOf(path);
        }
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Hidden | QDir::Files).filter(".lotto3d."),
              QStringList());
}

// A save holds a lock on its temporary file from its making until its rename (and no longer): where
// nothing else can tell whether a save still writes the file (a sandbox's own PID namespace, on a
// file system that grants no lease), the sweep of what saves left takes only a file it can lock.
TEST(SaveTemporaryFile, HoldsItsLockUntilTheRename) {
    const auto lockedAgainstTheSweep = [](const QByteArray& name) {
        const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        const bool locked = fd >= 0 && ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        if (fd >= 0) ::close(fd);
        return locked;
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("NVRTK3D.ini");
    SaveTemporaryFile file(path);
    ASSERT_TRUE(file.open());
    // An unnamed file is reached through the handle.
    EXPECT_TRUE(lockedAgainstTheSweep("/proc/self/fd/" + QByteArray::number(file.handle())));
    ASSERT_EQ(file.write("new"), 3);
    ASSERT_TRUE(file.commit());
    EXPECT_FALSE(lockedAgainstTheSweep(QFile::encodeName(path)));
}

// What the sweep takes for a save's temporary file, and for which file.
TEST(SaveTemporaryFile, OnlyTheProgramsOwnNamesTellTheirFile) {
    const QString text = QStringLiteral("张三 3D号码.TXT");
    EXPECT_EQ(saveTemporaryTarget(QFileInfo(saveTemporaryPath(text, "AbCd12")).fileName()), text);
    EXPECT_EQ(saveTemporaryTarget(QFileInfo(saveTemporaryPath("/a/" + text, "XyZ789")).fileName()),
              text);
    for (const QString& name :
         {text + ".backup", text + ".AbCdEf", "." + text + ".backup", text + ".lotto3d.AbCdEf",
          "." + text + ".lotto3d.AbCdE", "." + text + ".lotto3d.AbCdEfG",
          "." + text + ".lotto3d.AbC-Ef", QStringLiteral(".lotto3d.AbCdEf")})
        EXPECT_EQ(saveTemporaryTarget(name), QString()) << name.toStdString();
}

}  // namespace
}  // namespace save_temporaries_tests
