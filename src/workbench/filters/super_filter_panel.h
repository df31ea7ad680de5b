#pragma once
// The frame "超级过滤" of a workbench window: the number, group, template-match and history
// filter buttons. A press of any mouse button asks the filter's inputs; the right button
// then records a template step, any other runs the filter's executor. It also answers the
// release over the order option "否" (Option1(3)), which builds the order-free key.
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>

#include "workbench/workbench_panels.h"

class GAgan;
class QRadioButton;

class SuperFilterPanel : public QObject, public WorkbenchPanel {
    Q_OBJECT
  public:
    SuperFilterPanel(GAgan& window, QWidget& place);

    void loadBeforeTable() override;

    // The buttons by name ("Option25(0)", "Option3", ...); null when the window has none.
    QRadioButton* button(const QString& name) const;

    void Option25_MouseDown(int16_t Index, int16_t Button, int16_t Shift, float X, float Y);
    void Option3_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    void Option4_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    void Option43_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    void Option2_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    void Option8_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    void Option9_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    void Option6_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    void Option7_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    void Option1_MouseUp(int16_t Index, int16_t Button, int16_t Shift, float X, float Y);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildButtons(QWidget& place);
    void hookOrderOption();
    // The common flow: the blue mark, the inputs, then record (right button) or run.
    void press(const QString& name, int16_t Button, int16_t kind, const std::function<bool()>& ask,
               const std::function<void()>& run);
    void pressHistory(const QString& name, int16_t Button, int16_t kind, bool offerCancel,
                      const std::function<void()>& run);

    GAgan& window_;
    std::map<QString, QRadioButton*> buttons_;
    QRadioButton* orderOption_ = nullptr;
};

// Registers the frame into every workbench window and the filters' executors as the
// window's named methods (from the composition root).
void registerSuperFilters();
