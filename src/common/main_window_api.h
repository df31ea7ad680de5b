#pragma once
// What other windows may ask of the main window, without including it: the pick operations
// that keep the digit panel in line with the picks, the panel redraw and the work-area
// factors. The main window registers itself while it exists.
#include <cstdint>

class QWidget;

class MainWindowApi {
  public:
    virtual ~MainWindowApi() = default;

    // Bt is the position 1..3, Idxnum the digit 0..9 (10..12 for Selagan).
    virtual void Clisksel(int16_t Bt, int16_t Idxnum) = 0;
    virtual void CliskselCmd(int16_t Bt, int16_t Idxnum) = 0;
    virtual void CliskselAdd(int16_t Bt, int16_t Idxnum) = 0;
    virtual void Selagan(int16_t Bt, int16_t Idxnum) = 0;
    // Redraws every bar, the pick labels and the workbench commands from g.
    virtual void FormPL() = 0;
    // Brings ticks and label colours of all thirty digits in line with g.DigitPicked, for
    // windows that write the pick globals themselves.
    virtual void ShowPickLooks() = 0;

    virtual float workScaleX() const = 0;
    virtual float workScaleY() const = 0;
    // The main window as a widget, e.g. as the parent of dialogs.
    virtual QWidget* widget() = 0;
};

namespace main_window_detail {
inline MainWindowApi*& slot() {
    static MainWindowApi* current = nullptr;
    return current;
}
}  // namespace main_window_detail

// The main window while it exists, otherwise null.
inline MainWindowApi* mainWindow() { return main_window_detail::slot(); }
inline void setMainWindow(MainWindowApi* window) { main_window_detail::slot() = window; }
