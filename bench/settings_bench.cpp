// Saving a user's settings file: the small record a whole history read keeps there (three
// keys of one section), in a file that holds the user's other sections too; and reading one
// value of it back, as every change of the history text does several times.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>

#include "sqlite_floor.h"
#include "storage/settings_store.h"

namespace {

const QString kUser = QStringLiteral("bench");
const QString kSection = QStringLiteral("HistoryText");

// The user's file before the record: the print setting, the money default and a staged text's
// record, as a user who has entered draws has them.
void fillUserFile(const SettingsStore& store) {
    store.set(kUser, QStringLiteral("Money"), QStringLiteral("Default"), QStringLiteral("2"));
    store.setMany(kUser, kSection,
                  {{QStringLiteral("TextChange"), QStringLiteral("41")},
                   {QStringLiteral("TextDigest"), QString(64, QLatin1Char('a'))},
                   {QStringLiteral("StagedChange"), QStringLiteral("42")},
                   {QStringLiteral("StagedDigest"), QString(64, QLatin1Char('b'))}});
}

QList<QPair<QString, QString>> readRecord(int change) {
    return {{QStringLiteral("ReadPath"), QStringLiteral("/home/用户/历史号码/h.txt")},
            {QStringLiteral("ReadChange"), QString::number(change)},
            {QStringLiteral("ReadDigest"), QString(64, QLatin1Char('c'))}};
}

void BM_SaveSettingsRecord(benchmark::State& state) {
    QTemporaryDir dir;
    const SettingsStore store(dir.path());
    fillUserFile(store);
    int change = 0;
    for (auto _ : state)
        if (!store.setMany(kUser, kSection, readRecord(++change)))
            state.SkipWithError("the settings file was not saved");
}
BENCHMARK(BM_SaveSettingsRecord)->Unit(benchmark::kMillisecond);

// One value read back from the file as the last save left it.
void BM_ReadSetting(benchmark::State& state) {
    QTemporaryDir dir;
    const SettingsStore store(dir.path());
    fillUserFile(store);
    store.setMany(kUser, kSection, readRecord(1));
    for (auto _ : state)
        if (store.get(kUser, kSection, QStringLiteral("ReadChange")) != QStringLiteral("1"))
            state.SkipWithError("the record was not read back");
}
BENCHMARK(BM_ReadSetting)->Unit(benchmark::kMicrosecond);

// The least a save of the same file must do: its bytes to a new file beside it, synced,
// renamed over it, and the rename made durable by a sync of the folder.
void BM_SaveSettingsRecord_Floor(benchmark::State& state) {
    QTemporaryDir dir;
    const SettingsStore store(dir.path());
    fillUserFile(store);
    store.setMany(kUser, kSection, readRecord(1));
    const QString path = store.filePath(kUser);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) state.SkipWithError("no settings file");
    const QByteArray bytes = file.readAll();
    const QByteArray folder = QFile::encodeName(dir.path());
    for (auto _ : state) {
        saveFloorFile(path, bytes);
        const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0 || ::fsync(fd) != 0) state.SkipWithError("the folder was not synced");
        if (fd >= 0) ::close(fd);
    }
}
BENCHMARK(BM_SaveSettingsRecord_Floor)->Unit(benchmark::kMillisecond);

}  // namespace
