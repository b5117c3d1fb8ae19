// The More Options header, the share options and the invitation form: what "Send" puts on
// the wire, what it refuses, and the two social links.

#include "ShareFixture.h"
#include "components/framework/Controls.h"
#include "share/MailForm.h"
#include "share/ShareMoreOptions.h"
#include "share/ShareOptions.h"

#include <QPlainTextEdit>

namespace sharetest {
namespace {

// Opens the share options and their sliding mail form by clicks, then checks what an invitation
// puts in the query, which input never leaves the form, and which pages the social buttons open.
// The helpers build on each other: openOptions() unfolds the panel, openMail() slides the form in,
// and fill() sets its fields. Both opening helpers wait for the movement to end, because a click
// on a moving button could miss it. Results are read from the double's log, from the tips, and
// from the addresses caught by the fixture's browser.
const std::string kOwner = "olga@example.com";

class InvitationTest : public ShareTest {
 protected:
  // A click on the header toggles the panel, and 210 is its unfolded height. The checks are EXPECT
  // because a function that returns a value can't use ASSERT.
  share::ShareMoreOptions* openOptions(const std::string& docId) {
    auto* more = new share::ShareMoreOptions(stage.get());
    more->move(700, 0);
    more->show();
    more->initialize();
    more->setDocId(docId);
    click(more->touchArea());
    EXPECT_TRUE(more->open());
    EXPECT_TRUE(waitFor([&] { return more->options()->height() == 210; }, 3000));
    return more;
  }
  // The form may not exist until the button is clicked, hence the null test inside the wait; x()
  // == 0 means it has slid fully in.
  share::MailForm* openMail(share::ShareOptions* options) {
    click(options->button("Email to Friend"));
    EXPECT_TRUE(waitFor([&] { return options->mailForm() && options->mailForm()->x() == 0; }, 3000));
    collectTips(*options->mailForm());
    return options->mailForm();
  }
  static void fill(share::MailForm* form, const QString& to, const QString& message) {
    form->addressField()->setText(to.toStdString());
    form->messageArea()->textDisplay()->setPlainText(message);
  }
};

TEST_F(InvitationTest, SendPutsAddressDocumentAndMessageInTheQueryAndClosesTheForm) {
  logInAs(kOwner);
  const std::string id = serverDoc(kOwner);
  share::ShareMoreOptions* more = openOptions(id);
  share::MailForm* form = openMail(more->options());
  server().clearLog();
  // The "+" and the spaces show that the address text is encoded and not altered. The message has
  // exactly 500 characters, the most that is accepted, though "é" takes two bytes in UTF-8.
  fill(form, "Please tell jo+x@example.com today", QString(500, QChar(0x00E9)));
  click(form->sendButton());
  ASSERT_TRUE(waitFor([&] { return !tips.empty(); }));
  EXPECT_EQ(tips.back(), (Tip{"Share", "Message Delivered"}));
  auto invites = requestsTo("sendInviteToViewDocX.do");
  ASSERT_EQ(invites.size(), 1u);
  EXPECT_EQ(std::string(invites[0].attribute("bodySize").value()), "0");
  EXPECT_EQ(appserver::field(invites[0], "query", "emails"), "Please tell jo+x@example.com today");
  EXPECT_EQ(appserver::field(invites[0], "query", "docId"), id);
  // Converted back to QString to count characters; the raw string would have 1000 bytes.
  EXPECT_EQ(QString::fromStdString(appserver::field(invites[0], "query", "message")).size(), 500);
  EXPECT_EQ(appserver::field(invites[0], "query", "v"), "") << "the invitation carries no time stamp";
  // The form slides away emptied; opened again it is empty.
  ASSERT_TRUE(waitFor([&] { return !more->options()->isMailShown() && form->x() >= more->options()->width(); }, 3000));
  // The form is reused and not built anew, so `form` is still valid and its fields show whether
  // they were emptied.
  openMail(more->options());
  EXPECT_EQ(form->addressField()->text(), "");
  EXPECT_EQ(form->messageArea()->text(), "");
}

TEST_F(InvitationTest, BadAddressesAndLongMessagesAreRefusedAndFailuresTold) {
  logInAs(kOwner);
  share::MailForm* form = openMail(openOptions(serverDoc(kOwner))->options());
  server().clearLog();
  struct Case {
    QString to;
    int length;
    const char* message;
  };
  // The bad addresses come with a short message and the long message with a good address, so each
  // case has one reason to fail. 501 is one more than the length accepted above.
  for (const Case& c : {Case{"   ", 10, "Invalid Email ID"}, Case{"no-at-sign.example.com", 10, "Invalid Email ID"},
                        Case{"jo@example.com", 501, "Message length is too long !"}}) {
    fill(form, c.to, QString(c.length, 'm'));
    click(form->sendButton());
    ASSERT_FALSE(tips.empty());
    EXPECT_EQ(tips.back(), (Tip{"Share", c.message})) << c.to.toStdString();
  }
  EXPECT_TRUE(requestsTo("sendInviteToViewDocX.do").empty());
  EXPECT_TRUE(form->isVisible());

  server().setFault("sendInviteToViewDocX.do", "http");
  fill(form, "jo@example.com", "hello");
  // The refusals left their tips in the list, which would end the wait below before the server
  // failure is told.
  tips.clear();
  click(form->sendButton());
  ASSERT_TRUE(waitFor([&] { return !tips.empty(); }));
  EXPECT_EQ(tips.back(), (Tip{"serverFailure", "Server failure. Please try after some time"}));
}

TEST_F(InvitationTest, PostsOpenTheNetworksPagesWithTheEncodedPublicAddress) {
  auto& settings = model::ManageModel::instance().appSettings;
  // One host ends without a slash and the other with one; both opened addresses must have exactly
  // one there.
  settings["statusposthost"] = "https://status.example";
  settings["sharerhost"] = "https://sharer.example/";
  // The space and the "&" in the id need encoding twice: as part of the document address, and
  // again when that address becomes a parameter. The space turns into "%20" and then "%2520".
  share::ShareMoreOptions* more = openOptions("D 7&x");
  click(more->options()->button("Post on Twitter"));
  click(more->options()->button("Post on FaceBook"));
  // The settings are shared by the whole run, so the two test hosts are taken out before any check
  // can end the test.
  settings.erase("statusposthost");
  settings.erase("sharerhost");
  const std::string address = platform::net::percentEncode(server().baseUrl() + "openWebDoc.do?docId=D%207%26x");
  ASSERT_EQ(browser.opened.size(), 2u);
  EXPECT_EQ(browser.opened[0], "https://status.example/home/?status=Check%20this%20out%20" + address + "%20Vexa%20Documents");
  EXPECT_EQ(browser.opened[1], "https://sharer.example/sharer.php?t=Check%20this%20out%20&u=" + address + "&t=Vexa%20Documents");
  // Closing the header folds the panel.
  click(more->touchArea());
  EXPECT_TRUE(waitFor([&] { return more->options()->height() == 0; }, 3000));
}

}  // namespace
}  // namespace sharetest
