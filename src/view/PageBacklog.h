#pragma once

// The elements of a large page whose views are not built yet. A page opens with the views
// near the viewport only, so that its first picture waits for them alone; the rest wait here,
// in document order, and are built in short slices on the turns of the event loop that follow
// the first paint.
//
// Nothing but that first paint may see the page partial: whatever reads the page (its tree,
// its views, its index), takes input on it or shows more of it calls finish() first, which
// builds everything that waits at once. A page that goes drops what waits.

#include "platform/Clock.h"

#include <pugixml.hpp>

#include <cstddef>
#include <functional>
#include <vector>

namespace view {

class PageBacklog {
 public:
  // Builds the view of one element at its stacking place among the page's views.
  using Build = std::function<void(pugi::xml_node element, size_t place)>;
  // Called once nothing waits any more (after the last build).
  using Whole = std::function<void()>;
  PageBacklog(Build build, Whole whole);
  ~PageBacklog();
  PageBacklog(const PageBacklog&) = delete;
  PageBacklog& operator=(const PageBacklog&) = delete;

  struct Waiting {
    pugi::xml_node element;
    size_t place = 0;
  };
  // Takes over the elements that wait, in document order.
  void hold(std::vector<Waiting> waiting);
  size_t waiting() const { return waiting_.size() - next_; }
  bool empty() const { return waiting() == 0; }

  // Builds whatever still waits, now. Does nothing while a build is under way (a reader
  // called from inside the building of a view sees the page as the build leaves it).
  void finish();
  // Forgets what waits, unbuilt (the page goes).
  void drop();
  // Builds what waits a slice at a time on later turns of the event loop, until nothing does.
  void startSlices();

  // The time a slice may take: an input event waits at most this long for it.
  static constexpr double kSliceMs = 8;

 private:
  void slice();
  void buildNext();
  void cancelSlices();

  Build build_;
  Whole whole_;
  std::vector<Waiting> waiting_;
  size_t next_ = 0;
  bool building_ = false;
  platform::Clock::TimerId timer_ = 0;
};

}  // namespace view
