#pragma once
// The template match of Option43: the rows still in whose digits, position by position,
// equal those of a row of the group-number template zuheMoban (every template row counts,
// in or out) are taken out. Unlike the other filters it changes nothing but unslt: it takes
// no undo point, so undo right after it also brings back what the filter before it took out,
// and it writes no reason, so a row keeps the one it had. The order option plays no part.
#include <QString>

class Database;

// Numstring of the table and of the template become the digits joined ("301"); then the
// marking. One transaction; throws DbError with nothing changed. Returns the rows taken out.
// A missing template takes nothing out.
int runTemplateMatch(Database& db, const QString& table);

// The list the grid shows after the match: idx, the digits and unslt of the rows still in.
QString templateMatchListSql(const QString& table);
