#pragma once
// What an action of the writer tables left: what the user finds on disk, what the program
// holds, and what it said; and the rules for what it must have said.
#include <QStringList>
#include <string>
#include <vector>

#include "faults/writer_table.h"
#include "support/stored_state.h"

struct Outcome {
    StoredState stored;
    QStringList memory;
    QStringList told;
};

// Every row of every table.
std::vector<WriterRow> everyWriter();
// The row of that name; fails the program when there is none.
const WriterRow& writerRow(const std::string& name);

// What the user finds of the stored state (see outcome.cpp for the parts left out).
StoredState seenState(const QStringList& folders);

// What the row's action left, with the messages shown since the first `shownBefore`.
Outcome outcomeOf(const WriterRow& row, WriterSession& session, size_t shownBefore);

// Where two memory dumps part, for a failure's message.
std::string firstDifference(const QStringList& a, const QStringList& b);

// Told, and told something the run without a failure does not say, in Chinese.
bool toldOfFailure(const QStringList& told, const QStringList& success);
// What the run without a failure said, in its order, and besides at most one failure notice.
bool toldAsSuccessPlusNotice(const QStringList& told, const QStringList& success);
