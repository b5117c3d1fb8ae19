#pragma once

// What a page leaves behind in the canvas's own indexes when the canvas lets go of it: tens of
// thousands of entries for a large page, which take as long to free as a close may take in
// all. They are freed in parts on later turns of the event loop, with the page's views.

#include <cstddef>
#include <vector>

namespace view {

class Leftovers {
 public:
  virtual ~Leftovers() = default;
  // Frees about `count` entries; false once everything is freed.
  virtual bool freeSome(size_t count) = 0;

 protected:
  // Frees up to `count` entries of a container from its end (a vector) or its start (a hash
  // table); returns how many went.
  template <class T>
  static size_t releaseSome(std::vector<T>& list, size_t count) {
    size_t n = 0;
    for (; n < count && !list.empty(); ++n) list.pop_back();
    if (list.empty()) std::vector<T>().swap(list);
    return n;
  }
  template <class Table>
  static size_t releaseSome(Table& table, size_t count) {
    size_t n = 0;
    for (; n < count && !table.empty(); ++n) table.erase(table.begin());
    return n;
  }
  // Frees up to `count` entries of the containers, one container after the other; true while
  // any of them holds something.
  template <class... Containers>
  static bool releaseInTurn(size_t count, Containers&... containers) {
    size_t left = count;
    ((left -= releaseSome(containers, left)), ...);
    return !(containers.empty() && ...);
  }
};

}  // namespace view
