// The multipart uploader against the application-server double: progress, answer,
// time-out and transfer errors.
#include "ServerFixture.h"
#include "model/constants/KVEventConstants.h"
#include "server/FileUploader.h"
#include "server/UpdateDocumentFilesZip.h"
#include "server/ValidateLogin.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QStandardPaths>

namespace servertest {
namespace {

using model::KVEventConstants;
using server::FileUploader;

// Runs the uploader against the local server double and judges it by the events it dispatches and
// by the requests the double logged. The fixture logs in first, because the upload address carries
// the session id held in ManageModel. Each upload test attaches an EventLog before calling
// initUpload(), so that no early event is missed, and then waits for the event it is about. The
// two tests about waiting set the clock to manual, while the double delays its answer in real
// time. The last test needs no server: it drives the file picking side of the same class through a
// scripted picker.
class UploadTest : public ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    // A fatal failure in SetUp() keeps the test body from running, so no test goes on without a
    // session.
    ASSERT_EQ(logIn(user), 1);
  }
  // A document archive of about `size` bytes.
  server::FileReferencePtr document(qsizetype size) {
    std::vector<server::PartRecord> parts(1);
    parts[0].fileName = "content.xml";
    // Random bytes hardly shrink when packed, which keeps the archive close to the asked size.
    parts[0].data = randomBytes(size, 7);
    parts[0].isImageByteArray = true;
    size_t next = 0;
    auto ref = std::make_shared<server::FileReference>();
    ref->name = "Plan.kvg";
    ref->data = server::UpdateDocumentFilesZip::packArchive(parts, 0, SIZE_MAX, next);
    // This is the packed size, not the `size` argument; the upload test compares it with the byte
    // count the double received.
    ref->size = ref->data->size();
    return ref;
  }
  std::string uploadUrl() {
    // The session id travels as a path parameter, so it has to stand before the "?" of the query.
    // The double logs this form as session "path".
    return server().baseUrl() + "secureDocumentNewDocOrinX.do;jsessionid=" + model::ManageModel::instance().strSessionId +
           "?docName=Plan&docType=kvg";
  }
  // An EventLog only hears the types it is given. A type missing here would make every check for a
  // count of 0 on it pass without meaning.
  const std::vector<std::string> types{KVEventConstants::EVENT_REQ_UPLOADING, KVEventConstants::EVENT_REQ_PROCESSING,
                                       KVEventConstants::EVENT_REQ_RESULT,    KVEventConstants::EVENT_REQ_FAULT,
                                       KVEventConstants::EVENT_REQ_TIMEOUT};
  const std::string user = "up@example.com";
};

TEST_F(UploadTest, UploadReportsProgressThenTheAnswer) {
  FileUploader uploader(false);
  EventLog events(uploader, types);
  server::FileReferencePtr file = document(4 * 1024 * 1024);
  uploader.initUpload(uploadUrl(), "WEXNFile", file);
  // initUpload() returns while the transfer is still under way, and until the end the uploader
  // holds this very object, not a copy.
  EXPECT_EQ(uploader.fileUpload, file);
  ASSERT_TRUE(events.waitFor("result", 30000));
  EXPECT_EQ(events.count("processing"), 1);
  EXPECT_GE(events.count("uploading"), 1);
  EXPECT_EQ(events.count("timeOut") + events.count("fault"), 0);
  // Progress below 100, rising, all before "processing", which comes before "result".
  double last = -1;
  bool processed = false;
  // The log keeps the order of arrival, so one pass can check both the rising values and the order
  // of the types.
  for (const auto& [type, payload] : events.events) {
    if (type == "uploading") {
      EXPECT_FALSE(processed);
      EXPECT_LT(payload.toNumber(), 100.0);
      // Equal values in a row are allowed. `last` starts at -1 so that a first progress of 0
      // passes.
      EXPECT_GE(payload.toNumber(), last);
      last = payload.toNumber();
    } else if (type == "processing") {
      processed = true;
    }
  }
  EXPECT_EQ(events.events.back().first, "result");
  server::RequestResultPtr r = result(events.first("result"));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->result, "Success");
  // pugixml gives an empty string for a missing node or attribute, so this one check covers both
  // the "doc" element and its id.
  EXPECT_FALSE(std::string(r->xmlResult.child("doc").attribute("id").value()).empty());
  EXPECT_FALSE(uploader.fileUpload) << "the file reference is dropped at the end";

  auto log = server().log();
  // The nodes are handles into the log document, so `log` has to stay alive while they are read.
  auto uploads = server().requests(*log, "secureDocumentNewDocOrinX.do");
  ASSERT_EQ(uploads.size(), 1u);
  EXPECT_STREQ(uploads[0].attribute("session").value(), "path");
  // rfind() with position 0 is a prefix test; the header goes on with the boundary, so it can't be
  // compared whole.
  EXPECT_EQ(std::string(uploads[0].attribute("contentType").value()).rfind("multipart/form-data", 0), 0u);
  // The double writes each received file as field name, file name and byte count, joined by "|".
  EXPECT_EQ(std::string(uploads[0].child("file").attribute("spec").value()),
            "WEXNFile|Plan.kvg|" + std::to_string(file->size));
}

TEST_F(UploadTest, AnswerLaterThanTheWaitIsATimeOut) {
  platform::Clock::instance().setManual(true);
  model::ManageModel::instance().intUploadWaitTime = 5;
  // The double holds its answer back for 1500 ms of real time, which the manual clock does not
  // shorten.
  server().setFault("secureDocumentNewDocOrinX.do", "slow", "", "", 1500, 1);
  FileUploader uploader(false);
  EventLog events(uploader, types);
  uploader.initUpload(uploadUrl(), "WEXNFile", document(1000));
  ASSERT_TRUE(events.waitFor("processing"));
  // The wait of 5 seconds is 5000 ms: 4999 stops one short of it, and the single millisecond below
  // reaches it. The manual clock has not moved before this, so none of the wait is used up.
  platform::Clock::instance().advance(4999);
  EXPECT_EQ(events.count("timeOut"), 0);
  platform::Clock::instance().advance(1);
  EXPECT_EQ(events.count("timeOut"), 1);
  // The late answer is not reported.
  appserver::waitUntil([] { return false; }, 1800);
  // The condition above never holds, so the full 1800 ms pass, more than the 1500 ms delay. A late
  // answer let through would have been counted by now.
  EXPECT_EQ(events.count("result") + events.count("fault"), 0);
  EXPECT_FALSE(uploader.fileUpload);
}

TEST_F(UploadTest, WithoutCapabilitiesTheWaitIsNotZero) {
  platform::Clock::instance().setManual(true);
  model::ManageModel::instance().intUploadWaitTime = 0;
  EXPECT_EQ(FileUploader::waitMilliseconds(), FileUploader::INT_DEFAULT_UPLOAD_WAIT_SECONDS * 1000.0);
  server().setFault("secureDocumentNewDocOrinX.do", "slow", "", "", 300, 1);
  FileUploader uploader(false);
  EventLog events(uploader, types);
  uploader.initUpload(uploadUrl(), "WEXNFile", document(1000));
  ASSERT_TRUE(events.waitFor("processing"));
  // If the setting of 0 were taken as it stands, this second would bring the time-out before the
  // answer, which takes 300 ms of real time.
  platform::Clock::instance().advance(1000);
  ASSERT_TRUE(events.waitFor("result"));
  EXPECT_EQ(events.count("timeOut"), 0);
}

TEST_F(UploadTest, TransferErrorIsAFaultThatBubbles) {
  class Container : public platform::EventDispatcher {};
  class Child : public FileUploader {
   public:
    explicit Child(platform::EventDispatcher* parent) : FileUploader(false), parent_(parent) {}

   protected:
    // Events bubble to whatever this returns. The container is declared before the uploader and so
    // outlives it.
    platform::EventDispatcher* parentDispatcher() const override { return parent_; }

   private:
    platform::EventDispatcher* parent_;
  };
  Container container;
  Child uploader(&container);
  EventLog events(uploader, types);
  // This log listens on the parent, so it counts only what the uploader passes upwards.
  EventLog bubbled(container, types);
  server().setFault("secureDocumentNewDocOrinX.do", "drop");
  model::ManageModel::instance().isNetStatus = true;
  uploader.initUpload(uploadUrl(), "WEXNFile", document(1000));
  ASSERT_TRUE(events.waitFor("fault"));
  EXPECT_EQ(events.first("fault").toText(), "Please check your internet connection");
  EXPECT_EQ(events.count("timeOut") + events.count("result"), 0);
  EXPECT_EQ(bubbled.count("fault"), 1);
  EXPECT_EQ(bubbled.count("processing"), 0) << "only result and fault bubble";
}

TEST_F(UploadTest, FailureEnvelopeComesAsResult) {
  server().setFault("secureDocumentNewDocOrinX.do", "failure", "UVK019", "Session over");
  FileUploader uploader(false);
  EventLog events(uploader, types);
  uploader.initUpload(uploadUrl(), "WEXNFile", document(1000));
  ASSERT_TRUE(events.waitFor("result"));
  // A refusal by the server is still a delivered answer: it arrives as "result" and its type tells
  // the failure apart, while a broken transfer arrives as "fault".
  EXPECT_EQ(result(events.first("result"))->type, "sessionTimeOut");
}

// Calls `done` inside browse(), before it returns. The test can therefore look at the events
// straight after openBrowseDialogue(), without waiting.
class FakePicker : public server::host::FilePicker {
 public:
  // No value stands for a cancelled dialogue.
  std::optional<std::string> answer;
  void browse(const std::vector<server::host::FileFilter>&, std::function<void(std::optional<std::string>)> done) override {
    done(answer);
  }
};

TEST(FilePicking, CancelSelectAndLoadAPicture) {
  FakePicker picker;
  server::host::setFilePicker(&picker);
  const QString dir = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
  QImage image(8, 6, QImage::Format_RGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(dir + "/pick.png"));
  // A picture of more pixels than a picture may have: refused before it is decoded.
  QImage huge(3000, 3000, QImage::Format_Mono);
  // 3000 x 3000 is 9,000,000 pixels, yet one bit each and a single colour make a small file. The
  // refusal thus comes from the dimensions and not from the file size.
  huge.fill(0);
  ASSERT_TRUE(huge.save(dir + "/huge.png"));
  QFile text(dir + "/pick.txt");
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("not a picture");
  text.close();

  struct Case {
    std::optional<std::string> path;
    bool load;
    const char* expected;
  };
  // The same picture is picked with and without loading, to show that the constructor flag alone
  // decides between the two outcomes. Text that is no picture and the oversized picture both end
  // like a cancelled dialogue.
  const Case cases[] = {{std::nullopt, true, "fileCanceled"},
                        {(dir + "/pick.png").toStdString(), false, "fileSelected"},
                        {(dir + "/pick.png").toStdString(), true, "selectedFileLoadComplete"},
                        {(dir + "/pick.txt").toStdString(), true, "fileCanceled"},
                        {(dir + "/huge.png").toStdString(), true, "fileCanceled"}};
  for (const Case& c : cases) {
    picker.answer = c.path;
    FileUploader uploader(c.load);
    EventLog events(uploader, {"fileCanceled", "fileSelected", "selectedFileLoadComplete"});
    auto ref = std::make_shared<server::FileReference>();
    uploader.openBrowseDialogue({{"Images", "*.png"}}, ref);
    // Each pick ends in exactly one event: a loaded picture is not announced by "fileSelected"
    // first.
    ASSERT_EQ(events.events.size(), 1u);
    EXPECT_EQ(events.events[0].first, c.expected);
    if (std::string(c.expected) == "fileSelected") {
      EXPECT_FALSE(ref->data) << "nothing is read";
    }
    if (std::string(c.expected) == "selectedFileLoadComplete") {
      // The sides differ, so swapped width and height would show.
      EXPECT_EQ(events.events[0].second["bmpd"].as<QImage>().size(), QSize(8, 6));
      EXPECT_EQ(ref->name, "pick.png");
    }
  }
  server::host::setFilePicker(nullptr);
}

}  // namespace
}  // namespace servertest
