#pragma once
// The program on a screen of a given work area: a user with the first `draws` draws of the
// 4096-draw history, the dialogs answered by script, every opener and panel registered and the main
// window shown. Windows are opened the way a user opens them; every window shown is looked at: its
// clipped texts are kept, and its picture is saved when LOTTO3D_SCREENSHOT_DIR names a folder.
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "fit/text_fit.h"
#include "support/history_fixture.h"
#include "support/scripted_ui.h"

class Frmmain;
class QDialog;
class QWidget;

class ProgramScreens {
  public:
    ProgramScreens(const QRect& workArea, int draws);
    ~ProgramScreens();

    Frmmain& main() const { return *main_; }

    // Shows the window when hidden, lets it settle and checks its texts; `state` names the
    // look (and the picture) beside the window's objectName.
    void look(QWidget& window, const QString& state = QString());
    // What happens while the modal window of that objectName is shown; it returns the
    // window's result. A modal window without a script is looked at and closed.
    void whileModal(const QString& name, std::function<int(QDialog&)> script);
    // Runs the menu item or clicks the button of that objectName in `window`.
    void trigger(QWidget& window, const QString& actionName);
    void click(QWidget& window, const QString& buttonName);
    // The shown top-level window of that objectName.
    QWidget& shown(const QString& name) const;
    // Every message and input box asked through the script so far, built as the program
    // builds it, over the main window, and looked at.
    void lookAtBoxes();

    QString context;       // added to the state of looks at modal windows without a script
    QString pictureGroup;  // the pictures' names start with it
    ScriptedUi ui;
    std::vector<ClippedText> clipped;
    QStringList looked;  // objectNames of the windows looked at

  private:
    int showModal(QDialog& dialog);

    QRect workArea_;
    TestUser user_;
    std::unique_ptr<Frmmain> main_;
    std::map<QString, std::function<int(QDialog&)>> scripts_;
};
