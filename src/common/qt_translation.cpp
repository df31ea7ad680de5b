#include "common/qt_translation.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHash>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>
#include <QTreeView>
#include <QtDebug>
#include <clocale>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

// Qt reads the system's locale from the environment once, while the application is created.
// For that moment the environment names Chinese (China); afterwards the user's variables are
// back, and the C library's locale is set from them again.
class ChineseLocaleInEnvironment {
  public:
    ChineseLocaleInEnvironment() {
        for (const char* name : {"LC_ALL", "LANGUAGE"})
            saved_.push_back({name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name))
                                                                    : std::nullopt});
        qputenv("LC_ALL", "zh_CN.UTF-8");
        qputenv("LANGUAGE", "zh_CN");  // else a LANGUAGE of another language names Qt's locale
    }
    ~ChineseLocaleInEnvironment() {
        for (const auto& [name, value] : saved_) value ? qputenv(name, *value) : qunsetenv(name);
        std::setlocale(LC_ALL, "");
    }
    ChineseLocaleInEnvironment(const ChineseLocaleInEnvironment&) = delete;
    ChineseLocaleInEnvironment& operator=(const ChineseLocaleInEnvironment&) = delete;

  private:
    struct Variable {
        const char* name;
        std::optional<QByteArray> value;
    };
    std::vector<Variable> saved_;
};

// The type names of Qt's file dialog that Qt's Chinese translation lacks.
class MissingQtTexts : public QTranslator {
  public:
    using QTranslator::QTranslator;
    QString translate(const char* context, const char* sourceText, const char*,
                      int) const override {
        static const QHash<QByteArray, QString> types = {
            {"Folder", QStringLiteral("文件夹")},
            {"Drive", QStringLiteral("驱动器")},
            {"File", QStringLiteral("文件")},
        };
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0) return QString();
        return types.value(sourceText);
    }
    bool isEmpty() const override { return false; }
};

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
class FileDialogColumnsFit : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* dialog = qobject_cast<QFileDialog*>(watched);
        // Before the list is first shown, so that its columns are sized for these texts.
        if (event->type() == QEvent::Polish && dialog && !dialog->proxyModel())
            dialog->setProxyModel(new ChineseSizes(dialog));
        if (event->type() != QEvent::Show) return false;
        auto* list = dialog ? dialog->findChild<QTreeView*>(QStringLiteral("treeView")) : nullptr;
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

bool loadQtChineseTranslation() {
    // Lives as long as the application: Qt asks it for every text it shows.
    static QPointer<QTranslator> installed;
    if (installed) return true;
    auto* translator = new QTranslator(QCoreApplication::instance());
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(QStringLiteral("qtbase_zh_CN"), folder) ||
        !QCoreApplication::installTranslator(translator)) {
        qWarning() << "Qt's Chinese translation qtbase_zh_CN.qm was not found in" << folder;
        delete translator;
        return false;
    }
    // Asked first, so it only answers what the translation lacks.
    QCoreApplication::installTranslator(new MissingQtTexts(QCoreApplication::instance()));
    installed = translator;
    return true;
}

std::unique_ptr<QApplication> createChineseApplication(int& argc, char** argv) {
    std::unique_ptr<QApplication> app;
    {
        const ChineseLocaleInEnvironment chinese;
        app = std::make_unique<QApplication>(argc, argv);
        (void)QLocale::system();  // read now, while the environment names Chinese
    }
    loadQtChineseTranslation();
    app->installEventFilter(new FileDialogColumnsFit(app.get()));
    return app;
}
