// Draws the drawings of the install folder's library: the glyph files of
// the text wizard's fonts, made from the public-domain Hershey stroke fonts,
// and the symbol and template drawings. Every file is a complete project
// file with its checksum trailer, written by the program's own record writer.
//
//   quorvik_libgen <hershey folder> <install folder>

#include <polyclipping/clipper.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/cadobject.h"
#include "app/numbers.h"
#include "dialogs/glyphs.h"
#include "project/projectfile.h"
#include "hershey.h"

namespace {

// Machine units per centimetre; an inch of 2.54 cm comes to 14400 of them.
constexpr double MUPERCM = 5669.29133858;
constexpr double PI = 3.14159265359;

// Returns the exit status 1, so main can print the message and leave in a single statement.
int fail(const std::string& message) {
  std::fprintf(stderr, "quorvik_libgen: %s\n", message.c_str());
  return 1;
}

// ---- Hershey fonts --------------------------------------------------------

using hershey::HGlyph;
using hershey::HPoint;
using hershey::readJhf;
using hershey::Stroke;

// Closed outlines around the strokes drawn with a round pen of the given
// half width, in the glyph's own units.
std::vector<Stroke> outlineOf(const std::vector<Stroke>& strokes, double halfwidth) {
  // Clipper works on integer coordinates, so glyph units are scaled by 1000 going in and divided
  // by it coming out. A half width of 1.1 is offset as 1100; without the scaling it would round
  // away most of the shape.
  constexpr double grid = 1000.0;
  // The second argument is the arc tolerance: flattened round joins and caps may stray 0.08 glyph
  // units from a true arc. The miter limit before it has no effect on round joins.
  ClipperLib::ClipperOffset offset(2.0, 0.08 * grid);
  for (const Stroke& s : strokes) {
    ClipperLib::Path path;
    for (const HPoint& p : s)
      path.emplace_back(static_cast<ClipperLib::cInt>(std::lround(p.first * grid)),
                        static_cast<ClipperLib::cInt>(std::lround(p.second * grid)));
    // Strokes are open paths with round caps, as a round pen would leave them. A stroke of one
    // point becomes a round dot.
    offset.AddPath(path, ClipperLib::jtRound, path.size() == 1 ? ClipperLib::etOpenRound : ClipperLib::etOpenRound);
  }
  ClipperLib::Paths out;
  // The offset also unites overlapping strokes, so a crossing gives one common outline rather than
  // two that cut through each other. Enclosed holes come back as paths of their own.
  offset.Execute(out, halfwidth * grid);
  std::vector<Stroke> result;
  for (const ClipperLib::Path& path : out) {
    Stroke s;
    for (const ClipperLib::IntPoint& p : path) s.emplace_back(p.X / grid, p.Y / grid);
    // Clipper leaves out the closing point of a polygon. The first point is repeated because
    // glyphDrawing joins only consecutive points and would otherwise leave a gap.
    if (!s.empty()) s.push_back(s.front());
    result.push_back(s);
  }
  return result;
}

// ---- Drawings -------------------------------------------------------------

// A drawing in machine units: every object is routed by a rout element of
// its own, in drawing order.
class Drawing {
 public:
  // Ends are compared after rounding to machine units, so a segment too short to span one unit is
  // dropped instead of being stored with zero length.
  void line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (x1 == x2 && y1 == y2) return;
    CadObject o = emptyobject;
    o.kind = KindLine;
    o.x1 = x1, o.y1 = y1, o.x2 = x2, o.y2 = y2;
    objects_.push_back(o);
  }
  // In centimetres from the drawing's origin, y growing downward.
  void lineCm(double x1, double y1, double x2, double y2) { line(mu(x1), mu(y1), mu(x2), mu(y2)); }
  // Needs at least one point, since the first is taken without a check. With closed set, one more
  // line runs from the last point back to the first.
  void polyCm(std::initializer_list<std::pair<double, double>> pts, bool closed = false) {
    const auto* prev = pts.begin();
    for (const auto* p = pts.begin() + 1; p != pts.end(); prev = p++) lineCm(prev->first, prev->second, p->first, p->second);
    if (closed) lineCm(prev->first, prev->second, pts.begin()->first, pts.begin()->second);
  }
  // The corner given is the upper left one, because y grows downward.
  void rectCm(double x, double y, double w, double h) { polyCm({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, true); }
  // An arc from angle a0 to a1 in degrees; a full turn is a circle.
  void arcCm(double cx, double cy, double r, double a0, double a1) {
    CadObject o = emptyobject;
    o.kind = KindArc;
    o.x3 = mu(cx), o.y3 = mu(cy), o.radius = mu(r);
    // Angles are stored in seconds of arc, 3600 to the degree: a half turn is 648000 and a full
    // circle ends at 1296000.
    o.beginangle = roundhalf(a0 * 3600), o.endangle = roundhalf(a1 * 3600);
    // The end points are worked out from the rounded centre and radius, so they agree with the
    // stored circle to within their own rounding. With y growing downward, 180 to 360 degrees is
    // the upper half.
    o.x1 = o.x3 + roundhalf(o.radius * std::cos(a0 * PI / 180));
    o.y1 = o.y3 + roundhalf(o.radius * std::sin(a0 * PI / 180));
    o.x2 = o.x3 + roundhalf(o.radius * std::cos(a1 * PI / 180));
    o.y2 = o.y3 + roundhalf(o.radius * std::sin(a1 * PI / 180));
    objects_.push_back(o);
  }
  void circleCm(double cx, double cy, double r) { arcCm(cx, cy, r, 0, 360); }
  bool empty() const { return objects_.empty(); }

  // Builds the whole file in memory: header, objects, rout elements, links, end marker, checksum.
  // The object records are written a second time as rout elements, in the same order.
  std::string projectText() const {
    std::string s = "0 0.000000 0 38.100000 22.200000 0 1110451 0\n";
    s += std::to_string(OBJECTSECTIONMARKER) + " \n";
    for (const CadObject& o : objects_) appendProjectRecordLine(s, o);
    s += std::to_string(ROUTSECTIONMARKER) + " \n";
    for (const CadObject& o : objects_) appendProjectRecordLine(s, o);
    s += std::to_string(ROUTLINKMARKER) + " \n";
    // Both sections list the records in the same order, so object i links to element i. Reordering
    // either section alone would break these links.
    for (size_t i = 0; i < objects_.size(); ++i) s += std::to_string(i) + " \n";
    s += std::to_string(ENDMARKER) + " \n";
    // The sum is taken over the text up to and including the end marker's line, then appended.
    // Anything added to the text has to go in before this point.
    int32_t sum = 0;
    projectChecksumOfText(s.c_str(), sum);
    return s + std::to_string(sum);
  }

  // Each coordinate is rounded on its own from the drawing's origin, so lines given the same
  // corner in centimetres meet on exactly the same unit; 2 cm becomes 11339.
  static int32_t mu(double cm) { return roundhalf(cm * MUPERCM); }

 private:
  std::vector<CadObject> objects_;
};

// Writes to a .part file beside the target and renames it when complete, so a failed write does
// not leave a truncated drawing under the final name. The error text is set only on failure.
bool writeDrawing(const std::filesystem::path& path, const Drawing& d, std::string& error) {
  std::filesystem::create_directories(path.parent_path());
  const std::filesystem::path temp = path.string() + ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << d.projectText();
    // Closing flushes the buffer, so a write that fails at the last moment shows in the stream
    // state tested next.
    out.close();
    if (!out) {
      error = "cannot write " + temp.string();
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) error = "cannot rename " + temp.string();
  return !ec;
}

// ---- Glyph files ----------------------------------------------------------

// Hershey capitals stand from -12 to 9 on their grid.
constexpr double CAPTOP = -12, CAPHEIGHT = 21;

// The glyph of a character: its strokes scaled to the font's height, the
// top of the capitals at y = 0, centred in its advance.
Drawing glyphDrawing(const HGlyph& g, const std::vector<Stroke>& strokes, double heightcm, double advancecm) {
  // Machine units per Hershey unit. A capital's top at -12 lands on y = 0 and its foot at 9 on 21
  // * s, the full font height.
  const double s = heightcm * MUPERCM / CAPHEIGHT;
  // The middle of the glyph's bounds is moved to half the advance. With bounds -9 and 7 the middle
  // is -1, and a point at x = -1 lands on the centre. The advance shifts the glyph but does not
  // stretch it.
  const double mid = (g.left + g.right) / 2.0, half = advancecm * MUPERCM / 2;
  Drawing d;
  for (const Stroke& st : strokes)
    for (size_t i = 1; i < st.size(); ++i)
      d.line(roundhalf((st[i - 1].first - mid) * s + half), roundhalf((st[i - 1].second - CAPTOP) * s),
             roundhalf((st[i].first - mid) * s + half), roundhalf((st[i].second - CAPTOP) * s));
  return d;
}

// Shape and size come from different places: jhf names the strokes, code selects the height and
// advances. That lets two folders share one Hershey font, as the first two entries do.
struct FontSource {
  const char* folder;  // below the install folder
  const char* jhf;     // the Hershey font drawn
  uint8_t code;        // font code whose widths and height it takes
  bool outline;
};

// Stops at the first failure and leaves the files already written in place.
bool writeFonts(const std::string& hershey, const std::filesystem::path& share, std::string& error) {
  const FontSource sources[] = {
      {"library/Outline", "futural", 0, true},
      {"library/Sans", "futural", 1, false},
      {"library/Block", "futuram", 2, false},
      {"library", "rowmans", 0, false},  // routed variants and the further fonts
  };
  for (const FontSource& src : sources) {
    std::vector<HGlyph> glyphs;
    // The 95 glyphs are the printable characters 32 to 126, stored in that order; the loop below
    // indexes them by c - 32 and relies on this check.
    if (!readJhf(hershey + "/" + src.jhf + ".jhf", glyphs) || glyphs.size() < 95) {
      error = std::string("cannot read the Hershey font ") + src.jhf;
      return false;
    }
    const double height = glyphFonts[src.code].baseheight;
    for (int c = 32; c <= 126; ++c) {
      const HGlyph& g = glyphs[c - 32];
      // A half width of 1.1 makes the pen 2.2 Hershey units wide, against capitals 21 high.
      const std::vector<Stroke> strokes = src.outline ? outlineOf(g.strokes, 1.1) : g.strokes;
      // A glyph without strokes gives a drawing without objects, which is still written, so each
      // character code has its file.
      const Drawing d = glyphDrawing(g, strokes, height, glyphAdvanceCm(c, src.code));
      if (!writeDrawing(share / src.folder / ("chr" + std::to_string(c) + ".cad"), d, error)) return false;
    }
  }
  return true;
}

// ---- Symbols --------------------------------------------------------------

// Letters inside symbols, from the single-stroke font: capitals of the given
// height, centred on (cx, cy).
class Lettering {
 public:
  explicit Lettering(std::vector<HGlyph> glyphs) : glyphs_(std::move(glyphs)) {}
  // Goes over the string twice: first to add up the advances and find the left edge, then to draw.
  // Characters must lie between 32 and 126, since they index the glyphs without a check.
  void text(Drawing& d, const std::string& t, double cx, double cy, double heightcm) const {
    const double s = heightcm / CAPHEIGHT;
    double width = 0;
    for (char ch : t) width += glyphs_[ch - 32].right - glyphs_[ch - 32].left;
    double x = cx - width * s / 2;
    for (char ch : t) {
      const HGlyph& g = glyphs_[ch - 32];
      // Capitals span -12 to 9, whose middle is -1.5. Adding 1.5 makes that -10.5 to 10.5, so they
      // sit evenly about cy.
      for (const Stroke& st : g.strokes)
        for (size_t i = 1; i < st.size(); ++i)
          d.lineCm(x + (st[i - 1].first - g.left) * s, cy + (st[i - 1].second + 1.5) * s, x + (st[i].first - g.left) * s,
                   cy + (st[i].second + 1.5) * s);
      x += (g.right - g.left) * s;
    }
  }

 private:
  std::vector<HGlyph> glyphs_;
};

// Drawing functions share one signature so that a plain function pointer can hold them; those
// without letters leave the Lettering parameter unnamed.
struct Symbol {
  const char* path;
  void (*draw)(Drawing&, const Lettering&);
};

// Electrical symbols: 1 cm high, leads on the horizontal centre line at y = 0.5.
void resistor(Drawing& d, const Lettering&) {
  // The zigzag fills x from 0.5 to 1.5 in sixths of a centimetre, with half steps at both ends,
  // swinging 0.25 to either side of the lead.
  d.polyCm({{0, 0.5}, {0.5, 0.5}, {0.583, 0.25}, {0.75, 0.75}, {0.917, 0.25}, {1.083, 0.75}, {1.25, 0.25},
            {1.417, 0.75}, {1.5, 0.5}, {2, 0.5}});
}
void battery(Drawing& d, const Lettering&) {
  d.lineCm(0, 0.5, 0.9, 0.5), d.lineCm(0.9, 0, 0.9, 1);          // long plate: positive
  d.lineCm(1.1, 0.25, 1.1, 0.75), d.lineCm(1.1, 0.5, 2, 0.5);    // short plate: negative
  d.lineCm(0.55, 0.1, 0.75, 0.1), d.lineCm(0.65, 0, 0.65, 0.2);  // the + mark
}
void capacitor(Drawing& d, const Lettering&) {
  d.lineCm(0, 0.5, 0.9, 0.5), d.lineCm(0.9, 0, 0.9, 1), d.lineCm(1.1, 0, 1.1, 1), d.lineCm(1.1, 0.5, 2, 0.5);
}
void inductor(Drawing& d, const Lettering&) {
  d.lineCm(0, 0.5, 0.4, 0.5);
  // Half circles of radius 0.15 set 0.3 apart touch end to end: the first covers 0.4 to 0.7 and
  // the fourth ends at 1.6, where the right lead begins. Angles 180 to 360 put the humps above the
  // lead.
  for (int i = 0; i < 4; ++i) d.arcCm(0.55 + 0.3 * i, 0.5, 0.15, 180, 360);
  d.lineCm(1.6, 0.5, 2, 0.5);
}
void diode(Drawing& d, const Lettering&) {
  d.lineCm(0, 0.5, 0.7, 0.5), d.polyCm({{0.7, 0.15}, {1.3, 0.5}, {0.7, 0.85}}, true);
  d.lineCm(1.3, 0.15, 1.3, 0.85), d.lineCm(1.3, 0.5, 2, 0.5);
}
void ground(Drawing& d, const Lettering&) {
  d.lineCm(0.5, 0, 0.5, 0.5), d.lineCm(0.1, 0.5, 0.9, 0.5), d.lineCm(0.25, 0.7, 0.75, 0.7), d.lineCm(0.4, 0.9, 0.6, 0.9);
}
void lamp(Drawing& d, const Lettering&) {
  d.lineCm(0, 0.5, 0.6, 0.5), d.circleCm(1, 0.5, 0.4), d.lineCm(1.4, 0.5, 2, 0.5);
  // The cross ends on the circle: each end is k, about 0.283, from the centre in both x and y,
  // which gives a distance of 0.4.
  const double k = 0.4 / std::sqrt(2.0);
  d.lineCm(1 - k, 0.5 - k, 1 + k, 0.5 + k), d.lineCm(1 - k, 0.5 + k, 1 + k, 0.5 - k);
}
void switchOpen(Drawing& d, const Lettering&) {
  // The lever starts on the rim of the left contact, 0.04 across and 0.03 up from its centre, and
  // ends 0.35 above the right contact, so the switch reads as open.
  d.lineCm(0, 0.5, 0.6, 0.5), d.circleCm(0.65, 0.5, 0.05), d.lineCm(0.69, 0.47, 1.35, 0.15);
  d.circleCm(1.35, 0.5, 0.05), d.lineCm(1.4, 0.5, 2, 0.5);
}

// Mechanical symbols.
void hexNut(Drawing& d, const Lettering&) {
  // Corners lie 60 degrees apart at distance 1 from the centre; the modulo in the next loop joins
  // the sixth corner back to the first.
  std::vector<std::pair<double, double>> p;
  for (int i = 0; i < 6; ++i) p.emplace_back(1 + std::cos(i * PI / 3), 1 + std::sin(i * PI / 3));
  for (int i = 0; i < 6; ++i) d.lineCm(p[i].first, p[i].second, p[(i + 1) % 6].first, p[(i + 1) % 6].second);
  d.circleCm(1, 1, 0.5);
}
void washer(Drawing& d, const Lettering&) { d.circleCm(1, 1, 1), d.circleCm(1, 1, 0.5); }
void ballBearing(Drawing& d, const Lettering&) {
  d.circleCm(1.5, 1.5, 1.5), d.circleCm(1.5, 1.5, 0.6);
  // The balls' centres lie at 1.05, midway between the rings at 0.6 and 1.5. With radius 0.3 they
  // leave 0.15 to each ring, and neighbouring centres are about 0.8 apart, so the balls do not
  // touch.
  for (int i = 0; i < 8; ++i) d.circleCm(1.5 + 1.05 * std::cos(i * PI / 4), 1.5 + 1.05 * std::sin(i * PI / 4), 0.3);
}
void hexBolt(Drawing& d, const Lettering&) {
  // Head and shank share the centre line y = 0.8: the head spans 0 to 1.6 and the shank 0.4 to
  // 1.2.
  d.rectCm(0, 0, 0.7, 1.6);                                  // head, side view
  d.lineCm(0, 0.4, 0.7, 0.4), d.lineCm(0, 1.2, 0.7, 1.2);     // its flats
  d.rectCm(0.7, 0.4, 3.3, 0.8);                              // shank
  d.lineCm(2.2, 0.4, 2.2, 1.2);                              // start of the thread
  d.lineCm(2.2, 0.5, 4, 0.5), d.lineCm(2.2, 1.1, 4, 1.1);    // thread root lines
}
void compressionSpring(Drawing& d, const Lettering&) {
  // The end segments run half as far in x and y as the full coils, so the wire meets both end
  // plates at mid height.
  d.polyCm({{0, 0.5}, {0.25, 0}, {0.75, 1}, {1.25, 0}, {1.75, 1}, {2.25, 0}, {2.75, 1}, {3, 0.5}});
  d.lineCm(0, 0, 0, 1), d.lineCm(3, 0, 3, 1);
}

// Drafting symbols.
void northArrow(Drawing& d, const Lettering& l) {
  d.circleCm(1, 1.5, 1), d.polyCm({{1, 0.3}, {1.4, 2.2}, {1, 1.8}, {0.6, 2.2}}, true);
  // Centred on y = 0, the letter spans -0.25 to 0.25 and stays clear of the arrow tip at 0.3. It
  // therefore reaches above the drawing's origin.
  l.text(d, "N", 1, 0, 0.5);
}
void centreMark(Drawing& d, const Lettering&) {
  // Each axis is a long, a short and a long dash with gaps of 0.15, and the two short dashes cross
  // at (1, 1).
  d.lineCm(0, 1, 0.7, 1), d.lineCm(0.85, 1, 1.15, 1), d.lineCm(1.3, 1, 2, 1);
  d.lineCm(1, 0, 1, 0.7), d.lineCm(1, 0.85, 1, 1.15), d.lineCm(1, 1.3, 1, 2);
}
void sectionArrow(Drawing& d, const Lettering& l) {
  d.lineCm(0, 0.5, 2, 0.5), d.lineCm(2, 0.5, 2, 2);
  d.polyCm({{1.8, 1.5}, {2, 2}, {2.2, 1.5}}, true);
  l.text(d, "A", 1.2, 1.2, 0.5);
}
void datumFeature(Drawing& d, const Lettering& l) {
  d.rectCm(0, 0, 1, 1), l.text(d, "A", 0.5, 0.5, 0.6);
  // The stem ends at y = 1.6 on the triangle's apex, so the two must move together.
  d.lineCm(0.5, 1, 0.5, 1.6), d.polyCm({{0.2, 2.1}, {0.5, 1.6}, {0.8, 2.1}}, true);
}
void surfaceTexture(Drawing& d, const Lettering&) {
  d.polyCm({{0, 0.6}, {0.35, 1.2}, {1.05, 0}, {2, 0}});
  // At y = 0.6 the long leg has reached x = 0.7, so this bar closes the tick into a triangle.
  d.lineCm(0, 0.6, 0.7, 0.6);  // material removal required
}

// Fire alarm symbols.
void smokeDetector(Drawing& d, const Lettering& l) { d.circleCm(0.75, 0.75, 0.75), l.text(d, "S", 0.75, 0.75, 0.7); }
void heatDetector(Drawing& d, const Lettering& l) { d.circleCm(0.75, 0.75, 0.75), l.text(d, "H", 0.75, 0.75, 0.7); }
void pullStation(Drawing& d, const Lettering& l) { d.rectCm(0, 0, 1.5, 1.5), l.text(d, "F", 0.75, 0.75, 0.8); }
void horn(Drawing& d, const Lettering&) {
  d.rectCm(0, 0, 1.5, 1.5);
  d.polyCm({{0.3, 0.6}, {0.6, 0.6}, {1.2, 0.25}, {1.2, 1.25}, {0.6, 0.9}, {0.3, 0.9}}, true);
}
void controlPanel(Drawing& d, const Lettering& l) {
  d.rectCm(0, 0, 3, 1.5), l.text(d, "FACP", 1.5, 0.75, 0.6);
}

// Drawing templates: a border and a title block.
void titleBlock(Drawing& d, const Lettering& l, double w, double h) {
  // The inner border keeps a margin of 1 cm on all four sides.
  d.rectCm(0, 0, w, h), d.rectCm(1, 1, w - 2, h - 2);
  // Places the 12 x 4 block in the lower right corner of the inner border; for a width of 29.7 and
  // a height of 21, its corner is at (16.7, 16).
  const double bx = w - 1 - 12, by = h - 1 - 4;
  d.rectCm(bx, by, 12, 4);
  d.lineCm(bx, by + 1, bx + 12, by + 1), d.lineCm(bx, by + 2, bx + 12, by + 2), d.lineCm(bx, by + 3, bx + 12, by + 3);
  // The divider splits just the lower two rows, leaving the title and the name the full width.
  d.lineCm(bx + 6, by + 2, bx + 6, by + 4);
  // Text is placed by its centre, so longer words need a larger x offset to start near the same
  // left edge. The y offsets of 0.5, 1.5 and so on are the middles of the 1 cm rows.
  l.text(d, "TITLE", bx + 1, by + 0.5, 0.4);
  l.text(d, "DRAWN BY", bx + 1.6, by + 1.5, 0.4);
  l.text(d, "DATE", bx + 0.9, by + 2.5, 0.4), l.text(d, "SCALE", bx + 7.1, by + 2.5, 0.4);
  l.text(d, "SHEET", bx + 1.1, by + 3.5, 0.4), l.text(d, "REV", bx + 6.8, by + 3.5, 0.4);
}
// Letter paper on its side, 11 x 8.5 inches in centimetres.
void letterLandscape(Drawing& d, const Lettering& l) { titleBlock(d, l, 27.94, 21.59); }
void a4Landscape(Drawing& d, const Lettering& l) { titleBlock(d, l, 29.7, 21.0); }

// Paths are relative to the install folder. A new symbol needs its drawing function and an entry
// here; main works through the table in order.
const Symbol symbols[] = {
    {"library/electrical_symbol/resistor1.cad", resistor},
    {"library/electrical_symbol/battery.cad", battery},
    {"library/electrical_symbol/capacitor.cad", capacitor},
    {"library/electrical_symbol/inductor.cad", inductor},
    {"library/electrical_symbol/diode.cad", diode},
    {"library/electrical_symbol/ground.cad", ground},
    {"library/electrical_symbol/lamp.cad", lamp},
    {"library/electrical_symbol/switch.cad", switchOpen},
    {"library/mechanical_symbol/hex_nut.cad", hexNut},
    {"library/mechanical_symbol/washer.cad", washer},
    {"library/mechanical_symbol/ball_bearing.cad", ballBearing},
    {"library/mechanical_symbol/hex_bolt.cad", hexBolt},
    {"library/mechanical_symbol/compression_spring.cad", compressionSpring},
    {"library/drafting_symbol/north_arrow.cad", northArrow},
    {"library/drafting_symbol/centre_mark.cad", centreMark},
    {"library/drafting_symbol/section_arrow.cad", sectionArrow},
    {"library/drafting_symbol/datum_feature.cad", datumFeature},
    {"library/drafting_symbol/surface_texture.cad", surfaceTexture},
    {"library/fire_alarm_symbol/smoke_detector.cad", smokeDetector},
    {"library/fire_alarm_symbol/heat_detector.cad", heatDetector},
    {"library/fire_alarm_symbol/pull_station.cad", pullStation},
    {"library/fire_alarm_symbol/horn.cad", horn},
    {"library/fire_alarm_symbol/control_panel.cad", controlPanel},
    {"library/drawing_template/letter_landscape.cad", letterLandscape},
    {"library/drawing_template/a4_landscape.cad", a4Landscape},
};

}  // namespace

// Writes the fonts first, then the symbols and templates, and ends with status 1 at the first
// failure.
int main(int argc, char** argv) {
  if (argc != 3) return fail("usage: quorvik_libgen <hershey folder> <install folder>");
  const std::string hershey = argv[1];
  const std::filesystem::path share = argv[2];
  std::string error;
  if (!writeFonts(hershey, share, error)) return fail(error);
  std::vector<HGlyph> simplex;
  // The lettering is loaded separately because writeFonts keeps its glyphs to itself. The count
  // check guards the unchecked indexing in Lettering::text.
  if (!readJhf(hershey + "/futural.jhf", simplex) || simplex.size() < 95) return fail("cannot read futural.jhf");
  const Lettering lettering(simplex);
  for (const Symbol& s : symbols) {
    // A fresh Drawing for each entry keeps one symbol's lines out of the next file.
    Drawing d;
    s.draw(d, lettering);
    if (!writeDrawing(share / s.path, d, error)) return fail(error);
  }
  return 0;
}
