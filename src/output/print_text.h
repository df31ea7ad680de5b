#pragma once
// Printing the text of a text box (the print preview and the report viewer): the selection
// when text is selected, otherwise the whole text, in the box's fonts, on the printer the
// user chooses in the print dialog.
#include <memory>

class QTextDocument;
class QTextEdit;

// What the box prints: a document holding its selection, or all of its text.
std::unique_ptr<QTextDocument> documentToPrint(const QTextEdit& box);
// Shows the print dialog and prints; a cancelled dialog or a printer that cannot start
// prints nothing. False when nothing was printed.
bool printTextBox(const QTextEdit& box);
