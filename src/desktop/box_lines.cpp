#include "desktop/box_lines.h"

#include <QFontMetricsF>
#include <algorithm>
#include <utility>
#include <vector>

#include "storage/shown_name.h"

namespace {

// Chinese characters, their punctuation and full-width forms: a line may break between two
// of them.
bool isCjk(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x2E80 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF) ||
           (u >= 0xFE30 && u <= 0xFE4F) || (u >= 0xFF00 && u <= 0xFFEF);
}

// No line begins with a closing mark, none ends with an opening one.
bool closes(QChar c) { return QStringLiteral("，。、：；！？）」』》〉】〕”’…").contains(c); }
bool opens(QChar c) { return QStringLiteral("（「『《〈【〔“‘").contains(c); }

// A space, one character of prose (a surrogate pair counts as one), or a marked name.
struct Atom {
    enum Kind { Space, Char, Name } kind;
    QString text;
};

std::vector<Atom> atomsOf(const QString& paragraph) {
    std::vector<Atom> atoms;
    for (qsizetype i = 0; i < paragraph.size();) {
        const QChar c = paragraph[i];
        if (c == kNameStart) {
            // A name left open runs to the end of its paragraph.
            qsizetype end = paragraph.indexOf(kNameEnd, i + 1);
            if (end < 0) end = paragraph.size();
            const QString name = withoutNameMarks(paragraph.mid(i + 1, end - i - 1));
            if (!name.isEmpty()) atoms.push_back({Atom::Name, name});
            i = end + 1;
            continue;
        }
        if (c == kNameEnd) {  // an end without its start marks nothing
            ++i;
            continue;
        }
        const qsizetype n = c.isHighSurrogate() && i + 1 < paragraph.size() ? 2 : 1;
        atoms.push_back({c.isSpace() ? Atom::Space : Atom::Char, paragraph.mid(i, n)});
        i += n;
    }
    return atoms;
}

// Whether a line may break between two atoms with no space between them. A name breaks
// from its neighbours as a Chinese character would, so that the punctuation clinging to it
// ("“", "”", "，") stays on its line.
bool breaksBetween(const Atom& a, const Atom& b) {
    const QChar before = a.text.back();
    const QChar after = b.text.front();
    if (a.kind == Atom::Name && b.kind == Atom::Name) return true;
    if (a.kind == Atom::Name) return isCjk(after) && !closes(after);
    if (b.kind == Atom::Name) return closes(before) || (isCjk(before) && !opens(before));
    if (isCjk(before) && isCjk(after)) return !closes(after) && !opens(before);
    return closes(before);
}

// What a line never splits, with the spaces before it.
struct Unit {
    QString gap;
    QString text;
    bool name = false;
};

std::vector<Unit> unitsOf(const std::vector<Atom>& atoms) {
    std::vector<Unit> units;
    Unit unit;
    const Atom* last = nullptr;  // the atom before, when no space came between
    for (const Atom& atom : atoms) {
        const bool ends = atom.kind == Atom::Space || (last && breaksBetween(*last, atom));
        if (ends && !unit.text.isEmpty()) units.push_back(std::exchange(unit, Unit()));
        if (atom.kind == Atom::Space) {
            unit.gap += atom.text;
            last = nullptr;
            continue;
        }
        unit.text += atom.text;
        unit.name = unit.name || atom.kind == Atom::Name;
        last = &atom;
    }
    if (!unit.text.isEmpty()) units.push_back(unit);
    return units;
}

// Fills the lines of one paragraph.
class LineFiller {
  public:
    LineFiller(const QFontMetricsF& metrics, qreal width, qreal widest)
        : metrics_(metrics), width_(width), widest_(std::max(widest, width)) {}

    void place(const Unit& unit) {
        if (!line_.isEmpty() && fits(line_ + unit.gap + unit.text, width_)) {
            line_ += unit.gap + unit.text;
            return;
        }
        endLine();
        QString rest = started_ ? unit.text : unit.gap + unit.text;  // an indent stays
        started_ = true;
        if (fits(rest, width_)) {
            line_ = rest;
            return;
        }
        // Wider than a line: a name gets lines of its own, as few as the box allows, a path
        // broken after a separator; a word of prose is cut where its line ends, as it has no
        // other place to break.
        const qreal limit = unit.name ? widest_ : width_;
        while (!fits(rest, limit)) {
            const qsizetype cut = unit.name ? pathCut(rest, limit) : fullCut(rest, limit);
            lines_ << rest.left(cut);
            rest = rest.mid(cut);
        }
        line_ = rest;
        if (unit.name) endLine();
    }

    QStringList finish() {
        if (!line_.isEmpty() || lines_.isEmpty()) lines_ << line_;
        return lines_;
    }

  private:
    bool fits(const QString& line, qreal limit) const {
        return metrics_.horizontalAdvance(line) <= limit;
    }
    // As many characters as fit the line, at least one, never half a surrogate pair.
    qsizetype fullCut(const QString& text, qreal limit) const {
        qsizetype cut = 1;
        while (cut < text.size() && fits(text.left(cut + 1), limit)) ++cut;
        if (cut > 1 && text[cut - 1].isHighSurrogate()) --cut;
        return cut;
    }
    // Right after the last "/" that fits the line, so that the folder or file name after it
    // begins the next line whole. A name longer than a line itself, and one that only a
    // leading "/" would leave on its line, is cut where the line ends.
    qsizetype pathCut(const QString& text, qreal limit) const {
        const qsizetype full = fullCut(text, limit);
        const qsizetype after = text.lastIndexOf(QLatin1Char('/'), full - 1) + 1;
        if (after <= 1) return full;
        const qsizetype next = text.indexOf(QLatin1Char('/'), after);
        const QString name = text.mid(after, next < 0 ? -1 : next + 1 - after);
        return fits(name, limit) ? after : full;
    }
    void endLine() {
        if (!line_.isEmpty()) lines_ << std::exchange(line_, QString());
    }

    const QFontMetricsF& metrics_;
    const qreal width_;
    const qreal widest_;
    QStringList lines_;
    QString line_;
    bool started_ = false;  // past the paragraph's first unit
};

}  // namespace

QStringList boxLines(const QString& text, const QFontMetricsF& metrics, qreal width, qreal widest) {
    QStringList lines;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        LineFiller filler(metrics, width, widest);
        for (const Unit& unit : unitsOf(atomsOf(paragraph))) filler.place(unit);
        lines << filler.finish();
    }
    return lines;
}
