#pragma once

// A lower subsystem calls up into a higher one through a small interface that it owns;
// the higher subsystem registers its implementation at start-up (tests register doubles).

namespace services {

template <typename Interface>
class ServiceSlot {
 public:
  static Interface* get() { return slot(); }
  static void set(Interface* implementation) { slot() = implementation; }

 private:
  static Interface*& slot() {
    static Interface* current = nullptr;
    return current;
  }
};

}  // namespace services
