#include "model/GluePoints.h"

#include "platform/NumberText.h"

namespace model {

std::vector<GluePoint> readGluePoints(std::string_view text) {
  std::vector<GluePoint> out;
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
