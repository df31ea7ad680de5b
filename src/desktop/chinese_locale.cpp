#include "desktop/chinese_locale.h"

#include <QLocale>
#include <clocale>
#include <optional>
#include <vector>

#include "desktop/file_dialog_list.h"
#include "desktop/qt_translation.h"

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

}  // namespace

std::unique_ptr<QApplication> createChineseApplication(int& argc, char** argv) {
    std::unique_ptr<QApplication> app;
    {
        const ChineseLocaleInEnvironment chinese;
        app = std::make_unique<QApplication>(argc, argv);
        (void)QLocale::system();  // read now, while the environment names Chinese
    }
    loadQtChineseTranslation();
    fitFileDialogLists(*app);
    return app;
}
