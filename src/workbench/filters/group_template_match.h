#pragma once
// The template match of Option43: the rows still in whose digits, position by position,
// equal those of a row of the group-number template zuheMoban (every template row counts,
// in or out) are taken out with the button's caption as their reason. It is one filtering
// operation like the others, so the undo point is taken first and undo brings back exactly
// what it took out. The order option plays no part.
#include <QString>

class Database;

inline const QString kTemplateMatchCaption = QStringLiteral("组合模版同号滤");

// Numstring of the table and of the template become the digits joined ("301"); then the
// marking. One transaction; throws DbError with nothing changed. Returns the rows taken out.
// A missing template takes nothing out.
int runTemplateMatch(Database& db, const QString& table);

// The list the grid shows after the match: idx, the digits and unslt of the rows still in.
QString templateMatchListSql(const QString& table);
