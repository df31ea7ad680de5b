#include "desktop/file_dialog_list.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QTreeView>
#include <cstdlib>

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

// Qt sizes the file dialog's columns for English samples ("mp3Folder", "10/29/81 02:02PM"),
// which cut Chinese type names and dates. Size, type and date take the width of what they
// show, and the name the rest.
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
        return false;
    }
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
