// The built-in libraries of the document model, compiled into the application.
// Each is one UTF-8 XML text; KVDiagramModel parses each once, with white-space-only text
// between elements dropped. Edit the XML here: the library consistency test
// (tests/model/LibraryTest.cpp) checks that the texts hold together.
//
// Shape drawings share one structure, on which the element views' restyling relies: an
// outer g "translate(0.0,0.0) rotate(0)" holding first a defs with the two-stop gradient
// "g0", then an inner g "translate(0.0,0.0)" with the filled primitives, then loose
// primitives (lines) drawn over them. The geometry stays in the subset the SVG reader
// draws: a rect is drawn from its group's origin; an ellipse fills the box from
// (cx - rx, cy - ry) that is rx wide and ry high, so cx = rx = width and cy = ry = height
// fill the drawing's box; paths use M, L, Q, A and Z. Glue points are listed left, top,
// right, bottom wherever the shape allows, so that the canvas names the four sides "left",
// "topcenter", "right" and "bottomcenter".

#include "model/library/Libraries.h"

namespace model::library {

namespace {

// Palette order is the document order here: fifteen basic shapes, then sixteen flowchart shapes.
// The entries differ only in name and icon. Name is the key shared with kSVGComponents and
// kComponentProperties, so renaming or adding a shape means editing all three texts alike. The
// icon cannot be derived from the name: Ellipse uses basic_oval and LeftArrow uses basic_arrow.
// The 100 by 100 transform is the same for each entry and is not the drawing's own size, which is
// 120 by 80 for Rectangle. The XML declaration must directly follow the opening parenthesis,
// because XML allows nothing before it, not even a newline.
constexpr std::string_view kComponents = R"XML(<?xml version="1.0" encoding="UTF-8"?>
<vexaDiagramComponents xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" xmlns:kv="http://www.vexa.com/diagrams/kv" xmlns:dc="http://purl.org/dc/elements/1.1/" xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">
  <shape name="Triangle" icon="basic_triangle"><data/><transform x="0" y="0" width="100" height="100"/><text fontSize="12" color="0x000000" fontWeight="normal" textDecoration="none" fontStyle="normal"/><style backgroundColor="0xFFFFFF"/></shape>
  <shape name="Ellipse" icon="basic_oval"><data/><transform x="0" y="0" width="100" height="100"/><text fontSize="12" color="0x000000" fontWeight="normal" textDecoration="none" fontStyle="normal"/><style backgroundColor="0xFFFFFF"/></shape>
  <shape name="Rectangle" icon="basic_rectangle"><data/><transform x="0" y="0" width="100" height="100"/><text fontSize="12" color="0x000000" fontWeight="normal" textDecoration="none" fontStyle="normal"/><style backgroundColor="0xFFFFFF"/></shape>
  <shape name="Pentagon" icon="basic_pantagon"><data/><transform x="0" y="0" width="100" height="100"/><text fontSize="12" color="0x000000" fontWeight="normal" textDecoration="none" fontStyle="normal"/><style backgroundColor="0xFFFFFF"/></shape>
  <shape name="Hexagon" icon="basic_hexagon"><data/><transform x="0" y="0" width="100" height="100"/><text fontSize="12" color="0x000000" fontWeight="normal" textDecoration="none" fontStyle="normal"/><style backgroundColor="0xFFFFFF"/></shape>
  <shape name="Octagon" icon="basic_octagon"><data/><transform x="0" y="0" width="100" height="100"/><text fontSize="12" color="0x000000" fontWeight="normal" textDecoration="none" fontStyle="normal"/><style backgroundColor="0xFFFFFF"/></shape>
  <shape name="Star" icon="basic_star"><data/><transform x="0" y="0" width="100" height="100"/><text fontSize="12" color="0x000000" fontWeight="normal" textDecoration="none" fontStyle="normal"/><style backgroundColor="0xFFFFFF"/></shape>
  <shape name="RoundedRectangle" icon="basic_rounded_rectangle"><data/><transform x="0" y="0" width="100" height="100"/><text fontSize="12" color="0x000000" fontWeight="normal" textDecoration="none" fontStyle="normal"/><style backgroundColor="0xFFFFFF"/></shape>
  <shape name="Cross" icon="basic_cross"><data/><transform x="0" y="0" width="100" height="100"/><text fontSize="12" color="0x000000" fontWeight="normal" textDecoration="none" fontStyle="normal"/><style backgroundColor="0xFFFFFF"/></shape>
  <shape name="LeftArrow" icon="basic_arrow"><data/><transform x="0" y="0" width="100" height="100"/><text fontSize="12" color="0x000000" fontWeight="normal" textDecoration="none" fontStyle="normal"/><style backgroundColor="0xFFFFFF"/></shape>
  <shape name="Circle" icon="basic_circle"><data/><transform x="0" y="0" width="100" height="100"/><text fontSize="12" color="0x000000" fontWeight="normal" textDecoration="none" fontStyle="normal"/><style backgroundColor="0xFFFFFF"/></shape>
  <shape name="Square" icon="basic_square"><data/><transform x="0" y="0" width="100" height="100"/><text fontSize="12" color="0x000000" fontWeight="normal" textDecoration="none" fontStyle="normal"/><style backgroundColor="0xFFFFFF"/></shape>
  <shape name="RightTriangle" icon="basic_right_angled_triangle"><data/><transform x="0" y="0" width="100" height="100"/><text fontSize="12" color="0x000000" fontWeight="normal" textDecoration="none" fontStyle="normal"/><style backgroundColor="0xFFFFFF"/></shape>
  <shape name="DoubleArrow" icon="basic_double_headed_arrow"><data/><transform x="0" y="0" width="100" height="100"/><text fontSize="12" color="0x000000" fontWeight="normal" textDecoration="none" fontStyle="normal"/><style backgroundColor="0xFFFFFF"/></shape>
  <shape name="Cylinder" icon="basic_cylinder"><data/><transform x="0" y="0" width="100" height="100"/><text fontSize="12" color="0x000000" fontWeight="normal" textDecoration="none" fontStyle="normal"/><style backgroundColor="0xFFFFFF"/></shape>
  <shape name="Decision" icon="flowchart_decision"><data/><transform x="0" y="0" width="100" height="100"/><text fontSize="12" color="0x000000" fontWeight="normal" textDecoration="none" fontStyle="normal"/><style backgroundColor="0xFFFFFF"/></shape>
  <shape name="Document" icon="flowchart_document"><data/><transform x="0" y="0" width="100" height="100"/><text fontSize="12" color="0x000000" fontWeight="normal" textDecoration="none" fontStyle="normal"/><style backgroundColor="0xFFFFFF"/></shape>
  <shape name="Data" icon="flowchart_data"><data/><transform x="0" y="0" width="100" height="100"/><text fontSize="12" color="0x000000" fontWeight="normal" textDecoration="none" fontStyle="normal"/><style backgroundColor="0xFFFFFF"/></shape>
  <shape name="PredefinedProcess" icon="flowchart_predefined_data"><data/><transform x="0" y="0" width="100" height="100"/><text fontSize="12" color="0x000000" fontWeight="normal" textDecoration="none" fontStyle="normal"/><style backgroundColor="0xFFFFFF"/></shape>
  <shape name="StoredData" icon="flowchart_storage_data"><data/><transform x="0" y="0" width="100" height="100"/><text fontSize="12" color="0x000000" fontWeight="normal" textDecoration="none" fontStyle="normal"/><style backgroundColor="0xFFFFFF"/></shape>
  <shape name="InternalStorage" icon="internal_storage"><data/><transform x="0" y="0" width="100" height="100"/><text fontSize="12" color="0x000000" fontWeight="normal" textDecoration="none" fontStyle="normal"/><style backgroundColor="0xFFFFFF"/></shape>
  <shape name="SequentialData" icon="flowchart_sequential_data"><data/><transform x="0" y="0" width="100" height="100"/><text fontSize="12" color="0x000000" fontWeight="normal" textDecoration="none" fontStyle="normal"/><style backgroundColor="0xFFFFFF"/></shape>
  <shape name="DirectData" icon="flowchart_direct_data"><data/><transform x="0" y="0" width="100" height="100"/><text fontSize="12" color="0x000000" fontWeight="normal" textDecoration="none" fontStyle="normal"/><style backgroundColor="0xFFFFFF"/></shape>
  <shape name="ManualInput" icon="flowchart_manual_input"><data/><transform x="0" y="0" width="100" height="100"/><text fontSize="12" color="0x000000" fontWeight="normal" textDecoration="none" fontStyle="normal"/><style backgroundColor="0xFFFFFF"/></shape>
  <shape name="Card" icon="flowchart_card"><data/><transform x="0" y="0" width="100" height="100"/><text fontSize="12" color="0x000000" fontWeight="normal" textDecoration="none" fontStyle="normal"/><style backgroundColor="0xFFFFFF"/></shape>
  <shape name="PaperTape" icon="flowchart_paper_tape"><data/><transform x="0" y="0" width="100" height="100"/><text fontSize="12" color="0x000000" fontWeight="normal" textDecoration="none" fontStyle="normal"/><style backgroundColor="0xFFFFFF"/></shape>
  <shape name="Display" icon="flowchart_display"><data/><transform x="0" y="0" width="100" height="100"/><text fontSize="12" color="0x000000" fontWeight="normal" textDecoration="none" fontStyle="normal"/><style backgroundColor="0xFFFFFF"/></shape>
  <shape name="ManualOperation" icon="flowchart_manual_operation"><data/><transform x="0" y="0" width="100" height="100"/><text fontSize="12" color="0x000000" fontWeight="normal" textDecoration="none" fontStyle="normal"/><style backgroundColor="0xFFFFFF"/></shape>
  <shape name="Preparation" icon="flowchart_preparation"><data/><transform x="0" y="0" width="100" height="100"/><text fontSize="12" color="0x000000" fontWeight="normal" textDecoration="none" fontStyle="normal"/><style backgroundColor="0xFFFFFF"/></shape>
  <shape name="LoopLimit" icon="flowchart_looplimit"><data/><transform x="0" y="0" width="100" height="100"/><text fontSize="12" color="0x000000" fontWeight="normal" textDecoration="none" fontStyle="normal"/><style backgroundColor="0xFFFFFF"/></shape>
  <shape name="OffPageReference" icon="flowchart_off_pagereference"><data/><transform x="0" y="0" width="100" height="100"/><text fontSize="12" color="0x000000" fontWeight="normal" textDecoration="none" fontStyle="normal"/><style backgroundColor="0xFFFFFF"/></shape>
</vexaDiagramComponents>
)XML";

// The XML delimiter on the raw string is needed: the markup contains a parenthesis followed by a
// quote, as in rotate(0)", which would end a plain raw literal early. Later primitives cover
// earlier ones, so order matters. In Cylinder the body is closed by a straight edge at y 12, and
// the ellipse after it hides that edge. Its cx 100, cy 24, rx 100, ry 24 give a box from (0,0),
// 100 wide and 24 high, so the lid is centred on y 12. In DirectData cx 120 and rx 24 put the end
// cap between x 96 and 120.
constexpr std::string_view kSVGComponents = R"XML(<?xml version="1.0" encoding="UTF-8"?>
<tarvex xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" xmlns:kv="http://www.vexa.com/diagrams/kv" xmlns:dc="http://purl.org/dc/elements/1.1/" xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">
  <svg name="Decision" x="0" y="0" width="100" height="100" gluepoints="50.0,0 100.0,50.0 50.0,100.0 0,50.0">
    <g transform="translate(0.0,0.0) rotate(0)">
      <defs><linearGradient id="g0" x1="50%" y1="-25%" x2="50%" y2="100%"><stop offset="0%" stop-color="white"/><stop offset="100%" stop-color="#d1d1d1"/></linearGradient></defs>
      <g transform="translate(0.0,0.0)"><polygon points="50.0,0 100.0,50.0 50.0,100.0 0,50.0" style="fill:url(#g0)"/></g>
    </g>
  </svg>
  <svg name="Document" x="0" y="0" width="100" height="85" gluepoints="0,42.5 50,0 100,42.5 50,85">
    <g transform="translate(0.0,0.0) rotate(0)">
      <defs><linearGradient id="g0" x1="50%" y1="-25%" x2="50%" y2="100%"><stop offset="0%" stop-color="white"/><stop offset="100%" stop-color="#d1d1d1"/></linearGradient></defs>
      <g transform="translate(0.0,0.0)"><path d="M0,0 L 100.0,0 L 100.0,75.0 Q 75.0,56.25 50.0,75.0 Q 25.0,93.75 0,75.0 L 0,0 Z" style="fill:url(#g0)"/></g>
    </g>
  </svg>
  <svg name="Data" x="0" y="0" width="120" height="100" gluepoints="60,0 109,50 60,100 11,50">
    <g transform="translate(0.0,0.0) rotate(0)">
      <defs><linearGradient id="g0" x1="50%" y1="-25%" x2="50%" y2="100%"><stop offset="0%" stop-color="white"/><stop offset="100%" stop-color="#d1d1d1"/></linearGradient></defs>
      <g transform="translate(0.0,0.0)"><polygon points="20,0 120,0 100,100 0,100.0" style="fill:url(#g0)"/></g>
    </g>
  </svg>
  <svg name="PredefinedProcess" x="0" y="0" width="108.0" height="86" gluepoints="0,43 54,0 108,43 54,86">
    <g transform="translate(0.0,0.0) rotate(0)">
      <defs><linearGradient id="g0" x1="50%" y1="-25%" x2="50%" y2="100%"><stop offset="0%" stop-color="white"/><stop offset="100%" stop-color="#d1d1d1"/></linearGradient></defs>
      <g transform="translate(0.0,0.0)"><rect width="108.0" height="86" style="fill:url(#g0)"/></g>
      <line x1="10" y1="0" x2="10" y2="86"/>
      <line x1="98.0" y1="0" x2="98.0" y2="86"/>
    </g>
  </svg>
  <svg name="StoredData" x="0" y="0" width="100" height="90" gluepoints="0,45 50,0 88,45 50,90">
    <g transform="translate(0.0,0.0) rotate(0)">
      <defs><linearGradient id="g0" x1="50%" y1="-25%" x2="50%" y2="100%"><stop offset="0%" stop-color="white"/><stop offset="100%" stop-color="#d1d1d1"/></linearGradient></defs>
      <g transform="translate(0.0,0.0)"><path d="M 12,0 L 100,0 Q 76,45 100,90 L 12,90 Q -12,45 12,0 Z" style="fill:url(#g0)"/></g>
    </g>
  </svg>
  <svg name="InternalStorage" x="0" y="0" width="100" height="100" gluepoints="0,50 50,0 100,50 50,100">
    <g transform="translate(0.0,0.0) rotate(0)">
      <defs><linearGradient id="g0" x1="50%" y1="-25%" x2="50%" y2="100%"><stop offset="0%" stop-color="white"/><stop offset="100%" stop-color="#d1d1d1"/></linearGradient></defs>
      <g transform="translate(0.0,0.0)"><rect width="100" height="100" style="fill:url(#g0)"/></g>
      <line x1="10" y1="0" x2="10" y2="100"/>
      <line x1="0" y1="10" x2="100" y2="10"/>
    </g>
  </svg>
  <svg name="SequentialData" x="0" y="0" width="100" height="100" gluepoints="0,50 50,0 100,50 50,100">
    <g transform="translate(0.0,0.0) rotate(0)">
      <defs><linearGradient id="g0" x1="50%" y1="-25%" x2="50%" y2="100%"><stop offset="0%" stop-color="white"/><stop offset="100%" stop-color="#d1d1d1"/></linearGradient></defs>
      <g transform="translate(0.0,0.0)"><ellipse cx="100.0" cy="100.0" rx="100.0" ry="100.0" style="fill:url(#g0)"/></g>
      <line x1="50.0" y1="100.0" x2="100.0" y2="100.0"/>
    </g>
  </svg>
  <svg name="DirectData" x="0" y="0" width="120" height="80" gluepoints="0,40 60,0 120,40 60,80">
    <g transform="translate(0.0,0.0) rotate(0)">
      <defs><linearGradient id="g0" x1="50%" y1="-25%" x2="50%" y2="100%"><stop offset="0%" stop-color="white"/><stop offset="100%" stop-color="#d1d1d1"/></linearGradient></defs>
      <g transform="translate(0.0,0.0)"><path d="M12,0 L108,0 A12,40 0 0 1 108,80 L12,80 A12,40 0 0 1 12,0 Z" style="fill:url(#g0)"/><ellipse cx="120" cy="80" rx="24" ry="80" style="fill:url(#g0)"/></g>
    </g>
  </svg>
  <svg name="ManualInput" x="0" y="0" width="120" height="80" gluepoints="0,52.5 60,12.5 120,40 60,80">
    <g transform="translate(0.0,0.0) rotate(0)">
      <defs><linearGradient id="g0" x1="50%" y1="-25%" x2="50%" y2="100%"><stop offset="0%" stop-color="white"/><stop offset="100%" stop-color="#d1d1d1"/></linearGradient></defs>
      <g transform="translate(0.0,0.0)"><polygon points="0,25 120,0 120,80 0,80" style="fill:url(#g0)"/></g>
    </g>
  </svg>
  <svg name="Card" x="0" y="0" width="120" height="80" gluepoints="0,40 60,0 120,40 60,80">
    <g transform="translate(0.0,0.0) rotate(0)">
      <defs><linearGradient id="g0" x1="50%" y1="-25%" x2="50%" y2="100%"><stop offset="0%" stop-color="white"/><stop offset="100%" stop-color="#d1d1d1"/></linearGradient></defs>
      <g transform="translate(0.0,0.0)"><polygon points="24,0 120,0 120,80 0,80 0,24" style="fill:url(#g0)"/></g>
    </g>
  </svg>
  <svg name="PaperTape" x="0" y="0" width="120" height="90" gluepoints="0,45 60,10 120,45 60,80">
    <g transform="translate(0.0,0.0) rotate(0)">
      <defs><linearGradient id="g0" x1="50%" y1="-25%" x2="50%" y2="100%"><stop offset="0%" stop-color="white"/><stop offset="100%" stop-color="#d1d1d1"/></linearGradient></defs>
      <g transform="translate(0.0,0.0)"><path d="M0,10 Q30,30 60,10 Q90,-10 120,10 L120,80 Q90,60 60,80 Q30,100 0,80 Z" style="fill:url(#g0)"/></g>
    </g>
  </svg>
  <svg name="Display" x="0" y="0" width="120" height="80" gluepoints="0,40 60,0 120,40 60,80">
    <g transform="translate(0.0,0.0) rotate(0)">
      <defs><linearGradient id="g0" x1="50%" y1="-25%" x2="50%" y2="100%"><stop offset="0%" stop-color="white"/><stop offset="100%" stop-color="#d1d1d1"/></linearGradient></defs>
      <g transform="translate(0.0,0.0)"><path d="M0,40 L20,0 L100,0 Q120,0 120,40 Q120,80 100,80 L20,80 Z" style="fill:url(#g0)"/></g>
    </g>
  </svg>
  <svg name="ManualOperation" x="0" y="0" width="120" height="80" gluepoints="10,40 60,0 110,40 60,80">
    <g transform="translate(0.0,0.0) rotate(0)">
      <defs><linearGradient id="g0" x1="50%" y1="-25%" x2="50%" y2="100%"><stop offset="0%" stop-color="white"/><stop offset="100%" stop-color="#d1d1d1"/></linearGradient></defs>
      <g transform="translate(0.0,0.0)"><polygon points="0,0 120,0 100,80 20,80" style="fill:url(#g0)"/></g>
    </g>
  </svg>
  <svg name="Preparation" x="0" y="0" width="120" height="80" gluepoints="0,40 60,0 120,40 60,80">
    <g transform="translate(0.0,0.0) rotate(0)">
      <defs><linearGradient id="g0" x1="50%" y1="-25%" x2="50%" y2="100%"><stop offset="0%" stop-color="white"/><stop offset="100%" stop-color="#d1d1d1"/></linearGradient></defs>
      <g transform="translate(0.0,0.0)"><polygon points="20,0 100,0 120,40 100,80 20,80 0,40" style="fill:url(#g0)"/></g>
    </g>
  </svg>
  <svg name="LoopLimit" x="0" y="0" width="120" height="80" gluepoints="0,50 60,0 120,50 60,80">
    <g transform="translate(0.0,0.0) rotate(0)">
      <defs><linearGradient id="g0" x1="50%" y1="-25%" x2="50%" y2="100%"><stop offset="0%" stop-color="white"/><stop offset="100%" stop-color="#d1d1d1"/></linearGradient></defs>
      <g transform="translate(0.0,0.0)"><polygon points="20,0 100,0 120,20 120,80 0,80 0,20" style="fill:url(#g0)"/></g>
    </g>
  </svg>
  <svg name="OffPageReference" x="0" y="0" width="100" height="100" gluepoints="0,30 50,0 100,30 50,100">
    <g transform="translate(0.0,0.0) rotate(0)">
      <defs><linearGradient id="g0" x1="50%" y1="-25%" x2="50%" y2="100%"><stop offset="0%" stop-color="white"/><stop offset="100%" stop-color="#d1d1d1"/></linearGradient></defs>
      <g transform="translate(0.0,0.0)"><polygon points="0,0 100,0 100,60 50,100 0,60" style="fill:url(#g0)"/></g>
    </g>
  </svg>
  <svg name="Triangle" x="0" y="0" width="100" height="100" gluepoints="25,50 50,0 75,50 50,100">
    <g transform="translate(0.0,0.0) rotate(0)">
      <defs><linearGradient id="g0" x1="50%" y1="-25%" x2="50%" y2="100%"><stop offset="0%" stop-color="white"/><stop offset="100%" stop-color="#d1d1d1"/></linearGradient></defs>
      <g transform="translate(0.0,0.0)"><polygon points="50,0 100,100 0,100" style="fill:url(#g0)"/></g>
    </g>
  </svg>
  <svg name="Ellipse" x="0" y="0" width="120" height="80" gluepoints="0,40 60,0 120,40 60,80">
    <g transform="translate(0.0,0.0) rotate(0)">
      <defs><linearGradient id="g0" x1="50%" y1="-25%" x2="50%" y2="100%"><stop offset="0%" stop-color="white"/><stop offset="100%" stop-color="#d1d1d1"/></linearGradient></defs>
      <g transform="translate(0.0,0.0)"><ellipse cx="120" cy="80" rx="120" ry="80" style="fill:url(#g0)"/></g>
    </g>
  </svg>
  <svg name="Rectangle" x="0" y="0" width="120" height="80" gluepoints="0,40 60,0 120,40 60,80">
    <g transform="translate(0.0,0.0) rotate(0)">
      <defs><linearGradient id="g0" x1="50%" y1="-25%" x2="50%" y2="100%"><stop offset="0%" stop-color="white"/><stop offset="100%" stop-color="#d1d1d1"/></linearGradient></defs>
      <g transform="translate(0.0,0.0)"><rect width="120" height="80" style="fill:url(#g0)"/></g>
    </g>
  </svg>
  <svg name="Pentagon" x="0" y="0" width="100" height="95.1" gluepoints="0,36.3 50,0 100,36.3 50,95.1">
    <g transform="translate(0.0,0.0) rotate(0)">
      <defs><linearGradient id="g0" x1="50%" y1="-25%" x2="50%" y2="100%"><stop offset="0%" stop-color="white"/><stop offset="100%" stop-color="#d1d1d1"/></linearGradient></defs>
      <g transform="translate(0.0,0.0)"><polygon points="50,0 100,36.3 80.9,95.1 19.1,95.1 0,36.3" style="fill:url(#g0)"/></g>
    </g>
  </svg>
  <svg name="Hexagon" x="0" y="0" width="100" height="87" gluepoints="0,43.5 50,0 100,43.5 50,87">
    <g transform="translate(0.0,0.0) rotate(0)">
      <defs><linearGradient id="g0" x1="50%" y1="-25%" x2="50%" y2="100%"><stop offset="0%" stop-color="white"/><stop offset="100%" stop-color="#d1d1d1"/></linearGradient></defs>
      <g transform="translate(0.0,0.0)"><polygon points="25,0 75,0 100,43.5 75,87 25,87 0,43.5" style="fill:url(#g0)"/></g>
    </g>
  </svg>
  <svg name="Octagon" x="0" y="0" width="100" height="100" gluepoints="0,50 50,0 100,50 50,100">
    <g transform="translate(0.0,0.0) rotate(0)">
      <defs><linearGradient id="g0" x1="50%" y1="-25%" x2="50%" y2="100%"><stop offset="0%" stop-color="white"/><stop offset="100%" stop-color="#d1d1d1"/></linearGradient></defs>
      <g transform="translate(0.0,0.0)"><polygon points="29.3,0 70.7,0 100,29.3 100,70.7 70.7,100 29.3,100 0,70.7 0,29.3" style="fill:url(#g0)"/></g>
    </g>
  </svg>
  <svg name="Star" x="0" y="0" width="100" height="95.1" gluepoints="0,36.3 50,0 100,36.3 50,72.7">
    <g transform="translate(0.0,0.0) rotate(0)">
      <defs><linearGradient id="g0" x1="50%" y1="-25%" x2="50%" y2="100%"><stop offset="0%" stop-color="white"/><stop offset="100%" stop-color="#d1d1d1"/></linearGradient></defs>
      <g transform="translate(0.0,0.0)"><polygon points="50,0 61.8,36.3 100,36.3 69.1,58.8 80.9,95.1 50,72.7 19.1,95.1 30.9,58.8 0,36.3 38.2,36.3" style="fill:url(#g0)"/></g>
    </g>
  </svg>
  <svg name="RoundedRectangle" x="0" y="0" width="120" height="80" gluepoints="0,40 60,0 120,40 60,80">
    <g transform="translate(0.0,0.0) rotate(0)">
      <defs><linearGradient id="g0" x1="50%" y1="-25%" x2="50%" y2="100%"><stop offset="0%" stop-color="white"/><stop offset="100%" stop-color="#d1d1d1"/></linearGradient></defs>
      <g transform="translate(0.0,0.0)"><rect width="120" height="80" rx="24" ry="24" style="fill:url(#g0)"/></g>
    </g>
  </svg>
  <svg name="Cross" x="0" y="0" width="100" height="100" gluepoints="0,50 50,0 100,50 50,100">
    <g transform="translate(0.0,0.0) rotate(0)">
      <defs><linearGradient id="g0" x1="50%" y1="-25%" x2="50%" y2="100%"><stop offset="0%" stop-color="white"/><stop offset="100%" stop-color="#d1d1d1"/></linearGradient></defs>
      <g transform="translate(0.0,0.0)"><polygon points="33.3,0 66.7,0 66.7,33.3 100,33.3 100,66.7 66.7,66.7 66.7,100 33.3,100 33.3,66.7 0,66.7 0,33.3 33.3,33.3" style="fill:url(#g0)"/></g>
    </g>
  </svg>
  <svg name="LeftArrow" x="0" y="0" width="120" height="80" gluepoints="0,40 80,20 120,40 80,60">
    <g transform="translate(0.0,0.0) rotate(0)">
      <defs><linearGradient id="g0" x1="50%" y1="-25%" x2="50%" y2="100%"><stop offset="0%" stop-color="white"/><stop offset="100%" stop-color="#d1d1d1"/></linearGradient></defs>
      <g transform="translate(0.0,0.0)"><polygon points="0,40 40,0 40,20 120,20 120,60 40,60 40,80" style="fill:url(#g0)"/></g>
    </g>
  </svg>
  <svg name="Circle" x="0" y="0" width="100" height="100" gluepoints="0,50 50,0 100,50 50,100">
    <g transform="translate(0.0,0.0) rotate(0)">
      <defs><linearGradient id="g0" x1="50%" y1="-25%" x2="50%" y2="100%"><stop offset="0%" stop-color="white"/><stop offset="100%" stop-color="#d1d1d1"/></linearGradient></defs>
      <g transform="translate(0.0,0.0)"><ellipse cx="100.0" cy="100.0" rx="100.0" ry="100.0" style="fill:url(#g0)"/></g>
    </g>
  </svg>
  <svg name="Square" x="0" y="0" width="100" height="100" gluepoints="0,50 50,0 100,50 50,100">
    <g transform="translate(0.0,0.0) rotate(0)">
      <defs><linearGradient id="g0" x1="50%" y1="-25%" x2="50%" y2="100%"><stop offset="0%" stop-color="white"/><stop offset="100%" stop-color="#d1d1d1"/></linearGradient></defs>
      <g transform="translate(0.0,0.0)"><rect width="100" height="100" style="fill:url(#g0)"/></g>
    </g>
  </svg>
  <svg name="RightTriangle" x="0" y="0" width="100" height="100" gluepoints="0,50 50,50 100,100 50,100">
    <g transform="translate(0.0,0.0) rotate(0)">
      <defs><linearGradient id="g0" x1="50%" y1="-25%" x2="50%" y2="100%"><stop offset="0%" stop-color="white"/><stop offset="100%" stop-color="#d1d1d1"/></linearGradient></defs>
      <g transform="translate(0.0,0.0)"><polygon points="0,0 100,100 0,100" style="fill:url(#g0)"/></g>
    </g>
  </svg>
  <svg name="DoubleArrow" x="0" y="0" width="120" height="80" gluepoints="0,40 60,20 120,40 60,60">
    <g transform="translate(0.0,0.0) rotate(0)">
      <defs><linearGradient id="g0" x1="50%" y1="-25%" x2="50%" y2="100%"><stop offset="0%" stop-color="white"/><stop offset="100%" stop-color="#d1d1d1"/></linearGradient></defs>
      <g transform="translate(0.0,0.0)"><polygon points="0,40 30,0 30,20 90,20 90,0 120,40 90,80 90,60 30,60 30,80" style="fill:url(#g0)"/></g>
    </g>
  </svg>
  <svg name="Cylinder" x="0" y="0" width="100" height="100" gluepoints="0,50 50,0 100,50 50,100">
    <g transform="translate(0.0,0.0) rotate(0)">
      <defs><linearGradient id="g0" x1="50%" y1="-25%" x2="50%" y2="100%"><stop offset="0%" stop-color="white"/><stop offset="100%" stop-color="#d1d1d1"/></linearGradient></defs>
      <g transform="translate(0.0,0.0)"><path d="M0,12 L0,88 A50,12 0 0 0 100,88 L100,12 Z" style="fill:url(#g0)"/><ellipse cx="100" cy="24" rx="100" ry="24" style="fill:url(#g0)"/></g>
    </g>
  </svg>
  <svg name="TextField" x="0" y="0" width="150" height="40" gluepoints="0,20 75,0 150,20 75,40" hasText="true">
    <g transform="translate(0.0,0.0) rotate(0)">
      <defs><linearGradient id="g0" x1="50%" y1="-25%" x2="50%" y2="100%"><stop offset="0%" stop-color="white"/><stop offset="100%" stop-color="#d1d1d1"/></linearGradient></defs>
      <g transform="translate(0.0,0.0)"><text x="0" y="0"/></g>
    </g>
  </svg>
</tarvex>
)XML";

// One row per name in kSVGComponents, plus the connector kinds Step, Curve and Straight, which
// have no drawing there. The has...Prop flags are written only when true, so a missing flag means
// the group does not apply: TextField has no hasShapeProp or hasStrokeProp although it still lists
// stroke and fill values, and connectors carry arrowStart and arrowEnd instead of fill. The 31
// shape rows are identical apart from the name, so a changed default has to be repeated in each.
// Values differ from the other tables: fontSize is 16 here and 12 in kComponents, and
// isGradientFill is false although the drawings refer to a gradient.
constexpr std::string_view kComponentProperties = R"XML(<?xml version="1.0" encoding="UTF-8"?>
<tarvex xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" xmlns:kv="http://www.vexa.com/diagrams/kv" xmlns:dc="http://purl.org/dc/elements/1.1/" xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">
  <svg name="Triangle" hasTextProp="true" hasShapeProp="true" hasStrokeProp="true" stroke="0" stroke-width="2" stroke-opacity="1" fill="0xFFFFFF" fill-opacity="1" isGradientFill="false" fontFamily="Helvetica" fontWeight="normal" fontStyle="normal" textDecoration="none" color="0x000000" fontSize="16" textAlign="center" verticalAlign="top"/>
  <svg name="Ellipse" hasTextProp="true" hasShapeProp="true" hasStrokeProp="true" stroke="0" stroke-width="2" stroke-opacity="1" fill="0xFFFFFF" fill-opacity="1" isGradientFill="false" fontFamily="Helvetica" fontWeight="normal" fontStyle="normal" textDecoration="none" color="0x000000" fontSize="16" textAlign="center" verticalAlign="top"/>
  <svg name="Rectangle" hasTextProp="true" hasShapeProp="true" hasStrokeProp="true" stroke="0" stroke-width="2" stroke-opacity="1" fill="0xFFFFFF" fill-opacity="1" isGradientFill="false" fontFamily="Helvetica" fontWeight="normal" fontStyle="normal" textDecoration="none" color="0x000000" fontSize="16" textAlign="center" verticalAlign="top"/>
  <svg name="Pentagon" hasTextProp="true" hasShapeProp="true" hasStrokeProp="true" stroke="0" stroke-width="2" stroke-opacity="1" fill="0xFFFFFF" fill-opacity="1" isGradientFill="false" fontFamily="Helvetica" fontWeight="normal" fontStyle="normal" textDecoration="none" color="0x000000" fontSize="16" textAlign="center" verticalAlign="top"/>
  <svg name="Hexagon" hasTextProp="true" hasShapeProp="true" hasStrokeProp="true" stroke="0" stroke-width="2" stroke-opacity="1" fill="0xFFFFFF" fill-opacity="1" isGradientFill="false" fontFamily="Helvetica" fontWeight="normal" fontStyle="normal" textDecoration="none" color="0x000000" fontSize="16" textAlign="center" verticalAlign="top"/>
  <svg name="Octagon" hasTextProp="true" hasShapeProp="true" hasStrokeProp="true" stroke="0" stroke-width="2" stroke-opacity="1" fill="0xFFFFFF" fill-opacity="1" isGradientFill="false" fontFamily="Helvetica" fontWeight="normal" fontStyle="normal" textDecoration="none" color="0x000000" fontSize="16" textAlign="center" verticalAlign="top"/>
  <svg name="Star" hasTextProp="true" hasShapeProp="true" hasStrokeProp="true" stroke="0" stroke-width="2" stroke-opacity="1" fill="0xFFFFFF" fill-opacity="1" isGradientFill="false" fontFamily="Helvetica" fontWeight="normal" fontStyle="normal" textDecoration="none" color="0x000000" fontSize="16" textAlign="center" verticalAlign="top"/>
  <svg name="RoundedRectangle" hasTextProp="true" hasShapeProp="true" hasStrokeProp="true" stroke="0" stroke-width="2" stroke-opacity="1" fill="0xFFFFFF" fill-opacity="1" isGradientFill="false" fontFamily="Helvetica" fontWeight="normal" fontStyle="normal" textDecoration="none" color="0x000000" fontSize="16" textAlign="center" verticalAlign="top"/>
  <svg name="Cross" hasTextProp="true" hasShapeProp="true" hasStrokeProp="true" stroke="0" stroke-width="2" stroke-opacity="1" fill="0xFFFFFF" fill-opacity="1" isGradientFill="false" fontFamily="Helvetica" fontWeight="normal" fontStyle="normal" textDecoration="none" color="0x000000" fontSize="16" textAlign="center" verticalAlign="top"/>
  <svg name="LeftArrow" hasTextProp="true" hasShapeProp="true" hasStrokeProp="true" stroke="0" stroke-width="2" stroke-opacity="1" fill="0xFFFFFF" fill-opacity="1" isGradientFill="false" fontFamily="Helvetica" fontWeight="normal" fontStyle="normal" textDecoration="none" color="0x000000" fontSize="16" textAlign="center" verticalAlign="top"/>
  <svg name="Circle" hasTextProp="true" hasShapeProp="true" hasStrokeProp="true" stroke="0" stroke-width="2" stroke-opacity="1" fill="0xFFFFFF" fill-opacity="1" isGradientFill="false" fontFamily="Helvetica" fontWeight="normal" fontStyle="normal" textDecoration="none" color="0x000000" fontSize="16" textAlign="center" verticalAlign="top"/>
  <svg name="Square" hasTextProp="true" hasShapeProp="true" hasStrokeProp="true" stroke="0" stroke-width="2" stroke-opacity="1" fill="0xFFFFFF" fill-opacity="1" isGradientFill="false" fontFamily="Helvetica" fontWeight="normal" fontStyle="normal" textDecoration="none" color="0x000000" fontSize="16" textAlign="center" verticalAlign="top"/>
  <svg name="RightTriangle" hasTextProp="true" hasShapeProp="true" hasStrokeProp="true" stroke="0" stroke-width="2" stroke-opacity="1" fill="0xFFFFFF" fill-opacity="1" isGradientFill="false" fontFamily="Helvetica" fontWeight="normal" fontStyle="normal" textDecoration="none" color="0x000000" fontSize="16" textAlign="center" verticalAlign="top"/>
  <svg name="DoubleArrow" hasTextProp="true" hasShapeProp="true" hasStrokeProp="true" stroke="0" stroke-width="2" stroke-opacity="1" fill="0xFFFFFF" fill-opacity="1" isGradientFill="false" fontFamily="Helvetica" fontWeight="normal" fontStyle="normal" textDecoration="none" color="0x000000" fontSize="16" textAlign="center" verticalAlign="top"/>
  <svg name="Cylinder" hasTextProp="true" hasShapeProp="true" hasStrokeProp="true" stroke="0" stroke-width="2" stroke-opacity="1" fill="0xFFFFFF" fill-opacity="1" isGradientFill="false" fontFamily="Helvetica" fontWeight="normal" fontStyle="normal" textDecoration="none" color="0x000000" fontSize="16" textAlign="center" verticalAlign="top"/>
  <svg name="Decision" hasTextProp="true" hasShapeProp="true" hasStrokeProp="true" stroke="0" stroke-width="2" stroke-opacity="1" fill="0xFFFFFF" fill-opacity="1" isGradientFill="false" fontFamily="Helvetica" fontWeight="normal" fontStyle="normal" textDecoration="none" color="0x000000" fontSize="16" textAlign="center" verticalAlign="top"/>
  <svg name="Document" hasTextProp="true" hasShapeProp="true" hasStrokeProp="true" stroke="0" stroke-width="2" stroke-opacity="1" fill="0xFFFFFF" fill-opacity="1" isGradientFill="false" fontFamily="Helvetica" fontWeight="normal" fontStyle="normal" textDecoration="none" color="0x000000" fontSize="16" textAlign="center" verticalAlign="top"/>
  <svg name="Data" hasTextProp="true" hasShapeProp="true" hasStrokeProp="true" stroke="0" stroke-width="2" stroke-opacity="1" fill="0xFFFFFF" fill-opacity="1" isGradientFill="false" fontFamily="Helvetica" fontWeight="normal" fontStyle="normal" textDecoration="none" color="0x000000" fontSize="16" textAlign="center" verticalAlign="top"/>
  <svg name="PredefinedProcess" hasTextProp="true" hasShapeProp="true" hasStrokeProp="true" stroke="0" stroke-width="2" stroke-opacity="1" fill="0xFFFFFF" fill-opacity="1" isGradientFill="false" fontFamily="Helvetica" fontWeight="normal" fontStyle="normal" textDecoration="none" color="0x000000" fontSize="16" textAlign="center" verticalAlign="top"/>
  <svg name="StoredData" hasTextProp="true" hasShapeProp="true" hasStrokeProp="true" stroke="0" stroke-width="2" stroke-opacity="1" fill="0xFFFFFF" fill-opacity="1" isGradientFill="false" fontFamily="Helvetica" fontWeight="normal" fontStyle="normal" textDecoration="none" color="0x000000" fontSize="16" textAlign="center" verticalAlign="top"/>
  <svg name="InternalStorage" hasTextProp="true" hasShapeProp="true" hasStrokeProp="true" stroke="0" stroke-width="2" stroke-opacity="1" fill="0xFFFFFF" fill-opacity="1" isGradientFill="false" fontFamily="Helvetica" fontWeight="normal" fontStyle="normal" textDecoration="none" color="0x000000" fontSize="16" textAlign="center" verticalAlign="top"/>
  <svg name="SequentialData" hasTextProp="true" hasShapeProp="true" hasStrokeProp="true" stroke="0" stroke-width="2" stroke-opacity="1" fill="0xFFFFFF" fill-opacity="1" isGradientFill="false" fontFamily="Helvetica" fontWeight="normal" fontStyle="normal" textDecoration="none" color="0x000000" fontSize="16" textAlign="center" verticalAlign="top"/>
  <svg name="DirectData" hasTextProp="true" hasShapeProp="true" hasStrokeProp="true" stroke="0" stroke-width="2" stroke-opacity="1" fill="0xFFFFFF" fill-opacity="1" isGradientFill="false" fontFamily="Helvetica" fontWeight="normal" fontStyle="normal" textDecoration="none" color="0x000000" fontSize="16" textAlign="center" verticalAlign="top"/>
  <svg name="ManualInput" hasTextProp="true" hasShapeProp="true" hasStrokeProp="true" stroke="0" stroke-width="2" stroke-opacity="1" fill="0xFFFFFF" fill-opacity="1" isGradientFill="false" fontFamily="Helvetica" fontWeight="normal" fontStyle="normal" textDecoration="none" color="0x000000" fontSize="16" textAlign="center" verticalAlign="top"/>
  <svg name="Card" hasTextProp="true" hasShapeProp="true" hasStrokeProp="true" stroke="0" stroke-width="2" stroke-opacity="1" fill="0xFFFFFF" fill-opacity="1" isGradientFill="false" fontFamily="Helvetica" fontWeight="normal" fontStyle="normal" textDecoration="none" color="0x000000" fontSize="16" textAlign="center" verticalAlign="top"/>
  <svg name="PaperTape" hasTextProp="true" hasShapeProp="true" hasStrokeProp="true" stroke="0" stroke-width="2" stroke-opacity="1" fill="0xFFFFFF" fill-opacity="1" isGradientFill="false" fontFamily="Helvetica" fontWeight="normal" fontStyle="normal" textDecoration="none" color="0x000000" fontSize="16" textAlign="center" verticalAlign="top"/>
  <svg name="Display" hasTextProp="true" hasShapeProp="true" hasStrokeProp="true" stroke="0" stroke-width="2" stroke-opacity="1" fill="0xFFFFFF" fill-opacity="1" isGradientFill="false" fontFamily="Helvetica" fontWeight="normal" fontStyle="normal" textDecoration="none" color="0x000000" fontSize="16" textAlign="center" verticalAlign="top"/>
  <svg name="ManualOperation" hasTextProp="true" hasShapeProp="true" hasStrokeProp="true" stroke="0" stroke-width="2" stroke-opacity="1" fill="0xFFFFFF" fill-opacity="1" isGradientFill="false" fontFamily="Helvetica" fontWeight="normal" fontStyle="normal" textDecoration="none" color="0x000000" fontSize="16" textAlign="center" verticalAlign="top"/>
  <svg name="Preparation" hasTextProp="true" hasShapeProp="true" hasStrokeProp="true" stroke="0" stroke-width="2" stroke-opacity="1" fill="0xFFFFFF" fill-opacity="1" isGradientFill="false" fontFamily="Helvetica" fontWeight="normal" fontStyle="normal" textDecoration="none" color="0x000000" fontSize="16" textAlign="center" verticalAlign="top"/>
  <svg name="LoopLimit" hasTextProp="true" hasShapeProp="true" hasStrokeProp="true" stroke="0" stroke-width="2" stroke-opacity="1" fill="0xFFFFFF" fill-opacity="1" isGradientFill="false" fontFamily="Helvetica" fontWeight="normal" fontStyle="normal" textDecoration="none" color="0x000000" fontSize="16" textAlign="center" verticalAlign="top"/>
  <svg name="OffPageReference" hasTextProp="true" hasShapeProp="true" hasStrokeProp="true" stroke="0" stroke-width="2" stroke-opacity="1" fill="0xFFFFFF" fill-opacity="1" isGradientFill="false" fontFamily="Helvetica" fontWeight="normal" fontStyle="normal" textDecoration="none" color="0x000000" fontSize="16" textAlign="center" verticalAlign="top"/>
  <svg name="TextField" hasTextProp="true" stroke="0" stroke-width="2" stroke-opacity="1" fill="0xFFFFFF" fill-opacity="1" isGradientFill="false" fontFamily="Helvetica" fontWeight="normal" fontStyle="normal" textDecoration="none" color="0x000000" fontSize="16" textAlign="center" verticalAlign="top"/>
  <svg name="Step" hasConnectorProp="true" hasStrokeProp="true" hasTextProp="true" stroke="0" stroke-width="2" stroke-opacity="1" arrowStart="none" arrowEnd="simple" fontFamily="Helvetica" fontWeight="normal" fontStyle="normal" textDecoration="none" color="0x000000" fontSize="16" textAlign="center" verticalAlign="top"/>
  <svg name="Curve" hasConnectorProp="true" hasStrokeProp="true" hasTextProp="true" stroke="0" stroke-width="2" stroke-opacity="1" arrowStart="none" arrowEnd="simple" fontFamily="Helvetica" fontWeight="normal" fontStyle="normal" textDecoration="none" color="0x000000" fontSize="16" textAlign="center" verticalAlign="top"/>
  <svg name="Straight" hasConnectorProp="true" hasStrokeProp="true" hasTextProp="true" stroke="0" stroke-width="2" stroke-opacity="1" arrowStart="none" arrowEnd="simple" fontFamily="Helvetica" fontWeight="normal" fontStyle="normal" textDecoration="none" color="0x000000" fontSize="16" textAlign="center" verticalAlign="top"/>
</tarvex>
)XML";

// Each connector is drawn in a 100 by 100 box from the top left corner to the bottom right. Step
// goes down to (0,100) and then across. Curve has control points (0,50) and (0,100), so it leaves
// the start vertically and reaches the end horizontally. Curve uses the path command C, which is
// outside the M, L, Q, A and Z subset kept for shape drawings, so it cannot simply be moved into
// kSVGComponents. The names match the connector rows of kComponentProperties, but the defaults do
// not: arrowEnd is none here and simple there.
constexpr std::string_view kConnectors = R"XML(<?xml version="1.0" encoding="UTF-8"?>
<vexadiagramconnectors>
  <svg name="Step" x="0" y="0" width="100" height="100" stroke="#000000" stroke-width="2" arrowStart="none" arrowEnd="none"><g transform="translate(0,0)"><path stroke="#404040" stroke-linejoin="round" stroke-width="2" d="M0 0 L0 100 L100 100"/></g></svg>
  <svg name="Curve" x="0" y="0" width="100" height="100" stroke="#000000" stroke-width="2" arrowStart="none" arrowEnd="none"><g transform="translate(0,0)"><path stroke="#404040" stroke-linejoin="round" stroke-width="2" d="M0 0 C0 50 0 100 100 100"/></g></svg>
  <svg name="Straight" x="0" y="0" width="100" height="100" stroke="#000000" stroke-width="2" arrowStart="none" arrowEnd="none"><g transform="translate(0,0)"><path stroke="#404040" stroke-linejoin="round" stroke-width="2" d="M0 0 L100 100"/></g></svg>
</vexadiagramconnectors>
)XML";

// The entry names, such as Button or CheckBox, are widget names and match no shape in kComponents,
// so they cannot be used as keys into the shape tables. The desc values are plain sentences inside
// XML attributes, so an ampersand, a less-than sign or a double quote in new wording has to be
// written as an entity, or the whole text stops being well-formed. Unlike the three shape tables,
// this root and that of kConnectors declare no default namespace, so a namespace-aware lookup has
// to use unqualified element names here.
constexpr std::string_view kGesturesHelp = R"XML(<?xml version="1.0" encoding="UTF-8"?>
<rqgestureshelp>
  <rqgesture name="Button" icon="gesture_button" desc="Draw a rectangle to insert a button"/>
  <rqgesture name="TextInput" icon="gesture_textinput" desc="Draw a wide rectangle to insert a text input"/>
  <rqgesture name="CheckBox" icon="gesture_checkbox" desc="Draw a tick to insert a check box"/>
  <rqgesture name="RadioButton" icon="gesture_radiobutton" desc="Draw a circle to insert a radio button"/>
  <rqgesture name="Delete" icon="gesture_delete" desc="Draw a Z over a widget to delete it"/>
</rqgestureshelp>
)XML";

}  // namespace

// Hands out the raw palette text without parsing or checking it, so a mistake in the XML shows up
// only when a caller parses it. The constants sit in an unnamed namespace and have internal
// linkage, which makes these accessors the way in from other source files. Each entry found here
// leads by its name attribute to a drawing in svgComponentsXml() and a row in
// componentPropertiesXml(). Match by name and not by position: Triangle is first here but comes
// after the sixteen flowchart shapes in the drawings.
std::string_view componentsXml() {
  // The view is a pointer and a length into a string literal, so returning it copies no text, and
  // it stays valid for the whole run of the program. The constant is initialised at compile time,
  // so a call made while other static objects are being constructed already sees the full text.
  // The same holds for the other accessors below.
  return kComponents;
}
// TextField has a drawing here but no palette entry, so a walk over componentsXml() does not reach
// it. Its drawing holds an empty text element and no filled primitive, but keeps the shared group
// and gradient structure. Glue points are in the drawing's own units and lie on the outline, not
// always on the box, so they must be recomputed when geometry changes. The right side of
// StoredData curves from x 100 with control x 76; halfway along it is at (100 + 76) / 2 = 88,
// hence 88,45. The top edge of ManualInput falls from y 25 to 0, hence 60,12.5.
std::string_view svgComponentsXml() {
  // The id g0 is repeated in each drawing and is unique only within one svg element, so drawings
  // placed together in a single SVG document would have clashing gradient references. The gradient
  // line starts at -25%, above the shape: by the SVG rules the top edge lies 25/125, or 20%, along
  // it, so the fill there is already slightly grey and not pure white. A curve's control point may
  // lie outside the box, as in PaperTape, where control y 100 from ends at y 80 gives a lowest
  // point of 90, the drawing's height.
  return kSVGComponents;
}
// Rows are found by name, as in the drawings, but the lookup has to cover connector kinds too,
// since shapes and connectors share the svg element name here. The has...Prop flags tell them
// apart: hasConnectorProp appears only on Step, Curve and Straight, and hasShapeProp only on rows
// for palette shapes. The values are returned as text, and colours are written in the 0x form,
// while the drawings and connectors use the # form, so a colour copied from one text to the other
// needs converting.
std::string_view componentPropertiesXml() {
  return kComponentProperties;
}
// Reuses the svg element name for its entries, with a single path inside one group and no defs or
// glue points, so code that relies on the nested group structure of the shape drawings does not
// fit these. Stroke is given twice in each entry, #000000 on the svg element and #404040 on the
// path; under SVG rules the path's own attribute wins over the inherited one, so changing only the
// outer colour would not recolour the line.
std::string_view connectorsXml() {
  return kConnectors;
}
// Returns a flat list: each rqgesture carries its name, icon and description as attributes and has
// no children. The gestures described here are a separate set from those documented for
// gestureMapXml(), which maps labels to entries of the components library, so editing this text
// changes help wording only and not what a drawn gesture inserts.
std::string_view gesturesHelpXml() {
  return kGesturesHelp;
}

}  // namespace model::library
