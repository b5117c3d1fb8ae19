/*
 * Drives the shared undo manager through an operation that counts its calls: each run stores
 * itself and then offers itself to collaboration. The tests afterwards read the stacks, the
 * counters, the document's change flags or a publisher that records what it is sent. The manager,
 * the document model and the publisher slot outlive a single test, so the fixture empties the
 * stacks before and after each one and withdraws the publisher at the end.
 */
#include "model/KVDiagramModel.h"
#include "operations/Operations.h"
#include "operations/UndoRedoManager.h"
#include "operations/services/CollaborationServices.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using operations::UndoRedoManager;

// An operation that only counts what is done to it.
class CountingOperation : public operations::IOperations {
 public:
  explicit CountingOperation(int n) : n(n) {}
  void doOperation() override {
    ++runs;
    storeOperation();
    sendCollaboration();
  }
  void undo() override { ++undos; }
  void redo() override { ++redos; }
  platform::Record payload() const override { return {{"name", "Counting"}, {"n", n}}; }
  int n, runs = 0, undos = 0, redos = 0;
};

class RecordingPublisher : public operations::CollaborationPublisher {
 public:
  bool boolVexaUpdate() override { return present; }
  void sendOperation(const platform::Record& payload) override { sent.push_back(payload); }
  bool present = true;
  std::vector<platform::Record> sent;
};

class UndoHistoryTest : public ::testing::Test {
 protected:
  void SetUp() override { UndoRedoManager::instance().clearStack(); }
  void TearDown() override {
    UndoRedoManager::instance().clearStack();
    // A publisher set by a test is a local of its body and is already destroyed here, so the slot
    // must not keep pointing at it.
    operations::Collaboration::set(nullptr);
  }
  std::shared_ptr<CountingOperation> run(int n, bool undoable = true) {
    auto op = std::make_shared<CountingOperation>(n);
    // The flag has to be set before the run, because doOperation() itself calls storeOperation().
    op->setUndoable(undoable);
    op->doOperation();
    return op;
  }
};

TEST_F(UndoHistoryTest, KeepsTwentyOneEntriesDroppingTheOldest) {
  struct Case {
    int stored;
    size_t kept;
    int oldest;
  };
  // Operations are numbered from 0, so once the limit is passed the oldest one left is stored -
  // 21: storing 22 drops number 0, and storing 40 leaves 19 at the front.
  for (Case c : {Case{21, 21, 0}, Case{22, 21, 1}, Case{40, 21, 19}}) {
    UndoRedoManager::instance().clearStack();
    for (int i = 0; i < c.stored; ++i) run(i);
    auto& stack = UndoRedoManager::instance().undoStack();
    ASSERT_EQ(stack.size(), c.kept) << c.stored;
    // The downcast holds because the stack was just cleared and run() has pushed nothing but
    // CountingOperation since.
    EXPECT_EQ(static_cast<CountingOperation*>(stack.front().get())->n, c.oldest) << c.stored;
  }
}

TEST_F(UndoHistoryTest, UndoRedoMoveEntriesAndANewEditEmptiesRedo) {
  auto first = run(1);
  auto second = run(2);
  UndoRedoManager::instance().undo();
  EXPECT_EQ(second->undos, 1);
  EXPECT_EQ(UndoRedoManager::instance().redoStack().size(), 1u);
  UndoRedoManager::instance().redo();
  EXPECT_EQ(second->redos, 1);
  // Puts an entry back on the redo stack; without it the check after run(3) would pass even if a
  // new edit cleared nothing.
  UndoRedoManager::instance().undo();
  run(3);
  EXPECT_TRUE(UndoRedoManager::instance().redoStack().empty());
  // Undo and redo on empty stacks change nothing.
  UndoRedoManager::instance().clearStack();
  UndoRedoManager::instance().undo();
  UndoRedoManager::instance().redo();
  EXPECT_TRUE(UndoRedoManager::instance().undoStack().empty());
}

TEST_F(UndoHistoryTest, StoringMarksTheDocumentChangedButUndoDoesNot) {
  auto& m = model::KVDiagramModel::instance();
  m.setHasDocChanges(false);
  m.boolSaveStatus = true;
  run(1, false);
  EXPECT_FALSE(m.hasDocChanges());
  run(2);
  EXPECT_TRUE(m.hasDocChanges());
  EXPECT_FALSE(m.boolSaveStatus);
  // Lowered again so that a change flag raised by undo or redo would show in the last check.
  m.setHasDocChanges(false);
  UndoRedoManager::instance().undo();
  UndoRedoManager::instance().redo();
  EXPECT_FALSE(m.hasDocChanges());
}

TEST_F(UndoHistoryTest, PublishesOnlyCollaboratingOperationsWhileAnotherUserIsPresent) {
  RecordingPublisher pub;
  operations::Collaboration::set(&pub);
  auto op = std::make_shared<CountingOperation>(7);
  op->doOperation();
  EXPECT_TRUE(pub.sent.empty());
  op->setCollaboration(true);
  op->doOperation();
  ASSERT_EQ(pub.sent.size(), 1u);
  EXPECT_EQ(pub.sent[0]["name"].toText(), "Counting");
  pub.present = false;
  op->doOperation();
  EXPECT_EQ(pub.sent.size(), 1u);
}

TEST_F(UndoHistoryTest, SecondConstructionIsRefused) {
  static const model::SingletonKey other;
  try {
    UndoRedoManager m(other);
    // Reached only if the constructor does not throw, so the test passes only by way of the catch
    // block.
    FAIL();
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Invalid Singleton access.  Use UndoRedoManager.instance");
  }
}

}  // namespace
