#pragma once
// frmFind, the picker of named condition sets: lists the saved sets, deletes and renames them,
// and returns the one double-clicked.
#include <QDialog>
#include <QObject>
#include <optional>

class Database;
class QAction;
class QMenu;
class QTableView;
class TextGridModel;

// The picker: one grid of the names of every saved set, in stored order.
class frmFind : public QDialog {
    Q_OBJECT
  public:
    explicit frmFind(Database& db, QWidget* parent = nullptr);

    // Shows a new picker modally and discards it; the name double-clicked, or nothing when
    // the picker was closed without a choice.
    static std::optional<QString> choose(Database& db, QWidget* parent);

    // The picker's answer, written by the double-click only.
    std::optional<QString> ChosenSettingName;

    TextGridModel& model() const { return *Data1_; }
    QTableView& grid() const { return *MSFlexGrid1_; }
    QMenu& Mnu() const { return *Mnu_; }

    void Form_Load();
    void Form_Resize();
    // Reads the names afresh into the grid.
    void Form_Activate();
    // Chooses the set of the current row and hides the picker; no row chooses nothing.
    void MSFlexGrid1_DblClick();
    // A right release over a row makes that row current and pops the menu up; elsewhere
    // nothing (at: in the grid's viewport).
    void MSFlexGrid1_MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, const QPoint& at);
    void mnuDel_Click();
    void mnuName_Click();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    std::optional<QString> currentName() const;

    Database& db_;
    TextGridModel* Data1_ = nullptr;
    QTableView* MSFlexGrid1_ = nullptr;
    QMenu* Mnu_ = nullptr;
    QAction* mnuDel_ = nullptr;
    QAction* mnuName_ = nullptr;
};

// Asks before the set of that name is replaced (the dialog's title given); true when no set
// bears the name or the user agrees. Throws DbError.
bool replaceAgreed(Database& db, const QString& name, const QString& title);
