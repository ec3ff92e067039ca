// A small stroke font for the labels on the pictures. The pictures must come
// out the same on every machine, so no system font is used: each glyph is a
// few polylines on a grid 4 units wide and 6 units high (capitals, digits and
// a little punctuation; lower-case letters are drawn as capitals).
#pragma once

#include <QPainterPath>
#include <QPointF>
#include <string_view>

namespace strokefont {

// Width of a text line at the given capital height, in pixels.
double textWidth(std::string_view text, double capHeight);

// Centre lines of the glyphs, the top left of the first capital at topLeft.
QPainterPath textPath(std::string_view text, QPointF topLeft, double capHeight);

// Same, centred horizontally on centreX.
QPainterPath centredTextPath(std::string_view text, double centreX, double top, double capHeight);

} // namespace strokefont
