/*
 * Reads and changes a dynamically typed value according to the alternative its variant holds.
 * kind() is the variant's index, so the std::get under each case is right only while the Kind list
 * and the variant's types keep the same order. Records, arrays and functions sit behind shared
 * pointers, so a field set through one copy shows in the others.
 */
#include "platform/Value.h"

#include "platform/NumberText.h"

namespace platform {

bool Value::toBool() const {
  switch (kind()) {
    case Kind::None: return false;
    case Kind::Bool: return std::get<bool>(v_);
    // NaN is unequal to itself, so d == d makes it false.
    case Kind::Number: { double d = std::get<double>(v_); return d == d && d != 0; }
    case Kind::Text: return !std::get<std::string>(v_).empty();
    case Kind::Xml: return static_cast<bool>(std::get<pugi::xml_node>(v_));
    default: return true;
  }
}

double Value::toNumber() const {
  switch (kind()) {
    case Kind::Bool: return std::get<bool>(v_) ? 1 : 0;
    case Kind::Number: return std::get<double>(v_);
    case Kind::Text: return parseNumber(std::get<std::string>(v_));
    default: return 0;
  }
}

std::string Value::toText() const {
  switch (kind()) {
    case Kind::Bool: return std::get<bool>(v_) ? "true" : "false";
    case Kind::Number: return formatNumber(std::get<double>(v_));
    case Kind::Text: return std::get<std::string>(v_);
    case Kind::Xml: return std::get<pugi::xml_node>(v_).text().get();
    default: return {};
  }
}

pugi::xml_node Value::toXml() const {
  if (auto* n = std::get_if<pugi::xml_node>(&v_)) return *n;
  return {};
}

platform::Record* Value::record() const {
  if (auto* r = std::get_if<std::shared_ptr<platform::Record>>(&v_)) return r->get();
  return nullptr;
}

platform::Array* Value::array() const {
  if (auto* a = std::get_if<std::shared_ptr<platform::Array>>(&v_)) return a->get();
  return nullptr;
}

bool Value::has(const std::string& key) const {
  auto* r = record();
  return r && r->count(key);
}

Value Value::get(const std::string& key) const {
  auto* r = record();
  if (!r) return {};
  auto it = r->find(key);
  return it == r->end() ? Value() : it->second;
}

void Value::set(const std::string& key, Value value) {
  // A value of another kind is replaced by a fresh record, which its earlier copies do not see; an
  // existing record is written in place.
  if (!record()) v_ = std::make_shared<platform::Record>();
  (*record())[key] = std::move(value);
}

void Value::call(const Array& args) const {
  if (auto* f = std::get_if<std::shared_ptr<platform::Function>>(&v_)) {
    // The first test guards against a null pointer, the second against an empty std::function,
    // whose call would throw.
    if (*f && **f) (**f)(args);
  }
}

bool Value::operator==(const Value& other) const {
  if (kind() != other.kind()) return false;
  return v_ == other.v_;
}

}  // namespace platform
