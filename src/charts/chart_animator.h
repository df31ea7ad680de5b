#pragma once
// Plays a trace animation on a chart box, paced by a timer owned by the window: each tick
// shows the frame due by the time elapsed, so a slow machine skips frames and ends on time.
// The window stays responsive meanwhile; stopping (a new command, an activation, closing the
// window) leaves the frame last shown.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

#include "charts/chart_animation.h"

class ChartBox;

class ChartAnimator : public QObject {
    Q_OBJECT
  public:
    explicit ChartAnimator(QObject* owner);

    // `showTags` runs once, when the tracing is over; `finished` when the last frame is shown.
    void start(ChartBox* box, TraceAnimation animation, std::function<void()> showTags,
               std::function<void()> finished = {});
    void stop();
    bool isRunning() const { return timer_.isActive(); }
    // Shows the frame due `elapsedMs` after the start (the timer's work; tests call it).
    void advanceTo(double elapsedMs);
    // Shows the last frame and ends.
    void finish();

  private:
    void showFrame(int frame);

    QTimer timer_;
    QElapsedTimer clock_;
    ChartBox* box_ = nullptr;
    TraceAnimation animation_;
    std::function<void()> showTags_, finished_;
    int shown_ = -1;
    bool tagsShown_ = false;
};
