#include "history/history_text.h"

#include <QFileInfo>
#include <functional>

#include "history/draws_change.h"
#include "history/history_lines.h"
#include "history/history_text_record.h"
#include "history/keeping/draws_copies.h"
#include "history/keeping/kept_draws.h"
#include "history/keeping/removed_draws.h"
#include "history/keeping/replaced_copies.h"
#include "history/keeping/taken_text.h"
#include "history/left_history_saves.h"
#include "storage/all_or_nothing.h"
#include "storage/database.h"
#include "storage/failure_reasons.h"
#include "storage/gbk_text.h"
#include "storage/plain_files.h"
#include "storage/program_folder.h"
#include "storage/shown_name.h"
#include "storage/where_none_stands.h"

namespace {

QString keepCurrentAdvice() {
    return QStringLiteral(
               "请整体读取只含最近 %1 期历史号码的文本文件，分析才能以最新的开奖号码"
               "为准。")
        .arg(kMaxDraws);
}

}  // namespace

QString drawsNotReadText(const std::vector<NewDraw>& notRead, const QString& keptIn) {
    const auto [first, last] = issueRange(notRead);
    QString text =
        QStringLiteral("文件中有 %1 期历史号码%2没有读入，因为本软件的历史号码最多保存 %3 期。")
            .arg(notRead.size())
            .arg(issueSpan(first, last))
            .arg(kMaxDraws);
    if (!keptIn.isEmpty())
        text += QStringLiteral("这 %1 期保存在 %2 中。").arg(notRead.size()).arg(shownPath(keptIn));
    return text + keepCurrentAdvice();
}

QString downloadBeyondLimitText(int draws, int32_t lastKeptIssue, const QString& textPath) {
    return QStringLiteral(
               "下载的历史号码共 %1 期，本软件的历史号码最多保存 %2 期：确认后只读入最早的 "
               "%2 期（至 %3 期），后面 %4 期不会读入。要改为保存最近的 %2 期，请点“取消”，用"
               "菜单“历史管理”中的“历史号码文本下载更新”下载这种彩票的历史号码文本 %5，问是否"
               "读取时点“取消”；在这个文本中删去最上面（最早）的历史号码，只留最近的 %2 期，"
               "保存后用“历史管理”中的“整体读取历史号码文本”选择它整体读取。")
        .arg(draws)
        .arg(kMaxDraws)
        .arg(lastKeptIssue)
        .arg(draws - kMaxDraws)
        .arg(shownPath(textPath));
}

bool isFolderAt(const QString& path) {
    const QFileInfo info(path);
    return info.isDir() && !info.isSymLink();
}

QString folderAtTextNameText() {
    return fileFailureReason(EISDIR) + QStringLiteral("请将这个文件夹移到别处或改名。");
}

namespace {
QStringList historyTextLines(const decltype(Module1::DrawDigits)& draws, int count) {
    QStringList lines;
    lines.reserve(count);
    for (int n = 1; n <= count; ++n) {
        const auto& draw = draws[n];
        lines << historyTextLine(draw[0], {draw[1], draw[2], draw[3]});
    }
    return lines;
}

// The draws of the history as these lines write it.
HistoryDraws drawsOf(const QStringList& lines) {
    return [&lines] { return parseWholeHistory(lines).draws; };
}

// The draws 1..count, as a change stages them.
std::vector<NewDraw> drawsOf(const decltype(Module1::DrawDigits)& draws, int count) {
    std::vector<NewDraw> held;
    held.reserve(count);
    for (int n = 1; n <= count; ++n)
        held.push_back({draws[n][0], {draws[n][1], draws[n][2], draws[n][3]}});
    return held;
}

// What waits at "<file>.taken" (a text a change or opening left there, or one taken now), judged
// by the bytes it holds and kept or put among the replaced copies as its verdict says (what
// keeping told goes to `told`): the taken text where it still waits to go, its every line held
// elsewhere; nothing where none waits or it went already. Throws DbError where it could not be
// kept: it then waits as it was. `takenNow` where this placing took it (judgeTaken).
std::optional<TakenText> keepOrNetTakenText(Database& history, const QString& file,
                                            const QString& user, const HistoryDraws& draws,
                                            QStringList& told, bool takenNow) {
    std::optional<TakenText> taken = judgeTaken(file, user, history, draws, takenNow);
    if (taken) told << keepOrNetCopy(taken->copy, taken->verdict, user);
    return taken;
}

// Puts the text taken from `file` back where it stood, where nothing stands there now. Where the
// player's text still waits taken (the disk refused the copy that puts it back, or a file was saved
// at its name meanwhile), where it is, for the box to say.
QString putBackTakenText(const QString& file) {
    const QString taken = takenPathOf(file);
    if (putBackTaken(file) == PutBack::Back || !isPlainFile(taken)) return QString();
    return QStringLiteral("原来的历史号码文本留在 %1。").arg(shownPath(taken));
}

// How many rounds one placing takes at most. A round either judges and lets go what waits at
// "<text>.taken", or takes the text standing in the way, or places the staged text: each extra
// round is a text an editor saved in the text's place meanwhile, a text written to after it was
// judged, or a placing refused.
constexpr int kPlacingRounds = 12;
// A placing refused this often (not for a file standing in the way) gives up.
constexpr int kPlacingRefusals = 2;

// Whether a link at the text's name that leads nowhere takes the staged text. As a rule it is the
// player's to mend, and the placing ends at once. A staged text the opening found holding exactly
// the history's draws goes there all the same: a change that ended after it let the text it took
// go (among the replaced copies, or kept) and before it placed its own left the link so. No change
// stages a text where a link leads nowhere (linkTakesNoText), so one found there is such a
// change's, on the disk the text it took stood on.
enum class LinkLeadingNowhere { Refuses, TakesTheHistory };

// One placing of the user's staged text, round by round.
class StagedTextPlacing {
  public:
    StagedTextPlacing(Database& history, const QString& user, const HistoryDraws& draws,
                      QStringList& told, LinkLeadingNowhere nowhere = LinkLeadingNowhere::Refuses)
        : history_(history),
          user_(user),
          draws_(draws),
          told_(told),
          name_(userHistoryTextPath(user)),
          file_(userHistoryTextFile(user)),
          nowhere_(nowhere) {}

    // The reason it failed, empty when placed (placeStagedText).
    QString run(bool savedNow);

  private:
    // What a round came to: the placing goes on, or ends placed or given up.
    enum class Round { GoesOn, Placed, GaveUp };
    Round nextRound();
    // Judges what waits at "<file>.taken" and lets it go where it may: not the text just taken,
    // which goes back where the placing fails. False where it was written to since it was judged:
    // it is judged again next round.
    bool settleWhatWaits();
    // Puts the staged text where no file stands; a text standing in the way is taken next round.
    Round placeStaged();
    // The staged text stays; the text taken goes back where nothing stands in its place.
    QString giveUp();

    Database& history_;
    const QString& user_;
    const HistoryDraws& draws_;
    QStringList& told_;
    const QString name_;  // the text's name, a link or the file
    const QString file_;  // the file the text is
    const LinkLeadingNowhere nowhere_;
    // What this placing took from file_: nothing yet, the text just taken (it goes back where the
    // placing fails, so it is not let go yet), or a text whose place the staged text or another
    // text took since (it may go).
    enum class Taken { Nothing, Held, Released } taken_ = Taken::Nothing;
    std::optional<TakenText> waiting_;  // judged and kept; let go once it may
    bool placed_ = false;
    int refusals_ = 0;
    QString failure_;
};

QString StagedTextPlacing::run(bool savedNow) {
    if (!savedNow && !syncFile(stagedTextPathOf(file_))) return fileFailureReason(EIO);
    // A link that leads nowhere or to a folder is the player's to mend; one that leads nowhere
    // because a change took its text aside leads to that text, judged in the rounds. Where it
    // takes the history's text, a folder it leads to is found in the way when the text is placed.
    if (nowhere_ == LinkLeadingNowhere::Refuses && QFileInfo(name_).isSymLink() &&
        !isPlainFile(takenPathOf(file_)))
        if (QString obstacle = whyNoTextGoesAt(name_); !obstacle.isEmpty()) return obstacle;
    for (int round = 0; round < kPlacingRounds; ++round) {
        const Round done = nextRound();
        if (done == Round::Placed) return QString();
        if (done == Round::GaveUp) return giveUp();
    }
    return placed_ ? QString() : giveUp();
}

StagedTextPlacing::Round StagedTextPlacing::nextRound() {
    try {
        // What waits was written to since it was judged: it is judged again.
        if (!settleWhatWaits()) return Round::GoesOn;
        if (placed_) return Round::Placed;
        if (!waiting_ && takeAside(file_)) {
            taken_ = Taken::Held;
            return Round::GoesOn;  // the text taken is judged next
        }
    } catch (const DbError& error) {
        if (!placed_) {
            const QString putBack = putBackTakenText(file_);
            if (putBack.isEmpty()) throw;
            throw DbError(error.message() + putBack, error.detail());
        }
        // The staged text stands: what waits is judged again next time.
        told_ << error.message();
        return Round::Placed;
    }
    return placeStaged();
}

bool StagedTextPlacing::settleWhatWaits() {
    if (!waiting_)
        waiting_ =
            keepOrNetTakenText(history_, file_, user_, draws_, told_, taken_ != Taken::Nothing);
    if (!waiting_ || taken_ == Taken::Held) return true;
    const bool letGo = letGoTaken(*waiting_, user_);
    waiting_.reset();
    return letGo;
}

StagedTextPlacing::Round StagedTextPlacing::placeStaged() {
    const PlacedWhereNoneStood placing =
        placeWhereNoneStands(stagedTextPathOf(file_), file_, Placing::ProgramsFileToPlayersName);
    placed_ = placing.failure.isEmpty();
    // A folder in the way is no text to take: no round moves it, the player does.
    if (QString obstacle = placing.occupied ? whyNoTextGoesAt(name_) : QString();
        !obstacle.isEmpty()) {
        failure_ = std::move(obstacle);
        return Round::GaveUp;
    }
    if (placed_ || placing.occupied) {
        // The staged text or a text in the way stands there: the one taken can go, and next what
        // waits is let go, or the text in the way taken.
        if (taken_ == Taken::Held) taken_ = Taken::Released;
        return Round::GoesOn;
    }
    // Refused: tried again, until it has been refused kPlacingRefusals times.
    failure_ = placing.failure;
    return ++refusals_ == kPlacingRefusals ? Round::GaveUp : Round::GoesOn;
}

QString StagedTextPlacing::giveUp() {
    const QString putBack = putBackTakenText(file_);
    return (failure_.isEmpty() ? fileFailureReason(EEXIST) : failure_) + putBack;
}

}  // namespace

QString whyNoTextGoesAt(const QString& path) {
    if (isFolderAt(path)) return folderAtTextNameText();
    if (!QFileInfo(path).isSymLink()) return QString();
    const QString file = whereLinksLead(path);
    const QFileInfo led(file);
    if (led.isSymLink() || !led.exists())
        return QStringLiteral(
                   "这个文本是一个链接，它指向的 %1 不存在。它在一个没有接上的磁盘上时，请接上"
                   "这个磁盘；否则请把历史号码文本放回 %1，或删除这个链接。")
            .arg(shownPath(file));
    if (led.isDir())
        return QStringLiteral(
                   "这个文本是一个链接，它指向的 %1 是一个文件夹。请把这个链接改为指向"
                   "历史号码文本，或删除这个链接。")
            .arg(shownPath(file));
    return QString();
}

QString placeStagedText(Database& history, const QString& user, const HistoryDraws& draws,
                        QStringList& told, bool savedNow) {
    return StagedTextPlacing(history, user, draws, told).run(savedNow);
}

namespace {

// A staged text that could not be put in place is tried again at the next opening of the user's
// history, which tells again where that fails too.
QString notPlacedText(const QString& failure) {
    return QStringLiteral(
               "历史号码文本 %1 未能按历史号码更新：%2\n新的历史号码文本留在 %3，下次打开本用户的"
               "历史号码时将再试一次。")
        .arg(shownPath(userHistoryTextPath(g.CurrentUser)), failure,
             shownPath(stagedHistoryTextPath(g.CurrentUser)));
}

// A text that could not even be staged: why, and that the next change writes it whole.
QString notStagedText() {
    const QString text = userHistoryTextPath(g.CurrentUser);
    return QStringLiteral(
               "历史号码文本 %1 未能按历史号码更新：%2\n本软件中的历史号码不受影响，"
               "链接能指向历史号码文本后，下一次修改历史号码时它会按历史号码写好。")
        .arg(shownPath(text), whyNoTextGoesAt(text));
}

// Whether the text's name is a link that takes no text now: one leading to a folder, or leading
// nowhere while no text of the player's waits taken beside where it leads (a change that took it
// aside left it there). An empty folder where the player's disk is usually mounted is not that
// disk: a text written there would be hidden once the disk is back, and a staged text there could
// not be told from one a killed change left.
bool linkTakesNoText(const QString& name) {
    if (!QFileInfo(name).isSymLink()) return false;
    const QString file = whereLinksLead(name);
    const QFileInfo led(file);
    return led.isDir() || (!led.exists() && !isPlainFile(takenPathOf(file)));
}

// The history saved, the text not kept nor replaced: why, and where the new text stays.
QString notUpdatedText(const QString& reason) {
    return QStringLiteral("历史号码已保存，但历史号码文本未能更新：\n") + reason +
           QStringLiteral("\n新的历史号码文本留在 %1。")
               .arg(shownPath(stagedHistoryTextPath(g.CurrentUser)));
}

// The staged text a change saved put in place, its placing tried once more where a text could not
// be kept; whether it is in place, and where not, why goes to `told`.
bool placeStagedTextTold(Database& history, const HistoryDraws& draws, QStringList& told) {
    for (int attempt = 1;; ++attempt) {
        try {
            const QString failure = placeStagedText(history, g.CurrentUser, draws, told, true);
            if (failure.isEmpty()) return true;
            told << QStringLiteral("历史号码已保存，但") + notPlacedText(failure);
            return false;
        } catch (const DbError& error) {
            // The text stays until it can be kept: no later step rewrites it either.
            if (attempt == 2) {
                told << notUpdatedText(error.message());
                return false;
            }
        }
    }
}

}  // namespace

HistoryTextChange::~HistoryTextChange() {
    if (placing_) return;
    for (const QString& notice : notices_) tellKept(notice);
    if (staged_) removeFile(stagedHistoryTextPath(g.CurrentUser));
    if (record_) record_->restore();
}

void HistoryTextChange::stage(Database& history, const decltype(Module1::DrawDigits)& draws,
                              int count) {
    if (!QFileInfo(programPath(kDigitHistoryFolder)).isDir()) return;
    const QString staged = stagedHistoryTextPath(g.CurrentUser);
    // A link that leads nowhere (a disk not mounted, a synced folder not there now) or to a
    // folder takes no text, and nothing is written where it leads: the change tells why once
    // done, and the next change writes the text whole. So a staged text beside where a link leads
    // nowhere is only ever one a killed change left.
    if (!QFileInfo(QFileInfo(staged).path()).isDir() ||
        linkTakesNoText(userHistoryTextPath(g.CurrentUser))) {
        notices_ << notStagedText();
        return;
    }
    if (QFileInfo(staged).isSymLink()) removeFile(staged);
    if (QFileInfo(staged).isDir())
        throw DbError(
            QStringLiteral("历史号码文本未能保存：%1 是一个文件夹，挡住了历史号码文本的写入。"
                           "请移走或删除这个文件夹后再试。")
                .arg(shownPath(staged)));
    // Within a session a staged text is left only by an action that committed but whose placing
    // failed: it goes in place first. Where it still cannot, the text staged now takes its
    // place, and this change's own placing tells of it: no text left behind refuses a change.
    if (const std::optional<QStringList> left =
            isPlainFile(staged) ? readGbkLines(staged) : std::nullopt) {
        try {
            placeStagedText(history, g.CurrentUser, drawsOf(*left), notices_);
        } catch (const DbError& error) {
            notices_ << error.message();
        }
    }
    const QStringList lines = historyTextLines(draws, count);
    history_ = &history;
    if (!record_) record_.emplace(settings(), g.CurrentUser);
    StagedText text{gbkTextBytes(lines),
                    recordStagedText(g.CurrentUser, history, drawsChangeNumber(history), lines),
                    drawsOf(draws, count)};
    staged_ = std::move(text);
    // The folder named is where the text is written, the one a link leads into too: the one the
    // player must make writable.
    if (const QString failure = saveFileFailure(staged, staged_->bytes); !failure.isEmpty())
        throw DbError(QStringLiteral("历史号码文本未能保存：新的历史号码文本未能写入文件夹 %1：%2")
                          .arg(shownPath(QFileInfo(staged).absolutePath()), failure));
}

void HistoryTextChange::place() {
    if (!staged_) return;
    placing_ = true;
    QStringList told = std::move(notices_);
    const quint64 tidies = replacedCopiesTidies();
    const bool placed = placeStagedTextTold(
        *history_, [this] { return staged_->draws; }, told);
    if (placed)
        rememberTextInPlace(userHistoryTextFile(g.CurrentUser), staged_->bytes, staged_->draws,
                            staged_->digest);
    // The boxes come once the files are in place, never while the text is away.
    for (const QString& notice : told) tellKept(notice);
    // A replaced copy the history now holds whole (a deleted draw typed again) goes at once,
    // unless keeping tidied the folder with this history already.
    if (placed && replacedCopiesTidies() == tidies)
        tidyReplacedCopies(g.CurrentUser, drawKeysOf(staged_->draws), false);
}

namespace {

// Whether a staged text the history lacks draws of belongs to a change that never committed, by
// every witness: its number is the settings' record of the last staged text and above the
// history's, whose own numbers are not behind the text in place nor the filter copy.
bool neverCommitted(const DrawsCopy& staged, Database& history) {
    const qint64 held = drawsChangeNumber(history);
    return staged.numbered && staged.change > held &&
           textInPlaceChange(g.CurrentUser, &history).value_or(0) <= held &&
           (!g.dbFilnum || drawsChangeNumber(*g.dbFilnum) <= held);
}

// A staged text left by an action that ended between writing it and putting it in place.
void settleStagedText(Database& history, const QStringList& held, QStringList& told) {
    const QString staged = stagedHistoryTextPath(g.CurrentUser);
    // A staged text of the history as it stands was committed but not put in place: it takes the
    // text's place, once a text there that holds draws the history lacks is kept; where a link
    // there leads nowhere, it takes the place the link leads to.
    if (readGbkLines(staged) == held) {
        const HistoryDraws draws = drawsOf(held);
        if (const QString failure = StagedTextPlacing(history, g.CurrentUser, draws, told,
                                                      LinkLeadingNowhere::TakesTheHistory)
                                        .run(false);
            !failure.isEmpty())
            told << notPlacedText(failure);
        return;
    }
    // Any other belongs to an action that never committed, or to a history that is behind it (put
    // back from an older backup): it is kept and told where the history lacks its draws, unless
    // every witness shows it never committed. Then, or where it is absorbed on a sign, it goes
    // among the replaced copies.
    if (const std::optional<DrawsCopy> copy =
            userTextCopy(DrawsCopy::Kind::StagedText, staged, g.CurrentUser, &history)) {
        CopyVerdict verdict = judgeCopy(*copy, history, drawsOf(held));
        if (!verdict.absorbed && neverCommitted(*copy, history)) verdict = CopyVerdict{};
        told << keepOrNetCopy(*copy, verdict, g.CurrentUser);
    }
    removeFile(staged);
}

// What an action that ended before it put its text in place left: a text it took aside, judged
// first, while the staged text that was to replace it still stands beside it, then the staged
// text. What there is to tell is told once both are settled.
void placeLeftStagedText(Database& history) {
    const QString staged = stagedHistoryTextPath(g.CurrentUser);
    const QStringList held = historyTextLines(g.DrawDigits, g.DrawCount);
    const HistoryDraws draws = drawsOf(held);
    const QString file = userHistoryTextFile(g.CurrentUser);
    QStringList told;
    try {
        // A linked text a change took aside and left there leaves the link leading nowhere: it
        // goes back first, so that the link leads to it, and is judged where it stands.
        if (QFileInfo(userHistoryTextPath(g.CurrentUser)).isSymLink()) putBackTaken(file);
        // One written to since it was judged is judged again at the next opening.
        if (const std::optional<TakenText> taken =
                keepOrNetTakenText(history, file, g.CurrentUser, draws, told, false))
            letGoTaken(*taken, g.CurrentUser);
        if (QFileInfo(staged).isSymLink())
            removeFile(staged);
        else if (QFileInfo(staged).isFile())
            settleStagedText(history, held, told);
    } catch (const DbError& error) {
        told << error.message();  // the file stays where it is, for the next opening
    }
    // A link that still takes no text once what was left is settled is told at every opening,
    // until the player mends it: no change writes the text meanwhile.
    if (linkTakesNoText(userHistoryTextPath(g.CurrentUser))) told << notStagedText();
    for (const QString& notice : told) tellKept(notice);
}

}  // namespace

void bringHistoryTextInLine() {
    removeLeftHistorySaves(g.CurrentUser);
    if (!g.dbHistory) return;
    Database& history = *g.dbHistory;
    try {
        settleReadRecord(g.CurrentUser, history);
    } catch (const DbError&) {
        // A history that cannot tell its numbers now keeps the record until the next opening.
    }
    placeLeftStagedText(history);
    forgetSpentRemovals(history, g.CurrentUser);
}
