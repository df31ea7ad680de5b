#pragma once
// The group-number template zuheMoban: a standing set of distinct combinations that the
// workbench adds to and that the template window narrows and clears.
#include <QString>

class Database;

// Appends the rows of source that are in, then rebuilds zuheMoban from its distinct digit
// triples in stored order: idx 1..n, every row in, no reason, flags 0. One transaction:
// on DbError the template is as before. Returns the template's row count.
int addToGroupTemplate(Database& db, const QString& source);

// Empties zuheMoban, leaving it with the columns of zuhe. One transaction.
void clearGroupTemplate(Database& db);
