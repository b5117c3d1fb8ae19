#include "svg/StringUtil.h"

#include <algorithm>

namespace svg {

std::string StringUtil::ltrim(std::string_view text, char c) {
  size_t i = 0;
  while (i < text.size() && text[i] == c) ++i;
  return std::string(text.substr(i));
}

std::string StringUtil::rtrim(std::string_view text, char c) {
  size_t n = text.size();
  while (n > 0 && text[n - 1] == c) --n;
  return std::string(text.substr(0, n));
}

std::string StringUtil::trim(std::string_view text, char c) { return ltrim(rtrim(text, c), c); }

std::string StringUtil::replace(std::string_view text, std::string_view what, std::string_view with) {
  if (what.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (true) {
    size_t at = text.find(what, i);
    if (at == std::string_view::npos) break;
    out.append(text.substr(i, at - i));
    out.append(with);
    i = at + what.size();
  }
  out.append(text.substr(i));
  return out;
}

std::string StringUtil::shrinkSequencesOf(std::string_view text, char c) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    if (ch == c && !out.empty() && out.back() == c) continue;
    out += ch;
  }
  return out;
}

std::vector<std::string> StringUtil::split(std::string_view text, char c) {
  std::vector<std::string> out;
  size_t i = 0;
  while (true) {
    size_t at = text.find(c, i);
    if (at == std::string_view::npos) {
      out.emplace_back(text.substr(i));
      break;
    }
    out.emplace_back(text.substr(i, at - i));
    i = at + 1;
  }
  return out;
}

std::string StringUtil::toLower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch + 32) : static_cast<char>(ch); });
  return out;
}

}  // namespace svg
