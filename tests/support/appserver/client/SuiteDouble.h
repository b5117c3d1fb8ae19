#pragma once

// A fixture base that runs one application-server double for a whole test suite; each
// test resets it in its own SetUp.

#include "AppServerProcess.h"

#include <gtest/gtest.h>

namespace appserver {

template <typename Base>
class SuiteDouble : public Base {
 public:
  static void SetUpTestSuite() {
    double_ = new AppServerProcess();
    ASSERT_TRUE(double_->start()) << "the application-server double did not start";
  }
  static void TearDownTestSuite() {
    delete double_;
    double_ = nullptr;
  }

 protected:
  static inline AppServerProcess* double_ = nullptr;
};

}  // namespace appserver
