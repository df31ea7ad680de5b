#pragma once
// frmXhfw, the range dialog of the frequency picks: all draws, an interval of issue
// numbers, or the most recent draws. One dialog for the run: its button hides it and keeps
// its state; its close box unloads it, and the next reading loads it afresh.
#include <QDialog>
#include <array>
#include <cstdint>

#include "selection/frequency_picks.h"

class QLineEdit;
class QRadioButton;

class frmXhfw : public QDialog {
    Q_OBJECT
  public:
    // Shows the dialog modally (loading it on first use) and returns the range it holds
    // once closed; after the close box that is the freshly loaded state: all draws.
    static RangeChoice ask();
    // The loaded dialog, loading it when needed.
    static frmXhfw& loaded();
    static bool isLoaded();
    static void unload();

    // Values of the three boxes, kept up to date by Text1_Change.
    int32_t XhLngMin = 0;
    int32_t XhLngMax = 0;
    int32_t XhlngQs = 0;

    RangeChoice choice() const;

    void Form_Load();
    void Text1_Change(int16_t Index);
    void Command1_Click();

  private:
    explicit frmXhfw(QWidget* parent);
    void buildControls();

    std::array<QRadioButton*, 3> Option1_{};
    std::array<QLineEdit*, 3> Text1_{};
};
