#pragma once

// The singletons' construction guard (design.md): a class keeps one private static
// SingletonKey and passes it to its own constructor from `instance()`; a constructor
// called with any other key throws std::logic_error with the class's exact text.
//
//   class Foo {
//    public:
//     static Foo& instance() { static Foo foo(key()); return foo; }
//     explicit Foo(const model::SingletonKey& k) { model::SingletonKey::check(k, key(), "Invalid ..."); }
//    private:
//     static const model::SingletonKey& key() { static const model::SingletonKey k; return k; }
//   };

#include <stdexcept>

namespace model {

struct SingletonKey {
  static void check(const SingletonKey& given, const SingletonKey& own, const char* message) {
    if (&given != &own) throw std::logic_error(message);
  }
};

}  // namespace model
