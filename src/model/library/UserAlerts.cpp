// The user-alert table of the tip bar: one element per alert key, with
// the tip's `title` and `message`. The first fourteen rows are the ones the system shows;
// the others are held for the suite's other editors.

#include "model/library/Libraries.h"

namespace model::library {

namespace {

// Holds the alert texts as one XML document built into the program and hands it out unparsed
// through a single accessor. Below the root `useralerts` the element name is the key, so a lookup
// goes by name and then reads two attributes: `deletefailed` leads to the title "Failure" and the
// message "File could not be deleted". Titles repeat, as "Revisions" does, so a title cannot
// identify a row. The raw string opens directly with the XML declaration, because XML allows
// nothing before it, not even a line break. Nothing here changes at run time, and no call has to
// come first.
constexpr std::string_view kUserAlerts = R"XML(<?xml version="1.0" encoding="UTF-8"?>
<useralerts>
  <emailempty title="Enter email ID" message="Please enter your email address"/>
  <passwordempty title="Enter password" message="Please enter password"/>
  <confirmpasswordempty title="Confirm password" message="Please confirm your password"/>
  <passwordmatch title="Password check" message="Passwords do not match"/>
  <invalidemail title="Invalid email ID" message=". Please enter a valid email ID"/>
  <nointernetconnection title="Connection failure" message="Please check your internet connection"/>
  <exportsuccess title="Export" message="File exported successfully"/>
  <exportfailure title="Export failure" message="File export failed. Please try again."/>
  <selectdoc title="Select a document" message="Please select a document to perform this action"/>
  <deletesuccess title="Delete confirmation" message="File has been deleted successfully"/>
  <deletefailed title="Failure" message="File could not be deleted"/>
  <renamesuccess title="File rename" message="File has been renamed successfully"/>
  <renamefailure title="File rename" message="Error renaming file. Please try again."/>
  <tapeditoradd title="" message="Tap on editor and lift finger to insert component. Tap and drag to draw component in preferred size"/>
  <collabopen title="Collaboration" message="Another user has opened this document"/>
  <collabclose title="Collaboration" message="Another user has closed this document"/>
  <inviteaccept title="Invitation" message="Your invitation has been accepted"/>
  <invitereject title="Invitation" message="Your invitation has been declined"/>
  <masterinmaster title="Master page" message="A master page cannot be placed inside another master page"/>
  <commentreplyempty title="Reply" message="Please enter a reply"/>
  <commentaddempty title="Comment" message="Please enter a comment"/>
  <notesemptyname title="Notes" message="Please enter a name for the note"/>
  <notwebenabledrevisions title="Revisions" message="Save the document online to see its revisions"/>
  <nopermissionrevisions title="Revisions" message="You do not have permission to see the revisions of this document"/>
  <dragdrawselect title="Draw" message="Drag on the editor to draw the selected component"/>
  <emptypagename title="Page name" message="Please enter a page name"/>
  <emptydocname title="Document name" message="Please enter a document name"/>
  <imagesizeexceed title="Image size" message="The image is larger than the allowed size"/>
  <imageflickrempty title="Image search" message="Please enter a search text"/>
  <imageflickrusernotfound title="Image search" message="No photo account of that name could be found"/>
  <imageflickrnomatch title="Image search" message="No images match your search"/>
  <loginempty title="Login" message="Please enter your email address and password"/>
  <logininvalid title="Login failure" message="Invalid email address or password"/>
  <norevisions title="Revisions" message="This document has no revisions"/>
  <keyboardfullscreen title="Keyboard" message="Close the keyboard to return to the full screen"/>
  <autoresizesingle title="Auto resize" message="The component has been resized to fit its text"/>
  <autoresizemultiple title="Auto resize" message="The components have been resized to fit their text"/>
  <savesuccess title="Save" message="Document saved successfully"/>
  <permissionoperation title="Permission" message="You do not have permission to perform this action"/>
  <savelocalproceed title="Save" message="The document will be saved on this device"/>
  <saveonlineproceed title="Save" message="The document will be saved online"/>
  <savesuccesslocal title="Save" message="Document saved on this device"/>
  <notwebenabledpublish title="Publish" message="Save the document online before publishing it"/>
  <importproceed title="Import" message="The file is being imported"/>
  <exportproceed title="Export" message="The file is being exported"/>
  <loginprofile title="Profile" message="Please log in to see your profile"/>
  <notwebenabledusagereport title="Usage report" message="Save the document online to see its usage report"/>
  <serverfailure title="Server failure" message="Server failure. Please try after some time"/>
  <serversession title="Session expired" message="Your session has expired. Please log in again"/>
  <permissionrequestsent title="Permission" message="Your permission request has been sent to the author"/>
  <notwebenabledcontacts title="Contacts" message="Save the document online to share it with your contacts"/>
  <documentdeleted title="Document" message="Document may be deleted!"/>
  <requestpermission title="Permission" message="No read permission. Request author to approve permission!"/>
  <localimportfailed title="Import failure" message="The file could not be imported"/>
  <eventcurrentscreen title="Link" message="The link points to the current screen"/>
  <nolinkscreen title="Link" message="No screen has been linked"/>
  <noprevscreen title="Navigation" message="There is no previous screen"/>
  <remoteinvite title="Invitation" message="You have been invited to collaborate on a document"/>
  <deletemastersource title="Master page" message="A master page in use cannot be deleted"/>
  <logoutconfirm title="Log out" message="Do you want to log out?"/>
  <deletescreen title="Delete screen" message="Do you want to delete this screen?"/>
  <insertnestedobject title="Insert" message="This object cannot be placed inside another object"/>
  <saveconfirm title="Save" message="Do you want to save the changes?"/>
  <purgerevisions title="Revisions" message="The older revisions have been removed"/>
  <purgerevisionsempty title="Revisions" message="There are no revisions to remove"/>
  <emptymastername title="Master page" message="Please enter a master page name"/>
  <duplicatemastername title="Master page" message="A master page with this name exists already"/>
  <sketchmode title="Sketch mode" message="Draw a rectangle, an ellipse, a triangle or a diamond with your finger; draw a Z over an object to delete it"/>
</useralerts>
)XML";

}  // namespace

// The text goes out as it stands, with no check on the way, so an edit to the table has to keep it
// well formed. A raw string processes no escapes: a backslash followed by n would reach the user
// as two characters. An ampersand or a less-than sign in a message must be written as an XML
// entity, and a plain double quote would end the attribute early. Each key occurs once and should
// stay so, since XML accepts two sibling elements of one name and parsing would not report the
// duplicate. A key must also be a valid XML name, without spaces or a leading digit.
std::string_view userAlertsXml() {
  // This copies a pointer and a length, not the text. The literal lives as long as the program, so
  // a caller may keep the view, and reading it from several threads needs no lock. The bytes are
  // constant: a parser that writes into its input buffer must be given a copy. Every call yields
  // the same unparsed text, so a caller with many lookups saves work by keeping its parsed tree.
  // An empty title is a legal value, as the row `tapeditoradd` shows, and must not be taken as the
  // sign of an unknown key.
  return kUserAlerts;
}

}  // namespace model::library
