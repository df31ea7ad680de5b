#pragma once
// The usage notes window: one tip at a time from "Newuser.TXT" in the program folder,
// stepping forwards and backwards with wrap-around, and a counter "count-index".
#include <QDialog>
#include <QStringList>
#include <cstdint>
#include <optional>

class QLabel;
class QPushButton;

// The tips and the number of the one shown; no widgets.
class TipBook {
  public:
    // Tips beyond this many are dropped: the index is a 16-bit number.
    static constexpr int kMaxTips = 32767;

    // Appends the lines of a GBK tips file and steps to the next tip. False, changing
    // nothing, when the path is empty or the file is missing or unreadable.
    bool LoadTips(const QString& file);
    void ShowNextTip();      // wraps from the last tip to the first
    void ShowPreviousTip();  // wraps from the first tip to the last (0 with no tips)

    // The tip at TipIndex, or nothing when the list is empty.
    std::optional<QString> currentTip() const;
    // Number of tips, "-", TipIndex.
    QString counterText() const;

    QStringList TipList;
    int16_t TipIndex = 0;
};

// Shown in place of a tip when the tips file was not found.
QString tipsNotFoundText();

class frmTips : public QDialog {
    Q_OBJECT
  public:
    // Form_Initialize: reads the tips file of the program folder once for the run.
    explicit frmTips(QWidget* parent = nullptr);

    // Shows the window without blocking; loads it first (Form_Load) when it was closed.
    void Show();

    const TipBook& tips() const { return book_; }

    void cmdNextTip_Click();
    void cmdLastTip_Click();
    void cmdOK_Click();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void Form_Load();
    void Form_Unload();
    void DisplayCurrentTip();
    void refreshCounter();

    TipBook book_;
    bool loaded_ = false;
    QLabel* lblTipText_ = nullptr;
    QLabel* Label3_ = nullptr;
};
