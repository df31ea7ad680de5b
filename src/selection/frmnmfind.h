#pragma once
// frmnmFind, the saved-selection picker: every row of table SAVE in a grid. A double-click
// chooses a row (its idx goes to ChosenSaveIdx and the window hides, staying loaded); the
// right-click menu deletes or renames, by the text of the grid's current cell, every row
// of that name.
#include <QDialog>
#include <cstdint>

class QAction;
class QMenu;
class QTableView;
class TextGridModel;

class frmnmFind : public QDialog {
    Q_OBJECT
  public:
    static constexpr int kColumns = 35;
    static constexpr int kIdxColumn = 34;

    // Sets ChosenSaveIdx to 0, shows the picker modally (loading it when needed) and returns
    // ChosenSaveIdx. Closing it with the close box unloads it.
    static int16_t choose();
    static frmnmFind& loaded();
    static bool isLoaded();
    static void unload();

    // The text of the grid's current cell; the header cell's title while no row is current.
    QString currentCellText() const;
    TextGridModel& model() const { return *Data1_; }
    QTableView& grid() const { return *MSFlexGrid1_; }

    void Form_Load();
    void Form_Resize();
    void MSFlexGrid1_DblClick();
    void MSFlexGrid1_MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, const QPoint& at);
    void mnuDel_Click();
    void mnuName_Click();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    explicit frmnmFind(QWidget* parent);
    // Reads the table again into the grid; false (and a message) when it cannot be read.
    bool requery();

    TextGridModel* Data1_ = nullptr;
    QTableView* MSFlexGrid1_ = nullptr;
    QMenu* Mnu_ = nullptr;
    QAction* mnuDel_ = nullptr;
    QAction* mnuName_ = nullptr;
    int headerColumn_ = kIdxColumn;  // the header cell that is current while no row is
};
