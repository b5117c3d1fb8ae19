#pragma once

// What the edit operations need of the collaboration client: whether another user is
// present, and the sending of an operation's payload. Until the client registers itself,
// nothing is published.

#include "model/services/ServiceSlot.h"
#include "platform/Value.h"

namespace operations {

class CollaborationPublisher {
 public:
  virtual ~CollaborationPublisher() = default;
  // True while another user of the same server document is present.
  virtual bool boolVexaUpdate() = 0;
  virtual void sendOperation(const platform::Record& payload) = 0;
};

using Collaboration = services::ServiceSlot<CollaborationPublisher>;

}  // namespace operations
