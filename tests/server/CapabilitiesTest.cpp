// The capabilities answer filling the session model.
#include "ServerFixture.h"
#include "model/constants/KVEventConstants.h"
#include "server/AppsInfoController.h"
#include "server/ValidateResponse.h"

namespace servertest {
namespace {

using server::AppsInfoController;

// Runs the capabilities request against the test server and checks what ends up in the shared
// ManageModel. Tests enter in one of two ways: init() sends the real request and waits for its
// completion event, while apply() puts literal XML through the envelope parser and hands the root
// straight to applyAnswer, without a request. Both work on process-wide singletons, so the
// expectations read the model directly instead of a returned value.
class CapabilitiesTest : public ServerTest {
 protected:
  // The listener is attached before the request starts, so the completion cannot slip past it.
  // Without an event the result is null, so callers that read it assert it first.
  server::RequestResultPtr init() {
    EventLog events(AppsInfoController::instance(), {model::KVEventConstants::EVENT_APPS_INFO_COMPLETE});
    AppsInfoController::instance().init();
    EXPECT_TRUE(events.waitForAny());
    return events.events.empty() ? nullptr : result(events.events[0].second);
  }
  // Applies the root whatever the envelope's status was. A pugixml node does not own its document,
  // so the result stays in answer_ instead of dying with a local.
  void apply(const char* answer) {
    answer_ = server::ValidateResponse::isResponseStatusOK(answer);
    AppsInfoController::instance().applyAnswer(answer_->xmlResult);
  }
  server::RequestResultPtr answer_;
};

TEST_F(CapabilitiesTest, AnswerFillsTheSessionModel) {
  model::ManageModel& m = model::ManageModel::instance();
  const std::string base = m.appBaseURL;
  server::RequestResultPtr r = init();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->result, "Success");
  EXPECT_EQ(m.intUploadWaitTime, 30);
  EXPECT_EQ(m.intProfileImageSize, 300);
  EXPECT_EQ(m.arrPresentationImportTypes, (std::vector<std::string>{"ppt", "pptx"}));
  EXPECT_EQ(m.intMaxUploadWriterSize, 2048);
  EXPECT_TRUE(m.boolPresentationEnabled);
  EXPECT_FALSE(m.boolSpreadsheetEnabled);
  // Asserted, not expected, because the indexing below would run past the end of a shorter list.
  // The general entry comes first, then those of the enabled applications.
  ASSERT_EQ(m.arrSupportedDocTypes.size(), 3u);
  EXPECT_EQ(m.arrSupportedDocTypes[0].label, "All documents");
  EXPECT_EQ(m.arrSupportedDocTypes[1].data, "PPT");
  EXPECT_EQ(m.arrSupportedDocTypes[2].data, "DOC");
  ASSERT_TRUE(m.arrChannels);
  ASSERT_EQ(m.arrChannels->size(), 2u);
  EXPECT_EQ((*m.arrChannels)[0].channelId, "stream");
  EXPECT_EQ((*m.arrChannels)[0].channelURI, "mqtt://127.0.0.1:1883");
  EXPECT_FALSE(m.boolEcaptchaEnabled);
  EXPECT_EQ(m.ecaptchaKey, "site-key");
  EXPECT_EQ(m.appBaseURL, base) << "an answer without serverinfo keeps the base URL";
  EXPECT_EQ(AppsInfoController::instance().getVersionNo("projectResources/shapes.xml"), "3");
  EXPECT_EQ(AppsInfoController::instance().getVersionNo("other"), "");
}

// The 7 is a marker: the normal answer gives 30 and an absent field gives 0, so finding 7
// afterwards shows that the fault was not applied at all.
TEST_F(CapabilitiesTest, FailedRequestChangesNothingAndStillReports) {
  model::ManageModel& m = model::ManageModel::instance();
  m.intUploadWaitTime = 7;
  server().setFault("getAppsInfoX.do", "failure", "UVK001", "down");
  server::RequestResultPtr r = init();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->result, "Fault");
  EXPECT_EQ(m.intUploadWaitTime, 7);
}

// The replacement points back at the same server under /app, so the path in the log tells which
// base URL a request used. The first init() still goes to the old base.
TEST_F(CapabilitiesTest, ReplacementBaseUrlIsUsedForLaterRequests) {
  model::ManageModel& m = model::ManageModel::instance();
  const std::string replacement = "http://127.0.0.1:" + std::to_string(server().port()) + "/app";
  server().control("appsinfo", {},
                   "<r><appsinfo><serverinfo><base-server url=\"" + replacement +
                       "\"/><static-file-server url=\"http://127.0.0.1/static\"/></serverinfo></appsinfo></r>");
  init();
  EXPECT_EQ(m.appBaseURL, replacement + "/");
  EXPECT_EQ(m.appStaticURL, "http://127.0.0.1/static/");
  // Drops the first request, leaving exactly one to count.
  server().clearLog();
  init();
  auto log = server().log();
  auto requests = server().requests(*log, "getAppsInfoX.do");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_STREQ(requests[0].attribute("target").value(), "/app/getAppsInfoX.do");
}

TEST_F(CapabilitiesTest, EmptyRelativeOrDowngradingBaseUrlIsRefused) {
  model::ManageModel& m = model::ManageModel::instance();
  for (const char* url : {"", "relative/path", "javascript:x"}) {
    // Set again in each round, so every URL is judged against the same base.
    m.appBaseURL = "http://host/";
    apply((std::string("<r><appsinfo><serverinfo><base-server url=\"") + url + "\"/></serverinfo></appsinfo></r>").c_str());
    EXPECT_EQ(m.appBaseURL, "http://host/") << url;
  }
  // An absolute http URL is refused here only because the current base is https.
  m.appBaseURL = "https://host/";
  apply("<r><appsinfo><serverinfo><base-server url=\"http://other\"/></serverinfo></appsinfo></r>");
  EXPECT_EQ(m.appBaseURL, "https://host/");
  // Points the shared model back at the live server after the made-up hosts.
  m.appBaseURL = server().baseUrl();
}

TEST_F(CapabilitiesTest, AbsentFieldsGiveTheirEmptyValues) {
  model::ManageModel& m = model::ManageModel::instance();
  apply("<r status=\"0\"/>");
  EXPECT_EQ(m.intUploadWaitTime, 0);
  EXPECT_EQ(m.intProfileImageSize, 0);
  EXPECT_FALSE(m.boolWriterEnabled);
  // Splitting an absent list gives one empty string, not an empty vector; the channels below
  // likewise keep one blank entry.
  EXPECT_EQ(m.arrWriterImportTypes, std::vector<std::string>{""});
  ASSERT_TRUE(m.arrChannels);
  ASSERT_EQ(m.arrChannels->size(), 1u);
  EXPECT_EQ((*m.arrChannels)[0].channelId, "");
  EXPECT_EQ(m.arrSupportedDocTypes.size(), 1u);
}

TEST_F(CapabilitiesTest, FieldRules) {
  model::ManageModel& m = model::ManageModel::instance();
  apply("<r><appsinfo><apps><app name=\"WRITER\" support=\"true\"/><app name=\"SPREADSHEET\" support=\"TRUE\"/></apps>"
        "<general-info><doc-upload-wait-time-seconds>45.9</doc-upload-wait-time-seconds>"
        "<ecaptcha enabled=\"TRUE\"/></general-info>"
        "<messaging><channels supported=\"solo\"/></messaging></appsinfo></r>");
  EXPECT_FALSE(m.boolWriterEnabled) << "\"true\" in small letters is not supported";
  EXPECT_TRUE(m.boolSpreadsheetEnabled);
  // The fraction is cut off, not rounded: 45.9 gives 45.
  EXPECT_EQ(m.intUploadWaitTime, 45);
  EXPECT_TRUE(m.boolEcaptchaEnabled);
  ASSERT_EQ(m.arrChannels->size(), 1u);
  EXPECT_EQ((*m.arrChannels)[0].channelId, "solo");
  EXPECT_EQ((*m.arrChannels)[0].channelURI, "");
  // The general entry plus the spreadsheet one; the refused WRITER adds nothing.
  ASSERT_EQ(m.arrSupportedDocTypes.size(), 2u);
  EXPECT_EQ(m.arrSupportedDocTypes[1].label, "Spreadsheets");
}

}  // namespace
}  // namespace servertest
