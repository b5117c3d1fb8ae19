// The built-in gesture templates and the gesture-to-component map (format in the header).
//
// A template string must stand under one label only: templates register in order and the
// first of equally near ones wins, so a rectangle string listed under "CONNECTOR" (which
// registers first) would turn a sketched rectangle into a connector stroke that inserts
// nothing. The rectangle outlines "641210" to "64230" therefore stand only under
// "RECTANGLE". Repeated strings within one gesture are harmless: the earlier copy already
// wins every tie.

#include "model/library/GestureTemplates.h"

namespace model::library {

namespace {

// The XML declaration follows the opening parenthesis directly, because XML allows nothing, not
// even a line break, before it. The raw string needs no escaped quotes and ends at the first )XML"
// sequence, so that sequence must not occur in the text. Each child element is named after its
// gesture's `name`, not its `label`; the two part ways in the last gesture, where label "Z" holds
// `delete` elements. Ids are digit strings in which leading zeros count: "01" and "1" are separate
// entries, and reading them as numbers would merge them. Gesture order is also significant, since
// it settles ties.
constexpr std::string_view kGestureTemplates = R"XML(<?xml version="1.0" encoding="UTF-8"?>
<tarvex>
  <gesture label="CONNECTOR" name="connector" multipleaction="false">
    <connector id="7"/><connector id="0"/><connector id="4"/><connector id="010"/><connector id="1"/><connector id="01"/>
    <connector id="4545"/><connector id="43"/><connector id="32"/><connector id="565"/><connector id="701"/><connector id="3210"/>
    <connector id="67012"/><connector id="4310"/><connector id="5432"/><connector id="67012"/><connector id="12107602"/><connector id="01234"/>
    <connector id="4321"/><connector id="323"/><connector id="01010"/><connector id="1232"/><connector id="123"/><connector id="321012"/>
    <connector id="1073"/><connector id="23451"/><connector id="2345"/><connector id="23456"/><connector id="234345"/><connector id="210"/>
    <connector id="21010"/><connector id="41"/><connector id="401"/><connector id="410"/><connector id="4101"/><connector id="21"/>
    <connector id="61"/><connector id="76"/><connector id="676"/><connector id="6"/><connector id="67"/><connector id="2"/>
    <connector id="2323"/><connector id="10121"/><connector id="1071"/><connector id="107071"/><connector id="01071"/><connector id="071"/>
    <connector id="56701"/>
  </gesture>
  <gesture label="RECTANGLE" name="rectangle" multipleaction="false">
    <rectangle id="0642"/><rectangle id="4602"/><rectangle id="6420"/><rectangle id="2460"/><rectangle id="0246"/><rectangle id="4206"/>
    <rectangle id="2064"/><rectangle id="6024"/><rectangle id="64206"/><rectangle id="206432"/><rectangle id="2064"/><rectangle id="20654"/>
    <rectangle id="60124"/><rectangle id="601246"/><rectangle id="60246"/><rectangle id="641210"/><rectangle id="023467"/><rectangle id="234560"/>
    <rectangle id="456012"/><rectangle id="601324"/><rectangle id="4210656"/><rectangle id="06742"/><rectangle id="64230"/><rectangle id="423056"/>
    <rectangle id="1560241"/>
  </gesture>
  <gesture label="ELLIPSE" name="ellipse" multipleaction="false">
    <ellipse id="456701234"/><ellipse id="45601234"/><ellipse id="456701234"/><ellipse id="21076532"/><ellipse id="43210765432"/><ellipse id="4567012345"/>
    <ellipse id="123456701"/><ellipse id="231210765432"/><ellipse id="321076543"/><ellipse id="3546701234"/><ellipse id="67013456"/><ellipse id="5701"/>
  </gesture>
  <gesture label="TRIANGLE" name="triangle" multipleaction="false">
    <triangle id="67671214"/><triangle id="621214"/><triangle id="40712"/><triangle id="4072121"/><triangle id="676214"/><triangle id="32305"/>
    <triangle id="305"/><triangle id="213467"/><triangle id="1467"/><triangle id="1476"/><triangle id="4761"/><triangle id="476761"/>
    <triangle id="47621212"/><triangle id="476762121"/><triangle id="6014"/><triangle id="6124"/><triangle id="232014565"/><triangle id="124767"/>
    <triangle id="471"/><triangle id="67124"/><triangle id="62134"/><triangle id="601341"/>
  </gesture>
  <gesture label="DIAMOND" name="diamond" multipleaction="false">
    <diamond id="545456760231"/><diamond id="56761031"/><diamond id="570101031"/><diamond id="7123451"/><diamond id="71351"/><diamond id="67123451"/>
    <diamond id="35676761"/><diamond id="676713451"/><diamond id="7676132351"/><diamond id="71451"/><diamond id="6712351"/><diamond id="713251"/>
    <diamond id="61351"/><diamond id="7135"/><diamond id="71345"/><diamond id="71356"/><diamond id="7671035"/><diamond id="57131"/>
    <diamond id="13571"/><diamond id="713451"/><diamond id="567131"/><diamond id="57010231"/><diamond id="6712345651"/><diamond id="7454321"/>
    <diamond id="5670131"/><diamond id="601235651"/><diamond id="3107451"/><diamond id="3101741"/><diamond id="3126751"/><diamond id="3106751"/>
  </gesture>
  <gesture label="Z" name="delete" multipleaction="false">
    <delete id="0301"/><delete id="03101"/><delete id="70232071"/><delete id="712071"/><delete id="702071"/><delete id="7021071"/>
    <delete id="70271"/><delete id="01301"/><delete id="023201"/><delete id="702301"/><delete id="013201"/><delete id="0301"/>
    <delete id="70151701"/><delete id="670123101"/><delete id="67012301"/><delete id="707023201"/><delete id="702301"/><delete id="01"/>
    <delete id="702071"/><delete id="0232071"/><delete id="023201"/><delete id="702321"/><delete id="15702301"/><delete id="7023071"/>
    <delete id="71232071"/><delete id="723201"/><delete id="7023071"/>
  </gesture>
</tarvex>
)XML";

// Ties a recognised shape to the component it stands for, using the same `label` and `name` pairs
// as the templates, so a renamed gesture has to be changed in both texts. CONNECTOR and Z have no
// entry here because they lead to no component. The component name need not resemble the gesture:
// DIAMOND maps to "Decision", while RECTANGLE maps to "Rectangle". Each gesture lists one
// component, marked as the default control; a second one under the same gesture would need that
// mark to stay on just one of them to keep the choice clear.
constexpr std::string_view kGestureMap = R"XML(<?xml version="1.0" encoding="UTF-8"?>
<tarvex>
  <gesture label="RECTANGLE" name="rectangle">
    <component name="Rectangle" defaultcontrol="true"/>
  </gesture>
  <gesture label="ELLIPSE" name="ellipse">
    <component name="Ellipse" defaultcontrol="true"/>
  </gesture>
  <gesture label="TRIANGLE" name="triangle">
    <component name="Triangle" defaultcontrol="true"/>
  </gesture>
  <gesture label="DIAMOND" name="diamond">
    <component name="Decision" defaultcontrol="true"/>
  </gesture>
</tarvex>
)XML";

}  // namespace

// Returns a view of the literal without copying or parsing it. The characters live as long as the
// program, so a caller may keep the view and must not free it. The view is a compile-time
// constant, so calling this from another static object's initialiser works whatever the order of
// initialisation.
std::string_view gestureTemplatesXml() { return kGestureTemplates; }

// Has the same lifetime as the templates view. Pass both data() and size() to a parser: the size
// covers the final line break but not the terminating null. The text is not checked here, so a
// malformed edit shows up only when a caller parses it.
std::string_view gestureMapXml() { return kGestureMap; }

}  // namespace model::library
