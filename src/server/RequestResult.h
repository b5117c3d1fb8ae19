#pragma once

// The record that every server request yields, and the helpers that carry it in an
// event's payload (as platform::Value::object(RequestResultPtr)).

#include "model/services/RequestServices.h"
#include "platform/Event.h"
#include "platform/Value.h"

#include <memory>
#include <string>

namespace server {

using RequestResult = services::RequestResult;
using RequestResultPtr = services::RequestResultPtr;

inline platform::Value toValue(const RequestResultPtr& result) { return platform::Value::object(result); }
// The RequestResult carried by a payload, or null when it carries none.
inline RequestResultPtr resultOf(const platform::Value& payload) { return payload.as<RequestResultPtr>(); }
inline RequestResultPtr resultOf(const platform::Event& event) { return resultOf(event.data()); }

// A failed record without an answer.
RequestResultPtr faultResult(const std::string& type, const std::string& message);

}  // namespace server
