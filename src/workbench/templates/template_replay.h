#pragma once
// Replay of the filter template: every step of moban in table order, each loaded into the
// window and run through the very operation its button runs. A step whose operation this
// window does not have is skipped; the run reports those at its end. A kind without any
// operation here still runs as the number filter's empty selection, which takes the undo
// point, as the step loop always has.
#include <QString>
#include <vector>

class GAgan;

struct TemplateReplay {
    int run = 0;               // steps run
    std::vector<int> skipped;  // idx of each step skipped: no operation for its kind here
};

// Runs the template over the window's table as one action: the steps share one transaction,
// and the first step that fails (it reports its own failure), or a commit that fails, puts
// the table, the window's filter state and its grid back as they were before the replay.
// Reading the template reports a failure and runs nothing. Throws nothing.
TemplateReplay replayTemplate(GAgan& window);

// The note on skipped steps shown after a run; empty when none was skipped.
QString skippedStepsNote(const TemplateReplay& replay);
