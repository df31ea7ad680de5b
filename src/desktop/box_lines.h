#pragma once
// How a message or input box breaks its text into lines. Prose breaks where Unicode's line
// breaking (UAX #14, through Qt) allows, so no line begins with a closing mark or ends with
// an opening one. A path or name its writer marked (see shown_name.h) breaks from the prose
// as one Chinese character would and never inside: it stays on the line where it fits, else
// begins the next, and one longer than a line gets lines of its own as wide as the box may
// grow, a path's broken right after a "/", never inside a folder or file name that fits a
// line. A quotation stays whole as well where it fits a line, in Chinese quotes (“…”, ‘…’),
// corner brackets (「…」, 『…』) or ASCII marks ('…', "…"); an apostrophe inside a Latin word
// (don't) quotes nothing, nor does a mark that no closing one follows. So does an issue in
// brackets, "（第 A 期）" or "（第 A 期至第 B 期）".
#include <QStringList>

class QFontMetricsF;

// The lines of a marked text, without the marks: prose no wider than `width`, a marked name
// no wider than `widest` (at least `width`). Only a word or a name wider than its limit is
// cut: a path after its last "/" that fits, anything else where its line ends. Lines the
// text already has stay.
QStringList boxLines(const QString& text, const QFontMetricsF& metrics, qreal width, qreal widest);
