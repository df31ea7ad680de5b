/*
 * Shows a text in a real message box and reports, as readable strings, where its layout breaks the
 * wording rules; an empty list means none was broken. The marked text gives the names that must
 * stay whole, and its unmarked form is what the box's lines are compared with. The label's lines
 * are laid out a second time to learn where each ends, and those ends are mapped back to offsets
 * in the unmarked text. An end strictly inside a name, quotation or bracketed issue counts as a
 * break.
 */
#include "support/box_rules.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTest>
#include <QTextLayout>
#include <memory>
#include <vector>

#include "desktop/geometry.h"
#include "desktop/qt_boxes.h"
#include "storage/shown_name.h"

namespace {

// A stretch of a text that stays whole on a line where it fits: a marked name or a quotation.
struct Stretch {
    // Half-open: `end` is one past the last character, so a line may end at either bound without
    // breaking the stretch.
    qsizetype begin, end;  // in the text the user reads
    bool name;
};

std::vector<Stretch> wholeStretches(const QString& marked, const QString& plain) {
    std::vector<Stretch> stretches;
    qsizetype from = 0;
    // Each search starts after the name before it, so a name that occurs twice gets two stretches
    // rather than the first place twice. This needs the names in text order, each present in
    // `plain`.
    for (const QString& name : markedNames(marked)) {
        const qsizetype at = plain.indexOf(name, from);
        stretches.push_back({at, at + name.size(), true});
        from = at + name.size();
    }
    // A quotation, from an opening mark to the closing one after it; a mark inside a Latin word
    // is an apostrophe.
    const auto inWord = [&](qsizetype at) {
        // Bounds are checked first, as a mark may be the first or last character. In "don't" both
        // neighbours are ASCII letters, so the mark neither opens nor closes a quotation.
        const auto latin = [&](qsizetype i) {
            return i >= 0 && i < plain.size() && plain[i].unicode() < 0x80 &&
                   plain[i].isLetterOrNumber();
        };
        return latin(at - 1) && latin(at + 1);
    };
    for (const auto& [open, close] :
         {std::pair(u'“', u'”'), std::pair(u'‘', u'’'), std::pair(u'「', u'」'),
          std::pair(u'『', u'』'), std::pair(u'\'', u'\''), std::pair(u'"', u'"')}) {
        // Starts afresh for each pair, so an opening mark never closed yields no stretch. Where
        // both marks are the same character, the first opens and the next closes.
        qsizetype from = -1;
        for (qsizetype at = 0; at < plain.size(); ++at) {
            if (inWord(at)) continue;
            if (from < 0 && plain[at] == open) {
                from = at;
            } else if (from >= 0 && plain[at] == close) {
                stretches.push_back({from, at + 1, false});
                from = -1;
            }
        }
    }
    // An issue in brackets.
    static const QRegularExpression issueInBrackets(
        QStringLiteral("（第 \\d+ 期(至第 \\d+ 期)?）"));
    for (const QRegularExpressionMatch& issue : issueInBrackets.globalMatch(plain))
        stretches.push_back({issue.capturedStart(), issue.capturedEnd(), false});
    return stretches;
}

// Each issue a paragraph names right after naming it already ("至第 A 期…（第 A 期）").
QStringList issuesNamedTwiceInARow(const QString& plain) {
    static const QRegularExpression issue(QStringLiteral("第 (\\d+) 期"));
    QStringList twice;
    for (const QString& paragraph : plain.split('\n')) {
        // Reset for each paragraph: issues 12, 12 in one paragraph report "12" once, while 12, 13,
        // 12 or a repeat across a line feed reports nothing.
        QString last;
        for (const QRegularExpressionMatch& named : issue.globalMatch(paragraph)) {
            if (named.captured(1) == last) twice << last;
            last = named.captured(1);
        }
    }
    return twice;
}

}  // namespace

ShownLines shownLines(const QLabel& label) {
    ShownLines shown;
    const int width = label.contentsRect().width();
    for (const QString& paragraph : label.text().split('\n')) {
        QTextLayout layout(paragraph, label.font());
        QTextOption option;
        option.setWrapMode(label.wordWrap() ? QTextOption::WordWrap : QTextOption::ManualWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            shown.lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
            // A piece with no place to wrap can still be wider than the label; one such line marks
            // the whole text as cut.
            shown.cut = shown.cut || line.naturalTextWidth() > width;
        }
        layout.endLayout();
    }
    return shown;
}

QStringList markedNames(const QString& text) {
    QStringList names;
    static const QRegularExpression marked(QStringLiteral("\u2068([^\u2069]*)\u2069"));
    for (const QRegularExpressionMatch& match : marked.globalMatch(text))
        names << match.captured(1);
    return names;
}

QStringList boxRuleBreaches(const QString& marked) {
    const QString plain = withoutNameMarks(marked);
    const std::unique_ptr<QMessageBox> box =
        makeMessageBox(marked, QString(), MsgIcon::Warning, MsgButtons::Ok, nullptr);
    box->show();
    // Lets the event loop run so that the label has its final size before it is measured.
    QTest::qWait(1);
    const QLabel& label = *box->findChild<QLabel*>("qt_msgbox_label");
    const ShownLines shown = shownLines(label);
    const QString seen = shown.lines.join(" | ");
    QStringList breaches;
    if (shown.cut) breaches << "a line is cut: " + seen;
    if (label.height() < label.sizeHint().height() ||
        !screenWorkArea(box.get()).contains(box->geometry()))
        breaches << "the box is too tall for the screen: " + seen;
    // Spaces are left out on both sides because each line was trimmed where it wrapped, and line
    // feeds because the lines are joined without them.
    if (QString(shown.lines.join("")).remove(' ') != QString(plain).remove(' ').remove('\n'))
        breaches << "the box does not show the text: " + seen;
    for (const QString& issue : issuesNamedTwiceInARow(plain))
        breaches << "names issue " + issue + " twice in a row: " + seen;
    std::vector<qsizetype> ends;  // where each line ends in the text
    for (const QString& line : shown.lines) {
        if (line.isEmpty()) continue;
        if (kOpeningMarks.contains(line.back())) breaches << "ends with an opening mark: " + seen;
        if (kClosingMarks.contains(line.front())) breaches << "begins with a closing mark: " + seen;
        // Searching from the previous end keeps a repeated line from matching its earlier place.
        // For "ab cd" shown as "ab" and "cd", the ends are 2 and 5, so a stretch from 0 to 5 is
        // broken at 2.
        ends.push_back(plain.indexOf(line, ends.empty() ? 0 : ends.back()) + line.size());
    }
    const QFontMetricsF metrics(label.font());
    for (const Stretch& s : wholeStretches(marked, plain)) {
        const QString whole = plain.mid(s.begin, s.end - s.begin);
        const bool fits = metrics.horizontalAdvance(whole) <= label.contentsRect().width();
        for (const qsizetype end : ends) {
            if (end <= s.begin || end >= s.end) continue;
            // Only a name too wide for one line may be split, and then just after a slash.
            if (!fits && s.name && plain[end - 1] == '/') continue;
            breaches << whole + " broken: " + seen;
        }
    }
    return breaches;
}

QStringList boxRuleBreachesOnScreens(const QStringList& marked) {
    QStringList breaches;
    for (const QRect& area : {QRect(0, 0, 1024, 768), QRect(0, 0, 1920, 1080)}) {
        setWorkAreaOverride(area);
        // The breach is filled in last, so a percent sign and digit in the shown text are not
        // taken for a placeholder.
        for (const QString& text : marked)
            for (const QString& breach : boxRuleBreaches(text))
                breaches
                    << QStringLiteral("%1x%2: %3").arg(area.width()).arg(area.height()).arg(breach);
    }
    // The override outlives this call unless cleared, and would affect boxes measured later.
    setWorkAreaOverride(std::nullopt);
    return breaches;
}
