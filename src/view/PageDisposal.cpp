#include "view/PageDisposal.h"

#include "svg/DrawSVG.h"
#include "view/PageContainer.h"

#include <QGraphicsItem>
#include <QGraphicsScene>

#include <cstdlib>

namespace view {

namespace {
// Index entries freed between two looks at the time.
constexpr size_t kEntriesPerStep = 32;
// How often within a slice the freed memory is settled.
constexpr qint64 kSettleNs = 1000000;
}  // namespace

PageDisposal::~PageDisposal() {
  if (timer_) platform::Clock::instance().clear(timer_);
  timer_ = 0;
  freeAll();
}

void PageDisposal::take(QGraphicsScene* scene, PageContainer* page, std::vector<std::unique_ptr<Leftovers>> leftovers) {
  if (!scene) return;
  Retired r;
  scene->setParent(nullptr);
  r.scene.reset(scene);
  r.page = page;
  r.leftovers = std::move(leftovers);
  if (page) {
    r.views = page->views();
    for (QGraphicsItem* item : r.views)
      if (auto* v = qgraphicsitem_cast<svg::DrawSVG*>(item)) v->retire();
  }
  pages_.push_back(std::move(r));
  // The first slice waits for what the close shows to be painted.
  schedule(FIRST_DELAY_MS);
}

void PageDisposal::schedule(double delayMs) {
  platform::Clock& clock = platform::Clock::instance();
  // Pending callbacks are dropped when a program ends in a test process: a later page
  // starts the freeing again.
  if (timer_ && clock.isPending(timer_)) return;
  timer_ = 0;
  if (pages_.empty()) return;
  timer_ = clock.setTimeout(delayMs, [this] {
    timer_ = 0;
    if (freeSome(SLICE_MS)) schedule();
  });
}

bool PageDisposal::freeStep(Retired& r) {
  if (!r.views.empty()) {
    QGraphicsItem* last = r.views.back();
    r.views.pop_back();
    delete last;
    return true;
  }
  while (!r.leftovers.empty()) {
    if (r.leftovers.back()->freeSome(kEntriesPerStep)) return true;
    r.leftovers.pop_back();
  }
  if (r.page) {
    delete r.page;
    r.page = nullptr;
    return true;
  }
  r.scene.reset();
  return false;
}

void PageDisposal::settleFreedMemory() {
  // The C library sorts the small blocks freed since its last large request into its free
  // lists when a large block is next asked for; without this request that work, which grows
  // with every slice, falls to whatever asks next, such as the next paint of the window.
  void* volatile block = std::malloc(4096);
  std::free(block);
}

bool PageDisposal::freeSome(double budgetMs) {
  QElapsedTimer t;
  t.start();
  const qint64 budget = static_cast<qint64>(budgetMs * 1e6);
  // Settling is part of the slice's cost; done every millisecond, it stays small.
  qint64 settleAt = kSettleNs;
  while (!pages_.empty()) {
    if (!freeStep(pages_.front())) pages_.pop_front();
    if (t.nsecsElapsed() >= settleAt) {
      settleFreedMemory();
      settleAt = t.nsecsElapsed() + kSettleNs;
    }
    if (t.nsecsElapsed() >= budget) break;
  }
  settleFreedMemory();
  return !pages_.empty();
}

void PageDisposal::freeAll() {
  while (!pages_.empty())
    if (!freeStep(pages_.front())) pages_.pop_front();
}

size_t PageDisposal::viewsLeft() const {
  size_t n = 0;
  for (const Retired& r : pages_) n += r.views.size();
  return n;
}

}  // namespace view
