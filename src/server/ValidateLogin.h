#pragma once

// The user's account on the application server. The password never travels in clear: a
// key request hands out a one-time value and the server's RSA public key, and the login
// (or sign-up) sends the credential encrypted with that key. A successful login fills the
// session model's user and session and stores the account data ("userData.xml", the
// password in the secure credential store) that the next start logs in again with.
//
// Events (not bubbling): "loginSuccess" {userName, password, userId}; "loginFailure" with
// the failed RequestResult or {type "Failure", message}; "logoutSuccess".

#include "model/services/RequestOnce.h"
#include "model/util/Singleton.h"
#include "platform/EventDispatcher.h"
#include "server/RequestResult.h"

#include <memory>
#include <string>

namespace server {

class ValidateLogin : public platform::EventDispatcher {
 public:
  static ValidateLogin& instance();
  explicit ValidateLogin(const model::SingletonKey& key);
  ~ValidateLogin() override;

  void loginUser(const std::string& userName, const std::string& password, bool isSave, bool isEncrypted);
  void registerUser(const std::string& email, const std::string& password, bool isSave, bool isEncrypted);
  void logoutUser();
  // Logs in again with the held user name and password.
  void updateLoginStatus();
  // Marks the account logged in with the name and password, without a request (the
  // restored login at start).
  void storeDBLogin(const std::string& userName, const std::string& password);

  bool isLoggedIn = false;
  std::string userName;
  std::string password;
  bool isSave() const { return isSave_; }
  bool isEncrypted() const { return isEncrypted_; }
  bool isRegistration() const { return isRegistration_; }

  // Back to the state at start (for tests).
  void reset();

 private:
  static const model::SingletonKey& key();
  void getAuthKey();
  void keyAnswered(const RequestResultPtr& result);
  void loginAnswered(const RequestResultPtr& result);
  void registerAnswered(const RequestResultPtr& result);
  void logoutAnswered(const RequestResultPtr& result);
  void writeUserData();
  void fail(const RequestResultPtr& result);
  void failWithText(const std::string& message);
  void post(const std::string& url, void (ValidateLogin::*answered)(const RequestResultPtr&));

  bool isRegistration_ = false;
  bool isSave_ = false;
  bool isEncrypted_ = false;
  // One request at a time: a new one drops the one before.
  services::RequestHandle request_;
};

}  // namespace server
