/*
 * Logs a user in, signs one up and logs out through a chain of requests in which one answer starts
 * the next. Login and sign-up both fetch a key first; keyAnswered() makes the credential from it
 * and sends the login or the sign-up, as isRegistration_ tells. A confirmed sign-up goes on into a
 * full login with a newly fetched key. The name and password wait in the fields between the steps,
 * so they must not change while a chain runs. The outcome reaches listeners as an event.
 */
#include "server/ValidateLogin.h"

#include "model/ManageModel.h"
#include "model/constants/KVConstants.h"
#include "model/constants/KVEventConstants.h"
#include "model/constants/ManageConstants.h"
#include "model/events/UIEvent.h"
#include "platform/net/CredentialStore.h"
#include "platform/net/UrlEncoding.h"
#include "server/ServerPaths.h"
#include "server/ValidateResponse.h"
#include "server/services/DocumentFiles.h"

namespace server {

using model::KVEventConstants;
using model::ManageConstants;
using model::ManageModel;
using platform::net::percentEncode;

const model::SingletonKey& ValidateLogin::key() {
  static const model::SingletonKey k;
  return k;
}

ValidateLogin& ValidateLogin::instance() {
  // Built at first use. key() has its own function-local static, so the key exists before the
  // object that needs it.
  static ValidateLogin login(key());
  return login;
}

ValidateLogin::ValidateLogin(const model::SingletonKey& k) {
  model::SingletonKey::check(k, key(), "Invalid Singleton access.  Use ValidateLogin._instance");
}

ValidateLogin::~ValidateLogin() = default;

void ValidateLogin::reset() {
  // The running request goes first, as its answer would otherwise set isLoggedIn again after the
  // reset.
  request_.cancel();
  isLoggedIn = false;
  userName.clear();
  password.clear();
  isRegistration_ = isSave_ = isEncrypted_ = false;
}

// Sends no form fields; the parameters travel in the URL. The member function passed in receives
// the answer and decides the chain's next step.
void ValidateLogin::post(const std::string& url, void (ValidateLogin::*answered)(const RequestResultPtr&)) {
  request_ = services::requestOnce(url, {}, [this, answered](const RequestResultPtr& result) { (this->*answered)(result); });
}

void ValidateLogin::loginUser(const std::string& name, const std::string& pass, bool save, bool encrypted) {
  userName = name;
  password = pass;
  isSave_ = save;
  isEncrypted_ = encrypted;
  isRegistration_ = false;
  getAuthKey();
}

void ValidateLogin::registerUser(const std::string& email, const std::string& pass, bool save, bool encrypted) {
  userName = email;
  password = pass;
  isSave_ = save;
  isEncrypted_ = encrypted;
  isRegistration_ = true;
  getAuthKey();
}

// Logs in again with the name and password already in the fields, so one of the methods that set
// them must have run before.
void ValidateLogin::updateLoginStatus() { loginUser(userName, password, true, true); }

// Marks the user as logged in without a request or an event. ManageModel is not touched, so no
// session id comes from this path.
void ValidateLogin::storeDBLogin(const std::string& name, const std::string& pass) {
  userName = name;
  password = pass;
  isLoggedIn = true;
}

void ValidateLogin::getAuthKey() {
  // The time stamp makes the URL differ from call to call, so that no cache answers with an old
  // key.
  post(paths::endpoint(ManageConstants::STR_URL_AUTHKEY) + "?cet=" + paths::timeStamp(), &ValidateLogin::keyAnswered);
}

void ValidateLogin::fail(const RequestResultPtr& result) {
  dispatchEvent(model::UIEvent(KVEventConstants::EVENT_LOGIN_FAILURE, false, false, toValue(result)));
}

// Failure events carry one of two payloads: fail() sends a RequestResult, this one a record with
// "type" and "message". A listener has to handle both.
void ValidateLogin::failWithText(const std::string& message) {
  platform::Record record;
  record["type"] = "Failure";
  record["message"] = message;
  dispatchEvent(model::UIEvent(KVEventConstants::EVENT_LOGIN_FAILURE, false, false, platform::Value(std::move(record))));
}

void ValidateLogin::keyAnswered(const RequestResultPtr& result) {
  if (!result || result->result != ManageConstants::STR_SUCCESS) {
    isRegistration_ = false;
    fail(result ? result : ValidateResponse::transportFailure());
    return;
  }
  const pugi::xml_node root = result->xmlResult;
  // A missing element reads as an empty string, not null, so an incomplete answer still gets as
  // far as encPass().
  const std::string n = root.child("n").text().get();
  const std::string pm = root.child("pm").text().get();
  const std::string pe = root.child("pe").text().get();
  std::optional<std::string> credential = ManageModel::encPass(n, password, userName, pm, pe);
  if (!credential) {
    // A key too short, with a weak exponent or malformed: nothing is sent under it.
    isRegistration_ = false;
    fail(faultResult(ValidateResponse::STR_SERVER_FAILURE, "The server's login key was refused"));
    return;
  }

  std::string query = "pass=" + *credential + "&n=" + percentEncode(n) + "&mobileApp=true&loginApp=" +
                      percentEncode(ManageModel::instance().strAppType);
  // The flag stays set while the sign-up is under way; registerAnswered() clears it.
  if (isRegistration_)
    post(paths::endpoint(ManageConstants::STR_URL_REGISTER_REQUEST) + "?email=" + percentEncode(userName) + "&" + query,
         &ValidateLogin::registerAnswered);
  else
    post(paths::endpoint(ManageConstants::STR_URL_USER_LOGIN) + "?" + query, &ValidateLogin::loginAnswered);
}

void ValidateLogin::loginAnswered(const RequestResultPtr& result) {
  if (!result || result->result != ManageConstants::STR_SUCCESS) {
    RequestResultPtr failed = result ? result : ValidateResponse::transportFailure();
    // An answer's own "msg" text is preferred for the report; without one, the whole failed result
    // is passed on.
    const std::string msg = failed->xmlResult ? failed->xmlResult.attribute("msg").value() : "";
    if (!msg.empty())
      failWithText(msg);
    else
      fail(failed);
    return;
  }
  ManageModel& session = ManageModel::instance();
  isLoggedIn = true;
  // Another user's account data is dropped before the new values are filled in; a repeated login
  // under the same name keeps it.
  if (session.strUserName != userName) session.resetAccount();
  session.strUserName = userName;
  session.setStrUserId(result->xmlResult.child("user").attribute("id").value());
  session.strSessionId = result->xmlResult.child("authKey").text().get();
  // Must follow the assignments above, as it reads the name and id back from the session.
  writeUserData();

  platform::Record record;
  record["userName"] = session.strUserName;
  record["password"] = password;
  record["userId"] = session.strUserId();
  dispatchEvent(model::UIEvent(KVEventConstants::EVENT_LOGIN_SUCCESS, false, false, platform::Value(std::move(record))));
}

void ValidateLogin::registerAnswered(const RequestResultPtr& result) {
  isRegistration_ = false;
  RequestResultPtr answer = result ? result : ValidateResponse::transportFailure();
  const std::string message = answer->xmlResult ? answer->xmlResult.child("message").text().get() : "";
  // A successful request is not enough: the message must equal the expected text exactly. Only
  // then does the login start, with the name and password still in the fields.
  if (answer->result == ManageConstants::STR_SUCCESS && message == model::KVConstants::REGISTER_SUCCESS_MESSAGE) {
    loginUser(userName, password, isSave_, isEncrypted_);
    return;
  }
  const std::string msg = answer->xmlResult ? answer->xmlResult.attribute("msg").value() : "";
  if (!msg.empty()) {
    // The answer's own message when it has one, else the envelope's text.
    failWithText(message.empty() ? msg : message);
  } else if (answer->result == ManageConstants::STR_SUCCESS) {
    // Answered without the sign-up's confirmation: a refusal, never a success record.
    failWithText(message);
  } else {
    fail(answer);
  }
}

void ValidateLogin::logoutUser() {
  post(paths::endpoint(ManageConstants::STR_URL_USER_LOGOUT) + "?v=" + paths::timeStamp(), &ValidateLogin::logoutAnswered);
}

// The result is not looked at: the local session ends and success is reported even when the
// request failed.
void ValidateLogin::logoutAnswered(const RequestResultPtr&) {
  isLoggedIn = false;
  // The session id goes with the user: nothing may be sent under it after the logout.
  ManageModel::instance().resetAccount();
  dispatchEvent(model::UIEvent(KVEventConstants::EVENT_LOGOUT_SUCCESS));
}

void ValidateLogin::writeUserData() {
  ManageModel& session = ManageModel::instance();
  // The name is also the key of the stored password, so without one nothing is written.
  if (session.strUserName.empty()) return;
  host::DocumentFiles& files = host::files();
  const std::string path = paths::userDataFile();
  std::unique_ptr<pugi::xml_document> doc = files.readXMLFile(path);
  // A file that is absent, unreadable or without a root element is replaced by a new record; in a
  // readable one, the other elements are kept.
  if (!doc || !doc->document_element()) {
    doc = std::make_unique<pugi::xml_document>();
    doc->append_child("userInfo");
  }
  pugi::xml_node root = doc->document_element();
  // Removes every element of that name before adding one, so duplicates in the file shrink to a
  // single entry, placed last.
  auto setChild = [&root](const std::string& name, const std::string& value) {
    while (root.child(name.c_str())) root.remove_child(name.c_str());
    root.append_child(name.c_str()).text().set(value.c_str());
  };
  setChild(ManageConstants::STR_USERINFO_NAME, session.strUserName);
  setChild(ManageConstants::STR_USERINFO_USERID, session.strUserId());
  // The password lives only in the secure store, never in this file.
  while (root.child(ManageConstants::STR_USERINFO_PWD.c_str())) root.remove_child(ManageConstants::STR_USERINFO_PWD.c_str());
  platform::net::credentialStore().writePassword(session.strUserName, password);
  // root points into doc, which therefore has to live until this call is done.
  files.writeXMLFile(path, root);
}

}  // namespace server
