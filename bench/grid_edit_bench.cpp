// Committing a corrected digit of draw 1 in a 4096-draw history: every later draw is
// re-derived and rewritten (fig, Ylqs), Gailv and the user's history text are rewritten.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include "common/program_folder.h"
#include "common/schema.h"
#include "history/append_draws.h"
#include "history/draw_store.h"
#include "history/grid_edit.h"

namespace {

std::vector<NewDraw> benchHistory() {
    std::vector<NewDraw> draws;
    QFile file(QStringLiteral(LOTTO3D_BENCH_DATA "/history-4096.txt"));
    if (!file.open(QIODevice::ReadOnly)) return draws;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.size() < 11) continue;
        draws.push_back({line.left(7).toInt(),
                         {line[8].digitValue(), line[9].digitValue(), line[10].digitValue()}});
    }
    return draws;
}

void BM_CommitDigitOfDrawOne(benchmark::State& state) {
    const std::vector<NewDraw> draws = benchHistory();
    if (draws.size() < 4096) state.SkipWithError("history-4096.txt not found");
    QTemporaryDir dir;
    setProgramFolders(dir.filePath(QStringLiteral("program")),
                      dir.filePath(QStringLiteral("conf")));
    QDir(programDir()).mkpath(kDigitHistoryFolder);
    QDir(programDir()).mkpath(QStringLiteral("user"));
    const QString user = programPath(QStringLiteral("user"));
    createTemplateDatabase(user + QStringLiteral("/user.mdb"), TemplateKind::History);
    createTemplateDatabase(user + QStringLiteral("/filnum.mdb"), TemplateKind::Filnum);
    resetProgramState();
    g.CurrentUser = QStringLiteral("user");
    DbPtr history = Database::open(user + QStringLiteral("/user.mdb"));
    DbPtr filnum = Database::open(user + QStringLiteral("/filnum.mdb"));
    if (!AppendDraws(*history, filnum.get(), draws, AppendMode::ReplaceHistory).ok())
        state.SkipWithError("could not store the history");
    RewriteGailv(*history);

    int digit = 0;
    for (auto _ : state) {
        digit = (digit + 1) % 10;
        const EditResult result = commitGridEdit(*history, filnum.get(), 1, 2, digit);
        if (!result.stored) state.SkipWithError(result.error.toUtf8().constData());
    }
    resetProgramState();
}
BENCHMARK(BM_CommitDigitOfDrawOne)->Unit(benchmark::kMillisecond);

}  // namespace
