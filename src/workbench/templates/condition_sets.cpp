/*
 * Translates between ConditionSetValues and rows of table canshu, and stores, finds, lists,
 * renames and deletes those rows by name. Writing and reading use the same columns through
 * conditionSetFields and conditionSetFromRecord, so a column added to one must be added to the
 * other. A missing value is nullopt in memory and NULL in the table, and stays distinct from empty
 * text. Saving and renaming clear the target name and write under it in one transaction, so a
 * failure halfway does not cost the user the old set.
 */
#include "workbench/templates/condition_sets.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include "selection/saved_selections.h"
#include "storage/database.h"

namespace {

const QString kListMode = QStringLiteral("opt36");
const QString kPercent = QStringLiteral("RCperct");
const QString kCount = QStringLiteral("RCcount");

// The index is the element's distance from the start of the vector, so page must be a reference
// into conditionPages() itself; a copy of a page has no position there.
size_t pageIndex(const ConditionPage& page) {
    const std::vector<ConditionPage>& pages = conditionPages();
    const auto index = static_cast<size_t>(&page - pages.data());
    Q_ASSERT(index < pages.size());
    return index;
}

// An empty box is stored as the empty text, never as NULL (which Qt binds for a null QString).
QVariant textValue(const std::optional<QString>& text) {
    if (!text) return QVariant();
    return text->isNull() ? QVariant(QStringLiteral("")) : QVariant(*text);
}

QVariant flagValue(const std::optional<bool>& flag) {
    return flag ? QVariant(yesNo(*flag)) : QVariant();
}

// A field of the record, or nothing when the record lacks it or it is NULL.
std::optional<QVariant> fieldOf(const QSqlRecord& record, const QString& name) {
    const int at = record.indexOf(name);
    if (at < 0 || record.isNull(at)) return std::nullopt;
    return record.value(at);
}

std::optional<QString> textOf(const QSqlRecord& record, const QString& name) {
    const std::optional<QVariant> value = fieldOf(record, name);
    return value ? std::optional<QString>(value->toString()) : std::nullopt;
}

std::optional<bool> flagOf(const QSqlRecord& record, const QString& name) {
    const std::optional<QVariant> value = fieldOf(record, name);
    if (!value) return std::nullopt;
    // The ok flag separates text that is no number from a real 0: such a field counts as having no
    // value, not as a cleared tick.
    bool ok = false;
    const double number = value->toDouble(&ok);
    return ok ? std::optional<bool>(number != 0) : std::nullopt;
}

}  // namespace

// k indexes the parity array and is not the number of the tick's control: Check2(6) has k = 6 - 4
// = 2 and so column "2j".
QString parityField(int k) {
    static const QStringList fields{"1j", "1o", "2j", "2o", "3j", "3o"};
    return fields.at(k);
}

PageSetTexts& ConditionSetValues::of(const ConditionPage& page) {
    return pages.at(pageIndex(page));
}

const PageSetTexts& ConditionSetValues::of(const ConditionPage& page) const {
    return pages.at(pageIndex(page));
}

std::vector<std::pair<QString, QVariant>> conditionSetFields(const ConditionSetValues& values) {
    std::vector<std::pair<QString, QVariant>> fields;
    for (const ConditionPage& page : conditionPages()) {
        const PageSetTexts& texts = values.of(page);
        fields.emplace_back(page.fields.list, textValue(texts.list));
        fields.emplace_back(page.fields.low, textValue(texts.low));
        fields.emplace_back(page.fields.high, textValue(texts.high));
    }
    fields.emplace_back(kListMode, flagValue(values.listMode));
    for (int k = 0; k < kParityTickCount; ++k)
        fields.emplace_back(parityField(k), flagValue(values.parity[k]));
    fields.emplace_back(kPercent, textValue(values.tolerancePercent));
    fields.emplace_back(kCount, textValue(values.toleranceCount));
    return fields;
}

ConditionSetValues conditionSetFromRecord(const QSqlRecord& record) {
    ConditionSetValues values;
    for (const ConditionPage& page : conditionPages()) {
        // The pages vector is created with one element per condition page, so there is already an
        // entry here to fill.
        PageSetTexts& texts = values.of(page);
        texts.list = textOf(record, page.fields.list);
        texts.low = textOf(record, page.fields.low);
        texts.high = textOf(record, page.fields.high);
    }
    values.listMode = flagOf(record, kListMode);
    for (int k = 0; k < kParityTickCount; ++k) values.parity[k] = flagOf(record, parityField(k));
    values.tolerancePercent = textOf(record, kPercent);
    values.toleranceCount = textOf(record, kCount);
    return values;
}

void saveConditionSet(Database& db, const QString& name, const ConditionSetValues& values) {
    QStringList columns{QStringLiteral("[Name]")};
    QVariantList params{name};
    // Columns and values grow in step, with the name first in both, so each question mark binds
    // the value of the column at the same position.
    for (const auto& [column, value] : conditionSetFields(values)) {
        columns << bracketedName(column);
        params << value;
    }
    // One ",?" per value, less the leading comma: three values give ",?,?,?" and then "?,?,?".
    const QString marks = QStringLiteral(",?").repeated(int(params.size())).mid(1);
    Database::Transaction transaction(db);
    // The delete must come before the insert; it goes by name and would otherwise take the new row
    // too.
    deleteConditionSet(db, name);
    db.run(QStringLiteral("INSERT INTO [canshu](%1) VALUES(%2)").arg(columns.join(','), marks),
           params);
    transaction.commit();
}

std::optional<ConditionSetValues> readConditionSet(Database& db, const QString& name) {
    // All columns are fetched because conditionSetFromRecord looks each one up by name and copes
    // with those the table lacks.
    QSqlQuery query = db.exec(
        QStringLiteral("SELECT * FROM [canshu] WHERE [Name] = ? ORDER BY rowid DESC LIMIT 1"),
        {name});
    if (!query.next()) return std::nullopt;
    return conditionSetFromRecord(query.record());
}

bool conditionSetExists(Database& db, const QString& name) {
    return db.scalar(QStringLiteral("SELECT 1 FROM [canshu] WHERE [Name] = ? LIMIT 1"), {name})
        .isValid();
}

// A name borne by several rows is listed once for each of them.
QStringList conditionSetNames(Database& db) {
    QStringList names;
    QSqlQuery query = db.exec(QStringLiteral("SELECT [Name] FROM [canshu] ORDER BY rowid"));
    while (query.next()) names << query.value(0).toString();
    return names;
}

void deleteConditionSet(Database& db, const QString& name) {
    db.run(QStringLiteral("DELETE FROM [canshu] WHERE [Name] = ?"), {name});
}

void renameConditionSet(Database& db, const QString& from, const QString& to) {
    // Equal names must stop here: the delete below would remove the very rows that are to be
    // renamed.
    if (from == to) return;
    Database::Transaction transaction(db);
    // Without a set to rename, the sets of the new name stay.
    if (!conditionSetExists(db, from)) return;
    // The old holders of the new name go first; after the update they could no longer be told from
    // the renamed rows.
    deleteConditionSet(db, to);
    db.run(QStringLiteral("UPDATE [canshu] SET [Name] = ? WHERE [Name] = ?"), {to, from});
    transaction.commit();
}

QString defaultSaveName(const QDateTime& now) {
    return timestampedName(QStringLiteral("过滤设置保存于"), now);
}

QString defaultRenameName(const QDateTime& now) {
    return timestampedName(QStringLiteral("选号名字修改于"), now);
}
