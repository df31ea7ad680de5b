#pragma once
// What a box the program shows must keep to, looked at in the box as the user sees it: no line
// ends with an opening mark or begins with a closing one, no quotation, issue in brackets or
// marked name that fits a line is broken (a path wider than a line breaks only right after a
// "/"), nothing is cut, and no paragraph names an issue twice in a row.
#include <QString>
#include <QStringList>

class QLabel;

// Marks no line of a box ends with, and marks none begins with.
inline const QString kOpeningMarks = QStringLiteral("“‘（《〈「『【〔");
inline const QString kClosingMarks = QStringLiteral("”’）》〉」』】〕。，、：；！？");

// The lines a label shows its text in, as Qt lays them out at the label's width, and whether
// any of them is wider than the label, which would cut it.
struct ShownLines {
    QStringList lines;
    bool cut = false;
};
ShownLines shownLines(const QLabel& label);

// The names a text marks, as the user reads them.
QStringList markedNames(const QString& text);

// Each breach of those rules by the message box the program builds for the marked text in the
// current work area, described for a test's message; empty when there is none.
QStringList boxRuleBreaches(const QString& marked);

// The breaches of the box for each text, in a 1024x768 and a 1920x1080 work area.
QStringList boxRuleBreachesOnScreens(const QStringList& marked);
