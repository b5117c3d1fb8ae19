#pragma once

// The action names of the collaboration messages that this editor sends or handles.

namespace business::CollabConstants {

inline constexpr const char* DOC_OPEN = "DocOpen";
inline constexpr const char* DOC_CLOSE = "DocClose";
inline constexpr const char* INFO = "info";
inline constexpr const char* INVITE_ACCEPTED_BY_CONSUMER = "InviteAcceptedByConsumer";
inline constexpr const char* INVITE_REJECTED_BY_CONSUMER = "InviteRejectedByConsumer";
inline constexpr const char* OPERATION_ADD_CONTROL = "AddControlOperation";
inline constexpr const char* OPERATION_DELETE_CONTROL = "DeleteControlOperation";
inline constexpr const char* OPERATION_MOVE = "MoveOperation";
inline constexpr const char* OPERATION_SCALE = "ScaleOperation";
inline constexpr const char* OPERATION_PROPERTY_CHANGE = "PropertyChangeOperation";
inline constexpr const char* OPERATION_TEXT_CHANGE = "TextChangeOperation";
inline constexpr const char* OPERATION_LOCK_CONTROL = "LockControlOperation";

// The destination every client of a document publishes and subscribes on.
inline constexpr const char* DESTINATION = "Diagrams";
inline constexpr const char* PRESENCE_TEXT = "Another user has updated this document";
inline constexpr const char* INFO_TEXT = "Doc Open";
inline constexpr const char* TIP_KEY = "User Alert";

}  // namespace business::CollabConstants
