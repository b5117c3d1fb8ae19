#include "components/KVStyleFactory.h"

namespace components {

// The colour tables of the server's other application types have no entry for this one,
// so the accent is always white here.
std::uint32_t KVStyleFactory::getThemeColor() { return 0xFFFFFF; }

}  // namespace components
