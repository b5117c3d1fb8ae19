// The answer envelope, the percent-encoding and the base URL rule, without a server.
#include "model/ManageModel.h"
#include "platform/net/Network.h"
#include "platform/net/UrlEncoding.h"
#include "server/ValidateResponse.h"

#include <gtest/gtest.h>

using server::ValidateResponse;

namespace {

// One row of the envelope table: an answer text and the record expected from parsing it, where
// hasXml says whether a root node is available. The tests around it call the parser, the URL
// helpers and the base URL rule directly with literal input. Only the transport failure test
// touches shared state, the online flag of the model, and it puts that back.
struct EnvelopeCase {
  const char* answer;
  const char* result;
  const char* type;
  const char* message;
  bool hasXml;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EnvelopeCase; otherwise failures would print the row less readably.
void PrintTo(const EnvelopeCase& c, std::ostream* os) { *os << c.result << " " << c.type; }

class Envelope : public ::testing::TestWithParam<EnvelopeCase> {};

TEST_P(Envelope, GivesTheRecordOfTheAnswer) {
  const EnvelopeCase& c = GetParam();
  server::RequestResultPtr r = ValidateResponse::isResponseStatusOK(c.answer);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->result, c.result) << c.answer;
  EXPECT_EQ(r->type, c.type) << c.answer;
  EXPECT_EQ(r->message, c.message) << c.answer;
  // The cast is needed because a pugixml node converts to a bool-like type that does not compare
  // with a plain bool.
  EXPECT_EQ(static_cast<bool>(r->xmlResult), c.hasXml) << c.answer;
}

// Status 1 lets the code choose the type, with serverFailure for a code without a type of its own
// or no code; status 2 gives constraintViolation even with UVK019. Statuses 0 and 7, or none, are
// successes, as is text without markup. Markup that does not parse, such as the br left open
// before the closing body tag, gives the fixed message and no root.
INSTANTIATE_TEST_SUITE_P(
    Cases, Envelope,
    ::testing::Values(
        EnvelopeCase{"<r status=\"1\" code=\"UVK020\" msg=\"elsewhere\"/>", "Fault", "duplicateLogin", "elsewhere", true},
        EnvelopeCase{"<r status=\"1\" code=\"UVK019\" msg=\"timed out\"/>", "Fault", "sessionTimeOut", "timed out", true},
        EnvelopeCase{"<r status=\"1\" code=\"UVK028\" msg=\"no\"/>", "Fault", "serverFailure", "no", true},
        EnvelopeCase{"<r status=\"1\" msg=\"broken\"/>", "Fault", "serverFailure", "broken", true},
        EnvelopeCase{"<r status=\"1\"/>", "Fault", "serverFailure", "", true},
        // The status decides before the code.
        EnvelopeCase{"<r status=\"2\" code=\"UVK019\" msg=\"taken\"/>", "Fault", "constraintViolation", "taken", true},
        EnvelopeCase{"<r status=\"0\" code=\"UVK019\"/>", "Success", "", "", true},
        EnvelopeCase{"<r status=\"7\"/>", "Success", "", "", true},
        EnvelopeCase{"<r><a/></r>", "Success", "", "", true},
        EnvelopeCase{"", "Success", "", "", true},
        EnvelopeCase{"just characters", "Success", "", "", true},
        EnvelopeCase{"<html><body><p>Proxy error<br></body>", "Fault", "serverFailure",
                     "Server failure. Please try after some time", false},
        EnvelopeCase{"<r status=\"1\"", "Fault", "serverFailure", "Server failure. Please try after some time", false}));

// The type flattens UVK028 to serverFailure, so the attribute on the root is where a caller can
// still tell it apart.
TEST(EnvelopeDetails, UnnamedCodeKeepsItsCodeInTheAnswer) {
  server::RequestResultPtr r = ValidateResponse::isResponseStatusOK("<r status=\"1\" code=\"UVK028\"><x/></r>");
  EXPECT_STREQ(r->xmlResult.attribute("code").value(), "UVK028");
  EXPECT_TRUE(r->xmlResult.child("x"));
}

// The root exists here, but the characters are not kept as a child of it.
TEST(EnvelopeDetails, AnswerWithoutMarkupHasAnEmptyRoot) {
  server::RequestResultPtr r = ValidateResponse::isResponseStatusOK("plain");
  EXPECT_FALSE(r->xmlResult.first_attribute());
  EXPECT_FALSE(r->xmlResult.first_child());
}

// Were the line break kept, the first child would be a text node and code walking the children
// would meet it before the element.
TEST(EnvelopeDetails, WhiteSpaceBetweenElementsIsDropped) {
  server::RequestResultPtr r = ValidateResponse::isResponseStatusOK("<r>\n  <a/>\n</r>");
  EXPECT_EQ(r->xmlResult.first_child().type(), pugi::node_element);
}

TEST(EnvelopeDetails, TransportFailureFollowsTheOnlineFlag) {
  model::ManageModel& m = model::ManageModel::instance();
  // The model is shared by the whole process. The checks below are EXPECTs, which do not leave the
  // test, so the restoring line is reached even when one fails.
  const bool was = m.isNetStatus;
  m.isNetStatus = true;
  server::RequestResultPtr online = ValidateResponse::transportFailure();
  EXPECT_EQ(online->type, "serverFailure");
  EXPECT_EQ(online->message, "Server failure. Please try after some time");
  m.isNetStatus = false;
  server::RequestResultPtr offline = ValidateResponse::transportFailure();
  EXPECT_EQ(offline->type, "internetConnectionFailure");
  EXPECT_EQ(offline->message, "Please check your internet connection");
  EXPECT_FALSE(offline->xmlResult);
  m.isNetStatus = was;
}

// Encoding goes byte by byte, so the two UTF-8 bytes of one letter become %C3%A9. A space becomes
// %20, never a plus, and a real plus becomes %2B, so the two cannot be confused. Decoding leaves a
// malformed or cut-off escape as it stands.
TEST(UrlEncoding, EncodesEverythingButUnreservedCharacters) {
  using platform::net::percentEncode;
  EXPECT_EQ(percentEncode("a+b c&d=e"), "a%2Bb%20c%26d%3De");
  EXPECT_EQ(percentEncode("Az09-_.~"), "Az09-_.~");
  EXPECT_EQ(percentEncode("\xC3\xA9/?%"), "%C3%A9%2F%3F%25");
  EXPECT_EQ(platform::net::percentDecode(percentEncode("x+y ü%")), "x+y ü%");
  EXPECT_EQ(platform::net::percentDecode("%zz%4"), "%zz%4");
}

// Escaping = and & inside names and values leaves the bare ones as separators: 1+1=2 travels as
// 1%2B1%3D2. Order and empty values survive the round trip.
TEST(UrlEncoding, FormRoundTrips) {
  platform::net::NamedValues v{{"a b", "1+1=2"}, {"empty", ""}, {"x", "&"}};
  EXPECT_EQ(platform::net::encodeForm(v), "a%20b=1%2B1%3D2&empty=&x=%26");
  EXPECT_EQ(platform::net::decodeForm(platform::net::encodeForm(v)), v);
}

// The first argument is the current base, the second the candidate. An empty current base has no
// https to lose, so http is accepted after it.
TEST(BaseUrl, OnlyAbsoluteHttpUrlsWithoutDowngrade) {
  using platform::net::isAcceptableBaseUrl;
  EXPECT_TRUE(isAcceptableBaseUrl("http://a/", "https://b/app"));
  EXPECT_TRUE(isAcceptableBaseUrl("http://a/", "http://b/app"));
  EXPECT_TRUE(isAcceptableBaseUrl("", "http://b"));
  EXPECT_FALSE(isAcceptableBaseUrl("https://a/", "http://b/app"));
  EXPECT_FALSE(isAcceptableBaseUrl("http://a/", ""));
  EXPECT_FALSE(isAcceptableBaseUrl("http://a/", "/relative/path"));
  EXPECT_FALSE(isAcceptableBaseUrl("http://a/", "ftp://b/"));
  EXPECT_FALSE(isAcceptableBaseUrl("http://a/", "javascript:alert(1)"));
}

// The cut falls at the first semicolon or question mark, so the session goes even when it precedes
// the query.
TEST(BaseUrl, RedactedUrlDropsQueryAndSession) {
  EXPECT_EQ(platform::net::redactedUrl("http://a/x.do;jsessionid=S?pass=1"), "http://a/x.do");
  EXPECT_EQ(platform::net::redactedUrl("http://a/x.do?pass=1"), "http://a/x.do");
}

}  // namespace
