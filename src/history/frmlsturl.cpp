/*
 * Lists the games in a modal dialog and hands the selection over through two static members
 * instead of the dialog's result. List1_Click fills them and accepts; pick reads them once the
 * dialog has closed.
 */
#include "history/frmlsturl.h"

#include <QListWidget>

#include "common/numbers.h"
#include "desktop/ui_service.h"

QString frmLstUrl::strPubLst;
int16_t frmLstUrl::intPublst = 0;

frmLstUrl::frmLstUrl(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmLstUrl"));
    setWindowTitle(QStringLiteral("历史号码系统文件列表(双击选中)"));
    setFixedSize(twipsToPixels(4680), twipsToPixels(6240));
    List1_ = new QListWidget(this);
    List1_->setObjectName(QStringLiteral("List1"));
    List1_->setGeometry(twipsToPixels(480), twipsToPixels(120), twipsToPixels(3735),
                        twipsToPixels(5820));
    List1_->addItems(updateGames());
    List1_->setCurrentRow(-1);
    // A click or a keyboard move selects: either one chooses.
    connect(List1_, &QListWidget::itemSelectionChanged, this, &frmLstUrl::List1_Click);
}

void frmLstUrl::List1_Click() {
    const int row = List1_->currentRow();
    // The signal also fires when a selection is cleared, which must neither overwrite the stored
    // choice nor close the window.
    if (row < 0 || List1_->selectedItems().isEmpty()) return;
    strPubLst = List1_->item(row)->text();
    intPublst = static_cast<int16_t>(row);
    accept();
}

std::optional<GameChoice> frmLstUrl::pick(QWidget* owner) {
    frmLstUrl picker(owner);
    ui().showModal(picker);
    // The name decides, since index 0 is also a valid row.
    if (strPubLst.isEmpty()) return std::nullopt;
    return GameChoice{strPubLst, intPublst};
}
