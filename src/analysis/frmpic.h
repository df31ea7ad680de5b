#pragma once
// Frmpic, the history analysis window (modeless, no owner): the whole history as a digit
// distribution grid with the omission, occurrence and pick rows below the draws, picks
// toggled by clicking the grid and mirrored to the main window, and the menus that open
// every analysis view. Each opening builds it afresh; closing it redraws the main window's
// digit panel.
#include <QMainWindow>
#include <cstdint>
#include <optional>

class DigitGridModel;
class QTableView;
struct AnalysisMenuItem;

class Frmpic : public QMainWindow {
    Q_OBJECT
  public:
    // Designed outer size in twips; the load fits the window to the work area.
    static constexpr double kDesignOuterWidth = 12000;
    static constexpr double kDesignOuterHeight = 8880;

    // Closes an open instance (its closing redraws the main window's panel), then loads a
    // new one and shows it without waiting.
    static Frmpic* reopen();
    static Frmpic* instance();

    explicit Frmpic(QWidget* parent = nullptr);
    ~Frmpic() override;

    void Form_Load();
    void Form_Unload();

    void countDigitOccurrences(int16_t bound);
    void refreshPickRow();
    void toggleDigitPick(int16_t k);
    // Handlers of the grid: they act on the grid's current cell.
    void MSFlexGrid1_MouseUp();
    void MSFlexGrid1_DblClick();

    // Runs a command item of the menus (what choosing it does).
    void runMenuItem(const AnalysisMenuItem& item);

    DigitGridModel& model() const { return *model_; }
    QTableView* grid() const { return MSFlexGrid1_; }
    // Makes a grid cell (row 1 or below) the current one, as a click there does.
    void setCurrentCell(int row, int column);

    float WorkScaleX = 1;
    float WorkScaleY = 1;

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildMenus();
    void fitToWorkArea();
    void showOmissionRecord();
    void recountOccurrences();
    void refillOmission();
    // Asks until the answer is usable: nothing for Cancel, an empty answer or 0.
    std::optional<double> askPositive(const QString& prompt);
    int currentGridRow() const;

    DigitGridModel* model_ = nullptr;
    QTableView* MSFlexGrid1_ = nullptr;
    bool unloaded_ = false;
    bool keepEndInSight_ = false;  // the grid follows its end until the user scrolls
};
