/*
 * Describes the tables of the template databases as data and turns those descriptions into SQL,
 * both to build a new file and to bring an older one up to date. Small helpers generate runs of
 * column names, builder functions assemble them into TableDef values, and templateTables keeps one
 * finished set per TemplateKind for the rest of the run. createTemplateDatabase and upgradeSchema
 * walk the same set, so a column added to a builder reaches new files at once, but existing ones
 * only when kSchemaVersion rises, since upgradeSchema returns early on a file already at that
 * version.
 */
#include "storage/schema.h"

#include <QFileInfo>

#include "storage/all_or_nothing.h"
#include "storage/database.h"
#include "storage/shown_name.h"

namespace {

// These three allow NULL and name no default, so a row inserted without such a column reads NULL
// there.
const QString kInteger = QStringLiteral("INTEGER");
const QString kReal = QStringLiteral("REAL");
const QString kText = QStringLiteral("TEXT");
// Yes/No flags hold -1 or 0 and are never empty, so a row inserted without them reads No.
const QString kYesNo = QStringLiteral("INTEGER NOT NULL DEFAULT 0");

using Columns = std::vector<ColumnDef>;

void add(Columns& columns, const QStringList& names, const QString& decl) {
    for (const QString& name : names) columns.push_back({name, decl});
}

// prefix + from .. prefix + to, e.g. numbered("fig", 0, 7) = fig0 .. fig7.
QStringList numbered(const QString& prefix, int from, int to) {
    QStringList names;
    // Both ends are included, and a `from` above `to` gives an empty list.
    for (int i = from; i <= to; ++i) names << prefix + QString::number(i);
    return names;
}

// Low and high bound columns of a page: name_1, name_2.
QStringList bounds(const QStringList& pages) {
    QStringList names;
    // {"sh", "5v0"} gives sh_1, sh_2, 5v0_1, 5v0_2. A name that starts with a digit is valid SQL
    // only when quoted, so statements must put these columns in brackets.
    for (const QString& page : pages)
        names << page + QStringLiteral("_1") << page + QStringLiteral("_2");
    return names;
}

// Range columns of the condition sets, split where the named sets keep the parity ticks.
QStringList rangeColumnsHead() {
    return bounds({"sh", "shgw", "ds", "js", "lth", "lsh", "nsh", "csq", "5v0", "5v1", "5v2", "5v3",
                   "5v4", "3v0", "3v1", "3v2", "fzd"});
}

QStringList rangeColumnsTail() {
    return bounds({"szg", "1z", "2z", "3z", "Ths", "ylc", "zf", "Joc", "Dxc", "Sjc"});
}

// These names must differ from the range columns by more than case, as "Csq" does from "csq_1":
// SQLite compares column names without case, and canshu and moban hold both kinds in one table.
QStringList listColumns() {
    return {"Sh",   "Shgw", "DS",  "Js",  "Lt",  "Ls",  "Ns",  "w1",  "w2",
            "w3",   "5c0",  "5c1", "5c2", "5c3", "5c4", "3c0", "3c1", "3c2",
            "Szgs", "Acz",  "Csq", "Ths", "ylc", "zf",  "Joc", "Dxc", "Sjc"};
}

QStringList parityTicks() { return {"1j", "1o", "2j", "2o", "3j", "3o"}; }

// Ten rows, the k-th for digit k, as the percentage and count tables need them.
QStringList digitRows(const QString& table) {
    QStringList rows;
    // The first arg fills %1 with the table name, the second fills all three %2 with k, so k = 7
    // ends in VALUES(7,7,7,0,0,0).
    for (int k = 0; k <= 9; ++k)
        rows << QStringLiteral(
                    "INSERT INTO [%1]([Number1],[Number2],[Number3],[Gailv1],[Gailv2],"
                    "[Gailv3]) VALUES(%2,%2,%2,0,0,0)")
                    .arg(table)
                    .arg(k);
    return rows;
}

// The seed rows name Number1 to Number3 and Gailv1 to Gailv3 literally, so renaming the columns
// here means changing digitRows too.
TableDef digitTable(const QString& name, const QString& valueDecl) {
    TableDef table{name, {}, digitRows(name)};
    add(table.columns, numbered("Number", 1, 3), kInteger);
    add(table.columns, numbered("Gailv", 1, 3), valueDecl);
    return table;
}

TableDef historyFig() {
    TableDef table{QStringLiteral("fig"), {}, {}};
    Columns& c = table.columns;
    add(c, {"Idx"}, kInteger);
    add(c, numbered("fig", 0, 7), kInteger);
    add(c, {"Sumnum", "Sumgwnum"}, kInteger);
    add(c, {"Sumjonum"}, kYesNo);
    add(c, {"Jnum", "Onum", "ZnumJ", "ZnumO", "Bignum", "Smlnum", "ZnumD", "ZnumX"}, kInteger);
    add(c, numbered("Div3", 0, 2), kInteger);
    add(c, numbered("Div5", 0, 4), kInteger);
    add(c, numbered("Lcz", 1, 3), kReal);
    add(c, numbered("Bitsml", 1, 3), kYesNo);
    add(c, numbered("Bitj", 1, 3), kYesNo);
    add(c,
        {"intZfnum", "Casenum", "Thsnum", "Cpxnum", "Seqnum", "Hisequnum", "Arrnum", "Hiarrnum",
         "Farrnum", "Hifarrnum", "Equlnum", "HiEqulnum", "CnumSj", "CnumJo", "CnumDx", "ZnumY",
         "YlZfnum"},
        kInteger);
    return table;
}

TableDef ylqs() {
    TableDef table{QStringLiteral("Ylqs"), {}, {}};
    add(table.columns, {"qihao"}, kInteger);
    add(table.columns, numbered("ylqs", 10, 39), kInteger);
    return table;
}

// Shares the name fig with the history's wider table, so a definition can only be looked up by
// kind and name together.
TableDef drawCopyFig() {
    TableDef table{QStringLiteral("fig"), {}, {}};
    add(table.columns, {"idx"}, kInteger);
    add(table.columns, numbered("fig", 0, 7), kInteger);
    return table;
}

// The combination tables; zuheRead also carries fig4 to fig7.
TableDef combinationTable(const QString& name, bool withExtraDigits) {
    TableDef table{name, {}, {}};
    Columns& c = table.columns;
    add(c, {"idx"}, kInteger);
    add(c, numbered("fig", 1, 3), kInteger);
    if (withExtraDigits) add(c, numbered("fig", 4, 7), kInteger);
    add(c, {"canshu"}, kInteger);
    add(c, {"Numstring", "NumstringArr", "Fliter"}, kText);
    add(c, {"unslt", "preunslt", "tmpunslt", "Gpslt"}, kYesNo);
    add(c, {"Errnum"}, kInteger);
    return table;
}

TableDef xhmb() {
    TableDef table{QStringLiteral("Xhmb"), {}, {}};
    add(table.columns, {"Idx", "cmd", "nmb"}, kInteger);
    return table;
}

TableDef canshu() {
    TableDef table{QStringLiteral("canshu"), {}, {}};
    Columns& c = table.columns;
    add(c, {"Name"}, kText);
    add(c, {"opt36"}, kYesNo);
    add(c, rangeColumnsHead(), kText);
    add(c, parityTicks(), kYesNo);  // tick values negated: -1 ticked, 0 clear
    add(c, rangeColumnsTail(), kText);
    add(c, listColumns(), kText);
    add(c, {"RCperct", "RCcount"}, kText);
    return table;
}

TableDef moban() {
    TableDef table{QStringLiteral("moban"), {}, {}};
    Columns& c = table.columns;
    add(c, {"idx", "intCmdnb", "sknum"}, kInteger);
    add(c, {"xianhou"}, kYesNo);
    add(c, {"skzu"}, kInteger);
    add(c, numbered("sk", 1, 10), kInteger);
    add(c, {"opt36"}, kYesNo);
    // The lists stand before the ranges here and after them in canshu, where the parity ticks also
    // split the ranges. Values passed between the two tables must therefore go by column name, not
    // by position.
    add(c, listColumns(), kText);
    add(c, rangeColumnsHead() + rangeColumnsTail(), kText);
    add(c, parityTicks(), kYesNo);
    add(c, {"RCperct", "RCcount"}, kText);
    // The numbering has a gap: chk0 to chk8, then chk13 to chk30, 27 columns with no chk9 to
    // chk12.
    add(c, numbered("chk", 0, 8) + numbered("chk", 13, 30), kInteger);  // check box values 0/1
    add(c, {"ljh", "baoliu"}, kYesNo);
    return table;
}

TableDef numsaveTable() {
    TableDef table{QStringLiteral("SAVE"), {}, {}};
    Columns& c = table.columns;
    add(c, {"Name"}, kText);
    add(c, numbered("bit", 1, 3), kInteger);
    add(c, numbered("f", 10, 19) + numbered("f", 20, 29) + numbered("f", 30, 39), kInteger);
    add(c, {"idx"}, kInteger);
    return table;
}

std::vector<TableDef> historyTables() {
    return {historyFig(), ylqs(), digitTable(QStringLiteral("Gailv"), kReal),
            digitTable(QStringLiteral("Gailvtmp"), kInteger)};
}

std::vector<TableDef> filnumTables() {
    return {drawCopyFig(),
            combinationTable(QStringLiteral("zuhe"), false),
            combinationTable(QStringLiteral("zuheRead"), true),
            combinationTable(QStringLiteral("zuheMoban"), false),
            xhmb(),
            canshu(),
            moban()};
}

// The table must not exist yet, as its CREATE TABLE has no IF NOT EXISTS. Seed rows are inserted
// only here, so a table that an upgrade finds in place gets none.
void createSeededTable(Database& db, const TableDef& table) {
    db.run(createTableSql(table));
    for (const QString& row : table.seedRows) db.run(row);
}

// Adds the columns of def that table lacks; names compare without regard to case.
void addMissingColumns(Database& db, const TableDef& def) {
    QStringList present;
    for (const QString& name : db.columns(def.name)) present << name.toLower();
    for (const ColumnDef& column : def.columns) {
        if (present.contains(column.name.toLower())) continue;
        // SQLite puts an added column last, so an upgraded table can have another column order
        // than a new one. Rows already there read the declared default, 0 for a yes/no column,
        // else NULL. SQLite refuses to add a NOT NULL column without a non-null default, so each
        // new NOT NULL declaration needs one.
        db.run(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                   .arg(bracketedName(def.name), bracketedName(column.name), column.decl));
    }
}

}  // namespace

QString templateFileName(TemplateKind kind) {
    switch (kind) {
        case TemplateKind::History:
            return QStringLiteral("Lishihaoma.mdb");
        case TemplateKind::Filnum:
            return QStringLiteral("filnum.mdb");
        case TemplateKind::Numsave:
            return QStringLiteral("numsave.mdb");
        case TemplateKind::Gailv:
            return QStringLiteral("Gailv.mdb");
    }
    return {};
}

const std::vector<TableDef>& templateTables(TemplateKind kind) {
    // Built on the first call and never changed, so references to the sets and pointers from
    // findTableDef stay valid until the program exits. The builders use this file's global
    // strings, so no other file's static initializer may call this.
    static const std::vector<TableDef> history = historyTables();
    static const std::vector<TableDef> filnum = filnumTables();
    static const std::vector<TableDef> numsave = {numsaveTable()};
    static const std::vector<TableDef> gailv = {digitTable(QStringLiteral("Gailv"), kReal)};
    switch (kind) {
        case TemplateKind::History:
            return history;
        case TemplateKind::Filnum:
            return filnum;
        case TemplateKind::Numsave:
            return numsave;
        case TemplateKind::Gailv:
            return gailv;
    }
    return gailv;
}

const TableDef* findTableDef(TemplateKind kind, const QString& table) {
    // Case is ignored, as SQLite does for table names. The result is null for a name outside the
    // kind's set, and that includes kDrawsChangeTable, which belongs to no set.
    for (const TableDef& def : templateTables(kind))
        if (def.name.compare(table, Qt::CaseInsensitive) == 0) return &def;
    return nullptr;
}

QString createDrawsChangeTableSql() {
    // IF NOT EXISTS lets this run on a file that already has the table. It inserts no row, so a
    // new table starts empty.
    return QStringLiteral("CREATE TABLE IF NOT EXISTS [%1] ([Number] INTEGER NOT NULL)")
        .arg(kDrawsChangeTable);
}

QString createTableSql(const TableDef& table) {
    QStringList columns;
    // Xhmb becomes CREATE TABLE [Xhmb]([Idx] INTEGER,[cmd] INTEGER,[nmb] INTEGER); seed rows are
    // not part of the statement.
    for (const ColumnDef& column : table.columns)
        columns << bracketedName(column.name) + QLatin1Char(' ') + column.decl;
    return QStringLiteral("CREATE TABLE %1(%2)")
        .arg(bracketedName(table.name), columns.join(QLatin1Char(',')));
}

void createTemplateDatabase(const QString& path, TemplateKind kind) {
    // Checked before the try block, so this refusal touches neither the standing template nor the
    // files under the building name.
    if (QFileInfo::exists(path))
        throw DbError(QStringLiteral("模板数据库已存在: ") + shownPath(path));
    // A half-made template would pass for a good one at the next start: it is built under
    // another name and renamed into place once whole, so that neither a failed write nor a
    // process ended half way leaves one.
    const QString building = path + QStringLiteral(".new");
    try {
        // Clears what an earlier run that ended half way left under the building name, so the
        // tables are created in an empty file.
        removeDatabaseFiles(building);
        {
            // The inner block closes the database before the rename below. The transaction is
            // declared after the connection and so is destroyed before it.
            DbPtr db = Database::create(building);
            Database::Transaction transaction(*db);
            for (const TableDef& table : templateTables(kind)) createSeededTable(*db, table);
            // The draws' change number, beside the tables a template must hold.
            if (kind == TemplateKind::History || kind == TemplateKind::Filnum)
                db->run(createDrawsChangeTableSql());
            // SQLite keeps user_version in the database file, under the transaction, so the
            // version and the tables take effect together.
            db->setUserVersion(kSchemaVersion);
            transaction.commit();
            db->checkpoint();  // the file is whole without its log, which goes with the close
        }
        if (!renameOver(building, path))
            throw DbError(QStringLiteral("模板数据库无法放置: ") + shownPath(path));
    } catch (const DbError&) {
        removeDatabaseFiles(building);
        throw;
    }
}

QStringList upgradeSchema(Database& db, TemplateKind kind, const QStringList& skipTables) {
    QStringList created;
    // A file of the current or a newer version is left untouched, and the empty list then means
    // that nothing was created.
    if (db.userVersion() >= kSchemaVersion) return created;
    Database::Transaction transaction(db);
    for (const TableDef& table : templateTables(kind)) {
        if (db.hasTable(table.name)) {
            // skipTables only prevents creation: a listed table that exists still gets its missing
            // columns.
            addMissingColumns(db, table);
        } else if (!skipTables.contains(table.name, Qt::CaseInsensitive)) {
            createSeededTable(db, table);
            created << table.name;
        }
    }
    // Stamped even when a table was skipped, so later calls return early and will not report or
    // create it. The caller has to deal with its absence by itself.
    db.setUserVersion(kSchemaVersion);
    transaction.commit();
    return created;
}
