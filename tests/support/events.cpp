#include "support/events.h"

#include <chrono>

#include "platform/controls.h"

bool processEventsUntil(const std::function<bool()>& done) {
  // The limit only turns a hang into a failure; a loaded machine is far
  // quicker than this.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (!done()) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    Application.ProcessMessages();
  }
  return true;
}

PaintCounter::PaintCounter(TPaintBox* box) : box_(box), inner_(box->OnPaint) {
  box_->OnPaint = [this] {
    ++count_;
    if (inner_) inner_();
  };
}

PaintCounter::~PaintCounter() { box_->OnPaint = inner_; }

bool PaintCounter::waitForNext() {
  const int before = count_;
  return processEventsUntil([&] { return count_ > before; });
}
