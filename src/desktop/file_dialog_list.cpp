#include "desktop/file_dialog_list.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QTreeView>
#include <algorithm>
#include <cstdlib>

#include "desktop/geometry.h"

namespace {

// Qt's Chinese locale writes a small file's size in Chinese ("130 字节") and a larger one's
// in English units ("52.00 KiB"): the file dialog's list shows every size in Chinese units.
class ChineseSizes : public QIdentityProxyModel {
  public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role == Qt::DisplayRole && index.column() == 1 && files) {
            const QModelIndex file = mapToSource(index);
            if (!files->isDir(file)) return chineseDataSize(files->size(file));
        }
        return QIdentityProxyModel::data(index, role);
    }
};

// Widens the dialog, as far as the work area of its screen allows, until the list's name column
// shows the longest name of the folder whole: the names of kept files and replaced copies carry
// the user's name before the words a player looks for. It never narrows: a dialog that changed
// its size as the user went from folder to folder would jump under the mouse.
void widenForNames(QFileDialog& dialog, QTreeView& list) {
    const QHeaderView& header = *list.header();
    const QAbstractItemView& view = list;  // the width each column's texts need
    int needed = 0;
    for (int column = 0; column < header.count(); ++column)
        if (!header.isSectionHidden(column))
            needed += std::max(view.sizeHintForColumn(column), header.sectionSizeHint(column));
    const int lacking = needed - list.viewport()->width();
    if (lacking <= 0) return;
    const QRect area = screenWorkArea(&dialog).marginsRemoved(frameMargins(dialog));
    const int width = std::min(dialog.width() + lacking, area.width());
    if (width <= dialog.width()) return;
    QRect placed = dialog.geometry();
    placed.setWidth(width);
    placed.moveCenter(QPoint(dialog.geometry().center().x(), placed.center().y()));
    placed.moveLeft(std::clamp(placed.left(), area.left(), area.right() + 1 - width));
    dialog.setGeometry(placed);
}

// Qt sizes the file dialog's columns for English samples ("mp3Folder", "10/29/81 02:02PM"),
// which cut Chinese type names and dates. Size, type and date take the width of what they
// show, and the name the rest, widened to the folder's names once they are listed. A name
// longer than the widest dialog loses its start rather than its middle, where a kept file's
// or a replaced copy's name says what it is.
class FileDialogListFit : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* dialog = qobject_cast<QFileDialog*>(watched);
        if (!dialog) return false;
        // Before the list is first shown, so that its columns are sized for these texts.
        if (event->type() == QEvent::Polish && !dialog->proxyModel())
            dialog->setProxyModel(new ChineseSizes(dialog));
        if (event->type() != QEvent::Show) return false;
        auto* list = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        if (!list) return false;
        QHeaderView* header = list->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
        list->setTextElideMode(Qt::ElideLeft);
        widenForNames(*dialog, *list);
        // The names come from a thread of the file system model: the list lays them out after
        // the folder is loaded.
        if (auto* files = dialog->findChild<QFileSystemModel*>();
            files && !dialog->property(kWidening).toBool()) {
            dialog->setProperty(kWidening, true);
            connect(
                files, &QFileSystemModel::directoryLoaded, dialog,
                [dialog, list] { widenForNames(*dialog, *list); }, Qt::QueuedConnection);
        }
        return false;
    }

  private:
    static constexpr const char* kWidening = "lotto3dWidensForNames";
};

}  // namespace

void fitFileDialogLists(QApplication& app) { app.installEventFilter(new FileDialogListFit(&app)); }

QString chineseDataSize(qint64 bytes) {
    static const char16_t* const units[] = {u"字节",   u"千字节", u"兆字节", u"吉字节",
                                            u"太字节", u"拍字节", u"艾字节"};
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    int power = 0;
    while (power < 6 && std::abs(bytes) >= (qint64(1) << (10 * (power + 1)))) ++power;
    const QString number =
        power == 0 ? chinese.toString(bytes)
                   : chinese.toString(double(bytes) / double(qint64(1) << (10 * power)), 'f', 2);
    return number + QLatin1Char(' ') + QString::fromUtf16(units[power]);
}
