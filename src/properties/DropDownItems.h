#pragma once

// The item records of the panels' drop-downs.

#include "platform/Value.h"

#include <string>
#include <vector>

namespace properties {

inline platform::Value dropDownItem(const std::string& label, const std::string& icon, const std::string& data) {
  platform::Record r{{"label", label}, {"data", data}};
  if (!icon.empty()) r["icon"] = icon;
  return platform::Value(std::move(r));
}

// The row whose `data` equals the value; `fallback` when no row holds it.
inline int rowOf(const std::vector<std::string>& rows, const std::string& value, int fallback = 0) {
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i] == value) return static_cast<int>(i);
  return fallback;
}

}  // namespace properties
