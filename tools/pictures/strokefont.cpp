/*
 * Turns text into a QPainterPath of open strokes, so the caller's pen decides line thickness and
 * colour. Each character is looked up as a small string of grid coordinates, which is parsed on
 * every use and scaled to the requested capital height. Every character takes the same advance, so
 * the width follows from the character count alone, and centring relies on that same arithmetic.
 * Nothing is cached or shared between calls.
 */
#include "strokefont.h"

#include <cctype>
#include <cstdlib>

namespace strokefont {
namespace {

constexpr double kGridHeight = 6.0;
// Layout and measurement both use this value; a glyph drawn wider than 4 units would eat into the
// gap before the next one.
constexpr double kAdvance = 6.0; // 4 units of glyph and 2 of spacing

// Polylines separated by ';', points "x,y" separated by blanks (y downward).
const char* glyph(char c)
{
    // The cast matters because toupper is undefined for negative values other than EOF, which a
    // signed char can hold.
    switch (std::toupper(static_cast<unsigned char>(c))) {
    case 'A': return "0,6 2,0 4,6; 0.7,4 3.3,4";
    case 'B': return "0,3 3,3 4,4 4,5 3,6 0,6 0,0 3,0 4,1 4,2 3,3";
    case 'C': return "4,1 3,0 1,0 0,1 0,5 1,6 3,6 4,5";
    case 'D': return "0,0 0,6 2,6 4,4 4,2 2,0 0,0";
    case 'E': return "4,0 0,0 0,6 4,6; 0,3 3,3";
    case 'F': return "4,0 0,0 0,6; 0,3 3,3";
    case 'G': return "4,1 3,0 1,0 0,1 0,5 1,6 3,6 4,5 4,3 2,3";
    case 'H': return "0,0 0,6; 4,0 4,6; 0,3 4,3";
    case 'I': return "1,0 3,0; 2,0 2,6; 1,6 3,6";
    case 'J': return "4,0 4,5 3,6 1,6 0,5";
    case 'K': return "0,0 0,6; 4,0 0,4; 1.3,2.9 4,6";
    case 'L': return "0,0 0,6 4,6";
    case 'M': return "0,6 0,0 2,3 4,0 4,6";
    case 'N': return "0,6 0,0 4,6 4,0";
    case 'O': return "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0";
    case 'P': return "0,6 0,0 3,0 4,1 4,2 3,3 0,3";
    case 'Q': return "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0; 2.5,4.5 4,6";
    case 'R': return "0,6 0,0 3,0 4,1 4,2 3,3 0,3; 2,3 4,6";
    case 'S': return "4,1 3,0 1,0 0,1 0,2 1,3 3,3 4,4 4,5 3,6 1,6 0,5";
    case 'T': return "0,0 4,0; 2,0 2,6";
    case 'U': return "0,0 0,5 1,6 3,6 4,5 4,0";
    case 'V': return "0,0 2,6 4,0";
    case 'W': return "0,0 1,6 2,2.5 3,6 4,0";
    case 'X': return "0,0 4,6; 4,0 0,6";
    case 'Y': return "0,0 2,3 4,0; 2,3 2,6";
    case 'Z': return "0,0 4,0 0,6 4,6";
    case '0': return "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0; 0.5,5 3.5,1";
    case '1': return "1,1 2,0 2,6; 1,6 3,6";
    case '2': return "0,1 1,0 3,0 4,1 4,2 0,6 4,6";
    case '3': return "0,1 1,0 3,0 4,1 4,2 3,3 4,4 4,5 3,6 1,6 0,5; 1.5,3 3,3";
    case '4': return "3,6 3,0 0,4 4,4";
    case '5': return "4,0 0,0 0,3 3,3 4,4 4,5 3,6 1,6 0,5";
    case '6': return "3.5,0 1,0 0,1 0,5 1,6 3,6 4,5 4,4 3,3 0,3";
    case '7': return "0,0 4,0 1.5,6";
    case '8': return "1,0 3,0 4,1 4,2 3,3 1,3 0,2 0,1 1,0; 1,3 0,4 0,5 1,6 3,6 4,5 4,4 3,3";
    case '9': return "4,3 1,3 0,2 0,1 1,0 3,0 4,1 4,5 3,6 0.5,6";
    case '.': return "1.8,5.8 2.2,5.8";
    case ',': return "2.2,5.4 1.6,6.8";
    case '-': return "1,3 3,3";
    case '+': return "0.5,3 3.5,3; 2,1.5 2,4.5";
    case '/': return "0,6 4,0";
    case ':': return "1.8,1.8 2.2,1.8; 1.8,5.2 2.2,5.2";
    case '%': return "0,6 4,0; 0.5,0.5 1,0.5; 3,5.5 3.5,5.5";
    // An empty string draws nothing, yet textPath still advances, so an unknown character leaves a
    // gap one cell wide.
    default: return ""; // blank, and anything without a drawing
    }
}

// Parses one stroke string and adds it to path. "0,0 2,6 4,0" gives one moveTo and two lineTo
// calls; with scale 2 and origin (10, 0) the second point lands at (14, 12).
void appendGlyph(QPainterPath& path, const char* strokes, double x0, double y0, double scale)
{
    const char* s = strokes;
    bool first = true;
    while (*s != '\0') {
        // A semicolon lifts the pen: the next point starts a new subpath instead of being joined
        // to the last one.
        if (*s == ';') {
            first = true;
            ++s;
            continue;
        }
        if (*s == ' ') {
            ++s;
            continue;
        }
        char* end = nullptr;
        const double gx = std::strtod(s, &end);
        // This steps over exactly one character, so the comma must directly follow the x value in
        // the table.
        s = end + 1; // skip the comma
        const double gy = std::strtod(s, &end);
        s = end;
        const QPointF p(x0 + gx * scale, y0 + gy * scale);
        if (first)
            path.moveTo(p);
        else
            path.lineTo(p);
        first = false;
    }
}

} // namespace

double textWidth(std::string_view text, double capHeight)
{
    if (text.empty())
        return 0.0;
    const double scale = capHeight / kGridHeight;
    // The last glyph has no spacing after it, hence the 2 units taken off. Two characters at
    // capital height 12 give (2 * 6 - 2) * 2 = 20. Empty text returned earlier, as it would come
    // out negative here.
    return (static_cast<double>(text.size()) * kAdvance - 2.0) * scale;
}

QPainterPath textPath(std::string_view text, QPointF topLeft, double capHeight)
{
    const double scale = capHeight / kGridHeight;
    QPainterPath path;
    double x = topLeft.x();
    for (char c : text) {
        appendGlyph(path, glyph(c), x, topLeft.y(), scale);
        // Keep this step in line with textWidth, or centred text drifts sideways.
        x += kAdvance * scale;
    }
    return path;
}

QPainterPath centredTextPath(std::string_view text, double centreX, double top, double capHeight)
{
    return textPath(text, QPointF(centreX - textWidth(text, capHeight) / 2.0, top), capHeight);
}

} // namespace strokefont
