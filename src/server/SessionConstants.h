/*
 * Holds the fixed strings that the server's answers are compared with, and two messages worded for
 * the user.
 */
#pragma once

// The vocabulary of the server's answers.

#include <string>

namespace server {

struct SessionConstants {
  // The status values are text, so compare with "0", not the number. Being inline, each string
  // exists once however many files include the header.
  static inline const std::string STR_RESPONSE_STATUS_SUCCESS = "0";
  static inline const std::string STR_RESPONSE_STATUS_FAILURE = "1";
  static inline const std::string STR_RESPONSE_STATUS_CONSTRAINT_VIOLATION = "2";
  static inline const std::string STR_RESPONSE_CODE_SESSION_TIMEOUT = "UVK019";
  static inline const std::string STR_RESPONSE_CODE_DUPLICATE_LOGIN = "UVK020";
  static inline const std::string STR_RESPONSE_CODE_NO_PERMISSION = "UVK028";
  static inline const std::string STR_MSG_CHECK_CONNECTION = "Please check your internet connection";
  static inline const std::string STR_MSG_CHECK_SERVER_CONNECTION = "Server failure. Please try after some time";
};

}  // namespace server
