/*
 * Plays the frames on a chart box against a running clock: start shows frame 0, each timer tick
 * goes through advanceTo to showFrame, and every ending goes through stop, which runs finished_
 * even when the last frame was not reached.
 */
#include "charts/chart_animator.h"

#include "charts/chart_box.h"

namespace {
constexpr int kTickMs = 15;
}

ChartAnimator::ChartAnimator(QObject* owner) : QObject(owner) {
    timer_.setInterval(kTickMs);
    connect(&timer_, &QTimer::timeout, this, [this] { advanceTo(double(clock_.elapsed())); });
}

void ChartAnimator::start(ChartBox* box, TraceAnimation animation, std::function<void()> showTags,
                          std::function<void()> finished) {
    // A trace still running ends here with its own finished_, before the callbacks are replaced.
    stop();
    box_ = box;
    animation_ = std::move(animation);
    showTags_ = std::move(showTags);
    finished_ = std::move(finished);
    // No frame has the number -1, so showFrame(0) draws instead of taking it for a repeat.
    shown_ = -1;
    tagsShown_ = false;
    clock_.start();
    timer_.start();
    showFrame(0);
}

void ChartAnimator::stop() {
    if (!timer_.isActive()) return;
    // The timer stops first, so a finished_ that calls stop again returns at once.
    timer_.stop();
    if (finished_) finished_();
}

void ChartAnimator::advanceTo(double elapsedMs) {
    if (!timer_.isActive()) return;
    showFrame(animation_.frameAt(elapsedMs));
    if (shown_ == animation_.frameCount() - 1) stop();
}

void ChartAnimator::finish() {
    if (!timer_.isActive()) return;
    showFrame(animation_.frameCount() - 1);
    stop();
}

void ChartAnimator::showFrame(int frame) {
    if (frame == shown_) return;
    shown_ = frame;
    box_->setMarks(animationFrame(animation_, frame));
    if (!tagsShown_ && animation_.tagsShown(frame)) {
        tagsShown_ = true;
        if (showTags_) showTags_();
    }
}
