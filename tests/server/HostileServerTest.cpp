// Every kind of request against a server that misbehaves on purpose: an answer dripped one
// byte at a time, an answer without end (announced or not), a picture small to send and
// huge to decode, and redirects away from the server. Each request ends within its bounds
// as a failure, and nothing of it reaches another server.
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>

#include "ServerFixture.h"
#include "model/constants/KVEventConstants.h"
#include "server/DataController.h"
#include "server/FileUploader.h"
#include "server/NetworkPictureLoader.h"
#include "server/RequestLimits.h"
#include "server/ValidateLogin.h"
#include "server/XMLLoader.h"

namespace servertest {
namespace {

using model::KVEventConstants;

// How a request ended, in a few words: "success", "failure" (with the failure kind where
// the request reports one) or "timeOut".
struct Ending {
  std::string how;
  std::string type;
};

// One request under way; `ending` is set once it has ended.
struct Probe {
  virtual ~Probe() = default;
  std::optional<Ending> ending;
  int endings = 0;
  void end(Ending e) {
    ++endings;
    if (!ending) ending = std::move(e);
  }
};

Ending endingOf(const server::RequestResultPtr& r) {
  if (!r) return {"failure", ""};
  return {r->result == "Success" ? "success" : "failure", r->type};
}

struct EnvelopeProbe : Probe {
  server::DataController request;
  explicit EnvelopeProbe(const std::string& url) {
    request.addEventListener(KVEventConstants::EVENT_REQ_RESULT,
                             [this](platform::Event& e) { end(endingOf(server::resultOf(e.data()))); });
    request.send(url);
  }
};

struct TextLoadProbe : Probe {
  server::XMLLoader loader;
  explicit TextLoadProbe(const std::string& url) {
    loader.addEventListener(KVEventConstants::EVENT_XML_LOAD_COMPLETE, [this](platform::Event& e) {
      end({e.data()["result"].toText() == "Success" ? "success" : "failure", ""});
    });
    loader.loadXML(url);
  }
};

struct PictureProbe : Probe {
  std::shared_ptr<void> handle;
  explicit PictureProbe(const std::string& url) {
    handle = server::NetworkPictureLoader::instance().loader()(
        url,
        [this](const QByteArray&) {
          end({"success", ""});
        },
        [this] {
          end({"failure", ""});
        });
  }
};

struct UploadProbe : Probe {
  server::FileUploader uploader{false};
  explicit UploadProbe(const std::string& url) {
    uploader.addEventListener(KVEventConstants::EVENT_REQ_RESULT,
                              [this](platform::Event& e) { end(endingOf(server::resultOf(e.data()))); });
    uploader.addEventListener(KVEventConstants::EVENT_REQ_FAULT, [this](platform::Event&) {
      end({"failure", "fault"});
    });
    uploader.addEventListener(KVEventConstants::EVENT_REQ_TIMEOUT, [this](platform::Event&) {
      end({"timeOut", ""});
    });
    auto file = std::make_shared<server::FileReference>();
    file->name = "notes.txt";
    file->data = QByteArray("some notes");
    file->size = file->data->size();
    uploader.initUpload(url, "theFile", file);
  }
};

enum class Kind { Envelope, TextLoad, Picture, Upload };
const char* const kKindNames[] = {"envelope", "text load", "picture", "upload"};

// Where a redirect sends the request: to another server on the same host, to the same
// server under another host name, or to another path of the same server.
enum class Target { None, OtherServer, OtherHostName, SamePlace };

struct HostileCase {
  const char* name;
  Kind kind;
  const char* fault;
  const char* code;
  const char* msg;
  Target target;
  int delayMs;
  // The request time limit the case runs under, in seconds.
  int limitSeconds;
  // With the connection flag off, the failures that are the server's own stay server failures.
  bool online;
  const char* how;
  const char* type;
};

void PrintTo(const HostileCase& c, std::ostream* os) {
  *os << kKindNames[static_cast<int>(c.kind)] << ": " << c.name;
}

class HostileServer : public ServerTest, public ::testing::WithParamInterface<HostileCase> {
 public:
  static void SetUpTestSuite() {
    ServerTest::SetUpTestSuite();
    other_ = new appserver::AppServerProcess();
    ASSERT_TRUE(other_->start()) << "the second double did not start";
  }
  static void TearDownTestSuite() {
    delete other_;
    other_ = nullptr;
    ServerTest::TearDownTestSuite();
  }

 protected:
  void SetUp() override {
    ServerTest::SetUp();
    other_->reset();
    server::NetworkPictureLoader::instance().clearCache();
    ASSERT_EQ(logIn("ann@example.com"), 1);
    // The session cookie is in the jar: a request that reached the other server would take it along.
    server().clearLog();
  }
  void TearDown() override {
    model::ManageModel::instance().intUploadWaitTime = 0;
    server::AnswerLimits::setCurrent({});
    ServerTest::TearDown();
  }

  static std::string endpointOf(Kind kind) {
    switch (kind) {
      case Kind::Envelope:
      case Kind::TextLoad:
        return "getAppsInfoX.do";
      case Kind::Picture:
        return "getProfileImage.do";
      case Kind::Upload:
        return "secureDocumentUploadX.do";
    }
    return {};
  }
  std::string urlOf(Kind kind, const std::string& base) {
    std::string url = base + endpointOf(kind);
    if (kind == Kind::Picture) url += "?email=ann%40example.com";
    if (kind == Kind::Upload)
      url += ";jsessionid=" + model::ManageModel::instance().strSessionId + "?docName=Notes";
    return url;
  }
  std::unique_ptr<Probe> start(Kind kind, const std::string& url) {
    switch (kind) {
      case Kind::Envelope:
        return std::make_unique<EnvelopeProbe>(url);
      case Kind::TextLoad:
        return std::make_unique<TextLoadProbe>(url);
      case Kind::Picture:
        return std::make_unique<PictureProbe>(url);
      case Kind::Upload:
        return std::make_unique<UploadProbe>(url);
    }
    return nullptr;
  }
  static std::string smallPicture() {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png.toStdString();
  }

  static inline appserver::AppServerProcess* other_ = nullptr;
};

TEST_P(HostileServer, EndsInItsBoundsAndSendsNothingElsewhere) {
  const HostileCase& c = GetParam();
  model::ManageModel& m = model::ManageModel::instance();
  m.intUploadWaitTime = c.limitSeconds;
  const std::string endpoint = endpointOf(c.kind);

  std::string msg = c.msg;
  if (c.target == Target::OtherServer) msg = urlOf(c.kind, other_->baseUrl());
  if (c.target == Target::OtherHostName)
    msg = urlOf(c.kind, "http://localhost:" + std::to_string(server().port()) + "/");
  if (c.target == Target::SamePlace) msg = urlOf(c.kind, server().baseUrl() + "elsewhere/");
  if (std::string(c.fault) == "drip") {
    // A whole answer of its kind, long enough to take ten times the limit.
    msg = c.kind == Kind::Picture ? smallPicture() : "<response status=\"0\"/>";
    const size_t dripped = static_cast<size_t>(c.limitSeconds) * 10000 / static_cast<size_t>(c.delayMs);
    if (c.kind != Kind::Picture && msg.size() < dripped)
      msg.insert(msg.size() - 2, std::string(dripped - msg.size(), ' '));
  }
  if (std::string(c.fault) == "redirect" && c.target == Target::SamePlace && c.kind == Kind::Picture)
    server().setFault("", "body", "", smallPicture(), 0,
                      -1);  // the place redirected to answers with a picture
  server().setFault(endpoint, c.fault, c.code, msg, c.delayMs, 1);
  m.isNetStatus = c.online;

  QElapsedTimer clock;
  clock.start();
  std::unique_ptr<Probe> probe = start(c.kind, urlOf(c.kind, server().baseUrl()));
  const int bound = c.limitSeconds * 1000 + 3000;
  appserver::waitUntil([&] { return probe->ending.has_value(); }, bound);
  const qint64 took = clock.elapsed();
  m.isNetStatus = true;
  ASSERT_TRUE(probe->ending) << "still under way after " << took << " ms";
  EXPECT_EQ(probe->ending->how, c.how);
  EXPECT_EQ(probe->ending->type, c.type);
  if (std::string(c.fault) == "drip") {
    EXPECT_GE(took, c.limitSeconds * 1000 - 300) << "ended before the limit";
  }
  // Nothing more is reported afterwards.
  appserver::waitUntil([] { return false; }, 100);
  EXPECT_EQ(probe->endings, 1);

  if (c.target == Target::OtherServer) {
    auto log = other_->log();
    ASSERT_TRUE(log->child("log")) << "the second double answers its control channel";
    EXPECT_FALSE(log->child("log").child("request")) << "a request reached the other server";
  }
  if (c.target == Target::OtherHostName) {
    auto log = server().log();
    EXPECT_EQ(server().requests(*log, endpoint).size(), 1u)
        << "the redirect was followed under the other name";
  }
  if (c.target == Target::SamePlace) {
    // The HTTP layer may send a GET again when a kept-alive connection closes under it (a
    // loaded machine does that now and then), so what counts is where the requests went:
    // first to the endpoint, then to the place it redirected to.
    auto log = server().log();
    size_t direct = 0, redirected = 0;
    for (const pugi::xml_node& r : server().requests(*log, endpoint))
      (std::string(r.attribute("target").value()).find("/elsewhere/") != std::string::npos ? redirected : direct)++;
    EXPECT_GE(direct, 1u) << "the request reached the server";
    EXPECT_GE(redirected, 1u) << "the redirect within the server is followed";
  }
}

constexpr Target kNone = Target::None;

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileServer,
    ::testing::Values(
        // An answer dripped at ten bytes a second is cut at the limit, like no answer.
        HostileCase{"drip", Kind::Envelope, "drip", "", "", kNone, 100, 1, true, "failure", "serverFailure"},
        HostileCase{"drip", Kind::TextLoad, "drip", "", "", kNone, 100, 1, true, "failure", ""},
        HostileCase{"drip", Kind::Picture, "drip", "", "", kNone, 100, 1, true, "failure", ""},
        HostileCase{"drip", Kind::Upload, "drip", "", "", kNone, 100, 1, true, "timeOut", ""},
        // 300 MB of answer, announced or not, is refused as the server's failure.
        HostileCase{"huge", Kind::Envelope, "huge", "300", "", kNone, 0, 30, false, "failure",
                    "serverFailure"},
        HostileCase{"huge unannounced", Kind::Envelope, "huge", "300", "chunked", kNone, 0, 30, false,
                    "failure", "serverFailure"},
        HostileCase{"huge", Kind::TextLoad, "huge", "300", "", kNone, 0, 30, true, "failure", ""},
        HostileCase{"huge", Kind::Picture, "huge", "300", "", kNone, 0, 30, true, "failure", ""},
        HostileCase{"huge", Kind::Upload, "huge", "300", "", kNone, 0, 30, false, "failure", "serverFailure"},
        // 75 KB of PNG that would decode to 100 MB.
        HostileCase{"5000 x 5000 picture", Kind::Picture, "picture", "5000x5000", "", kNone, 0, 30, true,
                    "failure", ""},
        HostileCase{"1 x 30000 picture", Kind::Picture, "picture", "1x30000", "", kNone, 0, 30, true,
                    "failure", ""},
        // Redirects away from the server are not followed: no cookie and no query leaves it.
        HostileCase{"to another server", Kind::Envelope, "redirect", "302", "", Target::OtherServer, 0, 30,
                    false, "failure", "serverFailure"},
        HostileCase{"to another server, 307", Kind::Envelope, "redirect", "307", "", Target::OtherServer, 0,
                    30, false, "failure", "serverFailure"},
        HostileCase{"to another host name", Kind::Envelope, "redirect", "302", "", Target::OtherHostName, 0,
                    30, false, "failure", "serverFailure"},
        HostileCase{"to another server", Kind::TextLoad, "redirect", "302", "", Target::OtherServer, 0, 30,
                    true, "failure", ""},
        HostileCase{"to another server", Kind::Picture, "redirect", "302", "", Target::OtherServer, 0, 30,
                    true, "failure", ""},
        HostileCase{"to another server", Kind::Upload, "redirect", "307", "", Target::OtherServer, 0, 30,
                    false, "failure", "serverFailure"},
        // Within the server a redirect is still followed.
        HostileCase{"within the server", Kind::Envelope, "redirect", "302", "", Target::SamePlace, 0, 30,
                    true, "success", ""},
        HostileCase{"within the server", Kind::TextLoad, "redirect", "302", "", Target::SamePlace, 0, 30,
                    true, "success", ""},
        HostileCase{"within the server", Kind::Picture, "redirect", "302", "", Target::SamePlace, 0, 30, true,
                    "success", ""}));

// The login's credential travels in the query: a login sent on to another server must not
// reach it, and that server's bare success must not count as a login.
TEST_F(HostileServer, ALoginSentOnToAnotherServerFailsAndReachesItNot) {
  other_->setFault("loginX.do", "body", "", "<response status=\"0\"/>");
  other_->setFault("getAuthKeyX.do", "body", "", "<response status=\"0\"/>");
  server().setFault("loginX.do", "redirect", "307", other_->baseUrl() + "loginX.do");
  server().addAccount("bob@example.com", "pw");
  EventLog events(server::ValidateLogin::instance(), {"loginSuccess", "loginFailure"});
  server::ValidateLogin::instance().loginUser("bob@example.com", "pw", false, false);
  ASSERT_TRUE(events.waitForAny());
  EXPECT_EQ(events.count("loginSuccess"), 0);
  EXPECT_EQ(events.count("loginFailure"), 1);
  auto log = other_->log();
  ASSERT_TRUE(log->child("log"));
  EXPECT_FALSE(log->child("log").child("request")) << "the credential reached the other server";
}

// The bound counts the answer's bytes: an answer of exactly the bound is taken, one past it
// refused, whether its length is announced or not.
TEST_F(HostileServer, AnAnswerJustWithinItsBoundIsTaken) {
  server::AnswerLimits limits;
  limits.maxAnswerBytes = 2 * 1024 * 1024;
  server::AnswerLimits::setCurrent(limits);
  struct Size {
    const char* megabytes;
    const char* how;
  };
  for (const Size& s : {Size{"2", "success"}, Size{"3", "failure"}}) {
    for (const char* chunked : {"", "chunked"}) {
      SCOPED_TRACE(std::string(s.megabytes) + " MB " + chunked);
      // The answer is exactly the megabytes asked for, markup included.
      server().setFault("getAppsInfoX.do", "huge", s.megabytes, chunked, 0, 1);
      EnvelopeProbe probe(server().baseUrl() + "getAppsInfoX.do");
      ASSERT_TRUE(appserver::waitUntil([&] { return probe.ending.has_value(); }, 20000));
      EXPECT_EQ(probe.ending->how, s.how);
    }
  }
}

}  // namespace
}  // namespace servertest
