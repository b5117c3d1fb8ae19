// Times the check of another user's addition against the document limits on pages of
// 1,000 to 49,000 shapes: one shape added, and 1,000 added at once. The check walks the
// page's top level and needs the size of the content the page would save: the first check
// measures it (its cost grows with the page), the checks within the next second use the
// estimate.

#include "business/PeerLimits.h"
#include "platform/Xml.h"

#include <pugixml.hpp>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::string shape(int i) {
  return "<svg xmlns:kv=\"http://www.vexa.com/diagrams/kv\" kv:id=\"r" + std::to_string(i) +
         "\" type=\"shape\" name=\"Rectangle\" x=\"" + std::to_string(i % 1000 * 130) + "\" y=\"" +
         std::to_string(i / 1000 * 90) +
         "\" width=\"120\" height=\"80\" gluepoints=\"0,40 60,0 120,40 60,80\" fill=\"0xFFFFFF\" stroke=\"0\" "
         "stroke-width=\"2\"><g transform=\"translate(0,0)\"><g transform=\"translate(0,0)\"><rect width=\"120\" "
         "height=\"80\" fill=\"#FFFFFF\" stroke=\"#000000\"/></g></g></svg>";
}

std::string page(int shapes) {
  std::string out =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:kv=\"http://www.vexa.com/diagrams/kv\"><style/><defs/>"
      "<g kv:id=\"0\" kv:name=\"page\"/>";
  for (int i = 0; i < shapes; ++i) out += shape(i);
  return out + "</svg>";
}

}  // namespace

int main() {
  for (int shapes : {1000, 10000, 49000}) {
    platform::xml::ParseResult open = platform::xml::parse(page(shapes));
    if (!open) return 1;
    for (int added : {1, 1000}) {
      std::vector<std::unique_ptr<pugi::xml_document>> holders;
      std::vector<pugi::xml_node> elements;
      for (int i = 0; i < added; ++i) {
        holders.push_back(platform::xml::parse(shape(100000 + i)).doc);
        elements.push_back(holders.back()->document_element());
      }
      model::PageSizeEstimate size;
      auto t0 = Clock::now();
      std::string reason = business::checkPeerAddition(open.root(), elements, size);
      auto t1 = Clock::now();
      const int runs = 20;
      for (int r = 0; r < runs; ++r) reason = business::checkPeerAddition(open.root(), elements, size);
      auto t2 = Clock::now();
      auto ms = [](Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
      std::printf("page of %5d shapes (%5zu KB), %4d added: first check %7.2f ms, then %6.2f ms each (%d measures)  %s\n",
                  shapes, platform::xml::serializedSize(open.root()) / 1024, added, ms(t0, t1), ms(t1, t2) / runs,
                  size.measures(), reason.empty() ? "taken" : reason.c_str());
    }
  }
  return 0;
}
