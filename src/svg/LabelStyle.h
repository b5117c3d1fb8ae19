#pragma once

// How the label style names of a page element (fontFamily, fontWeight, fontStyle,
// textDecoration, color, fontSize, textAlign) read as a font, a colour and an alignment.
// The label and its editor both read them here, so that a label looks the same whether it is
// being edited or not.

#include <QColor>
#include <QFont>

#include <functional>
#include <string>

namespace svg::label_style {

using Lookup = std::function<std::string(const char*)>;

// The font of a label: `base` (the font the label had before) with the family, weight,
// style, decoration and pixel size of the styles. A size that is no number between 0 and
// 1000 leaves the base font's size alone.
QFont font(const QFont& base, const Lookup& style);

// The text colour: the style "color" read as a number (text such as "0xff0000" too); black
// for no number or a negative one.
QColor colour(const Lookup& style);

// "left", "right", or centred for anything else.
Qt::Alignment alignment(const Lookup& style);

}  // namespace svg::label_style
