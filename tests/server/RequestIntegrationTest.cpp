// DataController and XMLLoader against the application-server double.
#include "ServerFixture.h"
#include "model/constants/KVEventConstants.h"
#include "server/DataController.h"
#include "server/ServerServices.h"
#include "server/XMLLoader.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace servertest {
namespace {

using model::KVEventConstants;

// Tests here send to the double, whose answers setFault() can bend, and look at the payload of the
// result event. A request object reports through events only, so a listener has to be attached
// before send() and the object kept alive until the answer is in.
class RequestTest : public ServerTest {
 protected:
  // Sends one request to the endpoint and returns the payloads of every "result" event.
  std::vector<platform::Value> sendOnce(const std::string& endpoint, const services::FormFields& fields = {},
                                        const std::string& type = {}) {
    server::DataController request;
    EventLog events(request, {KVEventConstants::EVENT_REQ_RESULT});
    request.send(server().baseUrl() + endpoint, fields, type);
    EXPECT_TRUE(events.waitForAny());
    // A second event would be a fault of its own; give it the chance to show.
    appserver::waitUntil([] { return false; }, 50);
    std::vector<platform::Value> out;
    // The payloads are copied out because the event log and the request both end with this
    // function.
    for (auto& e : events.events) out.push_back(e.second);
    return out;
  }
};

// One row of the fault table. The first three fields tell the double what to answer; the last two
// are the type and the text the caller must then see.
struct FaultCase {
  const char* kind;
  const char* code;
  const char* msg;
  const char* type;
  const char* message;
};

// gtest finds this by argument-dependent lookup, so it has to be in the same namespace as
// FaultCase. Without it, a failing case would be shown as raw bytes.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.kind << " " << c.code; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from RequestTest.
class EnvelopeFaults : public RequestTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(EnvelopeFaults, EachFailureKindReachesTheCaller) {
  const FaultCase& c = GetParam();
  server().setFault("getAppsInfoX.do", c.kind, c.code, c.msg);
  std::vector<platform::Value> results = sendOnce("getAppsInfoX.do");
  // Exactly one event per request, also on failure; fatal, because results[0] is read next.
  ASSERT_EQ(results.size(), 1u) << c.kind;
  server::RequestResultPtr r = result(results[0]);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->result, "Fault");
  EXPECT_EQ(r->type, c.type);
  EXPECT_EQ(r->message, c.message);
}

// For a plain failure the code decides: UVK019 gives sessionTimeOut, UVK020 duplicateLogin, and
// another or empty code serverFailure. A constraint violation goes before the code, as the row
// with UVK019 shows. The last three rows bring no usable envelope, so the fixed text takes the
// place of the server's.
INSTANTIATE_TEST_SUITE_P(
    Kinds, EnvelopeFaults,
    ::testing::Values(FaultCase{"failure", "UVK019", "Session over", "sessionTimeOut", "Session over"},
                      FaultCase{"failure", "UVK020", "Logged in elsewhere", "duplicateLogin", "Logged in elsewhere"},
                      FaultCase{"failure", "UVK028", "No right", "serverFailure", "No right"},
                      FaultCase{"failure", "", "Broken", "serverFailure", "Broken"},
                      FaultCase{"constraint", "UVK019", "Taken", "constraintViolation", "Taken"},
                      FaultCase{"nonxml", "", "", "serverFailure", "Server failure. Please try after some time"},
                      FaultCase{"http", "", "", "serverFailure", "Server failure. Please try after some time"},
                      FaultCase{"drop", "", "", "serverFailure", "Server failure. Please try after some time"}));

TEST_F(RequestTest, SuccessCarriesTheAnswerRoot) {
  std::vector<platform::Value> results = sendOnce("getAppsInfoX.do");
  ASSERT_EQ(results.size(), 1u);
  server::RequestResultPtr r = result(results[0]);
  EXPECT_EQ(r->result, "Success");
  EXPECT_TRUE(r->xmlResult.child("appsinfo"));
}

// An answer without XML is no failure. The result is a success whose xmlResult has no children, so
// callers must not count on content.
TEST_F(RequestTest, EmptyAndPlainAnswersAreSuccesses) {
  for (const char* kind : {"empty", "text"}) {
    server().setFault("getAppsInfoX.do", kind);
    std::vector<platform::Value> results = sendOnce("getAppsInfoX.do");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(result(results[0])->result, "Success") << kind;
    EXPECT_FALSE(result(results[0])->xmlResult.first_child()) << kind;
  }
}

// Both sends meet the same dropped connection; only isNetStatus differs. The flag, and not the
// kind of error, decides between serverFailure and internetConnectionFailure.
TEST_F(RequestTest, TransportFailureOnlineAndOffline) {
  server().setFault("getAppsInfoX.do", "drop");
  model::ManageModel::instance().isNetStatus = true;
  // at(0) throws when no result came, which gtest reports as a failure of this test.
  server::RequestResultPtr online = result(sendOnce("getAppsInfoX.do").at(0));
  EXPECT_EQ(online->type, "serverFailure");
  EXPECT_FALSE(online->xmlResult);

  model::ManageModel::instance().isNetStatus = false;
  server::RequestResultPtr offline = result(sendOnce("getAppsInfoX.do").at(0));
  EXPECT_EQ(offline->type, "internetConnectionFailure");
  EXPECT_EQ(offline->message, "Please check your internet connection");
  EXPECT_FALSE(offline->xmlResult);
}

TEST_F(RequestTest, RefusedConnectionIsATransportFailure) {
  // With the flag off, a refused connection has to be reported in the same way as a dropped one.
  model::ManageModel::instance().isNetStatus = false;
  server::DataController request;
  EventLog events(request, {KVEventConstants::EVENT_REQ_RESULT});
  // Port 9 on loopback: nothing listens there.
  request.send("http://127.0.0.1:9/getAppsInfoX.do");
  ASSERT_TRUE(events.waitForAny());
  EXPECT_EQ(result(events.events[0].second)->type, "internetConnectionFailure");
}

// The same envelope would be a sessionTimeOut fault in the default mode. In string mode the status
// is not looked at, so the caller gets "Success" with the raw text and must check it alone.
TEST_F(RequestTest, StringResultHandsTheAnswerOverUnchecked) {
  server().setFault("getAppsInfoX.do", "failure", "UVK019", "x");
  std::vector<platform::Value> results = sendOnce("getAppsInfoX.do", {}, server::DataController::STR_RESULT_STRING);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0]["result"].toText(), "Success");
  EXPECT_EQ(results[0]["strResult"].toText(), "<response status=\"1\" code=\"UVK019\" msg=\"x\"/>");
}

TEST_F(RequestTest, ResultTypeStaysForLaterSends) {
  server::DataController request;
  EventLog events(request, {KVEventConstants::EVENT_REQ_RESULT});
  request.send(server().baseUrl() + "getAppsInfoX.do", {}, "string");
  ASSERT_TRUE(events.waitForAny());
  // No type is given this time, yet the answer is text again: the type from the first send stays
  // with the object. Whoever reuses a request for XML has to keep this in mind.
  request.send(server().baseUrl() + "getAppsInfoX.do");
  ASSERT_TRUE(appserver::waitUntil([&] { return events.events.size() == 2; }));
  EXPECT_TRUE(events.events[1].second["strResult"].isText());
}

TEST_F(RequestTest, FormBodyIsUrlEncodedUtf8) {
  // The value contains the characters that separate form fields; the second one is a two-byte
  // UTF-8 character.
  sendOnce("getAppsInfoX.do", {{"name", "a+b & c=d"}, {"text", "\xC3\xBC"}});
  auto log = server().log();
  auto requests = server().requests(*log, "getAppsInfoX.do");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_STREQ(requests[0].attribute("method").value(), "POST");
  EXPECT_STREQ(requests[0].attribute("contentType").value(), "application/x-www-form-urlencoded");
  // The decoded value alone does not show how a blank was sent, since form decoding reads both %20
  // and + as one. The size settles it: the expected body has 36 bytes, and three blanks sent as +
  // would make it 32 or less.
  EXPECT_EQ(appserver::field(requests[0], "form", "name"), "a+b & c=d");
  EXPECT_EQ(appserver::field(requests[0], "form", "text"), "\xC3\xBC");
  // "+" travels escaped, so the server can never read it as a blank.
  EXPECT_EQ(std::stoul(requests[0].attribute("bodySize").value()), std::string("name=a%2Bb%20%26%20c%3Dd&text=%C3%BC").size());
}

// Silence is not turned into a failure within the 300 ms: the listener hears neither a success nor
// a fault.
TEST_F(RequestTest, NoAnswerReportsNothing) {
  server().setFault("getAppsInfoX.do", "noanswer", "", "", 0, 1);
  server::DataController request;
  EventLog events(request, {KVEventConstants::EVENT_REQ_RESULT});
  request.send(server().baseUrl() + "getAppsInfoX.do");
  EXPECT_FALSE(events.waitForAny(300));
}

TEST_F(RequestTest, DroppedObjectReportsNothing) {
  server().setFault("getAppsInfoX.do", "slow", "", "", 200, 1);
  // Declared outside the inner block, because the listener refers to it and the count is read
  // after the request is gone.
  int heard = 0;
  {
    server::DataController request;
    request.addEventListener(KVEventConstants::EVENT_REQ_RESULT, [&heard](platform::Event&) { ++heard; });
    request.send(server().baseUrl() + "getAppsInfoX.do");
  }
  // Waits 400 ms, well past the 200 given to the slow fault, so a late answer would have had its
  // chance to be reported.
  appserver::waitUntil([] { return false; }, 400);
  EXPECT_EQ(heard, 0);
}

TEST_F(RequestTest, FactoryMakesWorkingRequests) {
  // Registers the factory that Requests::get() returns; the test then uses the request through the
  // services::Request interface only.
  server::registerServices();
  ASSERT_TRUE(services::Requests::get());
  std::shared_ptr<services::Request> request = services::Requests::get()->createRequest();
  EventLog events(*request, {KVEventConstants::EVENT_REQ_RESULT});
  request->send(server().baseUrl() + "getAppsInfoX.do");
  ASSERT_TRUE(events.waitForAny());
  EXPECT_EQ(result(events.events[0].second)->result, "Success");
}

TEST_F(RequestTest, SessionModelContactsTravelThroughTheFactory) {
  server::registerServices();
  model::ManageModel& m = model::ManageModel::instance();
  bool loaded = false;
  // The listener refers to a local, while the model is a singleton that outlives the test. Passing
  // "this" as owner lets removeEventListeners() take it off again below.
  m.addEventListener("contactsLoaded", [&loaded](platform::Event&) { loaded = true; }, this);
  server().setFault("getMyContactsX.do", "body", "", "<r status=\"0\"><contact-list><c>a@b.cd</c></contact-list></r>");
  m.getAllContacts();
  ASSERT_TRUE(appserver::waitUntil([&] { return loaded; }));
  m.removeEventListeners(this);
  // The pointer is tested before it is followed, and the size before the first element is read.
  ASSERT_TRUE(m.xmlContacts());
  ASSERT_EQ(m.xmlContacts()->size(), 1u);
  EXPECT_STREQ((*m.xmlContacts())[0].child("c").text().get(), "a@b.cd");
}

// Adds nothing to RequestTest; it gives the loader tests a group of their own and the same server.
class XmlLoaderTest : public RequestTest {};

TEST_F(XmlLoaderTest, LoadsApplicationFileAndKeepsWhiteSpaceOnRequest) {
  const QString dir = QStandardPaths::writableLocation(QStandardPaths::TempLocation) + "/xmlloader";
  QDir().mkpath(dir);
  QFile f(dir + "/a.xml");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("<root>\n  <a/>\n</root>");
  // Closing writes out the buffer; otherwise the loader could find an empty file.
  f.close();
  for (bool ignore : {true, false}) {
    server::XMLLoader loader;
    loader.type = "mine";
    loader.isIgnoreWhiteSpace = ignore;
    EventLog events(loader, {KVEventConstants::EVENT_XML_LOAD_COMPLETE});
    loader.loadXML((dir + "/a.xml").toStdString());
    ASSERT_TRUE(events.waitForAny());
    platform::Value v = events.events[0].second;
    EXPECT_EQ(v["result"].toText(), "Success");
    EXPECT_EQ(v["type"].toText(), "mine");
    pugi::xml_node root = v["xmlData"].toXml();
    // The file has a line break and blanks before <a/>. If white space is ignored, the first child
    // is the element; if not, it is the text in front of it.
    EXPECT_EQ(root.first_child().type(), ignore ? pugi::node_element : pugi::node_pcdata);
  }
}

// One path does not exist, the other file has an unclosed <a>. Both must still raise the event, as
// a fault without xmlData, so that a caller is never left waiting.
TEST_F(XmlLoaderTest, MissingOrBrokenFileIsAFault) {
  const QString dir = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
  QFile f(dir + "/broken.xml");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("<root><a></root>");
  f.close();
  for (const QString& path : {dir + "/missing.xml", dir + "/broken.xml"}) {
    server::XMLLoader loader;
    EventLog events(loader, {KVEventConstants::EVENT_XML_LOAD_COMPLETE});
    loader.loadXML(path.toStdString());
    ASSERT_TRUE(events.waitForAny());
    EXPECT_EQ(events.events[0].second["result"].toText(), "Fault");
    EXPECT_TRUE(events.events[0].second["xmlData"].isNone());
  }
}

TEST_F(XmlLoaderTest, LoadsOverHttpAndFailsOnTransportError) {
  server::XMLLoader loader;
  EventLog events(loader, {KVEventConstants::EVENT_XML_LOAD_COMPLETE});
  // The same method takes file paths and addresses. The fault is set only after this load, so the
  // first one succeeds and a fresh loader meets the dropped connection.
  loader.loadXML(server().baseUrl() + "getAppsInfoX.do");
  ASSERT_TRUE(events.waitForAny());
  EXPECT_EQ(events.events[0].second["result"].toText(), "Success");
  EXPECT_STREQ(events.events[0].second["xmlData"].toXml().name(), "response");

  server().setFault("getAppsInfoX.do", "drop");
  server::XMLLoader second;
  EventLog more(second, {KVEventConstants::EVENT_XML_LOAD_COMPLETE});
  second.loadXML(server().baseUrl() + "getAppsInfoX.do");
  ASSERT_TRUE(more.waitForAny());
  EXPECT_EQ(more.events[0].second["result"].toText(), "Fault");
}

}  // namespace
}  // namespace servertest

namespace servertest {
namespace {

// Starts a double of its own with TLS. The refusal must happen during the handshake, so the form
// field with the secret never leaves the client.
TEST(Https, UntrustedCertificateIsRefusedBeforeAnythingIsSent) {
  appserver::AppServerProcess tls;
  ASSERT_TRUE(tls.start(true));
  // Set here because this test has no fixture to do it, and an offline flag would change the
  // expected type to internetConnectionFailure.
  model::ManageModel::instance().isNetStatus = true;
  server::DataController request;
  EventLog events(request, {model::KVEventConstants::EVENT_REQ_RESULT});
  request.send(tls.baseUrl() + "getAppsInfoX.do", {{"secret", "value"}});
  ASSERT_TRUE(events.waitForAny());
  server::RequestResultPtr r = server::resultOf(events.events[0].second);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->result, "Fault");
  EXPECT_EQ(r->type, "serverFailure");
  auto log = tls.log();
  // Without a readable log, the empty request list below would prove nothing.
  ASSERT_TRUE(log->child("log")) << "the control channel reaches the double";
  EXPECT_TRUE(tls.requests(*log, "getAppsInfoX.do").empty());
}

}  // namespace
}  // namespace servertest
