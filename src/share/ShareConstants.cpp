/*
 * Resolves the sharing names and addresses that a deployment can configure, and tells the group
 * entries of a share list from real addresses. Settings are looked up at each call, so a change in
 * the model takes effect at the next one.
 */
#include "share/ShareConstants.h"

#include "model/ManageModel.h"
#include "platform/net/UrlEncoding.h"

namespace share {

namespace {
std::string setting(const std::string& name, const std::string& fallback) {
  const auto& s = model::ManageModel::instance().appSettings;
  // A setting that is present but empty counts as missing.
  auto it = s.find(name);
  return it == s.end() || it->second.empty() ? fallback : it->second;
}
// A host setting without a trailing "/".
std::string host(const std::string& name, const std::string& fallback) {
  // Trailing slashes are cut because the callers append a path that starts with one.
  std::string h = setting(name, fallback);
  while (!h.empty() && h.back() == '/') h.pop_back();
  return h;
}
}  // namespace

// Returns a reference to one static string that every call rewrites; copy it to keep a value
// across a settings change.
const std::string& ShareConstants::STR_USER_PUBLIC_ID() {
  static std::string value;
  value = setting("publicuser", "public@internet.user");
  return value;
}

std::string ShareConstants::displayName(const std::string& mailId) {
  if (mailId == STR_USER_REGISTERED_ID) return STR_USER_REGISTERED;
  if (mailId == STR_USER_PUBLIC_ID()) return STR_USER_PUBLIC;
  return mailId;
}

bool ShareConstants::isGroupKey(const std::string& mailId) {
  return mailId == STR_USER_REGISTERED_ID || mailId == STR_USER_PUBLIC_ID();
}

std::string ShareOptionsConstants::STR_URL_TWITTER_SHARE() {
  return host("statusposthost", "https://twitter.com") + "/home/?status=" + platform::net::percentEncode(STR_CHECK_THIS_OUT);
}

std::string ShareOptionsConstants::STR_URL_FACEBOOK_SHARE() {
  // Ends with an open "u" parameter, to which the caller appends the encoded address to share.
  return host("sharerhost", "https://www.facebook.com") + "/sharer.php?t=" + platform::net::percentEncode(STR_CHECK_THIS_OUT) +
         "&u=";
}

}  // namespace share
