#pragma once

// One command of parsed path data: its letter and the numbers that follow it, ungrouped.

#include <string>
#include <vector>

namespace svg {

struct PathCommand {
  std::string type;
  std::vector<double> args;

  PathCommand() = default;
  explicit PathCommand(std::string t, std::vector<double> a = {}) : type(std::move(t)), args(std::move(a)) {}
  bool operator==(const PathCommand&) const = default;
};

}  // namespace svg
