// The add-contacts panel's e-mail field as a user types into it: the prompt text in the field
// goes when the field takes the focus by a click, comes back when it is left empty, and only
// what the user typed reaches the server.

#include "ShareFixture.h"
#include "components/framework/Controls.h"
#include "share/AddContacts.h"
#include "share/ShareConstants.h"

#include <QLineEdit>
#include <QTest>

namespace sharetest {
namespace {

class AddContactsFieldTest : public ShareTest {};

TEST_F(AddContactsFieldTest, TheClickedFieldDropsItsPromptAndSendsOnlyWhatWasTyped) {
  logInAs("olga@example.com");
  auto* panel = new share::AddContacts(stage.get());
  panel->setGeometry(20, 20, 200, 120);
  panel->show();
  panel->initialize();
  auto* elsewhere = new QLineEdit(stage.get());
  elsewhere->setGeometry(400, 20, 100, 24);
  elsewhere->show();
  stage->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(stage.get()));
  settle(50);
  share::ContactsTableRow* row = panel->table()->rows().at(0);
  QLineEdit* field = row->field()->textDisplay();
  ASSERT_EQ(row->field()->text(), share::ShareConstants::STR_ENTER_EMAIL_TEXT);

  click(field);
  ASSERT_TRUE(field->hasFocus());
  EXPECT_EQ(field->text(), "") << "the prompt stays in the focused field";
  click(elsewhere);
  EXPECT_EQ(row->field()->text(), share::ShareConstants::STR_ENTER_EMAIL_TEXT) << "an empty field shows the prompt again";
  EXPECT_EQ(row->emailId(), "");

  click(field);
  QTest::keyClicks(field, "carol@example.com");
  EXPECT_EQ(row->emailId(), "carol@example.com");
  click(panel->addButton());
  ASSERT_TRUE(waitFor([&] { return requestsTo("addMyContactsX.do").size() == 1; }));
  pugi::xml_node sent = requestsTo("addMyContactsX.do")[0];
  std::vector<std::string> ids;
  for (pugi::xml_node q : sent.children("query"))
    if (std::string(q.attribute("name").value()) == "contactIds") ids.push_back(q.attribute("value").value());
  EXPECT_EQ(ids, std::vector<std::string>{"carol@example.com"}) << sent.attribute("target").value();
}

}  // namespace
}  // namespace sharetest
