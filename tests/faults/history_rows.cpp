// Rows of the history's writers: both reads of a history text, manual entry, the grid edit
// with its re-derivation of later draws, deleting the last draw, clearing the history and
// both downloads.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>
#include <QTest>

#include "app/main_window/frmmain_grid.h"
#include "common/state.h"
#include "faults/golden.h"
#include "faults/writer_table.h"
#include "history/history_lines.h"
#include "history/history_read.h"
#include "history/keeping/taken_text.h"
#include "storage/gbk_text.h"
#include "storage/program_folder.h"

namespace {

// The change number of each history text staged is recorded in the user's settings before
// the change commits; the next change records its own.
QString textRecordPart() {
    return QStringLiteral("settings/") + kGoldenUser + QStringLiteral(".ini");
}

void readText(WriterSession& s, const QString& path, void (Frmmain::*command)()) {
    s.ui.messageAnswers.push_back(MsgResult::Ok);
    s.ui.fileAnswers.push_back(path);
    (*s.main.*command)();
}

void typeDraw(WriterSession& s, const QString& digits) {
    for (int box = 3; box >= 1; --box) s.main->digitEntry(box)->clear();
    for (int box = 1; box <= 3; ++box) s.main->digitEntry(box)->setText(digits.mid(box - 1, 1));
}

// Draw 10's first digit changed: draw 10 and the 990 after it are derived again.
void editEarlyDraw(WriterSession& s) {
    constexpr int kDraw = 10;
    s.main->historyGrid()->setCurrentIndex(s.main->gridModel().index(kDraw - 1, 2));
    s.main->gridEditBox()->setText(QString::number((g.DrawDigits[kDraw][1] + 1) % 10));
    s.main->Showtextbox();
    QTest::keyClick(s.main->gridEditBox(), Qt::Key_Return);
}

// The main window open, a draw added to the history text by hand.
void addDrawByHand(WriterSession& s) {
    s.openMain();
    const QString text = userHistoryTextPath(kGoldenUser);
    QStringList lines = *readGbkLines(text);
    writeGbkLines(text, lines << QStringLiteral("2099001 555"));
}

// The main window open, the whole read's text (and its backup, made already) without its first
// line, the history's first draw: read whole, it drops that draw.
void openBesideATextLackingTheFirstDraw(WriterSession& s) {
    s.openMain();
    const QString text = wholeReadText();
    const QStringList lacking = readGbkLines(text)->mid(1);
    if (!writeGbkLines(text, lacking) || !writeGbkLines(backupCopyPath(text, kGoldenUser), lacking))
        qFatal("cannot place the text lacking a draw");
}

// The history text kept in a folder of the player's and linked in, then the main window open: a
// change takes, judges and places the file the link leads to, beside it, and the link stays.
void linkTheText(WriterSession& s) {
    const QString text = userHistoryTextPath(kGoldenUser);
    const QString file = s.programPath(QStringLiteral("同步/") + historyTextName(kGoldenUser));
    if (!QDir().mkpath(QFileInfo(file).path()) || !QFile::rename(text, file) ||
        !QFile::link(file, text))
        qFatal("cannot link the history text");
    s.openMain();
}

// The picker answered with the game the server offers.
int pickServedGame(QDialog& picker) {
    picker.findChild<QListWidget*>(QStringLiteral("List1"))->setCurrentRow(1);
    return picker.result();
}

}  // namespace

std::vector<WriterRow> historyRows() {
    return {
        // The file a whole read took is recorded in the user's settings before the read commits,
        // and confirmed after it. The draw the read drops goes among the replaced copies, and the
        // box naming that file is stored until it is answered.
        {"WholeRead",
         openBesideATextLackingTheFirstDraw,
         [](WriterSession& s) { readText(s, wholeReadText(), &Frmmain::mnuRed_Click); },
         historyMemory,
         false,
         {},
         {textRecordPart()}},
        // A whole read of a file beside the user's history text: OK on the rename question moves
        // that text to the day's dated name, where the text an earlier question of the day moved
        // aside (its draws all held) gives way, and nothing is read. The chosen file's backup is
        // made already, as by that earlier question.
        {"RenameQuestion",
         [](WriterSession& s) {
             s.openMain();
             const QString chosen = programPath(k3dHistoryFolder + QStringLiteral("/新.txt"));
             const QStringList held = readGbkLines(wholeReadText())->mid(0, 3);
             if (!writeGbkLines(chosen, {QStringLiteral("2099001 123")}) ||
                 !QFile::copy(chosen, backupCopyPath(chosen, kGoldenUser)) ||
                 !writeGbkLines(datedHistoryTextPath(programPath(k3dHistoryFolder), kGoldenUser,
                                                     QDate::currentDate()),
                                held))
                 qFatal("cannot place the texts of the rename question");
         },
         [](WriterSession& s) {
             s.ui.messageAnswers = {MsgResult::Ok, MsgResult::Ok};  // read, then rename
             s.ui.fileAnswers.push_back(programPath(k3dHistoryFolder + QStringLiteral("/新.txt")));
             s.main->mnuRed_Click();
         },
         historyMemory,
         false,
         {},
         {textRecordPart()}},
        {"AppendRead",
         openMain,
         [](WriterSession& s) { readText(s, appendReadText(), &Frmmain::mnuRead_Click); },
         historyMemory,
         true,
         {QStringLiteral("|Gailv")},
         {textRecordPart()}},
        // The typed digits of each draw are recorded in the user's settings before the draw
        // commits; the next entry of that draw records its own.
        {"ManualEntry",
         openMain,
         [](WriterSession& s) { typeDraw(s, QStringLiteral("354")); },
         historyMemory,
         false,
         {},
         {QStringLiteral("settings/FDL") + kGoldenUser + QStringLiteral(".ini"), textRecordPart()}},
        // A draw written into the history text by hand: the entry keeps that text, together
        // with the history's draws, before it puts its own text in place.
        {"ManualEntryBesideAnEditedText",
         addDrawByHand,
         [](WriterSession& s) { typeDraw(s, QStringLiteral("354")); },
         historyMemory,
         false,
         {},
         {QStringLiteral("settings/FDL") + kGoldenUser + QStringLiteral(".ini"), textRecordPart()}},
        // The same with a line that is no draw: the text itself is kept aside as it is, after
        // its draws were kept with the history's.
        {"ManualEntryBesideATextWithALineThatIsNoDraw",
         [](WriterSession& s) {
             s.openMain();
             const QString text = userHistoryTextPath(kGoldenUser);
             QStringList lines = *readGbkLines(text);
             writeGbkLines(text,
                           lines << QStringLiteral("2099001 555") << QStringLiteral("2099002 5x5"));
         },
         [](WriterSession& s) { typeDraw(s, QStringLiteral("354")); },
         historyMemory,
         false,
         {},
         {QStringLiteral("settings/FDL") + kGoldenUser + QStringLiteral(".ini"), textRecordPart()}},
        // The clear's draws read back whole: the record of them as removed goes in the read's
        // commit. The read drops nothing, so no box of dropped draws is stored.
        {"WholeReadAfterAClear",
         [](WriterSession& s) {
             s.openMain();
             s.ui.messageAnswers.push_back(MsgResult::Ok);
             s.main->meuCln_Click();
         },
         [](WriterSession& s) { readText(s, wholeReadText(), &Frmmain::mnuRed_Click); },
         historyMemory,
         false,
         {},
         {textRecordPart()}},
        {"GridEdit", openMain, editEarlyDraw, historyMemory, false, {}, {textRecordPart()}},
        // The three changes on a text linked in: the file it leads to stands wherever they end,
        // or the next opening puts the staged text there.
        {"ManualEntryOnALinkedText",
         linkTheText,
         [](WriterSession& s) { typeDraw(s, QStringLiteral("354")); },
         historyMemory,
         false,
         {},
         {QStringLiteral("settings/FDL") + kGoldenUser + QStringLiteral(".ini"), textRecordPart()},
         {},
         true},
        {"GridEditOnALinkedText",
         linkTheText,
         editEarlyDraw,
         historyMemory,
         false,
         {},
         {textRecordPart()},
         {},
         true},
        {"DeleteLastDrawOnALinkedText",
         linkTheText,
         [](WriterSession& s) { s.main->mnuDelast_Click(); },
         historyMemory,
         false,
         {},
         {textRecordPart()},
         {},
         true},
        // A draw written into the history text by hand before a grid edit: the text, taken aside,
        // gives the edited draw other digits than the history, so it is kept as it is under a
        // kept name before the edit's own text takes its place.
        {"GridEditBesideAnEditedText",
         addDrawByHand,
         editEarlyDraw,
         historyMemory,
         false,
         {},
         {textRecordPart()}},
        // A change that ended after it took the history text aside and put its own in place,
        // before it let the text taken go: here with a draw added to it by an editor writing
        // through a handle opened before the take. The next opening judges it, keeps it with
        // the history's draws and tells of it.
        {"ReopenBesideATakenText",
         [](WriterSession& s) {
             s.openMain();
             const QString text = userHistoryTextPath(kGoldenUser);
             QStringList lines = *readGbkLines(text);
             if (!writeGbkLines(takenPathOf(text), lines << QStringLiteral("2099001 555")))
                 qFatal("cannot leave a taken text");
         },
         [](WriterSession& s) { s.reopen(); },
         historyMemory,
         false,
         {},
         {textRecordPart()}},
        {"DeleteLastDraw",
         openMain,
         [](WriterSession& s) { s.main->mnuDelast_Click(); },
         historyMemory,
         false,
         {},
         {textRecordPart()}},
        // The last draw deleted beside a text with a draw added by hand: the text is kept with
        // the history's draws, without the one deleted, before the new text takes its place.
        {"DeleteLastDrawBesideAnEditedText",
         addDrawByHand,
         [](WriterSession& s) { s.main->mnuDelast_Click(); },
         historyMemory,
         false,
         {},
         {textRecordPart()}},
        // The download lacks the history's first draw: the box naming the file that holds it is
        // stored with the update's commit until it is answered.
        {"OnlineUpdate",
         openMain,
         [](WriterSession& s) {
             // Go ahead, keep the game chosen before, take the range downloaded.
             s.ui.messageAnswers = {MsgResult::Ok, MsgResult::Ok, MsgResult::Ok};
             s.main->mnuNewol_Click();
         },
         historyMemory,
         false,
         {},
         {textRecordPart()}},
        {"TextDownload",
         [](WriterSession& s) {
             s.openMain();
             s.ui.onModal = pickServedGame;
         },
         [](WriterSession& s) {
             // Go ahead, then keep the text without reading it now.
             s.ui.messageAnswers = {MsgResult::Ok, MsgResult::Cancel};
             s.main->mnuNew_Click();
         },
         nothingHeld},
        {"ClearHistory",
         openMain,
         [](WriterSession& s) {
             s.ui.messageAnswers.push_back(MsgResult::Ok);
             s.main->meuCln_Click();
         },
         historyMemory,
         false,
         {},
         {textRecordPart()}},
    };
}
