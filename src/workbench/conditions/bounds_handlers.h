#pragma once
// The period lists Combo1 of a workbench window at work: a user's pick fills the boxes of the
// list's page, or of every page for the all-pages list, over the picked period in the search
// mode the frame shows. A companion of the condition area, whose controls it uses.
#include <QObject>
#include <cstdint>

#include "workbench/workbench_panels.h"

class ConditionArea;

class AutomaticBounds : public QObject, public WorkbenchPanel {
  public:
    // Connects every period list of the area to Combo1_Click.
    explicit AutomaticBounds(ConditionArea& area);

    // A pick in Combo1(Index). Nothing for a list without a page or without a picked item;
    // a beep when a page was left as it was because its count does not fit.
    void Combo1_Click(int16_t Index);

  private:
    ConditionArea& area_;
};

// Adds the period-list handlers to every workbench window; registered after the condition
// area, whose panel they need (from the composition root).
void registerAutomaticBounds();
