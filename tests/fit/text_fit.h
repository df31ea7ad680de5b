#pragma once
// Finds the texts of a shown window that a user cannot read whole: a caption, label, button,
// check box, option button, group-box title, tab, grid header or visible grid cell whose text,
// in the font it is drawn in, is wider or taller than the room its control gives it (elided,
// cut at the control's edge, at an enclosing control's edge or at the window's), or that a
// control stacked above it covers.
#include <QString>
#include <vector>

class QWidget;

struct ClippedText {
    QString window;   // objectName of the window
    QString control;  // objectName of the control; "Grid[row,column]", "Grid.header(3)" for cells
    QString text;
    QString fault;  // what cuts it: "wide", "high", "covered by <name>"
    int neededWidth = 0, availableWidth = 0;
    int neededHeight = 0, availableHeight = 0;
};

// Every clipped text of the window and of the controls inside it (visible ones only).
std::vector<ClippedText> clippedTexts(QWidget& window);

// One line per clipped text: window, control, text, fault, needed and available size.
QString describe(const std::vector<ClippedText>& clipped);
