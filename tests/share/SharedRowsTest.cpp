// The shared-user rows and contact cards: role and rights through taps on the buttons, the
// group entries, and what a tap on a card reports.

#include "ShareFixture.h"
#include "components/CustomIcon.h"
#include "components/CustomImageLoader.h"
#include "components/framework/Controls.h"
#include "share/ShareConstants.h"
#include "share/ShareContactItem.h"
#include "share/SharedListItem.h"
#include "share/SharedListItemContainer.h"

namespace sharetest {
namespace {

using share::ShareConstants;
using share::SharedListItem;

// Puts rows and cards straight on the visible stage, drives them with real mouse clicks and reads
// the result back from their own accessors.
class RowsTest : public ShareTest {
 protected:
  // The caller gets a row that is laid out and ready to tap: validateNow applies the address and
  // the rights at once, and the short settle lets queued work run. The stage is the Qt parent, so
  // a row that a test does not delete goes with the stage in TearDown.
  SharedListItem* makeRow(const std::string& mail, bool write = false, bool clone = false) {
    auto* row = new SharedListItem(stage.get());
    row->setGeometry(0, 0, 215, SharedListItem::ROW_HEIGHT);
    row->show();
    row->initialize();
    row->setContactMailID(mail);
    row->setHasWriteAccess(write);
    row->setHasCloneAccess(clone);
    row->validateNow();
    settle(30);
    return row;
  }
  static std::uint32_t labelColour(components::Button* b) { return b->labelDisplay()->textColor(); }
};

// One line of the truth table: the rights before, the button tapped, and the rights and role label
// after.
struct Transition {
  bool write, clone;
  const char* tap;  // "role", "write" or "clone"
  bool writeAfter, cloneAfter;
  const char* roleAfter;
};

// The role button is all or nothing: with no right it grants both, with either right it clears
// both. The write button flips write alone, so write and clone both on becomes clone alone.
// Turning clone on also turns write on, while turning it off leaves write as it was.
TEST_F(RowsTest, RoleAndRightsFollowEveryTapFromEveryState) {
  // Four starting states times three buttons gives the twelve entries. The label reads
  // Collaborator as soon as one right is on.
  const Transition table[] = {
      {false, false, "role", true, true, "Collaborator"},  {false, false, "write", true, false, "Collaborator"},
      {false, false, "clone", true, true, "Collaborator"}, {true, false, "role", false, false, "Reviewer"},
      {true, false, "write", false, false, "Reviewer"},    {true, false, "clone", true, true, "Collaborator"},
      {false, true, "role", false, false, "Reviewer"},     {false, true, "write", true, true, "Collaborator"},
      {false, true, "clone", false, false, "Reviewer"},    {true, true, "role", false, false, "Reviewer"},
      {true, true, "write", false, true, "Collaborator"},  {true, true, "clone", true, false, "Collaborator"},
  };
  for (const Transition& t : table) {
    SCOPED_TRACE(std::string("from write=") + (t.write ? "on" : "off") + " clone=" + (t.clone ? "on" : "off") +
                 ", tap " + t.tap);
    SharedListItem* row = makeRow("carl@example.com", t.write, t.clone);
    EXPECT_EQ(row->roleButton()->label(), t.write || t.clone ? "Collaborator" : "Reviewer");
    // A name other than "role" or "write" picks the clone button, so a new entry must spell its
    // tap exactly.
    components::Button* b = std::string(t.tap) == "role"    ? row->roleButton()
                            : std::string(t.tap) == "write" ? row->writeButton()
                                                            : row->cloneButton();
    click(b);
    EXPECT_EQ(row->hasWriteAccess(), t.writeAfter);
    EXPECT_EQ(row->hasCloneAccess(), t.cloneAfter);
    EXPECT_EQ(row->roleButton()->label(), t.roleAfter);
    // The label colours are read after another validation and settle, black for a right that is on
    // and grey for one that is off.
    row->validateNow();
    settle(30);
    EXPECT_EQ(labelColour(row->writeButton()), t.writeAfter ? 0x000000u : 0xB9B9B9u);
    EXPECT_EQ(labelColour(row->cloneButton()), t.cloneAfter ? 0x000000u : 0xB9B9B9u);
    delete row;
  }
}

// The two group keys go in where a mail address normally would, and the row drops the role and
// rights buttons for them.
TEST_F(RowsTest, GroupRowsShowOnlyPictureNameAndRemove) {
  for (const std::string& key : {ShareConstants::STR_USER_PUBLIC_ID(), ShareConstants::STR_USER_REGISTERED_ID}) {
    SharedListItem* row = makeRow(key);
    EXPECT_FALSE(row->roleButton()->isVisible());
    EXPECT_FALSE(row->writeButton()->isVisible());
    EXPECT_FALSE(row->cloneButton()->isVisible());
    EXPECT_TRUE(row->removeIcon()->isVisible());
    EXPECT_EQ(row->nameLabel()->text(), ShareConstants::displayName(key));
    EXPECT_EQ(row->avatarLoads(), 0) << "a group has a picture of its own";
    delete row;
  }
  SharedListItem* person = makeRow("dora@example.com");
  EXPECT_TRUE(person->roleButton()->isVisible());
  EXPECT_EQ(person->avatarLoads(), 1);
  // Setting an unchanged address must not start a second picture load, so the counter stays at 1.
  person->setContactMailID("dora@example.com");
  EXPECT_EQ(person->avatarLoads(), 1) << "the same address loads nothing again";
  // The address is percent-encoded in the query, which turns the @ into %40.
  EXPECT_EQ(person->avatar()->url(), server().baseUrl() + "getProfileImage.do?email=dora%40example.com");
}

TEST_F(RowsTest, RowRemoveAndCardTapsReportWithoutChangingTheRow) {
  SharedListItem* row = makeRow("erin@example.com", true, false);
  std::vector<std::pair<std::string, std::string>> reports;
  stage->setObjectName("stage");
  // The listener holds a reference to the local vector, so it may fire only while this test body
  // is running.
  auto listen = [&reports](platform::EventDispatcher& d) {
    d.addEventListener(ShareConstants::EVENT_SHARE_CONTACT, [&reports](platform::Event& e) {
      reports.emplace_back(e.data()["mailID"].toText(), e.data()["action"].toText());
    });
  };
  listen(*row);
  click(row->removeIcon());
  // The tap on remove sends a report and nothing more; the row keeps its rights, and acting on the
  // report is left to the listener.
  EXPECT_TRUE(row->hasWriteAccess());
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], std::make_pair(std::string("erin@example.com"), std::string("remove")));

  auto* card = new share::ShareContactItem(stage.get());
  card->setContactMailID("erin@example.com");
  card->move(300, 0);
  card->show();
  card->initialize();
  card->validateNow();
  listen(*card);
  // The row's own report is dropped so that the final comparison covers the card alone.
  reports.clear();
  click(card);
  EXPECT_TRUE(card->selected());
  EXPECT_TRUE(card->veil()->isVisible());
  // This click must not count as a tap on the card too, or the card would be deselected and an
  // extra "remove" would appear in the list.
  click(card->deleteIcon());
  EXPECT_TRUE(card->selected()) << "the delete icon leaves the card as it was";
  click(card);
  EXPECT_FALSE(card->selected());
  const std::vector<std::pair<std::string, std::string>> expected{
      {"erin@example.com", "add"}, {"erin@example.com", "delete"}, {"erin@example.com", "remove"}};
  EXPECT_EQ(reports, expected);

  auto* group = new share::ShareContactItem(stage.get());
  group->setContactMailID(ShareConstants::STR_USER_REGISTERED_ID);
  group->show();
  group->initialize();
  EXPECT_FALSE(group->deleteIcon()->isVisible());
  EXPECT_EQ(group->nameLabel()->text(), "Registered Users");
}

// The container forgets the row at once, but the widget stays on screen until its effect ends, so
// the list size and the visible state are checked at different times.
TEST_F(RowsTest, RemovedMiddleRowSlidesOutAndTheGapCloses) {
  auto* list = new share::SharedListItemContainer(stage.get());
  list->setGeometry(0, 0, 230, 400);
  list->show();
  list->initialize();
  std::vector<SharedListItem*> rows;
  for (const char* m : {"a@example.com", "b@example.com", "c@example.com"}) {
    auto* r = new SharedListItem;
    r->resize(215, SharedListItem::ROW_HEIGHT);
    list->addElement(r);
    r->setContactMailID(m);
    rows.push_back(r);
  }
  list->validateNow();
  settle(50);
  EXPECT_EQ(rows[2]->y(), 2 * SharedListItem::ROW_HEIGHT);
  list->removeWithEffect(rows[1]);
  EXPECT_EQ(list->rows().size(), 2u);
  // The guarded pointer turns null if the row is deleted, so the wait accepts a hidden row as well
  // as a destroyed one.
  QPointer<SharedListItem> middle = rows[1];
  ASSERT_TRUE(waitFor([&] { return middle.isNull() || !middle->isVisible(); }, 3000));
  // Layout is forced on every poll, and the last row has to move from two row heights to one.
  ASSERT_TRUE(waitFor([&] { list->validateNow(); return rows[2]->y() == SharedListItem::ROW_HEIGHT; }, 3000));
  EXPECT_EQ(rows[0]->y(), 0);
}

}  // namespace
}  // namespace sharetest
