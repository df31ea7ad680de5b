#include "desktop/box_lines.h"

#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <utility>
#include <vector>

#include "storage/shown_name.h"

namespace {

// What Unicode's rules see in place of a marked name: one Chinese character, which breaks from
// its neighbours as a name should, keeping the punctuation around it ("“", "”", "，") on its
// line.
constexpr QChar kNameStandIn = QChar(0x4E2D);

// The quotation marks a user expects to hold a quotation together, each opening one with its
// closing one: Chinese quotes, corner brackets, and the ASCII marks, which open and close
// alike.
constexpr std::pair<char16_t, char16_t> kQuotes[] = {{u'\u201C', u'\u201D'}, {u'\u2018', u'\u2019'},
                                                     {u'\u300C', u'\u300D'}, {u'\u300E', u'\u300F'},
                                                     {u'\'', u'\''},         {u'"', u'"'}};

bool isLatinLetterOrDigit(const QString& text, qsizetype at) {
    return at >= 0 && at < text.size() && text[at].unicode() < 0x80 && text[at].isLetterOrNumber();
}

// Where `mark` next stands in the text from `from` on as a quotation mark, or -1: one between
// two letters or digits of a Latin word is an apostrophe (don't, it’s).
qsizetype nextQuoteMark(const QString& text, QChar mark, qsizetype from) {
    for (qsizetype at = text.indexOf(mark, from); at >= 0; at = text.indexOf(mark, at + 1))
        if (!isLatinLetterOrDigit(text, at - 1) || !isLatinLetterOrDigit(text, at + 1)) return at;
    return -1;
}

// A paragraph as the user reads it, and where the names its writer marked stand in it.
struct Paragraph {
    QString text;
    std::vector<std::pair<qsizetype, qsizetype>> names;  // [begin, end) in text

    bool inName(qsizetype at) const {
        return std::any_of(names.begin(), names.end(),
                           [at](const auto& name) { return name.first <= at && at < name.second; });
    }
    bool holdsName(qsizetype from, qsizetype to) const {
        return std::any_of(names.begin(), names.end(), [from, to](const auto& name) {
            return name.first < to && from < name.second;
        });
    }
};

Paragraph unmarked(const QString& marked) {
    Paragraph paragraph;
    for (qsizetype i = 0; i < marked.size();) {
        if (marked[i] == kNameStart) {
            // A name left open runs to the end of its paragraph.
            qsizetype end = marked.indexOf(kNameEnd, i + 1);
            if (end < 0) end = marked.size();
            const QString name = withoutNameMarks(marked.mid(i + 1, end - i - 1));
            if (!name.isEmpty()) {
                const qsizetype begin = paragraph.text.size();
                paragraph.text += name;
                paragraph.names.emplace_back(begin, paragraph.text.size());
            }
            i = end + 1;
            continue;
        }
        if (marked[i] != kNameEnd) paragraph.text += marked[i];  // an end alone marks nothing
        ++i;
    }
    return paragraph;
}

// A place where Unicode's rules let a line of the paragraph end: before text[at].
struct Break {
    qsizetype at;
    bool quoted;  // inside a quotation, taken only when the quotation is wider than a line
};

std::vector<Break> breaksOf(const Paragraph& paragraph) {
    QString probe;              // the text with each name as its stand-in
    std::vector<qsizetype> at;  // where each position of the probe stands in the text
    qsizetype next = 0;
    const auto copyUpTo = [&](qsizetype end) {
        for (; next < end; ++next) {
            probe += paragraph.text[next];
            at.push_back(next);
        }
    };
    for (const auto& [begin, end] : paragraph.names) {
        copyUpTo(begin);
        probe += kNameStandIn;
        at.push_back(begin);
        next = end;
    }
    copyUpTo(paragraph.text.size());
    at.push_back(paragraph.text.size());

    // A mark that no closing one follows quotes nothing.
    std::vector<bool> quoted(probe.size() + 1, false);
    for (const auto& [openMark, closeMark] : kQuotes) {
        for (qsizetype open = nextQuoteMark(probe, openMark, 0); open >= 0;) {
            const qsizetype close = nextQuoteMark(probe, closeMark, open + 1);
            if (close < 0) break;
            std::fill(quoted.begin() + open + 1, quoted.begin() + close + 1, true);
            open = nextQuoteMark(probe, openMark, close + 1);
        }
    }
    // An issue in brackets, "（第 2030096 期）" or "（第 A 期至第 B 期）", is read as one name.
    static const QRegularExpression issueInBrackets(
        QStringLiteral("（第 \\d+ 期(至第 \\d+ 期)?）"));
    for (const QRegularExpressionMatch& issue : issueInBrackets.globalMatch(probe))
        std::fill(quoted.begin() + issue.capturedStart() + 1, quoted.begin() + issue.capturedEnd(),
                  true);
    // An indent stays with the first word.
    qsizetype indent = 0;
    while (indent < probe.size() && probe[indent].isSpace()) ++indent;

    std::vector<Break> breaks;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, probe);
    for (qsizetype b = finder.toNextBoundary(); b >= 0 && b < probe.size();
         b = finder.toNextBoundary())
        if (b > indent && (finder.boundaryReasons() & QTextBoundaryFinder::BreakOpportunity))
            breaks.push_back({at[b], quoted[b]});
    return breaks;
}

// Whether Unicode's rules let a line end between the two texts.
bool breaksBetween(const QString& before, const QString& after) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, before + after);
    finder.setPosition(before.size());
    return finder.isAtBoundary() &&
           (finder.boundaryReasons() & QTextBoundaryFinder::BreakOpportunity);
}

QString withoutTrailingSpaces(QString line) {
    while (!line.isEmpty() && line.back().isSpace()) line.chop(1);
    return line;
}

// Fills the lines of one paragraph, a stretch between two breaks at a time.
class LineFiller {
  public:
    LineFiller(const Paragraph& paragraph, const QFontMetricsF& metrics, qreal width, qreal widest)
        : paragraph_(paragraph),
          text_(paragraph.text),
          metrics_(metrics),
          width_(width),
          widest_(std::max(widest, width)) {}

    // The text in [from, to), whose breaks inside a quotation are `quoted`.
    void place(qsizetype from, qsizetype to, const std::vector<qsizetype>& quoted) {
        const QString piece = text_.mid(from, to - from);
        if (!line_.isEmpty() && fits(line_ + piece, width_)) {
            line_ += piece;
            return;
        }
        endLine();
        if (fits(piece, width_)) {
            line_ = piece;
            return;
        }
        // A quotation wider than a line breaks where its prose may.
        if (!quoted.empty()) {
            for (const qsizetype at : quoted) place(std::exchange(from, at), at, {});
            place(from, to, {});
            return;
        }
        // Wider than a line: a name gets lines of its own, as few as the box allows, a path
        // broken after a separator; a word of prose is cut where its line ends, as it has no
        // other place to break.
        const bool named = paragraph_.holdsName(from, to);
        const qreal limit = named ? widest_ : width_;
        while (!fits(text_.mid(from, to - from), limit)) {
            const qsizetype cut = named ? pathCut(from, to, limit) : fullCut(from, to, limit);
            lines_ << withoutTrailingSpaces(text_.mid(from, cut - from));
            from = cut;
        }
        line_ = text_.mid(from, to - from);
        if (named) endLine();
    }

    QStringList finish() {
        if (!line_.isEmpty() || lines_.isEmpty()) lines_ << withoutTrailingSpaces(line_);
        return lines_;
    }

  private:
    // Spaces at a line's end take no room: the line breaks after them.
    bool fits(const QString& line, qreal limit) const {
        return metrics_.horizontalAdvance(withoutTrailingSpaces(line)) <= limit;
    }
    // As many characters as fit the line, at least one, never half a surrogate pair; where
    // it can, a cut in prose still leaves no closing mark first on a line nor an opening one
    // last. Inside a name any place will do.
    qsizetype fullCut(qsizetype from, qsizetype to, qreal limit) const {
        qsizetype cut = from + 1;
        while (cut < to && fits(text_.mid(from, cut + 1 - from), limit)) ++cut;
        for (qsizetype at = cut; at > from + 1; --at)
            if (mayCutBefore(at)) return at;
        return cut;
    }
    bool mayCutBefore(qsizetype at) const {
        if (text_[at].isLowSurrogate()) return false;
        if (paragraph_.inName(at - 1) && paragraph_.inName(at)) return true;
        return breaksBetween(text_.mid(at - 1, 1), kNameStandIn) &&
               breaksBetween(kNameStandIn, text_.mid(at, 1));
    }
    // Right after the last "/" of a name that fits the line, so that the folder or file name
    // after it begins the next line whole. A name longer than a line itself, and one that only
    // a "/" first on the line would leave on its line, is cut where the line ends.
    qsizetype pathCut(qsizetype from, qsizetype to, qreal limit) const {
        const qsizetype full = fullCut(from, to, limit);
        qsizetype after = -1;
        for (qsizetype i = full - 1; i > from && after < 0; --i)
            if (text_[i] == QLatin1Char('/') && paragraph_.inName(i)) after = i + 1;
        if (after < 0) return full;
        const qsizetype next = text_.indexOf(QLatin1Char('/'), after);
        const qsizetype nameEnd = next < 0 || next >= to ? to : next + 1;
        return fits(text_.mid(after, nameEnd - after), limit) ? after : full;
    }
    void endLine() {
        if (!line_.isEmpty()) lines_ << withoutTrailingSpaces(std::exchange(line_, QString()));
    }

    const Paragraph& paragraph_;
    const QString& text_;
    const QFontMetricsF& metrics_;
    const qreal width_;
    const qreal widest_;
    QStringList lines_;
    QString line_;
};

}  // namespace

QStringList boxLines(const QString& text, const QFontMetricsF& metrics, qreal width, qreal widest) {
    QStringList lines;
    for (const QString& marked : text.split(QLatin1Char('\n'))) {
        const Paragraph paragraph = unmarked(marked);
        LineFiller filler(paragraph, metrics, width, widest);
        qsizetype from = 0;
        std::vector<qsizetype> quoted;
        for (const Break& b : breaksOf(paragraph)) {
            if (b.quoted) {
                quoted.push_back(b.at);
                continue;
            }
            filler.place(from, b.at, quoted);
            from = b.at;
            quoted.clear();
        }
        if (from < paragraph.text.size()) filler.place(from, paragraph.text.size(), quoted);
        lines << filler.finish();
    }
    return lines;
}
