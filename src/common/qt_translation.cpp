#include "common/qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>
#include <QtDebug>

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
    installed = translator;
    return true;
}
