#include "view/gesture/MouseGesture.h"

#include "model/KVDiagramModel.h"
#include "view/events/TouchEvent.h"
#include "view/gesture/GestureEvent.h"

#include <algorithm>
#include <limits>
#include <cmath>
#include <numbers>
#include <string>

namespace view {

namespace {
constexpr double kTwoPi = 2 * std::numbers::pi;

// A pointer coordinate in whole pixels, fractions dropped. Coordinates far off any screen
// (or not numbers at all) are held to a range where the step arithmetic cannot overflow.
int wholePixels(double v) {
  if (!std::isfinite(v)) return 0;
  return static_cast<int>(std::trunc(std::clamp(v, -1e9, 1e9)));
}
}  // namespace

MouseGesture::MouseGesture(platform::EventDispatcher& zone, PointerPosition pointer)
    : mouseZone_(&zone), pointer_(std::move(pointer)), alive_(std::make_shared<bool>(true)) {
  buildAnglesMap();
}

MouseGesture::~MouseGesture() {
  *alive_ = false;
  clearAll();
}

void MouseGesture::buildAnglesMap() {
  sectorRad_ = kTwoPi / DEFAULT_NB_SECTORS;
  // Entry i covers the hundredth of a turn that starts i hundredths after -sectorRad/2;
  // its code is floor((angle + sectorRad/2) / sectorRad) = floor(8 i / 100). Whole-number
  // arithmetic keeps the sector edges exact: even codes get 13 entries, odd codes 12.
  for (int i = 0; i < ANGLE_STEPS; ++i)
    anglesMap_[static_cast<std::size_t>(i)] = static_cast<std::int8_t>(DEFAULT_NB_SECTORS * i / ANGLE_STEPS);
}

bool MouseGesture::addGesture(platform::Value datas, std::string_view directions) {
  if (directions.empty()) return false;
  Codes codes;
  codes.reserve(directions.size());
  for (std::size_t k = 0; k < directions.size(); ++k) {
    const char c = directions[k];
    if (c == '.' && k == 0) {
      codes.push_back(TAP_MARK);
    } else if (c >= '0' && c < '0' + DEFAULT_NB_SECTORS) {
      codes.push_back(static_cast<std::int8_t>(c - '0'));
    } else {
      return false;
    }
  }
  profiles_.push_back(profile(codes));
  gestures_.push_back(Template{std::move(datas), std::move(codes)});
  return true;
}

void MouseGesture::startCapture() {
  if (!listening_) {
    mouseZone_->addEventListener(
        TouchEventTypes::MOUSE_UP, [this](platform::Event&) { stopCapture(); }, this);
    listening_ = true;
  }
  moves_.clear();
  const platform::Point p = pointer_();
  lastX_ = wholePixels(p.x);
  lastY_ = wholePixels(p.y);
  platform::Clock& clock = platform::Clock::instance();
  if (timer_ != 0) clock.clear(timer_);
  timer_ = clock.setInterval(DEFAULT_TIME_STEP, [this] { captureHandler(); });
  dispatchEvent(GestureEvent(GestureEvent::START_CAPTURE, false, false, true));
}

void MouseGesture::removeEvents() {
  if (!listening_) return;
  mouseZone_->removeEventListeners(TouchEventTypes::MOUSE_UP, this);
  listening_ = false;
}

void MouseGesture::clearAll() {
  removeEvents();
  if (timer_ != 0) {
    platform::Clock::instance().clear(timer_);
    timer_ = 0;
  }
}

void MouseGesture::captureHandler() {
  const platform::Point p = pointer_();
  const int x = wholePixels(p.x);
  const int y = wholePixels(p.y);
  const long long dx = static_cast<long long>(x) - lastX_;
  const long long dy = static_cast<long long>(y) - lastY_;
  if (dx * dx + dy * dy > static_cast<long long>(DEFAULT_PRECISION) * DEFAULT_PRECISION) {
    addMove(static_cast<int>(dx), static_cast<int>(dy));
    lastX_ = x;
    lastY_ = y;
  }
  dispatchEvent(GestureEvent(GestureEvent::CAPTURING));
}

void MouseGesture::addMove(int dx, int dy) { moves_.push_back(static_cast<std::int8_t>(directionCode(dx, dy))); }

int MouseGesture::directionCode(int dx, int dy) const {
  double v = std::atan2(double(dy), double(dx)) + sectorRad_ / 2;
  if (v < 0) v += kTwoPi;
  int i = static_cast<int>(std::floor(v / kTwoPi * ANGLE_STEPS));
  i = std::clamp(i, 0, ANGLE_STEPS - 1);
  return anglesMap_[static_cast<std::size_t>(i)];
}

int MouseGesture::difAngle(int p, int q) {
  int d = std::abs(p - q);
  if (d > DEFAULT_NB_SECTORS / 2) d = DEFAULT_NB_SECTORS - d;
  return d;
}

namespace {

using DifTable = std::array<std::array<int, MouseGesture::DEFAULT_NB_SECTORS>, MouseGesture::DEFAULT_NB_SECTORS>;
using MinTable = std::array<std::array<int, MouseGesture::DEFAULT_NB_SECTORS>, 1 << MouseGesture::DEFAULT_NB_SECTORS>;

constexpr DifTable makeDif() {
  DifTable t{};
  for (int p = 0; p < MouseGesture::DEFAULT_NB_SECTORS; ++p)
    for (int q = 0; q < MouseGesture::DEFAULT_NB_SECTORS; ++q) {
      const int d = p > q ? p - q : q - p;
      t[std::size_t(p)][std::size_t(q)] =
          d > MouseGesture::DEFAULT_NB_SECTORS / 2 ? MouseGesture::DEFAULT_NB_SECTORS - d : d;
    }
  return t;
}
constexpr DifTable kDif = makeDif();

// kNearest[set][c]: the fewest sectors between direction c and any direction of the set.
constexpr MinTable makeNearest() {
  MinTable t{};
  for (std::size_t set = 0; set < t.size(); ++set)
    for (int c = 0; c < MouseGesture::DEFAULT_NB_SECTORS; ++c) {
      int best = MouseGesture::DEFAULT_NB_SECTORS;
      for (int a = 0; a < MouseGesture::DEFAULT_NB_SECTORS; ++a)
        if (set & (1u << a)) best = std::min(best, kDif[std::size_t(a)][std::size_t(c)]);
      t[set][std::size_t(c)] = best;
    }
  return t;
}
constexpr MinTable kNearest = makeNearest();

}  // namespace

MouseGesture::Profile MouseGesture::profile(const Codes& codes) {
  Profile p;
  for (auto c : codes) {
    if (c < 0) continue;
    p.set |= 1u << c;
    ++p.count[std::size_t(c)];
  }
  return p;
}

// Every captured code and every template code sits in at least one cell of the path, and
// a cell costs at least the distance to the nearest direction on the other side.
int MouseGesture::lowerBound(const Profile& templ, const Profile& moves) {
  int byMoves = 0, byTemplate = 0;
  for (std::size_t c = 0; c < std::size_t(MouseGesture::DEFAULT_NB_SECTORS); ++c) {
    byMoves += moves.count[c] * kNearest[templ.set][c];
    byTemplate += templ.count[c] * kNearest[moves.set][c];
  }
  return std::max(byMoves, byTemplate);
}

int MouseGesture::costLeven(const Codes& templ, const Codes& moves) {
  std::vector<int> column;
  return boundedCost(templ, moves, std::numeric_limits<int>::max(), column);
}

int MouseGesture::boundedCost(const Codes& templ, const Codes& moves, int bound, std::vector<int>& column) {
  if (templ.empty()) return IMPOSSIBLE;
  if (templ.front() == TAP_MARK) return moves.empty() ? 0 : IMPOSSIBLE;
  const std::size_t n = templ.size();
  const std::size_t m = moves.size();
  if (m == 0) return IMPOSSIBLE;

  // The table W one column (one captured code) at a time: col[i] = W[i][j]. Column 0 is
  // W[0][0] = 0 above the impossible border; row 0 is the border for every later column.
  // Costs only add up along a path, so once a whole column lies above the bound the last
  // cell does too and the rest need not be computed.
  column.assign(n + 1, IMPOSSIBLE);
  int* col = column.data();
  col[0] = 0;
  for (std::size_t j = 0; j < m; ++j) {
    const auto& dif = kDif[std::size_t(moves[j])];
    int diag = col[0];  // W[i-1][j-1]
    col[0] = IMPOSSIBLE;
    int colMin = IMPOSSIBLE;
    for (std::size_t i = 1; i <= n; ++i) {
      const int left = col[i];  // W[i][j-1]
      const int w = std::min({col[i - 1], left, diag}) + dif[std::size_t(templ[i - 1])];
      diag = left;
      col[i] = w;
      colMin = std::min(colMin, w);
    }
    if (colMin > bound) return colMin;
  }
  return col[n];
}

MouseGesture::Match MouseGesture::matchGesture(const Codes& moves) const {
  Match winner;
  int best = 0;
  const Profile captured = profile(moves);
  for (std::size_t k = 0; k < gestures_.size(); ++k) {
    const Template& t = gestures_[k];
    // A template can only win with a distance within MAX_MATCH_DISTANCE and strictly below
    // the current winner's, so one that must lie beyond that is not computed to the end.
    const int bound = winner.matched ? best - 1 : MAX_MATCH_DISTANCE;
    if (bound < 0) break;
    if (t.moves.front() != TAP_MARK && !moves.empty() && lowerBound(profiles_[k], captured) > bound) continue;
    const int c = boundedCost(t.moves, moves, bound, scratch_);
    const bool candidate = c <= DEFAULT_FIABILITY;
    if (candidate && c <= MAX_MATCH_DISTANCE && (!winner.matched || c < best)) {
      winner.matched = true;
      winner.datas = t.datas;
      winner.fiability = static_cast<unsigned>(c);
      winner.index = static_cast<int>(k);
      best = c;
    }
  }
  return winner;
}

void MouseGesture::stopCapture() {
  clearAll();
  const Match result = matchGesture(moves_);
  // A handler may tear the recogniser down (sketch mode switched off on a result).
  std::shared_ptr<bool> alive = alive_;
  if (result.matched) {
    GestureEvent match(GestureEvent::GESTURE_MATCH);
    match.datas = result.datas;
    match.fiability = result.fiability;
    dispatchEvent(match);
  } else {
    dispatchEvent(GestureEvent(GestureEvent::NO_MATCH));
  }
  if (!*alive) return;
  dispatchEvent(GestureEvent(GestureEvent::STOP_CAPTURE));
}

int addGestureLibrary(MouseGesture& recogniser, pugi::xml_node library) {
  int added = 0;
  for (pugi::xml_node gesture : library.children("gesture")) {
    const std::string multiple = gesture.attribute("multipleaction").as_string();
    const bool takesPart = multiple == "false" ||
                           (multiple != "true" && std::string_view(gesture.attribute("allaction").as_string()) == "true");
    if (!takesPart) continue;
    const std::string label = gesture.attribute("label").as_string();
    for (pugi::xml_node child = gesture.first_child(); child; child = child.next_sibling()) {
      if (child.type() != pugi::node_element) continue;
      if (recogniser.addGesture(label, child.attribute("id").as_string())) ++added;
    }
  }
  return added;
}

int addBuiltInGestures(MouseGesture& recogniser) {
  return addGestureLibrary(recogniser, model::KVDiagramModel::instance().xmlGestures());
}

}  // namespace view
