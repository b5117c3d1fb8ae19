// The date line of a server document row: the server gives the creation time as
// milliseconds since 1970 or as a date text; anything else shows no date rather than a
// wrong one.
#include "control/views/ServerDocumentsView.h"

#include <gtest/gtest.h>

#include <QDateTime>

namespace {

TEST(ServerDocumentRow, CreationTimeIsReadFromMillisecondsOrADateText) {
  const QDateTime march5 = QDateTime(QDate(2013, 3, 5), QTime(12, 0), Qt::LocalTime);
  struct Case {
    std::string text;
    QDateTime expected;  // invalid: no date
  };
  const std::vector<Case> cases{
      {std::to_string(march5.toMSecsSinceEpoch()), march5},
      {" " + std::to_string(march5.toMSecsSinceEpoch()) + " ", march5},
      {march5.toUTC().toString(Qt::ISODate).toStdString(), march5},
      {"", {}},
      {"0", {}},
      {"-5", {}},
      {"yesterday", {}},
      {"2013-13-45", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const QDateTime got = control::ServerDocumentRow::parseCreated(c.text);
    EXPECT_EQ(got.isValid(), c.expected.isValid());
    if (c.expected.isValid()) EXPECT_EQ(got.toMSecsSinceEpoch(), c.expected.toMSecsSinceEpoch());
  }
}

TEST(ServerDocumentRow, DateLineNamesTheDayMonthAndYear) {
  pugi::xml_document d;
  pugi::xml_node doc = d.append_child("document");
  doc.append_attribute("id") = "D1";
  doc.append_attribute("name") = "Plan";
  const QDateTime march5 = QDateTime(QDate(2013, 3, 5), QTime(12, 0), Qt::LocalTime);
  doc.append_attribute("createdon") = std::to_string(march5.toMSecsSinceEpoch()).c_str();
  control::ServerDocumentRow row(doc, nullptr, nullptr);
  EXPECT_EQ(row.dateLine(), "Created on: 5 Mar, 2013");
  EXPECT_EQ(row.title(), "Plan");
  EXPECT_EQ(row.docId(), "D1");
  doc.attribute("createdon").set_value("not a time");
  EXPECT_EQ(row.dateLine(), "");
}

}  // namespace
