/*
 * Prints a text box through a temporary document, so the box's own document is not touched.
 */
#include "output/print_text.h"

#include <QPrinter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>

#include "desktop/ui_service.h"

std::unique_ptr<QTextDocument> documentToPrint(const QTextEdit& box) {
    const QTextCursor cursor = box.textCursor();
    if (!cursor.hasSelection()) return std::unique_ptr<QTextDocument>(box.document()->clone());
    auto document = std::make_unique<QTextDocument>();
    // The fragment carries only explicitly set formats, so text without its own font would
    // otherwise print in the new document's default.
    document->setDefaultFont(box.document()->defaultFont());
    QTextCursor(document.get()).insertFragment(cursor.selection());
    return document;
}

bool printTextBox(const QTextEdit& box) {
    QPrinter printer(QPrinter::HighResolution);
    const bool selection = box.textCursor().hasSelection();
    // Set before the dialog opens, so that it starts on the range that matches what
    // documentToPrint will deliver.
    printer.setPrintRange(selection ? QPrinter::Selection : QPrinter::AllPages);
    if (!ui().choosePrinter(printer)) return false;
    if (!printer.isValid()) return false;
    documentToPrint(box)->print(&printer);
    return true;
}
