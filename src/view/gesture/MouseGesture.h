#pragma once

// The stroke recogniser. While a finger is down it samples the pointer every 20 ms and
// turns each step longer than 8 pixels into one of eight direction codes (0 right, then
// clockwise on screen: 1 down-right, 2 down, 3 down-left, 4 left, 5 up-left, 6 up,
// 7 up-right). At the lift it compares the codes with every registered template by a
// warped-path distance, so only the order of directions matters, not the speed or the
// length of each segment. The nearest template within 20 wins (among equally near ones
// the one registered first) and its label is reported in "gestureMatch"; otherwise
// "noMatch". The recogniser knows nothing of shapes: its owner registers templates and
// acts on the label.
//
// The zone is the area whose pointer is sampled and whose "mouseUp" ends a capture (the
// canvas). It must outlive the recogniser. A lift that the zone does not report (a
// release over a control above it) does not end the capture.
//
// Events sent by the recogniser itself (GestureEvent, none bubbles): "startCapture"
// (data true), "capturing" at every tick, then at the lift "gestureMatch" or "noMatch",
// always followed by "stopCapture".

#include "platform/Clock.h"
#include "platform/EventDispatcher.h"
#include "platform/Matrix.h"
#include "platform/Value.h"

#include <pugixml.hpp>

#include <array>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace view {

class MouseGesture : public platform::EventDispatcher {
 public:
  static constexpr int DEFAULT_NB_SECTORS = 8;
  static constexpr int DEFAULT_TIME_STEP = 20;   // sampling period, ms
  static constexpr int DEFAULT_PRECISION = 8;    // a step must be longer than this, px
  static constexpr int DEFAULT_FIABILITY = 30;   // largest distance of a candidate
  static constexpr int MAX_MATCH_DISTANCE = 20;  // largest distance that can win
  static constexpr int IMPOSSIBLE = 100000;      // distance of an impossible alignment
  // Code of the tap mark, the "." that opens a tap template.
  static constexpr std::int8_t TAP_MARK = -1;
  // Hundredths of a turn in the direction table.
  static constexpr int ANGLE_STEPS = 100;

  using Codes = std::vector<std::int8_t>;
  struct Template {
    platform::Value datas;  // the label reported
    Codes moves;            // direction codes, or the tap mark alone
  };
  struct Match {
    bool matched = false;
    platform::Value datas;
    unsigned fiability = 0;
    int index = -1;  // position of the winning template in gestures()
  };

  // The zone's pointer position in the zone's coordinates.
  using PointerPosition = std::function<platform::Point()>;

  MouseGesture(platform::EventDispatcher& zone, PointerPosition pointer);
  // A zone that tells its own pointer position, such as the canvas.
  template <class Zone>
    requires std::derived_from<Zone, platform::EventDispatcher> && requires(const Zone& z) {
      { z.mouseX() } -> std::convertible_to<double>;
      { z.mouseY() } -> std::convertible_to<double>;
    }
  explicit MouseGesture(Zone& zone)
      : MouseGesture(static_cast<platform::EventDispatcher&>(zone),
                     [&zone] { return platform::Point{zone.mouseX(), zone.mouseY()}; }) {}
  ~MouseGesture() override;

  // Appends one template: the label and one code per character of `directions` ("0" to
  // "7"; a leading "." makes a tap template). A string that is empty or holds any other
  // character (or a "." after the first place) is refused and false returned.
  bool addGesture(platform::Value datas, std::string_view directions);
  const std::vector<Template>& gestures() const { return gestures_; }

  // Starts a capture at the current pointer position (the press event itself is not
  // read); a capture in progress starts afresh.
  void startCapture();
  void startCapture(const platform::Event&) { startCapture(); }
  // Abandons a capture without any result.
  void clearAll();
  // Stops listening for the lift on the zone.
  void removeEvents();

  bool isCapturing() const { return timer_ != 0; }
  const Codes& moves() const { return moves_; }
  platform::Point lastPoint() const { return {double(lastX_), double(lastY_)}; }

  // ---- The recognition steps, usable on their own --------------------------------------
  // Direction code of a step in whole pixels (not checked against the precision).
  int directionCode(int dx, int dy) const;
  const std::array<std::int8_t, ANGLE_STEPS>& anglesMap() const { return anglesMap_; }
  double sectorRad() const { return sectorRad_; }
  // Sectors between two directions counted the shorter way, 0 to 4.
  static int difAngle(int p, int q);
  // Warped-path distance between a template and captured codes.
  static int costLeven(const Codes& templ, const Codes& moves);
  // The template that wins against these codes, by registration order on ties.
  Match matchGesture(const Codes& moves) const;

 private:
  void buildAnglesMap();
  void captureHandler();
  void stopCapture();
  void addMove(int dx, int dy);
  // costLeven, given up as soon as the result must exceed `bound` (then any value above
  // `bound` is returned).
  static int boundedCost(const Codes& templ, const Codes& moves, int bound, std::vector<int>& column);
  // Which directions a code sequence holds, and how often: enough for a cheap lower bound
  // of the distance that rules most templates out before the table is filled.
  struct Profile {
    unsigned set = 0;
    std::array<int, DEFAULT_NB_SECTORS> count{};
  };
  static Profile profile(const Codes& codes);
  static int lowerBound(const Profile& templ, const Profile& moves);

  platform::EventDispatcher* mouseZone_;
  PointerPosition pointer_;
  std::vector<Template> gestures_;
  std::vector<Profile> profiles_;  // one per template
  Codes moves_;
  int lastX_ = 0;
  int lastY_ = 0;
  platform::Clock::TimerId timer_ = 0;
  bool listening_ = false;
  double sectorRad_ = 0;
  std::array<std::int8_t, ANGLE_STEPS> anglesMap_{};
  mutable std::vector<int> scratch_;
  std::shared_ptr<bool> alive_;
};

// Registers the templates of a gesture library (root `tarvex`, one `gesture` per label;
// each element child of a gesture gives one template in its `id`). A gesture takes part
// when its `multipleaction` is "false", or when that is neither "true" nor "false" and
// its `allaction` is "true". Returns the number of templates registered.
int addGestureLibrary(MouseGesture& recogniser, pugi::xml_node library);
// Registers the built-in gesture library held by the document model.
int addBuiltInGestures(MouseGesture& recogniser);

}  // namespace view
