#include "history/keeping/draw_copy.h"

#include <QSet>

#include "common/state.h"
#include "desktop/ui_service.h"
#include "history/draws_change.h"
#include "history/keeping/kept_draws.h"
#include "history/keeping/replaced_copies.h"
#include "storage/database.h"
#include "storage/schema.h"

namespace {

// The filter databases, by path, whose copy a refused write left behind.
QSet<QString>& behind() {
    static QSet<QString> paths;
    return paths;
}

void tellRefused(const Database& filnum, const DbError& error, CopyFollows when) {
    behind().insert(filnum.path());
    ui().message(drawCopyRefusedText(when) + QLatin1Char('\n') + error.message(),
                 QStringLiteral("数据库错误"), MsgIcon::Warning);
}

// The draws copied afresh from the history, once a copy that holds draws the history lacks is
// kept as a text; a refusal is told and leaves the copy behind.
void copyAfresh(Database& filnum, Database& history, QStringList* notices, CopyFollows when) {
    try {
        std::optional<DrawsCopy> copy;
        const CopyVerdict verdict = judgeDatabaseCopy(filnum, history, &copy);
        if (copy) {
            const QString kept = keepOrNetCopy(*copy, verdict, g.CurrentUser);
            if (!notices)
                tellKept(kept);
            else if (!kept.isEmpty())
                *notices << kept;
        }
        rebuildDrawCopy(filnum, history);
        behind().remove(filnum.path());
    } catch (const DbError& error) {
        tellRefused(filnum, error, when);
    }
}

}  // namespace

void updateDrawCopy(Database& filnum, Database& history,
                    const std::function<void(Database&)>& change) {
    if (drawCopyBehind(filnum)) return catchUpDrawCopy(filnum, history);
    // The change applies to the copy of the history as it was just before it; a copy at any
    // other number (left behind by an older version, say) is copied whole instead.
    if (drawsChangeNumber(filnum) != drawsChangeNumber(history) - 1)
        return followHistory(&filnum, history);
    try {
        Database::Transaction transaction(filnum);
        change(filnum);
        setDrawsChangeNumber(filnum, drawsChangeNumber(history));
        transaction.commit();
    } catch (const DbError& error) {
        tellRefused(filnum, error, CopyFollows::AfterChange);
    }
}

void followHistory(Database* filnum, Database& history, QStringList* notices, CopyFollows when) {
    if (filnum) copyAfresh(*filnum, history, notices, when);
}

void catchUpDrawCopy(Database& filnum, Database& history, CopyFollows when) {
    if (drawCopyBehind(filnum)) copyAfresh(filnum, history, nullptr, when);
}

bool drawCopyBehind(const Database& filnum) { return behind().contains(filnum.path()); }

void rebuildDrawCopy(Database& filnum, Database& history) {
    const TableDef* copy = findTableDef(TemplateKind::Filnum, QStringLiteral("fig"));
    QStringList names;
    for (const ColumnDef& column : copy->columns)
        names << QLatin1Char('[') + column.name + QLatin1Char(']');
    const QString columns = names.join(QLatin1Char(','));
    Database::Transaction transaction(filnum);
    filnum.run(QStringLiteral("DROP TABLE IF EXISTS [fig]"));
    filnum.run(createTableSql(*copy));
    Statement insert =
        filnum.prepare(QStringLiteral("INSERT INTO [fig] (%1) VALUES (%2)")
                           .arg(columns, QStringList(names.size(), QStringLiteral("?")).join(',')));
    // The copy's columns are idx, fig0..fig7: the same names as in the history's fig.
    // Stepped on prepared statements: a whole copy follows a click (a deletion, an issue edit).
    Statement rows =
        history.prepare(QStringLiteral("SELECT %1 FROM [fig] ORDER BY [Idx]").arg(columns));
    while (rows.next()) {
        for (int c = 0; c < names.size(); ++c) {
            if (rows.type(c) == Statement::Type::Integer)
                insert.bind(c + 1, rows.integer(c));
            else
                insert.bind(c + 1, rows.value(c));
        }
        insert.run();
    }
    setDrawsChangeNumber(filnum, drawsChangeNumber(history));
    transaction.commit();
}

QString drawCopyRefusedText(CopyFollows when) {
    // An opening saved nothing: it only says what is left to do.
    return QStringLiteral("筛选数据库中的历史号码副本未能更新，磁盘可能已满或只读；") +
           (when == CopyFollows::AfterChange ? QStringLiteral("历史号码已保存，") : QString()) +
           QStringLiteral("下次打开组号窗口时将重新复制。");
}
