/*
 * Walks a list of waiting elements with next_, either to the end in finish() or in timed slices
 * that rearm a zero-delay timer. Both ways end in drop() and then the whole_ callback. building_
 * keeps either from starting inside a build.
 */
#include "view/PageBacklog.h"

#include <QElapsedTimer>

#include <utility>

namespace view {

PageBacklog::PageBacklog(Build build, Whole whole) : build_(std::move(build)), whole_(std::move(whole)) {}

PageBacklog::~PageBacklog() { cancelSlices(); }

void PageBacklog::hold(std::vector<Waiting> waiting) {
  drop();
  waiting_ = std::move(waiting);
  next_ = 0;
}

void PageBacklog::buildNext() {
  // Taken off the list before it is built: a build that asks for the whole page finds only
  // the others waiting.
  const Waiting w = waiting_[next_++];
  build_(w.element, w.place);
}

void PageBacklog::finish() {
  if (building_ || empty()) return;
  cancelSlices();
  building_ = true;
  while (!empty()) buildNext();
  building_ = false;
  // Emptied before the callback, so that elements held from within whole_ are not wiped.
  drop();
  if (whole_) whole_();
}

void PageBacklog::drop() {
  cancelSlices();
  std::vector<Waiting>().swap(waiting_);
  next_ = 0;
}

void PageBacklog::startSlices() {
  if (empty() || timer_) return;
  timer_ = platform::Clock::instance().setTimeout(0, [this] {
    timer_ = 0;
    slice();
  });
}

void PageBacklog::cancelSlices() {
  if (!timer_) return;
  platform::Clock::instance().clear(timer_);
  timer_ = 0;
}

void PageBacklog::slice() {
  if (building_ || empty()) return;
  building_ = true;
  QElapsedTimer t;
  t.start();
  // At least one view is built per slice, however slow; the limit, 8 * 1e6 = 8,000,000 ns, is
  // checked only between builds.
  do buildNext();
  while (!empty() && t.nsecsElapsed() < kSliceMs * 1e6);
  building_ = false;
  if (!empty()) {
    startSlices();
    return;
  }
  drop();
  if (whole_) whole_();
}

}  // namespace view
