#include "faults/outcome.h"

#include <QDir>
#include <QRegularExpression>
#include <algorithm>

std::vector<WriterRow> everyWriter() {
    std::vector<WriterRow> rows;
    for (auto group :
         {userRows, historyRows, selectionRows, workbenchRows, templateRows, outputRows})
        for (WriterRow& row : group()) rows.push_back(std::move(row));
    return rows;
}

const WriterRow& writerRow(const std::string& name) {
    static const std::vector<WriterRow> rows = everyWriter();
    const auto found = std::ranges::find(rows, name, [](const WriterRow& row) { return row.name; });
    if (found == rows.end()) qFatal("no writer row %s", name.c_str());
    return *found;
}

// The filter database's copy of the draws (with the change number it carries) mirrors the
// history for the filters' own use, and
// the history's scratch table keeps the values of the last condition list filled: both are
// read back by nothing the user sees. Like everything else they must pass the integrity
// check, but they take no part in what the user finds. A refused scratch write leaves that
// table as it was while the action completes (the lists are filled from the draws and the
// user is told), so the table would make a complete action look half done.
StoredState seenState(const QStringList& folders) {
    StoredState state = readStoredState(folders);
    std::erase_if(state.parts, [](const auto& part) {
        return part.first.endsWith(QLatin1String("/filnum.mdb|fig")) ||
               part.first.endsWith(QLatin1String("/filnum.mdb|DrawsChange")) ||
               part.first.endsWith(QLatin1String("|CsGailvtmp"));
    });
    return state;
}

Outcome outcomeOf(const WriterRow& row, WriterSession& session, size_t shownBefore) {
    Outcome outcome{seenState(session.folders()), row.memory(session), {}};
    // A file kept aside is named after the second it was kept in, under the run's own folder.
    static const QRegularExpression keptAt(QStringLiteral(" 保留 \\d{8}-\\d{6}(-\\d+)?"));
    // So is a replaced copy: the file a whole read that dropped draws names.
    static const QRegularExpression replacedAt(QStringLiteral(" 替换 \\d{8}-\\d{6} "));
    // The rename question names the second it was asked in.
    static const QRegularExpression askedAt(QStringLiteral("\\d{4}-\\d{2}-\\d{4}:\\d{2}:\\d{2}"));
    const QString root = QDir::toNativeSeparators(session.root());
    for (size_t i = shownBefore; i < session.ui.messages.size(); ++i)
        outcome.told << QString(session.ui.messages[i].text)
                            .replace(keptAt, QStringLiteral(" 保留 *"))
                            .replace(replacedAt, QStringLiteral(" 替换 * "))
                            .replace(askedAt, QStringLiteral("*"))
                            .replace(root, QStringLiteral("<run>"));
    return outcome;
}

std::string firstDifference(const QStringList& a, const QStringList& b) {
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i)
        if (a.value(i) != b.value(i))
            return QStringLiteral("line %1: \"%2\" against \"%3\"")
                .arg(i)
                .arg(a.value(i).left(200), b.value(i).left(200))
                .toStdString();
    return "equal";
}

namespace {
// A notice in Chinese that the run without a failure does not give.
bool isFailureNotice(const QString& text, const QStringList& success) {
    static const QRegularExpression chinese(QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
    return !success.contains(text) && text.contains(chinese);
}
}  // namespace

bool toldOfFailure(const QStringList& told, const QStringList& success) {
    return std::ranges::any_of(told, [&](const QString& t) { return isFailureNotice(t, success); });
}

bool toldAsSuccessPlusNotice(const QStringList& told, const QStringList& success) {
    qsizetype next = 0;
    int notices = 0;
    for (const QString& text : told) {
        if (next < success.size() && text == success[next])
            ++next;
        else if (!isFailureNotice(text, success) || ++notices > 1)
            return false;
    }
    return next == success.size();
}

bool showsStatement(const QStringList& told) {
    static const QRegularExpression sql(QStringLiteral(
        "\\b(SELECT|INSERT|UPDATE|DELETE|COMMIT|BEGIN|ROLLBACK|RELEASE|SAVEPOINT|CREATE|DROP|"
        "PRAGMA)\\b|database|disk I/O|is locked|no such"));
    return std::ranges::any_of(told, [](const QString& text) { return text.contains(sql); });
}
