/*
 * Turns message records into compact JSON text, reads fields back out of JSON that another client
 * wrote, and builds and takes apart the topics those messages travel on. The readers return an
 * empty optional for a value of the wrong type, so a caller can read several fields and refuse the
 * message with one test. The topic functions build on topicFor, whose result is the prefix that
 * senderTopicFor and subscriptionFor extend and senderOfTopic strips off. No state is kept between
 * calls.
 */
#include "business/CollabMessage.h"

#include "business/CollabConstants.h"
#include "platform/Xml.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

#include <cmath>

namespace business {

namespace {

// The outermost value has depth 0; a value nested at depth 33 or more becomes null, which bounds
// the recursion.
QJsonValue toJsonValue(const platform::Value& v, int depth = 0) {
  if (depth > 32) return QJsonValue();
  switch (v.kind()) {
    case platform::Value::Kind::Bool:
      return v.toBool();
    case platform::Value::Kind::Number:
      return v.toNumber();
    case platform::Value::Kind::Text:
      return QString::fromStdString(v.toText());
    // XML travels as a JSON string, so the receiver has to parse it again.
    case platform::Value::Kind::Xml:
      return QString::fromStdString(platform::xml::serialize(v.toXml()));
    case platform::Value::Kind::Record: {
      QJsonObject o;
      for (const auto& [k, field] : *v.record()) o.insert(QString::fromStdString(k), toJsonValue(field, depth + 1));
      return o;
    }
    case platform::Value::Kind::Array: {
      QJsonArray a;
      for (const auto& item : *v.array()) a.append(toJsonValue(item, depth + 1));
      return a;
    }
    default:
      return QJsonValue();
  }
}

// Page units: anything beyond this is no position a page can hold.
constexpr double kMaxCoordinate = 1e7;

// No conversion is tried: the string "12" is refused, while 1e7 itself still passes.
std::optional<double> number(const QJsonObject& o, const char* name) {
  QJsonValue v = o.value(name);
  if (!v.isDouble()) return std::nullopt;
  double d = v.toDouble();
  if (!std::isfinite(d) || std::fabs(d) > kMaxCoordinate) return std::nullopt;
  return d;
}

}  // namespace

std::string toJson(const platform::Record& body) {
  QJsonObject o = toJsonValue(platform::Value(body)).toObject();
  return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
}

std::optional<QJsonObject> parseBody(const std::string& text) {
  QJsonParseError error{};
  QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
  if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
  return doc.object();
}

std::optional<std::string> textField(const QJsonObject& o, const char* name) {
  QJsonValue v = o.value(name);
  if (!v.isString()) return std::nullopt;
  return v.toString().toStdString();
}

std::optional<std::vector<std::string>> textList(const QJsonObject& o, const char* name) {
  QJsonValue v = o.value(name);
  if (!v.isArray()) return std::nullopt;
  std::vector<std::string> out;
  // One bad entry refuses the whole list, since skipping it would shift later entries against the
  // lists they are paired with. An empty array gives an empty list, not a failure.
  for (const QJsonValue& item : v.toArray()) {
    if (!item.isString()) return std::nullopt;
    out.push_back(item.toString().toStdString());
  }
  return out;
}

std::optional<std::vector<std::optional<view::Box>>> boxList(const QJsonObject& o, const char* name, bool withSize) {
  QJsonValue v = o.value(name);
  if (!v.isArray()) return std::nullopt;
  std::vector<std::optional<view::Box>> out;
  for (const QJsonValue& item : v.toArray()) {
    // An empty entry keeps its place as an unset optional, so box i still belongs to id i.
    if (item.isNull() || (item.isObject() && item.toObject().isEmpty())) {
      out.emplace_back();
      continue;
    }
    if (!item.isObject()) return std::nullopt;
    QJsonObject b = item.toObject();
    auto x = number(b, "x");
    auto y = number(b, "y");
    if (!x || !y) return std::nullopt;
    if (!withSize) {
      out.emplace_back(view::Box::position(*x, *y));
      continue;
    }
    auto w = number(b, "width");
    auto h = number(b, "height");
    if (!w || !h) return std::nullopt;
    out.emplace_back(view::Box::full(*x, *y, *w, *h));
  }
  return out;
}

std::optional<std::string> topicFor(const std::string& docId) {
  if (docId.empty() || docId.size() > 200) return std::nullopt;
  // With "/", "+" and "#" excluded, the id stays a single topic level and cannot act as a
  // wildcard.
  for (unsigned char c : docId)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
      return std::nullopt;
  return std::string(CollabConstants::DESTINATION) + "/" + docId;
}

namespace {

// Bytes from 0x80 up pass, so user names in UTF-8 are allowed.
bool isTopicLevel(const std::string& name) {
  if (name.empty() || name.size() > 200) return false;
  for (unsigned char c : name)
    if (c == '/' || c == '+' || c == '#' || c < 0x20 || c == 0x7f) return false;
  return true;
}

}  // namespace

std::optional<std::string> senderTopicFor(const std::string& docId, const std::string& userName) {
  std::optional<std::string> topic = topicFor(docId);
  if (!topic || !isTopicLevel(userName)) return std::nullopt;
  return *topic + "/" + userName;
}

std::optional<std::string> subscriptionFor(const std::string& docId) {
  std::optional<std::string> topic = topicFor(docId);
  if (!topic) return std::nullopt;
  return *topic + "/+";
}

std::optional<std::string> senderOfTopic(const std::string& topic, const std::string& docId) {
  std::optional<std::string> base = topicFor(docId);
  // The length test comes first so that indexing the separator is valid and at least one character
  // follows it. For id "d1" the base has 11 characters: "Diagrams/d1/ann" yields "ann", while
  // "Diagrams/d12/ann" fails because character 11 is "2".
  if (!base || topic.size() <= base->size() + 1 || topic.compare(0, base->size(), *base) != 0 ||
      topic[base->size()] != '/')
    return std::nullopt;
  std::string sender = topic.substr(base->size() + 1);
  if (!isTopicLevel(sender)) return std::nullopt;
  return sender;
}

}  // namespace business
