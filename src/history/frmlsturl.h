#pragma once
// The game picker of the history downloads: a list of the server's games; choosing one
// closes the window. The choice outlives the window for the rest of the run, so closing it
// without choosing yields the previous choice.
#include <QDialog>
#include <cstdint>
#include <optional>

#include "history/online_update.h"

class QListWidget;

class frmLstUrl : public QDialog {
    Q_OBJECT
  public:
    explicit frmLstUrl(QWidget* parent = nullptr);

    // The last choice of the run: the game's name (empty until the first) and its index.
    static QString strPubLst;
    static int16_t intPublst;

    // Shows the picker modally (through the dialog service) and returns the choice in
    // force afterwards; nothing while no game was ever chosen.
    static std::optional<GameChoice> pick(QWidget* owner = nullptr);

    void List1_Click();

  private:
    QListWidget* List1_ = nullptr;
};
