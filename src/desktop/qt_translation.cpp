#include "desktop/qt_translation.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>
#include <QtDebug>

namespace {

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

}  // namespace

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
