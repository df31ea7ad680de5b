#pragma once
// The Qt message and input boxes the UI service shows, built but not yet shown. Shown, each
// stands centred over its parent, the window that opened it, and whole inside the work area
// of that window's screen, also while the window manager frames it: a long prompt breaks
// into lines of a readable width (box_lines.h) instead of stretching the box past the
// screen's edge. No mark of a name (shown_name.h) reaches the box's widgets.
#include <QString>
#include <memory>

#include "desktop/message_terms.h"

class QInputDialog;
class QMessageBox;
class QWidget;

std::unique_ptr<QMessageBox> makeMessageBox(const QString& text, const QString& title, MsgIcon icon,
                                            MsgButtons buttons, QWidget* parent);
// The box's answer is read with textValue().
std::unique_ptr<QInputDialog> makeInputBox(const QString& prompt, const QString& title,
                                           const QString& defaultText, QWidget* parent);

// What the user's choice in a box made by makeMessageBox means.
MsgResult messageResult(int exitCode, MsgButtons buttons);
