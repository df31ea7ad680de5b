#pragma once
// A child process of this test program ended at its Nth write, as at a power cut: the test
// that runs starts itself again, alone, with its orders in the child's environment. The test
// asks for its orders first; in the child it acts on them, armed to end there
// (write_faults::Kind::Kill), and never comes back.
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <optional>

namespace killed_child {

struct Orders {
    QString root;  // the folders the child runs on, left there by the parent
    int at = 0;    // the write it ends before
};

// The orders of the child started for `row`; nothing in the parent or in another row's child.
std::optional<Orders> ordersFor(const QString& row);

// Starts the running test again in a child for `row`, with its temporary folder `temp` and
// `extra` in its environment; the child's exit status (-1 when it crashed or hung). The event
// loop runs meanwhile, so a server of this process answers the child.
int run(const QString& row, const Orders& orders, const QString& temp,
        const QProcessEnvironment& extra = {});

// What a child left in its temporary folder, Qt's runtime folder aside: a child ended with
// _exit removes nothing, so whatever it made there would stay for good.
QStringList leftInTemp(const QString& temp);

// Each file renamed into place or aside since write_faults was armed, whose folder was not
// synced right after: until then a power cut may undo the rename while the steps that count
// on it survive.
QStringList renamedWithoutFolderSync();

}  // namespace killed_child
