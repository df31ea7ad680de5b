// The start-up's handling of settings files: one that cannot be read as settings is kept
// aside and replaced, the user told (also when it cannot be kept aside); one a user edited by
// hand is left as it is and saved.
#include "app/program_start.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSettings>

#include "storage/addresses.h"
#include "storage/all_or_nothing.h"
#include "storage/settings_store.h"
#include "support/program_folder_fixture.h"
#include "support/read_only_path.h"

namespace {

QByteArray randomBytes(int size) {
    QRandomGenerator random(22);
    QByteArray bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random.bounded(256));
    return bytes;
}

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class SettingsAtStart : public ProgramFolderTest {
  protected:
    QString iniPath(const QString& app) const { return settings().filePath(app); }
    QStringList backups() const {
        return QDir(settingsDir()).entryList({QStringLiteral("*.bak")}, QDir::Files | QDir::Dirs);
    }
    QStringList shown() const {
        QStringList texts;
        for (const auto& message : ui.messages) texts << message.text;
        return texts;
    }
};

TEST_F(SettingsAtStart, AnUnreadableFileIsKeptAsideAndReplaced) {
    const struct {
        const char* name;
        QByteArray bytes;  // empty: a folder in the file's place
    } cases[] = {
        {"random bytes", randomBytes(2000)},
        {"a NUL among text", QByteArray("[Initial]\nSelectHst=1\0\n", 23)},
        {"a folder", QByteArray()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.messages.clear();
        QDir(settingsDir()).removeRecursively();
        QDir().mkpath(settingsDir());
        const QString path = iniPath(kProgramSettingsApp);
        ASSERT_TRUE(c.bytes.isEmpty() ? QDir().mkpath(path) : saveFile(path, c.bytes));

        ASSERT_TRUE(prepareProgramStart());

        ASSERT_EQ(ui.messages.size(), 1u) << shown().join("\n").toStdString();
        EXPECT_TRUE(ui.messages[0].text.contains(QStringLiteral("无法读取")));
        EXPECT_TRUE(ui.messages[0].text.contains(QDir::toNativeSeparators(path)));
        const QStringList kept = backups();
        ASSERT_EQ(kept.size(), 1);
        EXPECT_TRUE(ui.messages[0].text.contains(kept[0]));
        if (!c.bytes.isEmpty()) {
            EXPECT_EQ(bytesOf(QDir(settingsDir()).filePath(kept[0])), c.bytes);
        }
        // The clean file holds only what the start wrote: the address placeholders.
        QSettings clean(path, QSettings::IniFormat);
        EXPECT_EQ(clean.status(), QSettings::NoError);
        for (const QString& key : clean.allKeys())
            EXPECT_TRUE(key.startsWith(kAddressSection + QLatin1Char('/'))) << key.toStdString();
        EXPECT_FALSE(clean.allKeys().isEmpty());
    }
}

// In a settings folder nothing can be written to, the file cannot be kept aside: it stays as
// it is, and the user is told which file it is.
TEST_F(SettingsAtStart, AnUnreadableFileThatCannotBeKeptAsideIsNamed) {
    const QString path = iniPath(kProgramSettingsApp);
    const QByteArray bytes = randomBytes(2000);
    ASSERT_TRUE(saveFile(path, bytes));
    const ReadOnlyPath readOnly(settingsDir());
    ASSERT_TRUE(readOnly.unavailable().isEmpty()) << readOnly.unavailable().toStdString();

    ASSERT_TRUE(prepareProgramStart());

    const QStringList told = shown().filter(QStringLiteral("无法另存备份"));
    ASSERT_EQ(told.size(), 1) << shown().join("\n").toStdString();
    EXPECT_TRUE(told[0].contains(QStringLiteral("无法读取")));
    EXPECT_TRUE(told[0].contains(QDir::toNativeSeparators(path)));
    EXPECT_EQ(bytesOf(path), bytes);
    EXPECT_TRUE(backups().isEmpty());
}

// What people do to an INI in an editor: a byte-order mark, CR LF, comments of either kind,
// a stray line, blanks around "=", a value in GBK.
TEST_F(SettingsAtStart, AHandEditedFileIsKeptAndSaved) {
    const QString app = QStringLiteral("FDL甲");
    const QByteArray edited =
        "\xEF\xBB\xBF; my settings\r\n[Initial]\r\n# chosen by hand\r\nSelectHst = 2\r\n"
        "stray line\r\nName=\xD6\xD0\r\n";
    ASSERT_TRUE(saveFile(iniPath(app), edited));

    ASSERT_TRUE(prepareProgramStart());
    EXPECT_TRUE(ui.messages.empty()) << shown().join("\n").toStdString();
    EXPECT_TRUE(backups().isEmpty());
    EXPECT_EQ(bytesOf(iniPath(app)), edited);

    EXPECT_EQ(settings().get(app, QStringLiteral("Initial"), QStringLiteral("SelectHst")), "2");
    EXPECT_TRUE(settings().set(app, QStringLiteral("Initial"), QStringLiteral("Selectint"),
                               QStringLiteral("3")));
    EXPECT_EQ(settings().get(app, QStringLiteral("Initial"), QStringLiteral("SelectHst")), "2");
    EXPECT_EQ(settings().get(app, QStringLiteral("Initial"), QStringLiteral("Selectint")), "3");
}

}  // namespace
