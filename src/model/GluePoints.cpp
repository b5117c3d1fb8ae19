#include "model/GluePoints.h"

#include <algorithm>

#include "platform/NumberText.h"

namespace model {

std::vector<GluePoint> readGluePoints(std::string_view text) {
  std::vector<GluePoint> out;
  // Each point takes at least one blank-separated item: room for all of them at once.
  out.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), ' ')) + 1);
  forEachGluePoint(text, [&out](std::string_view x, std::string_view y, int item) {
    out.push_back({platform::parseNumber(x), platform::parseNumber(y), item});
  });
  return out;
}

std::size_t countGluePoints(std::string_view text) {
  std::size_t n = 0;
  forEachGluePoint(text, [&n](std::string_view, std::string_view, int) { ++n; });
  return n;
}

}  // namespace model
