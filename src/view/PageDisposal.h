#pragma once

// Frees the pages the canvas has let go of, a few milliseconds at a time.
//
// Freeing a page of thousands of views (Qt's teardown of every item and the memory each one
// gives back) takes far longer than a user should wait for the document list after a close.
// So the canvas hands the page over at once, in a scene of its own that no view shows and
// that nothing live points into, and its views are freed from the last on later turns of the
// event loop, each turn a short slice, so that touches and paints keep their turns. A page
// opened meanwhile lives in the canvas's new scene and never meets the old one.

#include "platform/Clock.h"
#include "view/Leftovers.h"

#include <QElapsedTimer>

#include <deque>
#include <memory>
#include <vector>

class QGraphicsItem;
class QGraphicsScene;

namespace view {

class PageContainer;

class PageDisposal {
 public:
  // Milliseconds of freeing per turn of the event loop.
  static constexpr double SLICE_MS = 3;
  // Milliseconds from a page's hand-over to the first slice.
  static constexpr double FIRST_DELAY_MS = 50;

  PageDisposal() = default;
  ~PageDisposal();
  PageDisposal(const PageDisposal&) = delete;
  PageDisposal& operator=(const PageDisposal&) = delete;

  // Takes `scene`, which holds nothing but `page` any more (and which no view shows), with
  // what the canvas's indexes held for that page, and frees them all on later turns. The
  // page's element views are retired first: nothing they still had queued runs.
  void take(QGraphicsScene* scene, PageContainer* page, std::vector<std::unique_ptr<Leftovers>> leftovers = {});
  // Frees for about `budgetMs` (at least one view); true while something is left.
  bool freeSome(double budgetMs);
  // Frees everything now (the program ends).
  void freeAll();
  bool isEmpty() const { return pages_.empty(); }
  // Element views still waiting to be freed.
  size_t viewsLeft() const;

 private:
  struct Retired {
    std::unique_ptr<QGraphicsScene> scene;
    PageContainer* page = nullptr;
    // The page's views, freed from the last: each then leaves the end of its run's list.
    std::vector<QGraphicsItem*> views;
    std::vector<std::unique_ptr<Leftovers>> leftovers;
  };
  void schedule(double delayMs = 0);
  // Frees the last part of the first page; false when the page is all gone.
  bool freeStep(Retired& r);
  static void settleFreedMemory();

  std::deque<Retired> pages_;
  platform::Clock::TimerId timer_ = 0;
};

}  // namespace view
