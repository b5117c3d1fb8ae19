/*
 * Checks reading and writing of kv-prefixed ids on pugixml nodes: lookup at any depth against
 * lookup among direct children, declaring the prefix, setting an id and cutting a prefix off an
 * element name.
 */
#include <gtest/gtest.h>

#include "model/namespaces/KVNamespace.h"
#include "platform/Xml.h"

namespace kv = model::kv;

TEST(KVNamespace, FindsElementsByTheirIdText) {
  platform::xml::ParseResult doc = platform::xml::parse(
      "<svg xmlns:kv=\"http://www.vexa.com/diagrams/kv\"><g kv:id=\"0\" kv:name=\"page\"/>"
      "<svg kv:id=\"_ZRWP_a\"><g><rect kv:id=\"_ZRWP_deep\"/></g></svg><svg kv:id=\"_ZRWP_b\"/></svg>");
  pugi::xml_node root = doc.root();
  EXPECT_STREQ(kv::findById(root, "_ZRWP_deep").name(), "rect");
  EXPECT_EQ(kv::findById(root, "_ZRWP_b"), kv::childById(root, "_ZRWP_b"));
  EXPECT_FALSE(kv::childById(root, "_ZRWP_deep"));  // not a direct child
  // The root itself has no kv:id and reads back as empty text, so an empty search must be refused,
  // not compared with such elements.
  EXPECT_FALSE(kv::findById(root, ""));
  EXPECT_FALSE(kv::findById(root, "_ZRWP_missing"));
  EXPECT_EQ(kv::id(root.child("g")), "0");
  EXPECT_EQ(kv::id(root), "");
}

TEST(KVNamespace, DeclaresThePrefixAndSetsIds) {
  pugi::xml_document doc;
  pugi::xml_node e = doc.append_child("svg");
  kv::declare(e);
  kv::declare(e);  // once only
  kv::setId(e, "_ZRWP_1");
  // The second id replaces the first; the serialized element carries a single kv:id.
  kv::setId(e, "_ZRWP_2");
  EXPECT_EQ(platform::xml::serialize(e),
            "<svg xmlns:kv=\"http://www.vexa.com/diagrams/kv\" kv:id=\"_ZRWP_2\"/>");
  EXPECT_EQ(kv::localName("svg:rect"), "rect");
  EXPECT_EQ(kv::localName("rect"), "rect");
}
