/*
 * Stores a page's value in canshu of every row with a single UPDATE, and builds the object names
 * of a page's button and boxes.
 */
#include "workbench/conditions/page_row.h"

#include "storage/database.h"

void storeValue(Database& db, const QString& tableSql, const PageValue& value) {
    db.prepare(QStringLiteral("UPDATE %1 SET [canshu] = %2").arg(tableSql, value.sql))
        .run(value.params);
}

void storePageValue(Database& db, const QString& tableSql, const ConditionPage& page,
                    const PageInputs& in) {
    // When the inputs ask for no value, no statement runs and canshu stays as it was.
    if (const std::optional<PageValue> value = page.value(db, page, in))
        storeValue(db, tableSql, *value);
}

QString ConditionPage::buttonName() const {
    // Index 0 is a real array member: "Opt3c" with 0 gives "Opt3c(0)".
    return buttonIndex < 0 ? button : QStringLiteral("%1(%2)").arg(button).arg(buttonIndex);
}

QString ConditionPage::boxName(int item) const {
    return QStringLiteral("%1(%2)").arg(boxes.name).arg(item);
}
