#pragma once

// A dynamically typed value: the payload of events, the fields of plain records and the
// arguments of continuations. Records, arrays and functions are held by reference, so a
// copied Value refers to the same record (an event and its clone share their payload).

#include <pugixml.hpp>

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace platform {

class Value;
using Record = std::map<std::string, Value>;
using Array = std::vector<Value>;
using Function = std::function<void(const Array&)>;

class Value {
 public:
  enum class Kind { None, Bool, Number, Text, Xml, Object, Record, Array, Function };

  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool b) : v_(b) {}
  Value(int n) : v_(static_cast<double>(n)) {}
  Value(long n) : v_(static_cast<double>(n)) {}
  Value(long long n) : v_(static_cast<double>(n)) {}
  Value(unsigned n) : v_(static_cast<double>(n)) {}
  Value(unsigned long n) : v_(static_cast<double>(n)) {}
  Value(double n) : v_(n) {}
  Value(const char* s) : v_(std::string(s)) {}
  Value(std::string s) : v_(std::move(s)) {}
  Value(pugi::xml_node n) : v_(n) {}
  Value(Record r) : v_(std::make_shared<platform::Record>(std::move(r))) {}
  Value(Array a) : v_(std::make_shared<platform::Array>(std::move(a))) {}
  Value(Function f) : v_(std::make_shared<platform::Function>(std::move(f))) {}

  // Any other object (a view, a widget, a bitmap) travels as a typed pointer or value.
  template <typename T>
  static Value object(T obj) {
    Value v;
    v.v_ = std::make_shared<std::any>(std::move(obj));
    return v;
  }

  Kind kind() const { return static_cast<Kind>(v_.index()); }
  bool isNone() const { return kind() == Kind::None; }
  bool isBool() const { return kind() == Kind::Bool; }
  bool isNumber() const { return kind() == Kind::Number; }
  bool isText() const { return kind() == Kind::Text; }
  bool isXml() const { return kind() == Kind::Xml; }
  bool isObject() const { return kind() == Kind::Object; }
  bool isRecord() const { return kind() == Kind::Record; }
  bool isArray() const { return kind() == Kind::Array; }
  bool isFunction() const { return kind() == Kind::Function; }

  // Conversions give the neutral value of the asked kind when the value is of another kind.
  bool toBool() const;
  double toNumber() const;
  std::string toText() const;
  pugi::xml_node toXml() const;
  // The text itself, without a copy; null when the value is no text.
  const std::string* textIf() const { return std::get_if<std::string>(&v_); }

  template <typename T>
  T as() const {
    if (auto* p = std::get_if<std::shared_ptr<std::any>>(&v_)) {
      if (auto* t = std::any_cast<T>(p->get())) return *t;
    }
    return T{};
  }

  // Record access: a missing field, or a value that is no record, reads as none.
  bool has(const std::string& key) const;
  Value get(const std::string& key) const;
  Value operator[](const std::string& key) const { return get(key); }
  // Sets a field; a value that is no record becomes an empty record first.
  void set(const std::string& key, Value value);
  platform::Record* record() const;

  platform::Array* array() const;
  void call(const Array& args = {}) const;

  // Same kind and same content; records, arrays, objects and functions compare by identity.
  bool operator==(const Value& other) const;

 private:
  std::variant<std::monostate, bool, double, std::string, pugi::xml_node, std::shared_ptr<std::any>,
               std::shared_ptr<platform::Record>, std::shared_ptr<platform::Array>,
               std::shared_ptr<platform::Function>>
      v_;
};

}  // namespace platform
