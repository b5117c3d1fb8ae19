/*
 * Checks that three model classes refuse construction with a foreign key, by throwing
 * std::logic_error with a fixed text, and that repeated instance() calls return the same address.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "model/DataHelper.h"
#include "model/KVDiagramModel.h"
#include "model/ManageModel.h"

namespace {

std::string errorOf(const std::function<void()>& construct) {
  try {
    construct();
  } catch (const std::logic_error& e) {
    return e.what();
  }
  // Differs from the expected messages, so a constructor that accepts the key fails the
  // comparison.
  return "(no error)";
}

}  // namespace

TEST(Singletons, AnyOtherConstructionFailsWithTheClassText) {
  // A key made here satisfies the compiler, so the refusal has to come at run time.
  model::SingletonKey stranger;
  EXPECT_EQ(errorOf([&] { model::ManageModel m(stranger); }),
            "Invalid Singleton access. Use ManageModel.instance");
  EXPECT_EQ(errorOf([&] { model::KVDiagramModel m(stranger); }),
            "Invalid Singleton access.Use KVDiagramModel.instance");
  EXPECT_EQ(errorOf([&] { model::DataHelper m(stranger); }),
            "Invalid Singleton access. Use DataHelper._instance");
}

TEST(Singletons, InstanceIsOneObjectForTheRun) {
  EXPECT_EQ(&model::ManageModel::instance(), &model::ManageModel::instance());
  EXPECT_EQ(&model::KVDiagramModel::instance(), &model::KVDiagramModel::instance());
  EXPECT_EQ(&model::DataHelper::instance(), &model::DataHelper::instance());
}
