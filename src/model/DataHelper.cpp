/*
 * Looks up tooltip texts in a stored language document, builds group elements from a template, and
 * prepares what an incremental save sends. For a save, getUpdateXML starts the change list, adds
 * the marked page to it, and then hands the list to processManifestData, which adds the manifest's
 * insertions. The page and manifest belong to KVDiagramModel and are edited in place: the marks
 * that say what to send are removed as they are read, so one pass consumes them. Tooltips live in
 * a static holder shared by the static methods, apart from the singleton instance.
 */
#include "model/DataHelper.h"

#include "model/KVDiagramModel.h"
#include "model/constants/Constants.h"
#include "model/services/RequestServices.h"
#include "platform/NumberText.h"
#include "platform/Xml.h"

namespace model {

namespace {

// Holds the language document for the whole process. It is returned by reference because the
// setters replace the pointer itself; it is null until one of them stores a document.
std::shared_ptr<pugi::xml_document>& tooltipsDocument() {
  static std::shared_ptr<pugi::xml_document> doc;
  return doc;
}

void setText(pugi::xml_node node, const char* name, const std::string& value) {
  platform::xml::setAttr(node, name, value);
}

// The resource of the change list that describes the given file, made when missing.
pugi::xml_node resourceFor(pugi::xml_node changes, const char* relativePath, const char* fileName) {
  // Only the file name is compared; the relative path matters just when a resource is made. This
  // is how processManifestData finds the manifest.xml entry that getUpdateXML has already added
  // instead of making a second one.
  for (pugi::xml_node r = changes.child("resource"); r; r = r.next_sibling("resource"))
    if (std::string_view(r.child_value("file-name")) == fileName) return r;
  pugi::xml_node r = changes.append_child("resource");
  r.append_child("relative-path").text().set(relativePath);
  r.append_child("file-name").text().set(fileName);
  return r;
}

}  // namespace

const SingletonKey& DataHelper::key() {
  static const SingletonKey k;
  return k;
}

DataHelper& DataHelper::instance() {
  static DataHelper helper(key());
  return helper;
}

DataHelper::DataHelper(const SingletonKey& k) {
  SingletonKey::check(k, key(), "Invalid Singleton access. Use DataHelper._instance");
}

// The node is a handle that does not own its document. Once setXmlTooltips replaces the document
// and no other owner is left, nodes obtained earlier dangle, so fetch the root afresh rather than
// keeping it.
pugi::xml_node DataHelper::xmlTooltips() {
  const auto& doc = tooltipsDocument();
  return doc ? doc->document_element() : pugi::xml_node();
}

void DataHelper::setXmlTooltips(std::shared_ptr<pugi::xml_document> languageFile) {
  tooltipsDocument() = std::move(languageFile);
}

void DataHelper::setXmlTooltips(const pugi::xml_node& root) {
  // A null root clears the store, after which getToolTipText gives nullopt.
  if (!root) {
    tooltipsDocument().reset();
    return;
  }
  // The copy is finished before the old document is released, so a root that came from
  // xmlTooltips() can be passed back in.
  auto doc = std::make_shared<pugi::xml_document>();
  doc->append_copy(root);
  tooltipsDocument() = std::move(doc);
}

std::optional<std::string> DataHelper::getToolTipText(const std::string& strCompName,
                                                      const std::string& strNodeName) {
  pugi::xml_node root = xmlTooltips();
  if (!root) return std::nullopt;
  pugi::xml_node entry;
  // Several groups may share a name: the search goes through them in order and stops at the first
  // one that has the entry.
  for (pugi::xml_node group = root.child(strNodeName.c_str()); group && !entry;
       group = group.next_sibling(strNodeName.c_str()))
    entry = group.child(strCompName.c_str());
  // Attributes of a null entry read as empty text, so an unknown name gives an empty string, while
  // nullopt is kept for a missing language file. Head "Save" with body "Stores the page" gives the
  // two on separate lines.
  std::string head = entry.attribute("head").value();
  std::string body = entry.attribute("body").value();
  if (!head.empty() && !body.empty()) return head + "\n" + body;
  if (!head.empty()) return head;
  return body;
}

std::unique_ptr<pugi::xml_document> DataHelper::createGroupXML(
    const std::vector<pugi::xml_node>& arrGroupControlsXml, double tempX, double tempY, double tempWidth,
    double tempHeight) const {
  platform::xml::ParseResult r = platform::xml::parse(KVDiagramModel::instance().strDefaultGroup, false);
  pugi::xml_node group = r.root();
  platform::xml::setAttr(group, "x", tempX);
  platform::xml::setAttr(group, "y", tempY);
  platform::xml::setAttr(group, "width", tempWidth);
  platform::xml::setAttr(group, "height", tempHeight);
  // The position is carried by the group, so its rect starts at 0,0. A box at 40,30 sized 100 by
  // 50 gives a group at 40,30 and a rect at 0,0 of 100 by 50. The elements copied in below keep
  // their own coordinates; nothing is shifted here.
  pugi::xml_node rect = group.child("rect");
  platform::xml::setAttr(rect, "x", 0.0);
  platform::xml::setAttr(rect, "y", 0.0);
  platform::xml::setAttr(rect, "width", tempWidth);
  platform::xml::setAttr(rect, "height", tempHeight);
  for (const pugi::xml_node& element : arrGroupControlsXml)
    if (element) group.append_copy(element);
  // Moving the pointer leaves the tree where it is on the heap. The move must be explicit because
  // doc is a member of a local, which is not moved by itself on return.
  return std::move(r.doc);
}

pugi::xml_node DataHelper::getDocInfoXML(const std::string& timestamp) const {
  services::DocumentRights* rights = services::Rights::get();
  pugi::xml_node info = rights ? rights->xmlDocInfo() : pugi::xml_node();
  if (!info) return {};
  pugi::xml_node docinfo = info.child("docinfo");
  // Text and comment nodes can come before the first element, so they are skipped. An existing
  // tsRef is reused, and a repeated call replaces the stamp instead of adding another.
  pugi::xml_node first = docinfo.first_child();
  while (first && first.type() != pugi::node_element) first = first.next_sibling();
  if (first) {
    pugi::xml_node tsRef = first.child("tsRef");
    if (!tsRef) tsRef = first.append_child("tsRef");
    tsRef.text().set(timestamp.c_str());
  }
  return info;
}

void DataHelper::setUpdateStatus(pugi::xml_node element, const std::string& action) {
  if (element) setText(element, "action", action);
}

DataHelper::UpdateXml DataHelper::getUpdateXML(const std::string& userName,
                                               const std::string& modifiedTime) const {
  UpdateXml out;
  out.changes = std::make_unique<pugi::xml_document>();
  pugi::xml_node list = out.changes->append_child("tarvex");
  pugi::xml_node content = resourceFor(list, "", "content.xml");
  // Made up front so that the list has both resources, in this order, even when neither the page
  // nor the manifest has changed.
  resourceFor(list, "META-INF", "manifest.xml");

  pugi::xml_node page = KVDiagramModel::instance().getDocumentPage(Constants::STR_PAGE_NORMAL);
  if (page && Constants::ACTION_TYPE_UPDATE == page.attribute("action").value()) {
    // The mark goes before the page is copied, so it reaches neither the sent copy nor a second
    // call, which would then record no page change. User and time are also set first, so that the
    // copy carries them.
    page.remove_attribute("action");
    setText(page, "user", userName);
    setText(page, "modifiedtime", modifiedTime);
    std::string id = page.attribute("id").value();
    pugi::xml_node action = content.append_child("action");
    setText(action, "type", "replace");
    setText(action, "saverevisions", "true");
    setText(action, "resourceid", id);
    action.append_child("xpath").text().set(("//*[@id='" + id + "']").c_str());
    action.append_child("xmlcontent").append_copy(page);
  }
  out.manifest = processManifestData(list);
  return out;
}

DataHelper::ManifestResult DataHelper::processManifestData(pugi::xml_node xmlChanges) const {
  ManifestResult result;
  std::vector<ImageEntry> images;
  pugi::xml_node manifest = KVDiagramModel::instance().xmlDocManifest();
  for (pugi::xml_node item = manifest.first_child(); item; item = item.next_sibling()) {
    if (item.type() != pugi::node_element) continue;
    // Tested before the append mark because one item can meet both conditions; the copy recorded
    // below then lacks mediatype as well as action. Removing mediatype also keeps the image out of
    // the result of a later call.
    if (Constants::STR_MANIFEST_IMAGE == item.attribute("type").value() &&
        Constants::STR_MANIFEST_TYPE_EXTERNAL == item.attribute("mediatype").value()) {
      images.push_back({item.attribute("path").value()});
      item.remove_attribute("mediatype");
    }
    // The mark is dropped even without a change list, so a call with a null node uses up pending
    // insertions without recording them.
    if (Constants::ACTION_TYPE_APPEND == item.attribute("action").value()) {
      item.remove_attribute("action");
      if (xmlChanges) {
        // Insertions into the manifest belong to the change list's manifest resource.
        pugi::xml_node resource = resourceFor(xmlChanges, "META-INF", "manifest.xml");
        pugi::xml_node action = resource.append_child("action");
        setText(action, "type", "insertaschild");
        setText(action, "saverevisions", "false");
        setText(action, "resourceid", "");
        action.append_child("xpath").text().set("manifest");
        action.append_child("xmlcontent").append_copy(item);
      }
    }
  }
  if (!images.empty()) result.imageData = std::move(images);
  return result;
}

}  // namespace model
