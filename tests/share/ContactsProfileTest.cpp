// The contacts panel and the profile form against the double; the network picture loader.

#include "ShareFixture.h"
#include "components/CustomIcon.h"
#include "components/PropertyIcon.h"
#include "components/SearchBox.h"
#include "components/framework/Controls.h"
#include "contacts/ContactItems.h"
#include "contacts/Contacts.h"
#include "contacts/SettingsConstants.h"
#include "contacts/UserProfile.h"
#include "control/CreateLayout.h"
#include "platform/ui/PopUpManager.h"

#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QPlainTextEdit>
#include <QTemporaryDir>

namespace sharetest {
namespace {

// Drives the contacts panel, the profile form and the network picture loader with real mouse and
// key events, and checks the widgets as well as the requests the server double logged. The tests
// share state through ManageModel (the logged-in user and the current document), the double's log,
// and the tips and the scripted picker of the fixture. A profile test logs in, opens a form, waits
// until the stored profile has been loaded, and only then types, because the answer fills the same
// fields. The log or the tips are cleared just before a step whose effect is counted, since both
// keep what earlier steps left.
const std::string kOwner = "olga@example.com";

class ContactsTest : public ShareTest {
 protected:
  // initialize() leads to the request for the users of the document in ManageModel, so strDocId
  // has to be set before this is called.
  contacts::Contacts* openPanel() {
    auto* panel = new contacts::Contacts(stage.get());
    panel->setGeometry(700, 40, 260, 600);
    panel->show();
    panel->initialize();
    return panel;
  }
  // A search hides rows and does not remove them, so rows() stays complete and the visible ones
  // have to be picked out. isVisibleTo() looks at hiding below the panel only, whether or not the
  // panel itself is on the screen.
  static std::vector<std::string> shown(contacts::Contacts* p) {
    std::vector<std::string> out;
    for (auto* r : p->rows())
      if (r->isVisibleTo(p)) out.push_back(r->contactMail());
    return out;
  }
  // Selecting everything first makes the typed text replace the previous search. The search is run
  // by the Return key.
  static void search(contacts::Contacts* p, const QString& text) {
    auto* field = p->searchField()->tiSearch()->textDisplay();
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
    settle(30);
  }
};

TEST_F(ContactsTest, PanelListsTheOtherUsersAndSearchesLiterallyWithoutCase) {
  logInAs(kOwner);
  // "ann.lee" and "annxlee" differ only where the dot stands, which is what shows whether a search
  // takes the dot literally.
  const std::string id = serverDoc(kOwner, {{"users", "ann.lee@example.com,annxlee@example.com,Bob@example.com"}, {"read", "true"}});
  model::ManageModel::instance().strDocId = id;
  // Drops the requests made by the login and by placing the document, so that the count below
  // covers the panel alone.
  server().clearLog();
  contacts::Contacts* panel = openPanel();
  ASSERT_TRUE(waitFor([&] { return panel->rows().size() == 3; }));
  auto loads = requestsTo("getDocUsersX.do");
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(appserver::field(loads[0], "query", "docId"), id);
  EXPECT_FALSE(appserver::field(loads[0], "query", "v").empty());
  EXPECT_EQ(std::string(loads[0].attribute("bodySize").value()), "0");
  // The expected order goes by character code and not by the order in the document: "B" (66) comes
  // before "a" (97), and "." (46) before "x" (120).
  EXPECT_EQ(shown(panel), (std::vector<std::string>{"Bob@example.com", "ann.lee@example.com", "annxlee@example.com"}))
      << "the owner's own address gives no row";
  // Read as a pattern, "N.L" would also match the "nxl" of "annxlee"; read with case, it would
  // match nothing.
  search(panel, "N.L");
  EXPECT_EQ(shown(panel), (std::vector<std::string>{"ann.lee@example.com"}));
  search(panel, "BOB");
  EXPECT_EQ(shown(panel), (std::vector<std::string>{"Bob@example.com"}));
  // The field's own prompt text counts as no search: no address contains it, yet all three rows
  // come back.
  search(panel, "Search Contact");
  EXPECT_EQ(shown(panel).size(), 3u);

  servertest::EventLog closing(*panel, {"closeContacts"});
  click(panel->closeIcon());
  EXPECT_EQ(closing.count("closeContacts"), 1);

  // The chat icon reports only an online user; the presence feed says who is.
  contacts::ContactItems* bob = panel->rows()[0];
  servertest::EventLog chats(*panel, {"showChatWindow"});
  click(bob->chatIcon());
  // The click is made while Bob is not known to be online; the same click is repeated after
  // updateUser() and then reported.
  EXPECT_EQ(chats.count("showChatWindow"), 0);
  model::ManageModel::instance().updateUser("Bob@example.com", true);
  click(bob->chatIcon());
  EXPECT_EQ(chats.count("showChatWindow"), 1);
  EXPECT_EQ(chats.first("showChatWindow")["userName"].toText(), "Bob@example.com");
}

TEST_F(ContactsTest, WithoutALoggedInUserThePanelStaysEmpty) {
  const std::string id = serverDoc(kOwner, {{"users", "ann@example.com"}, {"read", "true"}});
  model::ManageModel::instance().strDocId = id;
  contacts::Contacts* panel = openPanel();
  ASSERT_TRUE(waitFor([&] { return requestsTo("getDocUsersX.do").size() == 1; }));
  // The request goes out even without a login. This pause gives its answer time to be handled;
  // without it the panel could be empty just because nothing had arrived yet.
  settle(200);
  EXPECT_TRUE(panel->rows().empty());
}

class ProfileTest : public ShareTest {
 protected:
  // The mode and the user are set before initialize(), which leads to the request for that user's
  // profile. Tips are collected from here on, so a test needs no listener of its own.
  contacts::UserProfile* openForm(bool edit, const std::string& user) {
    auto* form = new contacts::UserProfile(stage.get());
    form->setIsEdit(edit);
    form->setGeometry(10, 10, edit ? 660 : 510, 245);
    form->show();
    form->setUserName(user);
    form->initialize();
    collectTips(*form);
    return form;
  }
  // The text goes in as key strokes so that the field's own filter applies to it, as the
  // digits-only fields below need. Selecting all first replaces what the loaded profile put there.
  static void type(components::TextInput* in, const QString& text) {
    in->textDisplay()->setFocus();
    in->textDisplay()->selectAll();
    QTest::keyClicks(in->textDisplay(), text);
  }
  // A picture file of about the given size in KB.
  QString pictureOf(int bytes) {
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    // Zero bytes after the end of the PNG data bring the file to exactly `bytes`, and the picture
    // still decodes. `bytes` has to be larger than the bare 8 x 8 picture.
    png.append(QByteArray(bytes - png.size(), '\0'));
    // The name carries the byte count, so the tests can tell from the name which pick they see.
    const QString path = dir.filePath(QString("pic%1.png").arg(bytes));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(png);
    return path;
  }
  QTemporaryDir dir;
};

TEST_F(ProfileTest, ViewModeFillsFromTheAnswerWithNullAsEmpty) {
  // The profile is what the other user sent earlier; the fields he left empty the server
  // answers as "NULL".
  const std::string vic = "vic@example.com";
  const std::vector<std::pair<std::string, QString>> given = {
      {"firstName", "Vic"}, {"lastName", "Stone"},     {"email", "vic@example.com"}, {"city", "Oslo"},
      {"zip", "0150"},      {"company", "Fjord AS"}, {"skypeID", "vic.stone"},     {"phoneNumber", "5551234"}};
  const std::vector<std::string> empty = {"middleName", "designation", "blogURL", "twitterURL"};
  logInAs(vic);
  contacts::UserProfile* own = openForm(true, vic);
  // Both conditions are needed: the log shows that the request was made, isLoading() that its
  // answer has been dealt with.
  ASSERT_TRUE(waitFor([&] { return requestsTo("viewUserProfileX.do").size() == 1 && !own->isLoading(); }));
  for (const auto& [key, text] : given) type(own->input(key), text);
  own->addressArea()->textDisplay()->setFocus();
  QTest::keyClicks(own->addressArea()->textDisplay(), "1 Quay St");
  click(own->updateButton());
  ASSERT_TRUE(waitFor([&] { return !tips.empty(); }));
  // A profile sent without a picture is confirmed under "UserData", one sent with a picture under
  // "User Profile".
  ASSERT_EQ(tips.back(), (Tip{"UserData", "Profile updated successfully"}));

  logInAs(kOwner);
  // The first form's request for the same address is in the log too; without clearing it the count
  // of 1 below could not hold.
  server().clearLog();
  contacts::UserProfile* form = openForm(false, vic);
  ASSERT_TRUE(waitFor([&] { return requestsTo("viewUserProfileX.do").size() == 1 && !form->isLoading(); }));
  auto loads = requestsTo("viewUserProfileX.do");
  EXPECT_EQ(appserver::field(loads[0], "query", "email"), vic);
  EXPECT_FALSE(appserver::field(loads[0], "query", "v").empty());
  for (const auto& [key, text] : given) EXPECT_EQ(form->input(key)->text(), text.toStdString()) << key;
  for (const std::string& key : empty) EXPECT_EQ(form->input(key)->text(), "") << key;
  EXPECT_EQ(form->addressArea()->text(), "1 Quay St");
  EXPECT_FALSE(form->updateButton()->isVisible());
  EXPECT_FALSE(form->picture()->isVisible());
  EXPECT_FALSE(form->input("firstName")->editable());
  // No country was chosen in the first form, so the box has no selected entry instead of falling
  // back to the first one.
  EXPECT_EQ(form->countryBox()->comboBox()->currentIndex(), -1);
}

TEST_F(ProfileTest, UpdateWithoutPictureSendsTrimmedFieldsInOrderAndReadsBack) {
  logInAs(kOwner);
  contacts::UserProfile* form = openForm(true, kOwner);
  ASSERT_TRUE(waitFor([&] { return requestsTo("viewUserProfileX.do").size() == 1 && !form->isLoading(); }));
  settle(100);
  EXPECT_EQ(contacts::SettingsConstants::COUNTRIES().size(), 236u);
  type(form->input("firstName"), "  Olga ");
  type(form->input("lastName"), "Berg");
  // Letters are dropped and the digits kept: "12a34" is sent as "1234", and "55x5" in the next
  // line as "555".
  type(form->input("zip"), "12a34");
  type(form->input("phoneNumber"), "55x5");
  form->countryBox()->comboBox()->setCurrentText("Guinea-Bissau");
  server().clearLog();
  click(form->updateButton());
  ASSERT_TRUE(waitFor([&] { return !tips.empty(); }));
  EXPECT_EQ(tips.back(), (Tip{"UserData", "Profile updated successfully"}));
  auto sent = requestsTo("submitProfileX.do");
  ASSERT_EQ(sent.size(), 1u);
  std::vector<std::string> keys;
  for (pugi::xml_node q : sent[0].children("query")) keys.push_back(q.attribute("name").value());
  // Comparing the whole list checks the order and also that fields left empty are still sent.
  EXPECT_EQ(keys, (std::vector<std::string>{"firstName", "middleName", "lastName", "email", "blogURL", "twitterURL", "skypeID",
                                            "address", "city", "zip", "country", "company", "designation", "phoneNumber",
                                            "fileName"}));
  EXPECT_EQ(appserver::field(sent[0], "query", "firstName"), "Olga");
  EXPECT_EQ(appserver::field(sent[0], "query", "zip"), "1234");
  EXPECT_EQ(appserver::field(sent[0], "query", "phoneNumber"), "555");
  EXPECT_EQ(appserver::field(sent[0], "query", "country"), "Guinea-Bissau");
  EXPECT_EQ(appserver::field(sent[0], "query", "middleName"), "") << "an empty field is never NULL";

  // A new form reads the profile back.
  contacts::UserProfile* again = openForm(true, kOwner);
  // The last name serves as the sign that the new form has been filled from the server, so the
  // checks after it need no wait.
  ASSERT_TRUE(waitFor([&] { return again->input("lastName")->text() == "Berg"; }));
  EXPECT_EQ(again->input("middleName")->text(), "");
  EXPECT_EQ(again->countryBox()->comboBox()->currentText().toStdString(), "Guinea-Bissau");
  // Checks before sending: a blank last name sends nothing.
  type(again->input("lastName"), "   ");
  // Removes the successful update from the log, so that an empty list proves the blank name was
  // stopped before sending.
  server().clearLog();
  click(again->updateButton());
  // Read without waiting, because the check answers during the click. The list still holds the
  // earlier success tip, hence the look at the last entry.
  EXPECT_EQ(tips.back(), (Tip{"User Profile", "Invalid last name"}));
  EXPECT_TRUE(requestsTo("submitProfileX.do").empty());
}

TEST_F(ProfileTest, PictureTravelsAsMultipartAndShowsAfterTheUpdate) {
  logInAs(kOwner);
  contacts::UserProfile* form = openForm(true, kOwner);
  ASSERT_TRUE(waitFor([&] { return requestsTo("viewUserProfileX.do").size() == 1 && !form->isLoading(); }));
  type(form->input("firstName"), "Olga");
  type(form->input("lastName"), "Berg");
  // 299.5 KB rounds to 300 and is refused; 299.4 KB is taken.
  picker.path = pictureOf(static_cast<int>(299.5 * 1024)).toStdString();
  click(form->browseButton());
  ASSERT_TRUE(waitFor([&] { return !tips.empty(); }));
  EXPECT_EQ(tips.back(), (Tip{"fileSelected", "File size exceeds the limit of 300KB. Please upload a smaller image"}));
  // A refused file must not stay behind, or the next update would send it.
  EXPECT_FALSE(form->hasWaitingPicture());
  ASSERT_EQ(picker.filters.size(), 1u);
  EXPECT_EQ(picker.filters[0].description, "Images (*.jpg,*.png,*.gif,*.jpeg )");
  // 299.4 * 1024 is 306585.6, cut to 306585 bytes, which is the number in the file name and in the
  // upload checked below.
  picker.path = pictureOf(static_cast<int>(299.4 * 1024)).toStdString();
  click(form->browseButton());
  ASSERT_TRUE(waitFor([&] { return form->hasWaitingPicture(); }));
  EXPECT_EQ(form->fileNameField()->text(), "pic306585.png");
  server().clearLog();
  // The refusal tip is still in the list and would end the wait below at once.
  tips.clear();
  click(form->updateButton());
  ASSERT_TRUE(waitFor([&] { return !tips.empty(); }));
  EXPECT_EQ(tips.back(), (Tip{"User Profile", "Profile updated successfully"}));
  EXPECT_FALSE(form->hasWaitingPicture());
  auto sent = requestsTo("submitProfileX.do");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(std::string(sent[0].attribute("contentType").value()).rfind("multipart/form-data", 0), 0u);
  // With a picture the "fileName" field holds the user id; the picture's real name travels in the
  // file part.
  EXPECT_EQ(appserver::field(sent[0], "query", "fileName"), model::ManageModel::instance().strUserId());
  ASSERT_EQ(std::distance(sent[0].children("file").begin(), sent[0].children("file").end()), 1);
  EXPECT_EQ(std::string(sent[0].child("file").attribute("spec").value()), "theFile|pic306585.png|306585");
  EXPECT_EQ(form->storedPictureName(), "pic306585.png");
  // The frame reloads the own picture from the server, which now has it.
  ASSERT_TRUE(waitFor([&] { return !form->picture()->bmpdImage().isNull(); }));
  // The red pixel shows that the picture came back from the server and that the padding did not
  // disturb decoding.
  EXPECT_EQ(form->picture()->bmpdImage().pixelColor(0, 0), QColor(Qt::red));
}

TEST_F(ProfileTest, AnUploadWithoutAnswerIsTold) {
  logInAs(kOwner);
  contacts::UserProfile* form = openForm(true, kOwner);
  ASSERT_TRUE(waitFor([&] { return requestsTo("viewUserProfileX.do").size() == 1 && !form->isLoading(); }));
  type(form->input("firstName"), "Olga");
  type(form->input("lastName"), "Berg");
  picker.path = pictureOf(4000).toStdString();
  click(form->browseButton());
  ASSERT_TRUE(waitFor([&] { return form->hasWaitingPicture(); }));
  // Set only after the profile is loaded and the picture picked, so that the broken connection
  // hits the update and nothing before it.
  server().setFault("submitProfileX.do", "drop");
  click(form->updateButton());
  ASSERT_TRUE(waitFor([&] { return !tips.empty(); }));
  EXPECT_EQ(tips.back().type, "User Profile");
  EXPECT_EQ(tips.back().message, "Please check your internet connection");
}

// Each Browse is heard: a second pick replaces the first, and a cancelled pick leaves no
// picture waiting, so the update sends none.
TEST_F(ProfileTest, EveryBrowseIsHeardAndACancelledPickLeavesNoPictureWaiting) {
  logInAs(kOwner);
  contacts::UserProfile* form = openForm(true, kOwner);
  ASSERT_TRUE(waitFor([&] { return requestsTo("viewUserProfileX.do").size() == 1 && !form->isLoading(); }));
  type(form->input("firstName"), "Olga");
  type(form->input("lastName"), "Berg");
  picker.path = pictureOf(3000).toStdString();
  click(form->browseButton());
  ASSERT_TRUE(waitFor([&] { return form->hasWaitingPicture(); }));
  EXPECT_EQ(form->fileNameField()->text(), "pic3000.png");

  picker.path = pictureOf(5000).toStdString();
  click(form->browseButton());
  // hasWaitingPicture() is already true from the first pick, so only the name can show that the
  // second one was taken.
  EXPECT_TRUE(waitFor([&] { return form->fileNameField()->text() == "pic5000.png"; })) << "the second pick was ignored";

  // An empty path makes the picker answer like a cancelled dialogue.
  picker.path.reset();
  click(form->browseButton());
  EXPECT_TRUE(waitFor([&] { return !form->hasWaitingPicture(); })) << "the cancelled pick left a picture waiting";

  server().clearLog();
  click(form->updateButton());
  ASSERT_TRUE(waitFor([&] { return requestsTo("submitProfileX.do").size() == 1; }));
  auto sent = requestsTo("submitProfileX.do");
  EXPECT_EQ(std::distance(sent[0].children("file").begin(), sent[0].children("file").end()), 0) << "a picture was uploaded";
  // The user id in this field goes with an uploaded picture, so it must not appear when none is
  // sent.
  EXPECT_NE(appserver::field(sent[0], "query", "fileName"), model::ManageModel::instance().strUserId());
}

TEST_F(ProfileTest, PicturesLoadOnceForTheRunAndOversizedOrMissingOnesFail) {
  logInAs(kOwner);
  contacts::UserProfile* form = openForm(true, kOwner);
  ASSERT_TRUE(waitFor([&] { return requestsTo("viewUserProfileX.do").size() == 1 && !form->isLoading(); }));
  settle(100);
  picker.path = pictureOf(6000).toStdString();
  type(form->input("firstName"), "Olga");
  type(form->input("lastName"), "Berg");
  click(form->browseButton());
  ASSERT_TRUE(waitFor([&] { return form->hasWaitingPicture(); }));
  click(form->updateButton());
  // Up to here the test only puts a 6000-byte picture on the server for the loader to fetch.
  ASSERT_TRUE(waitFor([&] { return !form->hasWaitingPicture() && !tips.empty(); }));

  server::NetworkPictureLoader& loader = server::NetworkPictureLoader::instance();
  const std::string url = server().baseUrl() + "getProfileImage.do?email=" + platform::net::percentEncode(kOwner);
  auto frame = [&](const std::string& u) {
    auto* f = new components::CustomImageLoader(stage.get());
    f->resize(50, 50);
    f->show();
    f->setUrl(u);
    return f;
  };
  // The loader is one object for the whole run and has served other frames, so only the difference
  // in its count means anything.
  const int before = loader.requestCount();
  auto* a = frame(url);
  // The first picture has to be there before the second frame asks, so that the second can be
  // served from what was kept.
  ASSERT_TRUE(waitFor([&] { return !a->bmpdImage().isNull(); }));
  auto* b = frame(url);
  ASSERT_TRUE(waitFor([&] { return !b->bmpdImage().isNull(); }));
  EXPECT_EQ(loader.requestCount(), before + 1) << "the second frame took the kept picture";

  loader.setMaxBytes(1000);
  // The added parameter makes this a new address. Under the old one the kept picture would be
  // shown and the limit of 1000 bytes never met by the 6000-byte answer.
  auto* big = frame(url + "&v=2");
  // A failed load leaves nothing to wait for, so the test allows a fixed time and then checks that
  // no picture appeared.
  settle(500);
  EXPECT_TRUE(big->bmpdImage().isNull()) << "an answer over the limit is no picture";
  // The loader outlives this test, so the usual limit is put back. It also makes sure that the
  // next load fails for want of a picture and not because of the limit.
  loader.setMaxBytes(server::NetworkPictureLoader::DEFAULT_MAX_BYTES);
  auto* missing = frame(server().baseUrl() + "getProfileImage.do?email=nobody%40example.com");
  settle(500);
  EXPECT_TRUE(missing->bmpdImage().isNull());
}

}  // namespace
}  // namespace sharetest
