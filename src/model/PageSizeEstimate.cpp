/*
 * Estimates a page's serialized size as the last full measurement plus the bytes accepted since,
 * and hands that figure to checkAddition through a callback.
 */
#include "model/PageSizeEstimate.h"

#include "model/DocumentLimits.h"
#include "platform/Clock.h"
#include "platform/Xml.h"

namespace model {

std::uint64_t PageSizeEstimate::current(const pugi::xml_node& page, std::uint64_t adding, std::uint64_t limit) {
  const double now = platform::Clock::instance().now();
  // With a 10 MiB limit and the 1 MiB margin, an estimate plus `adding` above 9 MiB forces a fresh
  // measurement.
  if (page != page_ || measures_ == 0 || now - at_ >= kMaxAgeMs || measured_ + added_ + adding + kMargin > limit) {
    page_ = page;
    measured_ = platform::xml::serializedSize(page);
    added_ = 0;
    at_ = now;
    ++measures_;
  }
  return measured_ + added_;
}

std::string PageSizeEstimate::check(const pugi::xml_node& page, const std::vector<pugi::xml_node>& elements) {
  const DocumentLimits limits = DocumentLimits::current();
  std::uint64_t adding = 0;
  for (const pugi::xml_node& e : elements) adding += platform::xml::serializedSize(e);
  std::string reason =
      checkAddition(page, elements, limits, [&] { return current(page, adding, limits.maxContentBytes); });
  // Counted after the check, because a new measurement inside the callback zeroes `added_`;
  // refused elements stay out.
  if (reason.empty()) added(adding);
  return reason;
}

}  // namespace model
