// What a folder's file system is and grants is learnt for the file system mounted there: one
// mounted at the same place since is learnt anew, whether the kernel gives the mount's id that it
// never gives again (Linux 6.8 on) or only the older one.
#include "storage/folder_file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QThread>
#include <cerrno>
#include <optional>

#include "support/full_disk.h"
#include "support/network_folder.h"
#include "support/older_kernel.h"

namespace {

dev_t deviceOf(const QString& path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_dev : 0;
}

// Each test as the kernel before Linux 6.8 answers too (the parameter true).
class FolderFileSystem : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        if (GetParam()) older_.emplace();
    }
    std::optional<OlderKernel> older_;
};

// A share, then a local disk mounted at the same place: the second takes the device number the
// first gave back (and before Linux 6.8 the mount id too), and is neither taken for a share nor
// refused what the first refused.
TEST_P(FolderFileSystem, OneMountedAtTheSamePlaceSinceIsLearntAnew) {
    SmallDisk disk(1 << 20);
    ASSERT_TRUE(disk.unavailable().isEmpty()) << disk.unavailable().toStdString();
    const QString file = QDir(disk.path()).filePath(QStringLiteral("张三 3D号码.TXT"));
    {
        const NetworkFolder share(EAGAIN, kNfsKind);
        ASSERT_TRUE(onSharedFileSystem(file));
    }
    learnRefused(file, Grant::Links);
    ASSERT_FALSE(granted(file, Grant::Links));
    const dev_t first = deviceOf(disk.path());
    // The kernel gives a freed device number to the next mount anywhere: where another test's
    // mount took it meanwhile, mounted again until it comes back.
    ASSERT_TRUE(disk.mountAnew());
    for (int again = 0; again < 100 && deviceOf(disk.path()) != first; ++again) {
        QThread::msleep(10);
        ASSERT_TRUE(disk.mountAnew());
    }
    ASSERT_EQ(deviceOf(disk.path()), first) << "the new mount took another device number";
    EXPECT_FALSE(onSharedFileSystem(file));
    EXPECT_TRUE(granted(file, Grant::Links));
}

INSTANTIATE_TEST_SUITE_P(Kernels, FolderFileSystem, ::testing::Bool(), [](const auto& kernel) {
    return kernel.param ? "BeforeLinux6_8" : "Linux6_8On";
});

}  // namespace
