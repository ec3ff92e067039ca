#pragma once
// Waiting for events without waiting for time. The main form's timer is
// stopped in tests (freshMainForm) and driven by calling TimerEvent; what
// the window system delivers (paints, resizes) is awaited as a condition.
#include <functional>

class TPaintBox;

// Processes queued events until `done` holds. False only when it still does
// not hold after a very long while: a hang, never a slow machine.
bool processEventsUntil(const std::function<bool()>& done);

// Counts the paint events a paint box receives while the counter lives.
class PaintCounter {
 public:
  explicit PaintCounter(TPaintBox* box);
  ~PaintCounter();
  PaintCounter(const PaintCounter&) = delete;
  PaintCounter& operator=(const PaintCounter&) = delete;
  int count() const { return count_; }
  // Waits for the next paint event; false when none comes.
  bool waitForNext();

 private:
  TPaintBox* box_;
  std::function<void()> inner_;
  int count_ = 0;
};
