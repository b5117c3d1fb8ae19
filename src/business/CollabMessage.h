#pragma once

// The wire form of a collaboration message: the body is a JSON object of the message's
// fields, the header `docId` travels beside it. Reading is strict: every body comes from
// another client and is checked field by field before anything acts on it.

#include "platform/Value.h"
#include "view/services/EditorServices.h"

#include <QJsonObject>

#include <optional>
#include <string>
#include <vector>

namespace business {

// The JSON text of a record (records become objects, arrays arrays, none null).
std::string toJson(const platform::Record& body);

// The body as an object; nothing for text that is no JSON object.
std::optional<QJsonObject> parseBody(const std::string& text);

// A string field; nothing when missing or of another type.
std::optional<std::string> textField(const QJsonObject& o, const char* name);

// A list of strings; nothing when missing, of another type or holding a non-string.
std::optional<std::vector<std::string>> textList(const QJsonObject& o, const char* name);

// A list of boxes, each a record of finite numbers (`x`, `y`, and with `withSize` also
// `width` and `height`) or an empty entry (null or an empty record); nothing when any
// entry is malformed.
std::optional<std::vector<std::optional<view::Box>>> boxList(const QJsonObject& o, const char* name, bool withSize);

// The topic of a document: "Diagrams/<docId>", only for ids made of letters, digits, "-"
// and "_".
std::optional<std::string> topicFor(const std::string& docId);

// Every user publishes on a topic of their own below the document's, "Diagrams/<docId>/<user
// name>", so that a broker can let a client publish only under its own user name (see the
// README). Nothing for an id topicFor refuses, or for a user name that cannot be one topic
// level (empty, longer than 200 bytes, or holding "/", "+", "#" or a control character).
std::optional<std::string> senderTopicFor(const std::string& docId, const std::string& userName);
// What a client of the document subscribes to: the topics of all its users.
std::optional<std::string> subscriptionFor(const std::string& docId);
// The user name a message's topic names as its sender: the level after the document's topic;
// nothing for a topic of another document or of another shape.
std::optional<std::string> senderOfTopic(const std::string& topic, const std::string& docId);

}  // namespace business
