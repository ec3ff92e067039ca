/*
 * Paints small illustrations with QPainter and hands them out by file name. registry() maps each
 * name to a function that takes a width and a height and returns a finished QImage; several names
 * share one parameterised drawing function through small lambdas. Inside such a function the usual
 * path is blank() for the canvas, begin() for smoothing, then shapes from back to front, since
 * later strokes cover earlier ones. Many coordinates are fixed pixel values, so another width or
 * height moves only the parts computed from w and h. logoImages() stands apart and draws one
 * scalable logo per requested size.
 */
#include "drawings.h"

#include "strokefont.h"

#include <QColor>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPen>
#include <QPolygon>
#include <QPolygonF>

#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

namespace drawings {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Shared colours, so that the pictures look like one family.
const QColor kInk(0, 0, 0);
const QColor kFrame(128, 128, 128);
const QColor kObject(0, 64, 160);     // drawn objects
const QColor kPicked(215, 0, 0);      // selected or highlighted objects
const QColor kGhost(150, 150, 150);   // where something was
const QColor kMotion(0, 130, 0);      // moves and directions
const QColor kMarking(0, 170, 0);     // clicked points
const QColor kDimension(96, 96, 96);  // dimension lines
const QColor kLabel(200, 0, 0);       // dimension letters

// Small deterministic generator for textures (no dependence on the library's
// random engine, which may change between versions).
class Lcg {
public:
    // The seed is the whole starting state, so two generators built with the same seed give the
    // same sequence of numbers. Callers rely on this to get the same texture on each run.
    explicit Lcg(std::uint32_t seed) : state_(seed) {}
    double next() // in [0, 1)
    {
        // Unsigned 32-bit arithmetic wraps modulo 2^32 by definition, so the overflow of the
        // product is part of the method. With a signed type it would be undefined behaviour.
        state_ = state_ * 1664525u + 1013904223u;
        // Drops the low 8 bits, which have short periods in a generator of this kind, and scales
        // the remaining 24 bits by 2^24. The largest result is 16777215 / 16777216, so 1.0 is not
        // reached; a state of 0x80000000 gives 8388608 / 16777216 = 0.5.
        return static_cast<double>(state_ >> 8) / 16777216.0;
    }

private:
    // Advanced by each call of next(), so an extra or a missing call shifts the numbers that all
    // later calls return.
    std::uint32_t state_;
};

// A new QImage holds uninitialised pixels, so the fill is needed before anything is drawn. RGB32
// has no transparency: the background colour shows wherever nothing is painted.
QImage blank(int w, int h, const QColor& background = Qt::white)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(background);
    return img;
}

// Smoothing is a state of the painter that lasts until changed. Helpers that need hard pixel edges
// switch it off between save() and restore(), so the caller's setting survives them.
void begin(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing, true);
}

// Makes a pen with round caps and joins, or a dashed one with flat caps. The width must be above
// zero for dashes, because the pattern divides by it.
QPen pen(const QColor& c, double width, Qt::PenStyle style = Qt::SolidLine)
{
    QPen pn(c, width, style, Qt::RoundCap, Qt::RoundJoin);
    // Qt counts dash lengths in pen widths, so dividing by the width gives dashes of 3 and gaps of
    // 2 pixels at any thickness. For width 1.3 the dash is 3 / 1.3 = 2.31 units, and 2.31 * 1.3 is
    // 3 pixels again.
    if (style == Qt::DashLine)
        pn.setDashPattern({3.0 / width, 2.0 / width});
    // Round caps would lengthen each dash by half the pen width at both ends; at width 1.6 the gap
    // of 2 pixels would shrink to 0.4. The test uses the argument and not pn.style(), which
    // setDashPattern() has already turned into CustomDashLine.
    if (style == Qt::DashLine)
        pn.setCapStyle(Qt::FlatCap);
    return pn;
}

// One-pixel frame around the whole picture, as the small option pictures
// sit on a grey panel.
void frame(QPainter& p, int w, int h)
{
    // The pen, brush and smoothing set here must not leak into what the caller draws next.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(kFrame, 1));
    p.setBrush(Qt::NoBrush);
    // A one-pixel pen without smoothing covers one pixel more than the rectangle's width and
    // height, so w - 1 puts the right edge on the last column: for w = 80 the frame covers columns
    // 0 to 79. Callers draw it last so that nothing runs over it.
    p.drawRect(0, 0, w - 1, h - 1);
    p.restore();
}

// Scales a vector to length 1. A zero vector has no direction and would divide by zero, so it
// yields (1, 0): an arrow whose two ends coincide points to the right.
QPointF unit(QPointF v)
{
    const double len = std::hypot(v.x(), v.y());
    return len > 0.0 ? v / len : QPointF(1.0, 0.0);
}

// Filled triangular head with its tip at `tip`, pointing along `dir`.
void arrowHead(QPainter& p, QPointF tip, QPointF dir, double length, double halfWidth, const QColor& c)
{
    // Only the direction of `dir` counts, not its length, so callers may pass a plain difference
    // of two points.
    const QPointF u = unit(dir);
    // Turning (x, y) into (-y, x) gives the perpendicular, along which the base is spread. With
    // the tip at (100, 50), direction (1, 0), length 6 and half width 2.7, the base centre is (94,
    // 50) and its corners are (94, 52.7) and (94, 47.3).
    const QPointF n(-u.y(), u.x());
    const QPointF base = tip - u * length;
    p.save();
    p.setPen(QPen(c, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(c);
    p.drawPolygon(QPolygonF({tip, base + n * halfWidth, base - n * halfWidth}));
    p.restore();
}

// Draws a shaft and then a head whose tip is exactly at `to`. The pen set for the shaft stays on
// the painter afterwards, so callers must set their own pen again before drawing more lines.
void arrow(QPainter& p, QPointF from, QPointF to, const QColor& c, double width, double head = 6.0)
{
    const QPointF u = unit(to - from);
    p.setPen(pen(c, width));
    // The shaft stops inside the head, since a thick line drawn to the tip would blunt the point.
    // With head = 6 it ends 3.6 pixels before the tip, still covered by the head, which is 6 long.
    p.drawLine(from, to - u * (head * 0.6));
    arrowHead(p, to, u, head, head * 0.45, c);
}

// Strokes the letter path instead of filling it, so the pen width is the weight of the letters.
// The painter's pen is left as it was, because strokePath() takes its own.
void text(QPainter& p, std::string_view s, QPointF topLeft, double cap, const QColor& c, double width = -1.0)
{
    // A width of zero or less asks for the automatic weight, which grows with the letter height
    // but stays at least 1 pixel: cap 9 gives 9 / 6 * 1.1 = 1.65, while cap 5 would give 0.92 and
    // is raised to 1.
    const double w = width > 0.0 ? width : std::max(1.0, cap / 6.0 * 1.1);
    p.save();
    p.setBrush(Qt::NoBrush);
    p.strokePath(strokefont::textPath(s, topLeft, cap), pen(c, w));
    p.restore();
}

void centredText(QPainter& p, std::string_view s, double centreX, double top, double cap, const QColor& c,
                 double width = -1.0)
{
    // Only the horizontal position is centred; `top` is passed on unchanged as the upper edge. A
    // word 40 wide centred on x = 80 starts at x = 60.
    text(p, s, QPointF(centreX - strokefont::textWidth(s, cap) / 2.0, top), cap, c, width);
}

// Screen pointer with its tip at `tip`.
// Drawn without smoothing on whole pixels, so that it stays sharp.
void pointer(QPainter& p, QPoint tip)
{
    // Offsets from the tip, which is the first point. The shape reaches 7 pixels to the right and
    // 12 down, so the tip needs that much room before the picture's edge or a caption.
    const QPoint pts[] = {{0, 0}, {0, 10}, {2, 8}, {4, 12}, {6, 11}, {4, 7}, {7, 7}};
    QPolygon poly;
    for (const QPoint& q : pts)
        poly << tip + q;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(kInk, 1.0));
    p.setBrush(Qt::white);
    p.drawPolygon(poly);
    p.restore();
}

// Green square marking a clicked point.
void marking(QPainter& p, QPointF at)
{
    p.save();
    p.setPen(QPen(QColor(0, 110, 0), 1.0));
    p.setBrush(kMarking);
    // The square is centred on the point: 2.5 to each side, plus half the pen width for the
    // border.
    p.drawRect(QRectF(at.x() - 2.5, at.y() - 2.5, 5.0, 5.0));
    p.restore();
}

// ---------------------------------------------------------------------------
// Option panel pictures

QImage inputNumbers(int w, int h)
{
    // The box is built by hand from four lines instead of an outlined rectangle, because its edges
    // need two different greys.
    QImage img = blank(w, h);
    QPainter p(&img);
    begin(p);
    // A sunken entry box with typed digits and the text cursor.
    const QRectF box(9.5, 8.5, 61.0, 23.0);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(box);
    // Smoothing goes off for the four border lines, so that each fills one clean row or column,
    // and comes back on before the digits are drawn.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor(100, 100, 100), 1));
    // Dark edges at the top and left with light ones at the bottom and right make the box look
    // sunken. The light lines come second and so own the two corners they share with the dark
    // ones, (9, 31) and (70, 8).
    p.drawLine(9, 8, 70, 8);
    p.drawLine(9, 8, 9, 31);
    p.setPen(QPen(QColor(200, 200, 200), 1));
    p.drawLine(9, 31, 70, 31);
    p.drawLine(70, 8, 70, 31);
    p.setRenderHint(QPainter::Antialiasing, true);
    text(p, "12.5", QPointF(15.0, 14.0), 12.0, kInk, 1.7);
    p.setPen(pen(QColor(0, 0, 200), 1.2));
    p.drawLine(QPointF(62.0, 12.5), QPointF(62.0, 27.5));
    frame(p, w, h);
    return img;
}

QImage inputRotationLine(int w, int h)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    begin(p);
    const QPointF pivot(14.0, 32.0);
    // Degrees to radians for the standard functions. drawArc() below takes degrees instead, so the
    // 32 is repeated there and both must change together.
    const double angle = 32.0 * kPi / 180.0;
    p.setPen(pen(kGhost, 1.3, Qt::DashLine));
    p.drawLine(pivot, QPointF(70.0, 32.0));
    p.setPen(pen(kObject, 2.0));
    // Screen y grows downward, so the sine is negated to turn the line upward, counter-clockwise
    // from the dashed reference.
    p.drawLine(pivot, pivot + QPointF(std::cos(angle), -std::sin(angle)) * 50.0);
    // Turning arrow from the reference line to the rotated one.
    const double r = 34.0;
    p.setPen(pen(kPicked, 1.4));
    p.setBrush(Qt::NoBrush);
    const QRectF arcBox(pivot.x() - r, pivot.y() - r, 2 * r, 2 * r);
    // drawArc() counts in sixteenths of a degree, counter-clockwise from the right. The sweep
    // stops 7 degrees short of the line, so that its end lies under the arrowhead: (32 - 7) * 16 =
    // 400.
    p.drawArc(arcBox, 0, static_cast<int>(std::lround((32.0 - 7.0) * 16.0)));
    const QPointF tip = pivot + QPointF(std::cos(angle), -std::sin(angle)) * r;
    // The head points along the tangent. The point at angle a is (cos a, -sin a) on the screen,
    // and its derivative (-sin a, -cos a) is the direction of a counter-clockwise turn.
    arrowHead(p, tip, QPointF(-std::sin(angle), -std::cos(angle)), 7.0, 3.2, kPicked);
    p.setPen(QPen(kInk, 1.0));
    p.setBrush(kInk);
    p.drawEllipse(pivot, 2.5, 2.5);
    frame(p, w, h);
    return img;
}

// The dashed square is the old place and the solid one the new, moved by (48, -10).
QImage inputTranslation(int w, int h)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    begin(p);
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(kGhost, 1.3, Qt::DashLine));
    p.drawRect(QRectF(7.5, 16.5, 17.0, 17.0));
    p.setPen(pen(kObject, 2.0));
    p.drawRect(QRectF(55.5, 6.5, 17.0, 17.0));
    // The arrow stays in the gap between the squares, whose facing edges are at x = 24.5 and x =
    // 55.5.
    arrow(p, QPointF(27.0, 23.5), QPointF(52.0, 16.5), kMotion, 1.6, 7.0);
    frame(p, w, h);
    return img;
}

QImage selectWindow(int w, int h)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    begin(p);
    p.setBrush(Qt::NoBrush);
    // Objects outside the window stay plain, the ones inside are picked.
    p.setPen(pen(kObject, 1.6));
    p.drawLine(QPointF(66.0, 36.0), QPointF(76.0, 6.0));
    p.setPen(pen(kPicked, 1.8));
    // The circle spans x 16 to 30 and y 10 to 24, so it lies wholly inside the window drawn below,
    // as does the red line. Moving either past the window's edge would spoil what the colours say.
    p.drawEllipse(QPointF(23.0, 17.0), 7.0, 7.0);
    p.drawLine(QPointF(36.0, 23.0), QPointF(52.0, 9.0));
    p.setPen(pen(QColor(0, 0, 200), 1.0, Qt::DashLine));
    // The window ends at (58.5, 28.5), where the pointer's tip is put, as if the corner were still
    // being dragged.
    p.drawRect(QRectF(8.5, 4.5, 50.0, 24.0));
    pointer(p, QPoint(58, 28));
    frame(p, w, h);
    return img;
}

QImage selectSegment(int w, int h)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    begin(p);
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(kObject, 1.6));
    p.drawLine(QPointF(6.0, 32.0), QPointF(26.0, 9.0));
    p.drawLine(QPointF(58.0, 28.0), QPointF(74.0, 8.0));
    p.setPen(pen(kPicked, 2.6));
    // The picked segment shares its ends with both neighbours and is drawn after them, so that its
    // thicker red stroke covers the joints. The pointer's tip rests close to its middle, (42,
    // 18.5).
    p.drawLine(QPointF(26.0, 9.0), QPointF(58.0, 28.0));
    pointer(p, QPoint(42, 18));
    frame(p, w, h);
    return img;
}

// `x` is the left foot. The triangle is 22 wide and 24 high with its apex above the middle of the
// base, and drawPolygon() closes it.
QPolygonF triangleAt(double x)
{
    return QPolygonF({QPointF(x, 32.0), QPointF(x + 11.0, 8.0), QPointF(x + 22.0, 32.0)});
}

// The only difference between the two pictures is the left triangle: solid when the original
// stays, dashed and grey when it is just the place the object came from.
QImage duplicate(int w, int h, bool on)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    begin(p);
    p.setBrush(Qt::NoBrush);
    if (on)
        p.setPen(pen(kObject, 2.0));
    else
        p.setPen(pen(kGhost, 1.3, Qt::DashLine));
    p.drawPolygon(triangleAt(6.0));
    p.setPen(pen(kObject, 2.0));
    p.drawPolygon(triangleAt(52.0));
    // At y = 21 the facing sides of the triangles are near x = 23 and x = 57, so an arrow from 25
    // to 55 fits between them without touching.
    arrow(p, QPointF(25.0, 21.0), QPointF(55.0, 21.0), kMotion, 1.6, 7.0);
    frame(p, w, h);
    return img;
}

// Parabola through the given points: vertical axis y = a (x - vx)^2 + vy, or
// horizontal axis x = a (y - vy)^2 + vx.
QPainterPath parabolaPath(bool horizontal, QPointF vertex, double a, double from, double to)
{
    // The curve is a chain of 48 short straight pieces through 49 points. `from` and `to` are y
    // values for a horizontal axis and x values for a vertical one; both ends are included, and
    // `from` may be the larger.
    QPainterPath path;
    const int steps = 48;
    for (int i = 0; i <= steps; ++i) {
        const double t = from + (to - from) * i / steps;
        // Distance from the vertex along the free coordinate. It is squared below, so points
        // equally far on both sides of the vertex get the same height, which makes the curve
        // symmetrical.
        const double d = t - (horizontal ? vertex.y() : vertex.x());
        const QPointF q = horizontal ? QPointF(a * d * d + vertex.x(), t) : QPointF(t, a * d * d + vertex.y());
        if (i == 0)
            path.moveTo(q);
        else
            path.lineTo(q);
    }
    return path;
}

QImage parabola(int w, int h, bool horizontal, bool tangent)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    begin(p);
    // With a tangent the end points sit further in, so that the tangent
    // object can run on past the first one.
    QPointF vertex, first, last;
    // Found from the vertex and the first end point alone. The curve meets the last point too only
    // because that point mirrors the first across the axis, so the two must be changed together.
    double a = 0.0;
    if (horizontal) {
        vertex = QPointF(12.0, 24.0);
        first = tangent ? QPointF(56.0, 11.0) : QPointF(66.0, 5.0);
        last = tangent ? QPointF(56.0, 37.0) : QPointF(66.0, 43.0);
        // Solves x = a (y - vy)^2 + vx for a. Without a tangent this is (66 - 12) / (5 - 24)^2 =
        // 54 / 361, about 0.15; positive, so the curve opens to the right.
        a = (first.x() - vertex.x()) / ((first.y() - vertex.y()) * (first.y() - vertex.y()));
    } else {
        vertex = QPointF(40.0, 42.0);
        first = tangent ? QPointF(17.0, 20.0) : QPointF(13.0, 7.0);
        last = tangent ? QPointF(63.0, 20.0) : QPointF(67.0, 7.0);
        // The same for a vertical axis: (7 - 42) / (13 - 40)^2 = -35 / 729, about -0.048. It is
        // negative because y grows downward, and the curve opens upward on the screen.
        a = (first.y() - vertex.y()) / ((first.x() - vertex.x()) * (first.x() - vertex.x()));
    }
    if (tangent) {
        // The object that gives the direction at the first end point,
        // running on outward from it.
        QPointF outward;
        // The slope dx/dy is 2a(y - vy), and outward from the first point means y falling, so the
        // step is dy = -1 with dx = -2a(y - vy). With a = 0.26 and y - vy = -13 that is (6.8, -1):
        // right and slightly up.
        if (horizontal)
            outward = unit(QPointF(-2.0 * a * (first.y() - vertex.y()), -1.0));
        else
            outward = unit(QPointF(-1.0, -2.0 * a * (first.x() - vertex.x())));
        p.setPen(pen(kPicked, 1.6));
        // Runs 14 pixels back and 17 outward through the end point. It is drawn before the curve
        // and the markings, which therefore lie on top of it where they meet.
        p.drawLine(first - outward * 14.0, first + outward * 17.0);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(kObject, 2.0));
    if (horizontal)
        p.drawPath(parabolaPath(true, vertex, a, first.y(), last.y()));
    else
        p.drawPath(parabolaPath(false, vertex, a, first.x(), last.x()));
    marking(p, first);
    marking(p, last);
    // The vertex is a clicked point only in the version given by three points; with a tangent the
    // two end points and the direction take its place.
    if (!tangent)
        marking(p, vertex);
    frame(p, w, h);
    return img;
}

// ---------------------------------------------------------------------------
// Axis pictures

enum class Origin { TopLeft, BottomLeft, Middle, TopRight, BottomRight };

// Draws a square work area with the X and Y arrows starting at the chosen origin. X points right
// in each case; the handedness only turns Y up or down.
QImage axis(int w, int h, bool rightHanded, Origin origin)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    begin(p);
    const QRectF area(18.5, 18.5, 43.0, 43.0);
    p.setPen(QPen(QColor(120, 130, 150), 1.0));
    p.setBrush(QColor(222, 230, 242));
    p.drawRect(area);

    // The switch names each value of Origin and has no default, so compilers that check for it can
    // warn when a new origin is added without a position here.
    QPointF o;
    switch (origin) {
    case Origin::TopLeft: o = area.topLeft(); break;
    case Origin::BottomLeft: o = area.bottomLeft(); break;
    case Origin::Middle: o = area.center(); break;
    case Origin::TopRight: o = area.topRight(); break;
    case Origin::BottomRight: o = area.bottomRight(); break;
    }
    // Shorter than half the area's side, 21.5, so that arrows starting in the middle stay inside
    // the area.
    const double len = 15.5;
    // Y up on the screen means falling y values, so the right-handed case uses -1.
    const double ySign = rightHanded ? -1.0 : 1.0;
    const QColor xColour(200, 0, 0);
    const QColor yColour(0, 140, 0);
    const QPointF xTip = o + QPointF(len, 0.0);
    const QPointF yTip = o + QPointF(0.0, ySign * len);
    arrow(p, o, xTip, xColour, 2.0, 6.5);
    arrow(p, o, yTip, yColour, 2.0, 6.5);
    const double cap = 7.0;
    // X is lettered on the side away from Y, Y on the left of its arrow.
    const double xLabelTop = rightHanded ? o.y() + 4.0 : o.y() - 4.0 - cap;
    text(p, "X", QPointF(xTip.x() - 6.0, xLabelTop), cap, xColour, 1.4);
    // The letter lies within the last 7 pixels of the Y arrow: its top is level with the tip when
    // Y points up, and its bottom is when Y points down.
    const double yLabelTop = rightHanded ? yTip.y() : yTip.y() - cap;
    text(p, "Y", QPointF(o.x() - 10.0, yLabelTop), cap, yColour, 1.4);
    p.setPen(QPen(kInk, 1.0));
    p.setBrush(kInk);
    // Drawn after both arrows, so that the dot covers the place where their shafts start.
    p.drawEllipse(o, 2.6, 2.6);
    frame(p, w, h);
    return img;
}

// ---------------------------------------------------------------------------
// Materials

enum class Material { SoftPlastic, HardPlastic, ParticleBoard, HardWood, Aluminum, Steel };

// Base colour from which the faces, edges and texture derive their lighter and darker shades. The
// grey after the switch is reached only by a value outside the enumeration.
QColor materialColour(Material m)
{
    switch (m) {
    case Material::SoftPlastic: return QColor(238, 236, 222);
    case Material::HardPlastic: return QColor(52, 56, 62);
    case Material::ParticleBoard: return QColor(205, 170, 118);
    case Material::HardWood: return QColor(150, 88, 44);
    case Material::Aluminum: return QColor(196, 200, 206);
    case Material::Steel: return QColor(120, 128, 138);
    }
    return Qt::gray;
}

// Returns string literals, which live as long as the program, so no caller has to own or copy
// them. A value outside the enumeration gives an empty label.
const char* materialLabel(Material m)
{
    switch (m) {
    case Material::SoftPlastic: return "SOFT PLASTIC";
    case Material::HardPlastic: return "HARD PLASTIC";
    case Material::ParticleBoard: return "PARTICLE BOARD";
    case Material::HardWood: return "HARD WOOD";
    case Material::Aluminum: return "ALUMINUM";
    case Material::Steel: return "STEEL";
    }
    return "";
}

// Texture of one face, clipped to it. `along` is the direction of the grain
// or the brushing, `endGrain` draws growth rings around `ringCentre` instead.
void texture(QPainter& p, const QPainterPath& face, Material m, const QColor& base, QPointF along, bool endGrain,
             QPointF ringCentre, std::uint32_t seed)
{
    // The clip set next would otherwise cut off the outline and everything else the caller draws
    // after this.
    p.save();
    p.setClipPath(face);
    // Patterns are spread over the bounding box, which is larger than a slanted face; the clip
    // removes what falls outside the face.
    const QRectF r = face.boundingRect();
    Lcg rnd(seed);
    const QPointF u = unit(along);
    // Perpendicular to the grain: lines run along u and are set side by side along n.
    const QPointF n(-u.y(), u.x());
    // `endGrain` and `ringCentre` matter only for hard wood. The other materials draw the same
    // pattern on each face, turned by `along` where the pattern has a direction.
    switch (m) {
    case Material::ParticleBoard: {
        // One speck for every 9 square pixels of the bounding box. The block's front, 92 by 34,
        // gets 3128 / 9 = 347 specks.
        const int count = static_cast<int>(r.width() * r.height() / 9.0);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < count; ++i) {
            const QPointF at(r.left() + rnd.next() * r.width(), r.top() + rnd.next() * r.height());
            const double shade = rnd.next();
            // Half of the specks are darker than the face and half lighter. The factors run from
            // 125 to 154 for darker() and from 108 to 122 for lighter(), where 100 would mean no
            // change.
            const QColor c = shade < 0.5 ? base.darker(125 + static_cast<int>(shade * 60)) : base.lighter(108 + static_cast<int>((shade - 0.5) * 30));
            p.setBrush(c);
            p.drawEllipse(at, 0.6 + rnd.next() * 0.9, 0.5 + rnd.next() * 0.6);
        }
        break;
    }
    case Material::HardWood: {
        p.setBrush(Qt::NoBrush);
        if (endGrain) {
            // Rings start at radius 2.5 and follow each other at uneven distances of 2.6 to 4
            // pixels, slightly flattened. Those too large for the face are cut by the clip.
            for (double rad = 2.5; rad < 60.0; rad += 2.6 + rnd.next() * 1.4) {
                p.setPen(pen(base.darker(135), 0.8));
                p.drawEllipse(ringCentre, rad, rad * 0.9);
            }
        } else {
            // The diagonal of the box is the longest distance inside it, so lines of this length,
            // spread over this width around the centre, cover the face whatever the direction of
            // the grain.
            const double span = std::hypot(r.width(), r.height());
            const QPointF c = r.center();
            for (double off = -span / 2.0; off < span / 2.0; off += 2.4 + rnd.next() * 2.2) {
                QPainterPath line;
                // Each grain line gets its own phase and height of wave, so that neighbours do not
                // run parallel like ruled lines.
                const double phase = rnd.next() * 2.0 * kPi;
                const double amp = 0.5 + rnd.next() * 1.2;
                for (int i = 0; i <= 40; ++i) {
                    const double t = -span / 2.0 + span * i / 40.0;
                    // A point on the wavy line: t along the grain, off plus the wave across it.
                    // Dividing t by 9 gives a wave about 57 pixels long, with a height of 0.5 to
                    // 1.7 pixels.
                    const QPointF q = c + u * t + n * (off + amp * std::sin(t / 9.0 + phase));
                    if (i == 0)
                        line.moveTo(q);
                    else
                        line.lineTo(q);
                }
                p.setPen(pen(rnd.next() < 0.5 ? base.darker(130) : base.darker(115), 0.8));
                p.drawPath(line);
            }
        }
        break;
    }
    case Material::Aluminum:
    case Material::Steel: {
        const double span = std::hypot(r.width(), r.height());
        const QPointF c = r.center();
        for (double off = -span / 2.0; off < span / 2.0; off += 1.5) {
            const double shade = rnd.next();
            // About 35 percent of the lines are left out, the next 35 percent are darker and the
            // remaining 30 percent lighter. The irregular gaps keep the surface from looking
            // striped.
            if (shade < 0.35)
                continue;
            const QColor lc = shade < 0.7 ? base.darker(106) : base.lighter(106);
            p.setPen(QPen(lc, 0.7));
            p.drawLine(c + n * off - u * span / 2.0, c + n * off + u * span / 2.0);
        }
        break;
    }
    case Material::SoftPlastic:
    case Material::HardPlastic: {
        // A soft gloss stripe.
        const QPointF c = r.center();
        // The gradient runs across the stripe, from 10 pixels on one side of the centre to 10 on
        // the other, so the gloss lies along `along`.
        QLinearGradient g(c - n * 10.0, c + n * 10.0);
        g.setColorAt(0.0, QColor(255, 255, 255, 0));
        // Strongest in the middle and fully transparent at both ends. Beyond its ends a Qt
        // gradient keeps the end colour, here transparent, so filling the whole box changes only
        // the stripe.
        g.setColorAt(0.5, QColor(255, 255, 255, m == Material::HardPlastic ? 90 : 140));
        g.setColorAt(1.0, QColor(255, 255, 255, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRect(r);
        break;
    }
    }
    p.restore();
}

QPainterPath polygonPath(const QPolygonF& poly)
{
    QPainterPath path;
    path.addPolygon(poly);
    // addPolygon() leaves the path open. Filling would not care, but the outline drawn with
    // drawPath() would lack its last edge.
    path.closeSubpath();
    return path;
}

QImage materialBlock(int w, int h, Material m)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    begin(p);
    const QColor base = materialColour(m);
    const QColor edge = base.darker(220);
    // The half-pixel offsets put the centre of a one-pixel line on the centre of a pixel, which
    // keeps the smoothed edges sharp.
    const QRectF front(16.5, 40.5, 92.0, 34.0);
    // Shift from the front face to the back one, 32 right and 20 up. The top and side faces are
    // both built from it, so the three faces keep meeting at shared corners.
    const QPointF depth(32.0, -20.0);
    const QPolygonF top({front.topLeft(), front.topRight(), front.topRight() + depth, front.topLeft() + depth});
    const QPolygonF side({front.topRight(), front.topRight() + depth, front.bottomRight() + depth,
                          front.bottomRight()});
    const QPolygonF frontPoly({front.topLeft(), front.topRight(), front.bottomRight(), front.bottomLeft()});

    // Soft shadow under the block.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(225, 225, 225));
    // Painted before the faces, so that only the part sticking out below and to the right of the
    // block remains visible.
    p.drawPolygon(QPolygonF({front.bottomLeft() + QPointF(4, 3), front.bottomRight() + QPointF(4, 3),
                             front.bottomRight() + depth + QPointF(6, 3), front.bottomRight() + depth}));

    // The faces are listed with their shade and grain: the top lighter and the side darker than
    // the front, as if lit from above. The side shows the end of the grain, where hard wood gets
    // rings.
    const struct {
        QPolygonF poly;
        QColor colour;
        QPointF along;
        bool endGrain;
    } faces[] = {
        {top, base.lighter(112), QPointF(1, 0), false},
        {frontPoly, base, QPointF(1, 0), false},
        {side, base.darker(125), depth, true},
    };
    // Each face takes the next seed, so the three do not repeat one pattern, and the distance of
    // 101 keeps the materials apart. HardWood has the value 3, which gives 17 + 303 = 320, then
    // 321 and 322.
    std::uint32_t seed = 17u + static_cast<std::uint32_t>(m) * 101u;
    for (const auto& f : faces) {
        const QPainterPath path = polygonPath(f.poly);
        p.setPen(Qt::NoPen);
        p.setBrush(f.colour);
        p.drawPath(path);
        // The ring centre is the middle of the side face: (108.5, 74.5) + (16, -10) - (0, 17) =
        // (124.5, 47.5).
        texture(p, path, m, f.colour, f.along, f.endGrain, front.bottomRight() + depth * 0.5 - QPointF(0, 17), seed++);
        // The edges are drawn after the texture, which would otherwise paint over the inner half
        // of the line.
        p.setPen(QPen(edge, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    }
    centredText(p, materialLabel(m), w / 2.0, 84.0, 9.0, kInk, 1.5);
    return img;
}

QImage materialBar(int w, int h, Material m)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    begin(p);
    const QColor base = materialColour(m);
    const QColor edge = base.darker(220);
    const double cy = 42.0;
    const double radius = 17.0;
    const double x0 = 30.0;
    const double x1 = 130.0;

    // Bar body, shaded as a cylinder.
    const QRectF body(x0, cy - radius, x1 - x0, 2.0 * radius);
    // Light falls from above: the brightest band lies 30 percent down the bar and the lower edge
    // is darkest, which makes the flat rectangle look round.
    QLinearGradient g(0.0, cy - radius, 0.0, cy + radius);
    g.setColorAt(0.0, base.darker(115));
    g.setColorAt(0.3, base.lighter(120));
    g.setColorAt(1.0, base.darker(150));
    QPainterPath bodyPath;
    bodyPath.addRect(body);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(bodyPath);
    // No end grain is asked for here, so the empty ring centre is not used. The seeds start at 31
    // for the body and 57 for the end face; with six materials the two ranges do not meet.
    texture(p, bodyPath, m, base, QPointF(1, 0), false, QPointF(), 31u + static_cast<std::uint32_t>(m));
    p.setPen(QPen(edge, 1.0));
    // Only the long edges are outlined. The left end disappears under the chuck, and the right end
    // is closed by the ellipse of the end face.
    p.drawLine(QPointF(x0, cy - radius), QPointF(x1, cy - radius));
    p.drawLine(QPointF(x0, cy + radius), QPointF(x1, cy + radius));

    // End face.
    QPainterPath endFace;
    // A circle seen at a slant: as high as the bar and 7 to each side, centred on the bar's right
    // end so that its left half covers the body.
    endFace.addEllipse(QPointF(x1, cy), 7.0, radius);
    p.setPen(Qt::NoPen);
    p.setBrush(base.lighter(108));
    p.drawPath(endFace);
    // The texture gets the same lighter colour as the fill, because its shades are derived from
    // it. The rings are centred on the bar's axis.
    texture(p, endFace, m, base.lighter(108), QPointF(0, 1), true, QPointF(x1, cy), 57u + static_cast<std::uint32_t>(m));
    p.setPen(QPen(edge, 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(endFace);

    // Chuck holding the bar, with its jaws.
    const QColor chuck(70, 74, 80);
    QLinearGradient cg(0.0, 10.0, 0.0, 74.0);
    cg.setColorAt(0.0, QColor(150, 154, 160));
    cg.setColorAt(0.4, QColor(110, 114, 120));
    cg.setColorAt(1.0, QColor(50, 52, 56));
    p.setPen(QPen(chuck.darker(150), 1.0));
    p.setBrush(cg);
    // Drawn after the bar, so that the chuck hides its left end and appears to grip it.
    p.drawRoundedRect(QRectF(10.5, 12.5, 20.0, 59.0), 3.0, 3.0);
    p.setBrush(QColor(95, 98, 104));
    // Each jaw overlaps the bar by 1 pixel, so no gap shows between them: the upper one reaches y
    // = 26 where the bar begins at 25, and the lower one starts at 58 where the bar ends at 59.
    p.drawRect(QRectF(30.5, cy - radius - 6.0, 9.0, 7.0));
    p.drawRect(QRectF(30.5, cy + radius - 1.0, 9.0, 7.0));
    centredText(p, materialLabel(m), w / 2.0, 84.0, 9.0, kInk, 1.5);
    return img;
}

// ---------------------------------------------------------------------------
// Motors

// Stepper: short square body between two bright end caps. Servo: long
// round body with the encoder box at its back. Both seen from the side,
// shaft to the right, centred on `c`.
void stepperMotor(QPainter& p, QPointF c)
{
    const double len = 28.0, hgt = 28.0, shaft = 6.0;
    // Body and shaft are centred as one: the total of 34 reaches from c.x - 17 to c.x + 17, with
    // the body ending at c.x + 11.
    const QRectF body(c.x() - (len + shaft) / 2.0, c.y() - hgt / 2.0, len, hgt);
    p.setPen(QPen(QColor(20, 20, 20), 1.0));
    p.setBrush(QColor(45, 45, 48));
    p.drawRect(body);
    // Laminations.
    p.setPen(QPen(QColor(85, 85, 90), 0.8));
    // Six lines, from 7 to 19.5 pixels behind the left edge. The limits keep them clear of the two
    // end caps, which are 5 wide and drawn afterwards.
    for (double x = body.left() + 7.0; x < body.right() - 6.0; x += 2.5)
        p.drawLine(QPointF(x, body.top() + 1.0), QPointF(x, body.bottom() - 1.0));
    // End caps.
    p.setPen(QPen(QColor(90, 90, 95), 1.0));
    p.setBrush(QColor(196, 198, 204));
    p.drawRect(QRectF(body.left(), body.top(), 5.0, hgt));
    p.drawRect(QRectF(body.right() - 5.0, body.top(), 5.0, hgt));
    // Shaft.
    p.setBrush(QColor(215, 215, 220));
    p.drawRect(QRectF(body.right(), c.y() - 2.5, shaft, 5.0));
}

void servoMotor(QPainter& p, QPointF c)
{
    const double len = 30.0, hgt = 22.0, encoder = 6.0, shaft = 6.0;
    // Encoder, body and shaft together are 42 wide and centred on c: the encoder begins at c.x -
    // 21, the body runs from c.x - 15 to c.x + 15, and the shaft ends at c.x + 21.
    const QRectF body(c.x() - (encoder + len + shaft) / 2.0 + encoder, c.y() - hgt / 2.0, len, hgt);
    QLinearGradient g(0.0, body.top(), 0.0, body.bottom());
    g.setColorAt(0.0, QColor(40, 80, 150));
    g.setColorAt(0.35, QColor(90, 135, 205));
    g.setColorAt(1.0, QColor(20, 45, 95));
    p.setPen(QPen(QColor(15, 30, 70), 1.0));
    p.setBrush(g);
    p.drawRoundedRect(body, 3.0, 3.0);
    // Encoder at the back, flange at the front, connector on top.
    p.setBrush(QColor(150, 150, 156));
    p.setPen(QPen(QColor(80, 80, 86), 1.0));
    p.drawRect(QRectF(body.left() - encoder, c.y() - 8.0, encoder, 16.0));
    p.setBrush(QColor(196, 198, 204));
    // The flange straddles the front edge of the body by 2 pixels on each side, which is why the
    // shaft below starts 2 pixels further out and is 2 shorter.
    p.drawRect(QRectF(body.right() - 2.0, body.top() - 3.0, 4.0, hgt + 6.0));
    p.setBrush(QColor(60, 60, 64));
    p.drawRect(QRectF(body.left() + 6.0, body.top() - 5.0, 7.0, 5.0));
    p.setBrush(QColor(215, 215, 220));
    p.drawRect(QRectF(body.right() + 2.0, c.y() - 2.5, shaft - 2.0, 5.0));
}

// One column per axis, with the motor drawn by its kind and two lines of text below it.
QImage motors(int w, int h, bool lathe, bool xStepper, bool yStepper, bool zStepper)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    begin(p);
    struct Axis {
        const char* name;
        bool stepper;
    };
    // A lathe has only X and Z here, so `yStepper` has no effect when `lathe` is set.
    std::vector<Axis> axes;
    if (lathe)
        axes = {{"X", xStepper}, {"Z", zStepper}};
    else
        axes = {{"X", xStepper}, {"Y", yStepper}, {"Z", zStepper}};
    // The division is done in floating point, so the columns fill the width exactly. With w = 240
    // the three centres are at 40, 120 and 200; with two axes they are at 60 and 180.
    const double column = w / static_cast<double>(axes.size());
    for (std::size_t i = 0; i < axes.size(); ++i) {
        const double cx = column * (static_cast<double>(i) + 0.5);
        // On a lathe the motors sit 4 pixels lower, which leaves room for the heading at the top.
        const QPointF c(cx, lathe ? 40.0 : 36.0);
        if (axes[i].stepper)
            stepperMotor(p, c);
        else
            servoMotor(p, c);
        centredText(p, axes[i].name, cx, 60.0, 11.0, kInk, 1.9);
        centredText(p, axes[i].stepper ? "STEPPER" : "SERVO", cx, 80.0, 6.0, QColor(60, 60, 60), 1.1);
    }
    if (lathe)
        centredText(p, "LATHE", w / 2.0, 6.0, 7.0, QColor(110, 110, 110), 1.2);
    return img;
}

// ---------------------------------------------------------------------------
// Controllers

void dro(QPainter& p, QRectF screen, double cap)
{
    // Padded with spaces to eight characters each, so that the decimal point is the fifth
    // character in all three.
    const char* lines[] = {"X 12.500", "Y  4.000", "Z -0.250"};
    // The height is shared by three equal rows and each text is centred in its row. For a height
    // of 36 and cap 6 a row is 12 high and the text starts 3 below its top.
    const double step = screen.height() / 3.0;
    for (int i = 0; i < 3; ++i)
        text(p, lines[i], QPointF(screen.left() + 4.0, screen.top() + step * i + (step - cap) / 2.0), cap,
             QColor(90, 240, 110), 1.0);
}

QImage pcController(int w, int h, const char* name)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    begin(p);
    // Stand.
    p.setPen(QPen(QColor(40, 40, 44), 1.0));
    p.setBrush(QColor(90, 90, 96));
    // The stand begins at y = 70, behind the monitor that is painted over it down to 72.5, so that
    // no gap opens between the two.
    p.drawPolygon(QPolygonF({QPointF(72, 70), QPointF(88, 70), QPointF(92, 80), QPointF(68, 80)}));
    p.drawRoundedRect(QRectF(56.5, 79.5, 47.0, 4.0), 1.5, 1.5);
    // Monitor.
    p.setBrush(QColor(50, 52, 58));
    p.drawRoundedRect(QRectF(26.5, 6.5, 107.0, 66.0), 4.0, 4.0);
    const QRectF screen(32.5, 12.5, 95.0, 54.0);
    p.setBrush(QColor(12, 24, 48));
    p.drawRect(screen);
    // Axis readout on the left, tool path view on the right.
    dro(p, QRectF(screen.left(), screen.top() + 2.0, 52.0, 36.0), 6.0);
    const QRectF view(screen.left() + 56.0, screen.top() + 5.0, 34.0, 30.0);
    p.setPen(QPen(QColor(70, 90, 130), 1.0));
    p.setBrush(QColor(20, 36, 70));
    p.drawRect(view);
    p.setPen(pen(QColor(255, 210, 60), 1.1));
    QPainterPath zig;
    zig.moveTo(view.left() + 5, view.top() + 5);
    // Each turn draws one vertical pass and then a 6-pixel step sideways at the same height. Even
    // turns go down and odd ones up, starting from the top left corner.
    for (int i = 0; i < 5; ++i) {
        const double x = view.left() + 5 + i * 6.0;
        zig.lineTo(x, (i % 2 == 0) ? view.bottom() - 5 : view.top() + 5);
        zig.lineTo(x + 6.0, (i % 2 == 0) ? view.bottom() - 5 : view.top() + 5);
    }
    p.setBrush(Qt::NoBrush);
    p.drawPath(zig);
    // Buttons row along the bottom of the screen.
    for (int i = 0; i < 4; ++i) {
        p.setPen(QPen(QColor(40, 60, 90), 1.0));
        // The first button is green, the second red and the other two blue-grey. They are 18 wide
        // at a distance of 22, which leaves gaps of 4.
        p.setBrush(i == 0 ? QColor(40, 160, 60) : (i == 1 ? QColor(200, 50, 40) : QColor(70, 90, 130)));
        p.drawRect(QRectF(screen.left() + 5.0 + i * 22.0, screen.bottom() - 12.0, 18.0, 8.0));
    }
    centredText(p, name, w / 2.0, 88.0, 9.0, kInk, 1.5);
    return img;
}

QImage panelController(int w, int h, const char* name)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    begin(p);
    p.setPen(QPen(QColor(60, 60, 64), 1.0));
    QLinearGradient g(0.0, 4.0, 0.0, 82.0);
    g.setColorAt(0.0, QColor(218, 218, 214));
    g.setColorAt(1.0, QColor(176, 176, 172));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(18.5, 4.5, 123.0, 78.0), 3.0, 3.0);
    // Screen with the axis readout.
    const QRectF screen(25.5, 11.5, 66.0, 44.0);
    p.setBrush(QColor(40, 40, 44));
    // A dark border of 2 pixels, made by painting a larger rectangle that the screen then covers.
    p.drawRect(screen.adjusted(-2, -2, 2, 2));
    p.setBrush(QColor(10, 30, 20));
    p.drawRect(screen);
    // The readout area is 2 pixels shorter at the top and at the bottom, which moves the outer
    // rows away from the screen's edge.
    dro(p, screen.adjusted(0, 2, 0, -2), 6.0);
    // Keys.
    p.setPen(QPen(QColor(70, 70, 74), 0.8));
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 4; ++col) {
            // The top row is light and the other four dark. Keys of 7 pixels at a distance of 9
            // leave gaps of 2.
            p.setBrush(row == 0 ? QColor(235, 235, 230) : QColor(120, 124, 132));
            p.drawRect(QRectF(98.5 + col * 9.0, 10.5 + row * 9.0, 7.0, 7.0));
        }
    }
    // Cycle start, feed hold and the emergency stop.
    p.setBrush(QColor(40, 170, 60));
    p.drawRoundedRect(QRectF(25.5, 63.5, 14.0, 9.0), 2.0, 2.0);
    p.setBrush(QColor(240, 190, 30));
    p.drawRoundedRect(QRectF(43.5, 63.5, 14.0, 9.0), 2.0, 2.0);
    p.setPen(QPen(QColor(60, 60, 64), 1.0));
    p.setBrush(QColor(250, 210, 0));
    // The yellow disc must come before the smaller red one, which leaves a yellow ring 3.5 wide
    // around it.
    p.drawEllipse(QPointF(124.0, 68.0), 10.0, 10.0);
    p.setBrush(QColor(210, 20, 20));
    p.drawEllipse(QPointF(124.0, 68.0), 6.5, 6.5);
    // Hand wheel.
    p.setBrush(QColor(200, 200, 204));
    p.drawEllipse(QPointF(82.0, 68.0), 9.0, 9.0);
    p.setBrush(QColor(90, 90, 96));
    p.drawEllipse(QPointF(82.0, 68.0), 2.5, 2.5);
    centredText(p, name, w / 2.0, 88.0, 9.0, kInk, 1.5);
    return img;
}

void controllerBox(QPainter& p, QRectF front, double depthX, double depthY)
{
    // The caller gives the depth as positive numbers; y is negated here because up means falling y
    // values. Depths of 16 and 14 move the back face by (16, -14).
    const QPointF d(depthX, -depthY);
    p.setPen(QPen(QColor(60, 60, 60), 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(214, 210, 196));
    // The top, the side and the front use three shades of one colour, lightest on top and darkest
    // on the side. They meet at shared corners, so the round pen join keeps those corners neat.
    p.drawPolygon(QPolygonF({front.topLeft(), front.topRight(), front.topRight() + d, front.topLeft() + d}));
    p.setBrush(QColor(160, 156, 144));
    p.drawPolygon(QPolygonF({front.topRight(), front.topRight() + d, front.bottomRight() + d, front.bottomRight()}));
    p.setBrush(QColor(192, 188, 174));
    p.drawRect(front);
    // Power switch, three lamps, two knobs and the machine connector.
    const double y = front.center().y();
    p.setBrush(QColor(40, 40, 40));
    p.drawRect(QRectF(front.left() + 7.0, y - 6.0, 7.0, 12.0));
    p.setBrush(QColor(220, 30, 30));
    // Covers only the upper part of the dark switch, so that the rocker appears pressed on one
    // side.
    p.drawRect(QRectF(front.left() + 8.0, y - 5.0, 5.0, 5.0));
    const QColor lamps[] = {QColor(40, 200, 60), QColor(250, 200, 20), QColor(230, 40, 30)};
    for (int i = 0; i < 3; ++i) {
        p.setBrush(lamps[i]);
        p.drawEllipse(QPointF(front.left() + 22.0 + i * 7.0, y - 4.0), 2.3, 2.3);
    }
    for (int i = 0; i < 2; ++i) {
        const QPointF k(front.left() + 22.0 + i * 14.0 + 2.0, y + 6.0);
        p.setBrush(QColor(60, 60, 64));
        p.drawEllipse(k, 4.0, 4.0);
        p.setPen(QPen(QColor(230, 230, 230), 1.0));
        p.drawLine(k, k + QPointF(0.0, -3.5));
        // The light pen of the knob's pointer must be changed back here, or the next knob and the
        // connector after the loop would get a light outline.
        p.setPen(QPen(QColor(60, 60, 60), 1.0));
    }
    p.setBrush(QColor(120, 124, 132));
    const QRectF plug(front.right() - 24.0, y - 4.0, 18.0, 8.0);
    p.drawRoundedRect(plug, 2.0, 2.0);
    p.setPen(QPen(QColor(40, 40, 40), 1.0));
    // Five pins, 3 to 15 pixels from the connector's left edge, which keeps them centred in its
    // width of 18.
    for (int i = 0; i < 5; ++i)
        p.drawPoint(QPointF(plug.left() + 3.0 + i * 3.0, y));
}

QImage boxController(int w, int h, const char* name)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    begin(p);
    controllerBox(p, QRectF(22.5, 32.5, 100.0, 40.0), 16.0, 14.0);
    centredText(p, name, w / 2.0, 88.0, 9.0, kInk, 1.5);
    return img;
}

QImage boxControllerLathe(int w, int h, const char* name)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    begin(p);
    // Smaller and further left than in the plain box picture, to make room for the lathe. The
    // lathe is drawn afterwards and lies on top where the two touch.
    controllerBox(p, QRectF(6.5, 40.5, 84.0, 34.0), 12.0, 10.0);
    // A small lathe: bed, headstock with chuck, work and tailstock.
    p.setPen(QPen(QColor(40, 40, 44), 1.0));
    p.setBrush(QColor(90, 110, 130));
    p.drawRect(QRectF(100.5, 60.5, 54.0, 8.0));
    p.drawRect(QRectF(104.5, 68.5, 6.0, 8.0));
    p.drawRect(QRectF(144.5, 68.5, 6.0, 8.0));
    p.drawRect(QRectF(100.5, 34.5, 16.0, 26.0));
    p.setBrush(QColor(150, 154, 160));
    // Chuck, work and tailstock point share one axis at y = 47.5: 39.5 + 8 for the chuck and 44.5
    // + 3 for the work. Moving one of them means moving all three.
    p.drawRect(QRectF(116.5, 39.5, 5.0, 16.0));
    p.setBrush(QColor(200, 200, 206));
    p.drawRect(QRectF(121.5, 44.5, 18.0, 6.0));
    p.setBrush(QColor(90, 110, 130));
    p.drawPolygon(QPolygonF({QPointF(140.5, 47.5), QPointF(144.5, 42.5), QPointF(152.5, 42.5), QPointF(152.5, 60.5),
                             QPointF(144.5, 60.5), QPointF(144.5, 52.5)}));
    centredText(p, name, w / 2.0, 88.0, 9.0, kInk, 1.5);
    return img;
}

// ---------------------------------------------------------------------------
// Leader wizard

// Dimension line between a and b with small arrows at both ends.
void dimension(QPainter& p, QPointF a, QPointF b)
{
    // The tips of the heads lie exactly on a and b, which are the places measured. The line itself
    // is 2 pixels shorter at each end, so that it does not show beyond the points.
    const QPointF u = unit(b - a);
    p.setPen(pen(kDimension, 1.0));
    p.drawLine(a + u * 2.0, b - u * 2.0);
    // The heads point away from each other. Each is 5 long, so a distance below 10 pixels would
    // make them overlap.
    arrowHead(p, a, -u, 5.0, 2.0, kDimension);
    arrowHead(p, b, u, 5.0, 2.0, kDimension);
}

void extension(QPainter& p, QPointF a, QPointF b)
{
    // Thinner than the dimension line, so that the lines leading out from the object stay in the
    // background.
    p.setPen(pen(kDimension, 0.8));
    p.drawLine(a, b);
}

void letter(QPainter& p, const char* s, QPointF centre)
{
    const double cap = 9.0;
    // Centred both ways, unlike centredText(): with cap 9 the letter begins 4.5 pixels above the
    // given point.
    text(p, s, QPointF(centre.x() - strokefont::textWidth(s, cap) / 2.0, centre.y() - cap / 2.0), cap, kLabel, 1.6);
}

QImage leaderReference(int w, int h, bool rectangular)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    begin(p);
    const QPointF centre(58.0, 58.0);
    // Half sizes: the rectangle is 56 by 28 and the circle has radius 24. For the circle both
    // values must be equal, since `halfD` also sets how high the dimension above it lies.
    const double halfC = rectangular ? 28.0 : 24.0;
    const double halfD = rectangular ? 14.0 : 24.0;
    const QPointF elbow(112.0, 58.0);
    const QPointF tip(178.0, 104.0);
    const double a = 26.0;     // arrowhead length
    const double halfB = 9.0;  // half of the arrowhead's base

    p.setBrush(Qt::NoBrush);
    p.setPen(pen(kObject, 1.8));
    if (rectangular)
        p.drawRect(QRectF(centre.x() - halfC, centre.y() - halfD, 2 * halfC, 2 * halfD));
    else
        p.drawEllipse(centre, halfC, halfC);
    p.drawLine(centre + QPointF(halfC, 0.0), elbow);
    // u points along the last leg of the leader and n across it, down and to the left on the
    // screen. Everything about the slanted arrowhead is measured in these two directions, so elbow
    // and tip can move without other changes.
    const QPointF u = unit(tip - elbow);
    const QPointF n(-u.y(), u.x());
    const QPointF base = tip - u * a;
    // Ends at the base of the arrowhead, so that the line does not widen its point.
    p.drawLine(elbow, base);
    p.setPen(QPen(kObject, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(kObject);
    p.drawPolygon(QPolygonF({tip, base + n * halfB, base - n * halfB}));
    p.setBrush(Qt::NoBrush);

    // C: length of the rectangle or diameter of the circle, above it.
    const double cy = centre.y() - halfD - 12.0;
    // The lines start 2 pixels above the rectangle's corners. For the circle they start near the
    // height of its centre, because only there is it as wide as its diameter.
    extension(p, QPointF(centre.x() - halfC, centre.y() - (rectangular ? halfD + 2.0 : 2.0)),
              QPointF(centre.x() - halfC, cy - 3.0));
    extension(p, QPointF(centre.x() + halfC, centre.y() - (rectangular ? halfD + 2.0 : 2.0)),
              QPointF(centre.x() + halfC, cy - 3.0));
    // The dimension lies 12 pixels above the shape: y = 32 for the rectangle and y = 22 for the
    // circle.
    dimension(p, QPointF(centre.x() - halfC, cy), QPointF(centre.x() + halfC, cy));
    letter(p, "C", QPointF(centre.x(), cy - 9.0));

    // D: height of the rectangle, on its left.
    if (rectangular) {
        const double dx = centre.x() - halfC - 12.0;
        extension(p, QPointF(centre.x() - halfC - 2.0, centre.y() - halfD), QPointF(dx - 3.0, centre.y() - halfD));
        extension(p, QPointF(centre.x() - halfC - 2.0, centre.y() + halfD), QPointF(dx - 3.0, centre.y() + halfD));
        dimension(p, QPointF(dx, centre.y() - halfD), QPointF(dx, centre.y() + halfD));
        letter(p, "D", QPointF(dx - 9.0, centre.y()));
    }

    // A: length of the arrowhead, beside it; B: width of its base, behind it.
    const double off = halfB + 8.0;
    // A is measured on the -n side, above and to the right of the head, at 17 pixels from its
    // middle line. The extension lines go 3 pixels past the dimension line.
    extension(p, base - n * (halfB + 2.0), base - n * (off + 3.0));
    extension(p, tip - n * 2.0, tip - n * (off + 3.0));
    dimension(p, base - n * off, tip - n * off);
    letter(p, "A", (base + tip) / 2.0 - n * (off + 9.0));
    // B is measured across the leader, 12 pixels behind the base, since the arrowhead itself fills
    // the place where its base is. Its letter goes to the +n side, away from A.
    const QPointF back = base - u * 12.0;
    extension(p, base + n * halfB - u * 2.0, back + n * halfB - u * 3.0);
    extension(p, base - n * halfB - u * 2.0, back - n * halfB - u * 3.0);
    dimension(p, back + n * halfB, back - n * halfB);
    letter(p, "B", back + n * (halfB + 9.0));
    return img;
}

// ---------------------------------------------------------------------------
// Text wizard font previews

QImage fontPreview(int w, int h, bool outline)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    begin(p);
    const double cap = 30.0;
    // Only the centre lines of the letters; the stroker below gives them their thickness.
    const QPainterPath centre = strokefont::centredTextPath("ABC", w / 2.0, 7.0, cap);
    QPainterPathStroker stroker;
    stroker.setWidth(outline ? 7.0 : 6.0);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    // createStroke() turns the thick line into a closed shape, and simplified() merges the parts
    // that overlap. Without the merge the outline version would show lines inside the letters
    // where strokes cross.
    const QPainterPath solid = stroker.createStroke(centre).simplified();
    if (outline) {
        p.setPen(QPen(kInk, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::white);
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
    }
    p.drawPath(solid);
    centredText(p, outline ? "OUTLINE" : "SANS", w / 2.0, 46.0, 8.0, QColor(90, 90, 90), 1.3);
    frame(p, w, h);
    return img;
}

// ---------------------------------------------------------------------------
// Pocket wizard zig-zag option: vertical passes from the left, first pass
// top to bottom.

QImage zigzagPocket(int w, int h)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    begin(p);
    const QRectF zone(10.5, 10.5, 100.0, 70.0);
    p.setBrush(QColor(238, 243, 250));
    p.setPen(pen(QColor(0, 0, 200), 1.0, Qt::DashLine));
    p.drawRect(zone);
    // Serves as the margin on all sides and as the distance between passes. In this zone of 100 by
    // 70 the passes run at x = 20.5 to 100.5, nine in all, each from y = 20.5 to 70.5 or back.
    const double r = 10.0;
    const double top = zone.top() + r;
    const double bottom = zone.bottom() - r;
    QPainterPath path;
    std::vector<std::pair<QPointF, QPointF>> passes;
    bool down = true;
    // The added 0.01 keeps the last pass when rounding puts x slightly above the limit.
    for (double x = zone.left() + r; x <= zone.right() - r + 0.01; x += r) {
        const QPointF from(x, down ? top : bottom);
        const QPointF to(x, down ? bottom : top);
        // The first pass starts the path. Each later one is joined to the end of the pass before
        // it, and as the direction alternates that link is a short horizontal line along the top
        // or bottom.
        if (path.elementCount() == 0)
            path.moveTo(from);
        else
            path.lineTo(from);
        path.lineTo(to);
        passes.emplace_back(from, to);
        down = !down;
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(QColor(220, 0, 0), 1.6));
    p.drawPath(path);
    // The head's tip is 4 pixels past the middle of the pass, so that the head of length 6 sits
    // about centred on it.
    for (const auto& [from, to] : passes)
        arrowHead(p, (from + to) / 2.0 + unit(to - from) * 4.0, to - from, 6.0, 3.0, QColor(220, 0, 0));
    p.setPen(QPen(QColor(0, 100, 0), 1.0));
    p.setBrush(kMarking);
    // Marks the start of the first pass. front() needs at least one pass, which the fixed zone
    // guarantees.
    p.drawEllipse(passes.front().first, 3.2, 3.2);
    frame(p, w, h);
    return img;
}

// ---------------------------------------------------------------------------
// Pocket wizard sheets: what each operation does, and what the lettered
// fields of the lathe cycles measure.

const QColor kRouted(150, 20, 20);      // routed passes, as the canvas shows them
const QColor kMaterial(222, 196, 160);  // section of the material
const QColor kAxisLine(90, 90, 90);     // turning axis

// Small caption at the foot of a picture.
void caption(QPainter& p, std::string_view s, int w, int h)
{
    // Takes the strip from h - 11 to h - 5, so pictures with a caption must keep their drawing
    // above it.
    centredText(p, s, w / 2.0, h - 11.0, 6.0, QColor(60, 60, 60), 1.1);
}

// Dash-dot centre line.
void centreLine(QPainter& p, QPointF a, QPointF b)
{
    QPen pn(kAxisLine, 1.0, Qt::CustomDashLine, Qt::FlatCap);
    // Dash lengths count in pen widths, and the pen is 1 wide, so these are pixels: a dash of 8
    // and a dash of 2 with gaps of 3, repeating every 16. Flat caps keep the gaps open.
    pn.setDashPattern({8.0, 3.0, 2.0, 3.0});
    p.setPen(pn);
    p.drawLine(a, b);
}

// Diagonal hatching of a region, as a section is drawn.
void hatch(QPainter& p, const QPainterPath& region, const QColor& fill)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(region);
    // Set after the fill so that only the hatching depends on it. The lines are drawn across the
    // whole bounding box, and the clip cuts them to the region, holes included.
    p.setClipPath(region);
    p.setPen(pen(fill.darker(135), 0.8));
    const QRectF r = region.boundingRect();
    // Each line climbs the full height while moving right by the same amount, so it lies at 45
    // degrees. Starting one height further left covers the upper left corner: for a box from x =
    // 20, 100 wide and 40 high, x runs from -20 up to 120.
    for (double x = r.left() - r.height(); x < r.right(); x += 7.0)
        p.drawLine(QPointF(x, r.bottom()), QPointF(x + r.height(), r.top()));
    p.restore();
}

// A part cut along its axis with a hole bored into it: the section hatched,
// outlined, and the turning axis across the picture.
void boredSection(QPainter& p, const QPainterPath& part, const QPainterPath& hole, double axisY, double w)
{
    // Both the hatching and the outline use the part with the hole already taken away, so the edge
    // of the hole is outlined as well. The hole should reach a little past the face it opens in,
    // or a thin wall could remain there.
    const QPainterPath section = part.subtracted(hole);
    hatch(p, section, kMaterial);
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(kInk, 1.0));
    p.drawPath(section);
    // The axis comes last so that it stays visible over the hatching.
    centreLine(p, QPointF(4.0, axisY), QPointF(w - 4.0, axisY));
}

// Passes of a pocket: the region filled with the routed colour and the
// outline of every pass drawn darker.
void pocketPasses(QPainter& p, const QPainterPath& region, const std::vector<QPainterPath>& passes)
{
    // The brush and pen are restored at the end, so the caller's settings are untouched. `region`
    // gives the filled area, while the entries of `passes` are only outlined on top of it.
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(196, 120, 110));
    p.drawPath(region);
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(kRouted, 1.0));
    for (const QPainterPath& pass : passes)
        p.drawPath(pass);
    p.restore();
}

// The picked shape of the circular and contour sheets: the operation done to
// it, shown as `kind` 0 picked, 1 inner ring, 2 outer ring, 3 whole pocket.
QImage pocketShape(int w, int h, const QPainterPath& shape, QPointF onEdge, QPointF inside, QPointF outside, int kind)
{
    // Indexed by `kind`, which must therefore lie between 0 and 3.
    static const char* const captions[] = {"1. PICK THE SHAPE", "2. INSIDE: INNER POCKET", "3. OUTSIDE: OUTER POCKET",
                                           "4. NO SIZE: WHOLE POCKET"};
    QImage img = blank(w, h);
    QPainter p(&img);
    begin(p);
    const double size = 14.0;  // the pocket size (ring width)
    QPainterPathStroker band;
    band.setJoinStyle(Qt::RoundJoin);
    if (kind == 1 || kind == 2) {
        std::vector<QPainterPath> passes;
        QPainterPath region;
        // The depths are 14, 10, 6 and 2, from the full size toward the picked outline, which
        // gives four nested rings.
        for (double d = size; d > 0.0; d -= 4.0) {
            // A stroke lies half on each side of the outline, so a width of 2d reaches d pixels
            // inward and d outward.
            band.setWidth(2.0 * d);
            const QPainterPath ring = band.createStroke(shape);
            // Keeps one half of the band: the part within the shape for the inner pocket, the part
            // beyond it for the outer one.
            const QPainterPath side = kind == 1 ? ring.intersected(shape) : ring.subtracted(shape);
            // The first ring is the widest and contains the others, so it alone is the area to
            // fill. This depends on the loop going from large to small.
            if (region.isEmpty())
                region = side;
            passes.push_back(side);
        }
        pocketPasses(p, region, passes);
        // The size across the ring, beside the click.
        const QPointF c = shape.boundingRect().center();
        // Direction from the middle of the shape through the clicked edge point. The size is
        // measured along it, inward for kind 1 and outward for kind 2, so `onEdge` has to lie on
        // the outline.
        const QPointF u = unit(onEdge - c);
        const QPointF a = onEdge, b = kind == 1 ? onEdge - u * size : onEdge + u * size;
        p.setPen(pen(kInk, 1.2));
        p.drawLine(a, b);
        arrowHead(p, a, a - b, 4.0, 2.0, kInk);
        arrowHead(p, b, b - a, 4.0, 2.0, kInk);
    } else if (kind == 3) {
        std::vector<QPainterPath> passes;
        // Each pass is the shape shrunk by d, made by cutting away the inner half of a band 2d
        // wide. The 0.1 keeps the width above zero when d is 0. Once d exceeds what the shape can
        // hold, nothing is left and the pass draws nothing: a circle of radius 32 shows its last
        // one at d = 30.
        for (double d = 0.0; d < 60.0; d += 5.0) {
            band.setWidth(2.0 * d + 0.1);
            passes.push_back(shape.subtracted(band.createStroke(shape)));
        }
        pocketPasses(p, shape, passes);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(kind == 0 ? kPicked : kObject, kind == 0 ? 2.2 : 1.6));
    // The picked outline is drawn over the passes, whose own outlines partly run along it.
    p.drawPath(shape);
    // The pointer shows where to click: on the edge, inside or outside. Kind 3 has no pointer.
    if (kind == 0)
        pointer(p, onEdge.toPoint());
    else if (kind == 1)
        pointer(p, inside.toPoint());
    else if (kind == 2)
        pointer(p, outside.toPoint());
    caption(p, captions[kind], w, h);
    frame(p, w, h);
    return img;
}

QImage circularPocket(int w, int h, int kind)
{
    // Centred in the height without the lowest 14 pixels, which are kept for the caption: for h =
    // 120 the centre is at 106 / 2 + 1 = 54.
    const QPointF c(w / 2.0, (h - 14) / 2.0 + 1.0);
    const double r = 32.0;
    QPainterPath shape;
    shape.addEllipse(c, r, r);
    // The edge point is at the upper right, 45 degrees around the circle: 32 * 0.7071 is 22.6 in
    // both directions. It has to follow the radius to stay on the outline.
    return pocketShape(w, h, shape, c + QPointF(r * 0.7071, -r * 0.7071), c + QPointF(-8.0, 4.0),
                       c + QPointF(r + 20.0, 18.0), kind);
}

QImage contourPocket(int w, int h, int kind)
{
    // A closed contour of lines and an arc, as it would be drawn.
    const double x0 = w / 2.0 - 44.0, y0 = 18.0;
    QPainterPath shape;
    shape.moveTo(x0, y0);
    shape.lineTo(x0 + 62.0, y0);
    // A half circle of radius 18, from the top and clockwise because the sweep is negative. It
    // begins at (x0 + 62, y0), where the line before it ended, and finishes at (x0 + 62, y0 + 36),
    // so arcTo() adds no joining line.
    shape.arcTo(QRectF(x0 + 44.0, y0, 36.0, 36.0), 90.0, -180.0);
    shape.lineTo(x0 + 44.0, y0 + 36.0);
    shape.lineTo(x0 + 44.0, y0 + 70.0);
    shape.lineTo(x0, y0 + 70.0);
    shape.closeSubpath();
    // The three points must follow the shape: the first lies on its left edge, the second inside
    // it, and the third to the right of the narrow lower part, which ends at x0 + 44.
    return pocketShape(w, h, shape, QPointF(x0, y0 + 40.0), QPointF(x0 + 16.0, y0 + 30.0),
                       QPointF(x0 + 68.0, y0 + 58.0), kind);
}

// Zig-zag passes filling `zone`, vertical from the left, the first one down.
void zigzagPasses(QPainter& p, const QRectF& zone, double step)
{
    QPainterPath path;
    bool down = true;
    // `step` is both the margin and the distance between passes. A zone 100 wide with step 8 gets
    // passes at 8, 16 and so on to 88, eleven in all, as the next would pass the limit of 92. A
    // zone narrower than two steps gets none, and the empty path draws nothing.
    for (double x = zone.left() + step; x <= zone.right() - step + 0.01; x += step) {
        const QPointF from(x, down ? zone.top() + step : zone.bottom() - step);
        const QPointF to(x, down ? zone.bottom() - step : zone.top() + step);
        if (path.elementCount() == 0)
            path.moveTo(from);
        else
            path.lineTo(from);
        path.lineTo(to);
        down = !down;
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(QColor(220, 0, 0), 1.4));
    p.drawPath(path);
}

// The zig-zag zone in three steps: 1 first corner, 2 second corner, 3 passes.
QImage zigzagStep(int w, int h, int step)
{
    // `step` counts from 1, so the captions are read at step - 1 and only 1 to 3 are valid.
    static const char* const captions[] = {"1ST POINT", "2ND POINT", "ZONE"};
    QImage img = blank(w, h);
    QPainter p(&img);
    begin(p);
    // The second corner stays 30.5 above the bottom edge, which leaves room for the pointer, 12
    // pixels high, and for the caption under it.
    const QPointF first(14.5, 14.5), second(w - 16.5, h - 30.5);
    const QRectF zone(first, second);
    // The pictures build on each other: the zone and the second mark appear from step 2 on, the
    // passes only in step 3.
    if (step >= 2) {
        p.setBrush(QColor(238, 243, 250));
        p.setPen(pen(QColor(0, 0, 200), 1.0, Qt::DashLine));
        p.drawRect(zone);
    }
    if (step == 3)
        zigzagPasses(p, zone, 8.0);
    marking(p, first);
    if (step >= 2)
        marking(p, second);
    // The pointer is set one pixel off the corner, and its tip lies over the mark because it is
    // drawn later.
    if (step == 1)
        pointer(p, first.toPoint() + QPoint(1, 1));
    else if (step == 2)
        pointer(p, second.toPoint() + QPoint(1, 1));
    caption(p, captions[step - 1], w, h);
    frame(p, w, h);
    return img;
}

// The half profile of a stepped shaft above the turning axis (Y = 0 at the
// bottom, Y up, as the shipped axes have it), its vertices from left to right.
std::vector<QPointF> shaftProfile(int w, double axisY)
{
    // The shoulder between the two diameters lies at 55 percent of the length. For w = 140 the
    // profile ends at x1 = 126 and the shoulder is at 30 + 96 * 0.55 = 82.8.
    const double x0 = 30.0, x1 = w - 14.0;
    const double xm = x0 + (x1 - x0) * 0.55;
    // The order matters to revolutionStep(): v[0] is the right end of the thin part, v[1] its end
    // at the shoulder, v[2] the top of the shoulder and v[3] the left end of the thick part. The
    // thin part lies 22 above the axis and the thick one 38.
    return {QPointF(x1, axisY - 22.0), QPointF(xm, axisY - 22.0), QPointF(xm, axisY - 38.0),
            QPointF(x0 + 10.0, axisY - 38.0)};
}

void quorvikAxes(QPainter& p, QPointF o)
{
    arrow(p, o, o + QPointF(16.0, 0.0), QColor(200, 0, 0), 1.4, 5.0);
    // The negative y makes the arrow point up on the screen.
    arrow(p, o, o + QPointF(0.0, -16.0), QColor(0, 140, 0), 1.4, 5.0);
    text(p, "X", o + QPointF(12.0, 3.0), 5.0, QColor(200, 0, 0), 1.1);
    text(p, "Y", o + QPointF(-7.0, -18.0), 5.0, QColor(0, 140, 0), 1.1);
}

// The three steps of the contour of revolution: 1 draw the profile along the
// axis, 2 pick its first object, 3 the passes, ready for the lathe's G-code.
QImage revolutionStep(int w, int h, int step)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    begin(p);
    // The turning axis is the reference for the whole picture; the profile's heights are counted
    // upward from it.
    const double axisY = h - 12.0;
    centreLine(p, QPointF(24.0, axisY), QPointF(w - 4.0, axisY));
    quorvikAxes(p, QPointF(8.0, axisY));
    const std::vector<QPointF> v = shaftProfile(w, axisY);
    if (step == 3) {
        // Roughing levels from the outermost level down to the profile, then
        // the finishing pass on it.
        p.setPen(pen(kRouted, 1.0));
        const double top = v[2].y();
        // Three levels, 34, 30 and 26 pixels above the axis. The level at 22 is left out because
        // the finishing pass lies there. Each line starts 2 pixels from the shoulder and runs 6
        // beyond the right end.
        for (double y = top + 4.0; y < v[0].y(); y += 4.0)
            p.drawLine(QPointF(v[1].x() + 2.0, y), QPointF(v[0].x() + 6.0, y));
        p.setPen(pen(kRouted, 2.4));
        p.drawPolyline(QPolygonF(QVector<QPointF>(v.begin(), v.end())));
        text(p, "G-CODE", QPointF(w - 48.0, 5.0), 6.0, QColor(0, 0, 160), 1.2);
        // Points down at the thin part, where the passes end, and stops 6 pixels above it.
        arrow(p, QPointF(w - 30.0, 14.0), QPointF(w - 30.0, v[0].y() - 6.0), QColor(0, 0, 160), 1.0, 5.0);
    } else {
        p.setPen(pen(kObject, 1.6));
        p.drawPolyline(QPolygonF(QVector<QPointF>(v.begin(), v.end())));
        if (step == 1) {
            for (const QPointF& q : v)
                marking(p, q);
        } else {
            p.setPen(pen(kPicked, 2.4));
            // The piece from v[0] to v[1], the right-hand end of the profile, is drawn again in
            // red and thicker over the blue line.
            p.drawLine(v[0], v[1]);
            pointer(p, ((v[0] + v[1]) / 2.0 + QPointF(16.0, 0.0)).toPoint());
        }
    }
    frame(p, w, h);
    return img;
}

// Cut-away view of a tab: the cut goes down through the material except over
// the tab, where it goes only to the tab depth.
QImage tabSection(int w, int h)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    begin(p);
    const double top = 50.0, bottom = h - 40.0;
    const double left = 20.0, right = w - 20.0;
    // The tab is 90 wide around the middle, and its top lies 42 below the surface of the material.
    const double tabL = w / 2.0 - 45.0, tabR = w / 2.0 + 45.0, tabTop = top + 42.0;
    // The material seen through the cut: what is left in the cut is the tab.
    QPainterPath cutWall;
    cutWall.addRect(QRectF(left, top, right - left, bottom - top));
    QPainterPath cut;
    // Reaches 1 pixel past the material at the top and bottom, so that the subtraction leaves no
    // thin strip along those edges.
    cut.addRect(QRectF(left + 20.0, top - 1.0, right - left - 40.0, bottom - top + 2.0));
    QPainterPath tab;
    tab.addRect(QRectF(tabL, tabTop, tabR - tabL, bottom - tabTop));
    // Taking the cut out of the material leaves a wall 20 wide on each side; the tab is then added
    // back. Joined into one region, they are hatched with continuous lines.
    hatch(p, cutWall.subtracted(cut).united(tab), kMaterial);
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(kInk, 1.2));
    p.drawRect(QRectF(left, top, right - left, bottom - top));
    p.drawPath(tab);
    // The path of the tool along the cut: down at the tab.
    p.setPen(pen(kRouted, 1.6, Qt::DashLine));
    // The path runs 4 pixels above the bottom, rises 2 pixels before the tab, crosses 3 above its
    // top and goes down again on the other side.
    p.drawPolyline(QPolygonF({QPointF(left + 20.0, bottom - 4.0), QPointF(tabL - 2.0, bottom - 4.0),
                              QPointF(tabL - 2.0, tabTop - 3.0), QPointF(tabR + 2.0, tabTop - 3.0),
                              QPointF(tabR + 2.0, bottom - 4.0), QPointF(right - 20.0, bottom - 4.0)}));
    // Width across the tab, depth from the surface to the tab's top.
    const double wy = bottom + 16.0;
    extension(p, QPointF(tabL, bottom + 2.0), QPointF(tabL, wy + 3.0));
    extension(p, QPointF(tabR, bottom + 2.0), QPointF(tabR, wy + 3.0));
    dimension(p, QPointF(tabL, wy), QPointF(tabR, wy));
    centredText(p, "WIDTH", w / 2.0, wy + 6.0, 7.0, kLabel, 1.4);
    const double dx = tabR + 30.0;
    extension(p, QPointF(tabR + 2.0, tabTop), QPointF(dx + 3.0, tabTop));
    extension(p, QPointF(right + 2.0, top), QPointF(dx + 3.0, top));
    extension(p, QPointF(tabR + 2.0, top), QPointF(right, top));
    dimension(p, QPointF(dx, top), QPointF(dx, tabTop));
    text(p, "DEPTH", QPointF(dx + 6.0, (top + tabTop) / 2.0 - 3.5), 7.0, kLabel, 1.4);
    centredText(p, "MATERIAL SURFACE", w / 2.0, top - 16.0, 6.0, QColor(60, 60, 60), 1.1);
    text(p, "TAB", QPointF(w / 2.0 - 9.0, (tabTop + bottom) / 2.0 - 3.5), 7.0, kInk, 1.4);
    frame(p, w, h);
    return img;
}

// A dimension between two x positions on the row y, lettered above its middle.
void rowDimension(QPainter& p, double x1, double x2, double y, const char* name)
{
    // The two ends are taken as given, so either may be the left one. The letter's centre is 8
    // above the line, which leaves it 3.5 pixels clear of it.
    dimension(p, QPointF(x1, y), QPointF(x2, y));
    letter(p, name, QPointF((x1 + x2) / 2.0, y - 8.0));
}

// The drilling cycle along the turning axis: the drill comes from the left
// to the contact point on the face of the part and pecks its way in.
QImage drillingCycle(int w, int h)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    begin(p);
    const double axisY = 116.0, r = 11.0;
    // All x positions are fixed pixels along the axis. The four pecks are 56, 44, 32 and 28 long
    // and together 160, so the last 20 of the full depth of 180 remain after them.
    const double start = 22.0, face = 72.0;                      // B before the contact point
    const double c1 = 128.0, c2 = 172.0, c3 = 204.0, c4 = 232.0;  // pecks C, D, E, F
    const double depth = 252.0;                                  // A
    const double retract = 84.0;                                 // H from the contact point
    const double clear = 12.0;                                   // G before the depth reached

    QPainterPath part;
    part.addRect(QRectF(face, 62.0, w - 6.0 - face, 108.0));
    QPainterPath hole;
    // The hole starts 1 pixel before the face so that it really opens there; otherwise
    // boredSection() could leave a thin wall.
    hole.addRect(QRectF(face - 1.0, axisY - r, depth - face + 1.0, 2.0 * r));
    // A second, separate outline for the pointed end of the hole, sharing its left side with the
    // end of the rectangle.
    hole.moveTo(depth, axisY - r);
    hole.lineTo(depth + r * 0.6, axisY);
    hole.lineTo(depth, axisY + r);
    hole.closeSubpath();
    boredSection(p, part, hole, axisY, w);

    // The drill at its start position.
    p.setPen(pen(kInk, 1.0));
    p.setBrush(QColor(175, 180, 190));
    // The drill's point is exactly at `start`, where the dimension B begins. Its body is 2 pixels
    // thinner on each side than the hole.
    p.drawPolygon(QPolygonF({QPointF(2.0, axisY - r + 2.0), QPointF(start - r * 0.6, axisY - r + 2.0),
                             QPointF(start, axisY), QPointF(start - r * 0.6, axisY + r - 2.0),
                             QPointF(2.0, axisY + r - 2.0)}));
    marking(p, QPointF(face, axisY));

    // Depths measured from the contact point, above the part.
    for (double x : {face, c1, c2, c3, c4, depth})
        extension(p, QPointF(x, axisY - r - 2.0), QPointF(x, x == face || x == depth ? 9.0 : 33.0));
    // Two rows above the part: A at y = 14 and the pecks at y = 40. The extension lines of the
    // face and the full depth go up to 9 to reach the upper row, the others stop at 33.
    rowDimension(p, face, depth, 14.0, "A");
    rowDimension(p, face, c1, 40.0, "C");
    rowDimension(p, c1, c2, 40.0, "D");
    rowDimension(p, c2, c3, 40.0, "E");
    rowDimension(p, c3, c4, 40.0, "F");
    // Below the part: the start position, the retract position and the
    // rapid-in clearance before the depth already reached.
    const double low = 184.0;
    extension(p, QPointF(start, axisY + r), QPointF(start, low + 3.0));
    extension(p, QPointF(face, 172.0), QPointF(face, h - 4.0));
    extension(p, QPointF(retract, axisY + 2.0), QPointF(retract, low + 3.0));
    extension(p, QPointF(c1 - clear, axisY + 2.0), QPointF(c1 - clear, h - 4.0));
    extension(p, QPointF(c1, axisY + 2.0), QPointF(c1, h - 4.0));
    rowDimension(p, start, face, low, "B");
    // Only 12 pixels long, too short for a letter above it, so H stands beside it on the right. G,
    // in the row below, is treated the same way on its left.
    dimension(p, QPointF(face, low), QPointF(retract, low));
    letter(p, "H", QPointF(retract + 9.0, low));
    dimension(p, QPointF(c1 - clear, h - 12.0), QPointF(c1, h - 12.0));
    letter(p, "G", QPointF(c1 - clear - 9.0, h - 12.0));
    frame(p, w, h);
    return img;
}

// Tapping along the turning axis: the tap goes A into the hole from the
// contact point, starting B before it; C is the pitch of the thread.
QImage tappingCycle(int w, int h)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    begin(p);
    // The contact point, the start and the pitch are fixed, while the depth follows the width: w =
    // 300 gives depth = 250, so A spans 140 pixels.
    const double axisY = h / 2.0 + 4.0, r = 20.0, face = 110.0, depth = w - 50.0, start = 40.0;
    const double pitch = 14.0;
    QPainterPath part;
    part.addRect(QRectF(face, axisY - 70.0, w - 8.0 - face, 140.0));
    QPainterPath hole;
    hole.moveTo(face - 1.0, axisY - r);
    // The upper edge of the thread, from the face inward: each tooth goes 5 pixels away from the
    // axis and back within one pitch. The teeth end exactly at `depth` when depth - face is a
    // multiple of the pitch, as for w = 300: 140 / 14 = 10.
    for (double x = face; x < depth; x += pitch) {
        hole.lineTo(x + pitch / 2.0, axisY - r - 5.0);
        hole.lineTo(x + pitch, axisY - r);
    }
    hole.lineTo(depth, axisY - r);
    hole.lineTo(depth + r * 0.6, axisY);
    hole.lineTo(depth, axisY + r);
    // The lower edge runs back from the depth to the face, so that the whole hole is one outline
    // drawn round once. Going the other way would make it cross itself.
    for (double x = depth; x > face; x -= pitch) {
        hole.lineTo(x - pitch / 2.0, axisY + r + 5.0);
        hole.lineTo(x - pitch, axisY + r);
    }
    hole.lineTo(face - 1.0, axisY + r);
    hole.closeSubpath();
    boredSection(p, part, hole, axisY, w);
    // The tap at its start position.
    p.setBrush(QColor(175, 180, 190));
    p.setPen(pen(kInk, 1.0));
    p.drawPolygon(QPolygonF({QPointF(4.0, axisY - 10.0), QPointF(start - 10.0, axisY - 10.0),
                             QPointF(start - 10.0, axisY - r + 3.0), QPointF(start - 4.0, axisY - r + 3.0),
                             QPointF(start, axisY), QPointF(start - 4.0, axisY + r - 3.0),
                             QPointF(start - 10.0, axisY + r - 3.0), QPointF(start - 10.0, axisY + 10.0),
                             QPointF(4.0, axisY + 10.0)}));
    // The contact point, from which both A and B are measured.
    marking(p, QPointF(face, axisY));
    const double above = axisY - 82.0;
    extension(p, QPointF(face, axisY - 72.0), QPointF(face, above - 3.0));
    extension(p, QPointF(depth, axisY - r - 7.0), QPointF(depth, above - 3.0));
    rowDimension(p, face, depth, above, "A");
    const double below = axisY + 84.0;
    extension(p, QPointF(start, axisY + r), QPointF(start, below + 3.0));
    extension(p, QPointF(face, axisY + 72.0), QPointF(face, below + 3.0));
    rowDimension(p, start, face, below, "B");
    // The pitch: crest to crest, inside the part beside the thread.
    const double c0 = face + pitch * 2.5, py = axisY + r + 22.0;
    extension(p, QPointF(c0, axisY + r + 6.0), QPointF(c0, py + 3.0));
    extension(p, QPointF(c0 + pitch, axisY + r + 6.0), QPointF(c0 + pitch, py + 3.0));
    dimension(p, QPointF(c0, py), QPointF(c0 + pitch, py));
    letter(p, "C", QPointF(c0 + pitch + 10.0, py));
    frame(p, w, h);
    return img;
}

// Threading on the outside of the part, with the lathe's own axes: Z along
// the part, X across it. The tool starts I outside the contact point, cuts
// passes down to the depth K over the length Z; P is the pitch.
QImage threadingCycle(int w, int h)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    begin(p);
    // The heights hang from the axis near the bottom: the surface is 110 above it and the tool
    // another 30 above the surface.
    const double axisY = h - 22.0, surface = axisY - 110.0;
    const double contact = w - 60.0, end = 70.0, pitch = 16.0, depthK = 12.0, above = 30.0;
    // The part, half above the axis, held at the left; the thread cut from
    // the contact point toward the chuck.
    QPainterPath part;
    part.moveTo(20.0, axisY);
    part.lineTo(20.0, surface);
    part.lineTo(end, surface);
    // Grooves are cut into the upper edge of the outline itself, each going 12 down and back
    // within one pitch. Subtracting 0.01 prevents an extra groove when rounding leaves x just
    // below the contact point. With w = 290 the length is 230 - 70 = 160, which is ten grooves.
    for (double x = end; x < contact - 0.01; x += pitch) {
        part.lineTo(x + pitch / 2.0, surface + depthK);
        part.lineTo(x + pitch, surface);
    }
    part.lineTo(w - 24.0, surface);
    part.lineTo(w - 24.0, axisY);
    part.closeSubpath();
    hatch(p, part, kMaterial);
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(kInk, 1.0));
    p.drawPath(part);
    centreLine(p, QPointF(4.0, axisY), QPointF(w - 4.0, axisY));
    // The lathe's axes.
    const QPointF o(w - 16.0, axisY + 2.0);
    arrow(p, QPointF(w - 60.0, axisY + 12.0), QPointF(w - 36.0, axisY + 12.0), QColor(200, 0, 0), 1.4, 5.0);
    text(p, "Z", QPointF(w - 32.0, axisY + 9.0), 6.0, QColor(200, 0, 0), 1.2);
    arrow(p, QPointF(o.x(), axisY), QPointF(o.x(), axisY - 24.0), QColor(0, 140, 0), 1.4, 5.0);
    text(p, "X", QPointF(o.x() - 3.0, axisY - 34.0), 6.0, QColor(0, 140, 0), 1.2);
    // The threading tool at its start position, I outside the contact point.
    const QPointF tip(contact, surface - above);
    p.setBrush(QColor(175, 180, 190));
    p.setPen(pen(kInk, 1.0));
    p.drawPolygon(QPolygonF({tip, tip + QPointF(-7.0, -12.0), tip + QPointF(-7.0, -30.0), tip + QPointF(7.0, -30.0),
                             tip + QPointF(7.0, -12.0)}));
    marking(p, QPointF(contact, surface));
    // Z: the length of the thread, above the tool's path.
    const double zy = surface - above - 16.0;
    extension(p, QPointF(end, surface - 3.0), QPointF(end, zy - 3.0));
    // The row lies 16 above the tool's tip. Its right end is at the contact point, so it is
    // measured over the grooves only and not over the smooth end of the part.
    rowDimension(p, end, contact, zy, "Z");
    // I: from the contact point out to the start position, right of the tool.
    const double ix = contact + 22.0;
    extension(p, QPointF(contact + 4.0, surface), QPointF(ix + 3.0, surface));
    extension(p, QPointF(contact + 9.0, surface - above), QPointF(ix + 3.0, surface - above));
    dimension(p, QPointF(ix, surface - above), QPointF(ix, surface));
    letter(p, "I", QPointF(ix + 9.0, surface - above / 2.0));
    // K: the depth of the thread, crest to root.
    const double kx = end - 20.0;
    // Starts at the bottom of the first groove, which is half a pitch to the right of the thread's
    // end, and leads left to the dimension.
    extension(p, QPointF(end + pitch / 2.0 - 2.0, surface + depthK), QPointF(kx - 3.0, surface + depthK));
    extension(p, QPointF(end - 2.0, surface), QPointF(kx - 3.0, surface));
    dimension(p, QPointF(kx, surface), QPointF(kx, surface + depthK));
    letter(p, "K", QPointF(kx - 9.0, surface + depthK / 2.0));
    // P: crest to crest, inside the part under the thread.
    const double c0 = end + pitch * 3.0, py = surface + depthK + 18.0;
    extension(p, QPointF(c0, surface + 2.0), QPointF(c0, py + 3.0));
    extension(p, QPointF(c0 + pitch, surface + 2.0), QPointF(c0 + pitch, py + 3.0));
    dimension(p, QPointF(c0, py), QPointF(c0 + pitch, py));
    letter(p, "P", QPointF(c0 + pitch / 2.0, py + 10.0));
    frame(p, w, h);
    return img;
}

// ---------------------------------------------------------------------------
// Colour swatches

QImage swatch(int w, int h, QColor c)
{
    QImage img = blank(w, h, c);
    QPainter p(&img);
    // begin() is not called, so there is no smoothing and the border stays one sharp pixel wide.
    QLinearGradient g(0.0, 0.0, 0.0, h);
    g.setColorAt(0.0, c.lighter(112));
    g.setColorAt(0.45, c);
    g.setColorAt(1.0, c.darker(112));
    // The gradient covers the plain fill completely: slightly lighter at the top, the exact colour
    // at 45 percent and slightly darker at the bottom.
    p.fillRect(QRect(0, 0, w, h), g);
    // A darker border would not be seen on a very dark colour, so those get a fixed grey. Of the
    // swatches in the table only black falls below the limit, with a lightness of 18.
    p.setPen(QPen(c.lightness() > 60 ? c.darker(150) : QColor(110, 110, 110), 1));
    p.drawRect(0, 0, w - 1, h - 1);
    return img;
}

QImage logo(int s)
{
    QImage img(s, s, QImage::Format_ARGB32);
    // Needed because a new image has undefined pixels; it also leaves the corners outside the
    // rounded square transparent.
    img.fill(Qt::transparent);
    QPainter p(&img);
    begin(p);
    // All measures are fractions of `s`, so the logo keeps its proportions at any size. For s =
    // 100 the ring has its centre at (46, 45) and radius 25, and the tail runs from (58, 58) to
    // (76, 76).
    const double m = s * 0.03;
    QLinearGradient g(0.0, 0.0, 0.0, s);
    g.setColorAt(0.0, QColor(40, 110, 200));
    g.setColorAt(1.0, QColor(12, 50, 120));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(m, m, s - 2 * m, s - 2 * m), s * 0.2, s * 0.2);
    // At small sizes the line would become too thin to see, so it stays at least 1.6 wide. The
    // limit takes effect below about s = 15: for s = 14 the rule would give 1.54.
    const double stroke = std::max(1.6, s * 0.11);
    p.setPen(QPen(Qt::white, stroke, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(s * 0.46, s * 0.45), s * 0.25, s * 0.25);
    p.drawLine(QPointF(s * 0.58, s * 0.58), QPointF(s * 0.76, s * 0.76));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 150, 0));
    // Painted last, over the end of the white tail.
    p.drawEllipse(QPointF(s * 0.79, s * 0.79), s * 0.1, s * 0.1);
    return img;
}

// ---------------------------------------------------------------------------
// Configuration dialog pictures

QImage flag(int w, int h, int kind) // 0 English, 1 French, 2 Spanish
{
    QImage img = blank(w, h);
    QPainter p(&img);
    if (kind == 0) {
        // The cross is made of two bars a fifth of the height thick, both centred; the white
        // around it is the canvas.
        const double bar = h / 5.0;
        p.fillRect(QRectF(0, (h - bar) / 2.0, w, bar), QColor(200, 16, 46));
        p.fillRect(QRectF((w - bar) / 2.0, 0, bar, h), QColor(200, 16, 46));
    } else if (kind == 1) {
        p.fillRect(QRectF(0, 0, w / 3.0, h), QColor(0, 35, 149));
        // The middle third is left as white canvas. The last width is taken as the rest of w, so
        // the red band ends exactly at the edge.
        p.fillRect(QRectF(2.0 * w / 3.0, 0, w - 2.0 * w / 3.0, h), QColor(237, 41, 57));
    } else {
        // Any other kind ends up here. The red covers the whole picture and the yellow band is
        // painted over its middle half.
        p.fillRect(QRectF(0, 0, w, h), QColor(170, 21, 27));
        p.fillRect(QRectF(0, h / 4.0, w, h / 2.0), QColor(241, 191, 0));
    }
    frame(p, w, h);
    return img;
}

// A rule marked in centimetres above and in inches below.
QImage unitRule(int w, int h)
{
    QImage img = blank(w, h, QColor(250, 236, 190));
    QPainter p(&img);
    const double left = 8.0, right = w - 8.0, mid = h / 2.0;
    p.setPen(pen(kInk, 1.0));
    p.drawLine(QPointF(left, mid), QPointF(right, mid));
    // Scale of the rule in pixels: 18 to a centimetre, so the millimetre marks are 1.8 apart. The
    // inch scale below is derived from it, which keeps the two true to each other.
    const double cm = 18.0;
    // The position is computed from the whole number i each time, so no rounding error adds up
    // along the rule. The mark for 1 cm is at 8 + 18 = 26.
    for (int i = 0; left + i * cm / 10.0 <= right; ++i) {
        const double x = left + i * cm / 10.0;
        // Three lengths of mark: 12 for whole centimetres, 8 for halves and 4 for single
        // millimetres.
        const double len = i % 10 == 0 ? 12.0 : i % 5 == 0 ? 8.0 : 4.0;
        p.drawLine(QPointF(x, mid), QPointF(x, mid - len));
        // Zero gets no number, and the last 26 pixels get none either, as the unit's name is
        // written there. The temporary string lives until the call returns, which is long enough
        // for the view passed to it.
        if (i % 10 == 0 && i > 0 && x < right - 26.0)
            centredText(p, std::to_string(i / 10), x, 4.0, 6.0, kInk);
    }
    // 18 * 2.54 = 45.72 pixels to an inch, divided below into eighths of about 5.7 pixels.
    const double in = cm * 2.54;
    for (int i = 0; left + i * in / 8.0 <= right; ++i) {
        const double x = left + i * in / 8.0;
        const double len = i % 8 == 0 ? 12.0 : i % 4 == 0 ? 8.0 : 4.0;
        p.drawLine(QPointF(x, mid), QPointF(x, mid + len));
        if (i % 8 == 0 && i > 0 && x < right - 26.0)
            centredText(p, std::to_string(i / 8), x, h - 11.0, 6.0, kInk);
    }
    text(p, "CM", QPointF(right - 18.0, 4.0), 6.0, QColor(0, 0, 160));
    text(p, "IN", QPointF(right - 14.0, h - 11.0), 6.0, QColor(0, 0, 160));
    frame(p, w, h);
    return img;
}

// The cutting tool above the material, with the clearance between them.
QImage clearance(int w, int h)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    begin(p);
    const double surface = h - 16.0;
    p.fillRect(QRectF(4, surface, w - 8, h - surface - 4), QColor(222, 184, 135));
    const double toolX = w / 2.0 - 6.0, tip = 14.0;
    p.setPen(pen(kInk, 1.0));
    p.setBrush(QColor(170, 170, 180));
    // The rectangle starts at y = 2 and is `tip` high, so the tool's lower end is at tip + 2 = 16.
    // The arrow beside it ends at that same height.
    p.drawRect(QRectF(toolX, 2.0, 12.0, tip));
    arrow(p, QPointF(toolX + 28.0, tip + 8.0), QPointF(toolX + 28.0, tip + 2.0), QColor(0, 0, 200), 1.0, 5.0);
    // One arrow points up to the tool's end and this one down to the material; the dashed line
    // joins them. The x position must be the same in all three.
    arrow(p, QPointF(toolX + 28.0, surface - 8.0), QPointF(toolX + 28.0, surface - 1.0), QColor(0, 0, 200), 1.0, 5.0);
    p.setPen(pen(QColor(0, 0, 200), 1.0, Qt::DashLine));
    p.drawLine(QPointF(toolX + 28.0, tip + 8.0), QPointF(toolX + 28.0, surface - 8.0));
    frame(p, w, h);
    return img;
}

} // namespace

// The table is built on the first call and kept until the program ends, so the reference stays
// valid and later calls cost nothing. The names are exact keys, including the case of their
// endings, so "Red.JPG" is found and "red.jpg" is not.
const std::map<std::string, DrawFunction>& registry()
{
    // The lambda is called on the spot, which lets the table be const although it is filled step
    // by step. C++ guarantees that this runs once, even if several threads make the first call.
    static const std::map<std::string, DrawFunction> table = [] {
        std::map<std::string, DrawFunction> t;
        // Functions that take just a width and a height are stored directly; those with more
        // parameters are wrapped in a lambda that fixes the rest. Assigning to a name that is
        // already in the table would silently replace its picture.
        t["inp_num.bmp"] = inputNumbers;
        t["inp_rot_line.bmp"] = inputRotationLine;
        t["inp_trans.bmp"] = inputTranslation;
        t["sel_win.bmp"] = selectWindow;
        t["sel_seg.bmp"] = selectSegment;
        t["dupli_on.bmp"] = [](int w, int h) { return duplicate(w, h, true); };
        t["dupli_off.bmp"] = [](int w, int h) { return duplicate(w, h, false); };
        t["para_hori_3pts.bmp"] = [](int w, int h) { return parabola(w, h, true, false); };
        t["para_verti_3pts.bmp"] = [](int w, int h) { return parabola(w, h, false, false); };
        t["para_hori_2pts_tang.bmp"] = [](int w, int h) { return parabola(w, h, true, true); };
        t["para_verti_2pts_tang.bmp"] = [](int w, int h) { return parabola(w, h, false, true); };

        const struct {
            const char* stem;
            Material m;
        } materials[] = {
            {"sftplast", Material::SoftPlastic}, {"hrdplast", Material::HardPlastic},
            {"partwood", Material::ParticleBoard}, {"hardwood", Material::HardWood},
            {"alumi", Material::Aluminum}, {"steel", Material::Steel},
        };
        for (const auto& mat : materials) {
            // Copied so that the lambdas hold the value itself. They live in the table long after
            // the local array is gone, so capturing a reference to the array would leave it
            // dangling.
            const Material m = mat.m;
            t[std::string("config_mat_") + mat.stem + ".bmp"] = [m](int w, int h) { return materialBlock(w, h, m); };
            t[std::string("config_mat_") + mat.stem + "_lathe.bmp"] = [m](int w, int h) {
                return materialBar(w, h, m);
            };
        }

        // X and Y share one flag, so each set says only whether X and Y together and Z alone are
        // steppers.
        const struct {
            const char* stem;
            bool xy;
            bool z;
        } motorSets[] = {
            {"3stp0svr", true, true}, {"xystp_zsvr", true, false}, {"zstp_xysvr", false, true}, {"0stp3svr", false, false},
        };
        for (const auto& set : motorSets) {
            const bool xy = set.xy, z = set.z;
            // Each set gives two pictures, for mill and lathe. The `xy` flag is passed for both X
            // and Y; for the lathe motors() does not use the second.
            t[std::string("config_mot_") + set.stem + ".bmp"] = [xy, z](int w, int h) {
                return motors(w, h, false, xy, xy, z);
            };
            t[std::string("config_mot_") + set.stem + "_lathe.bmp"] = [xy, z](int w, int h) {
                return motors(w, h, true, xy, xy, z);
            };
        }

        enum class Kind { Pc, Panel, Box };
        const struct {
            const char* stem;
            const char* name;
            Kind kind;
        } controllers[] = {
            {"emc2", "EMC2 LINUX", Kind::Pc},    {"maxnc", "MAXNC", Kind::Box},   {"elu860", "ELU 860", Kind::Box},
            {"mach3", "MACH 3", Kind::Pc},       {"mach4", "MACH 4", Kind::Pc},   {"fanuc", "FANUC", Kind::Panel},
            {"haas", "HAAS", Kind::Panel},       {"mazak", "MAZAK", Kind::Panel}, {"vandrel", "VANDREL", Kind::Box},
            {"prototrack", "PROTO TRACK", Kind::Panel},
        };
        for (const auto& c : controllers) {
            // Only the pointer is copied into the lambda. That is enough, because it points to a
            // string literal that lasts as long as the program.
            const char* name = c.name;
            DrawFunction f;
            // Chooses the drawing by the kind of controller, so a new controller needs only a row
            // in the array above, unless it needs a new kind.
            switch (c.kind) {
            case Kind::Pc: f = [name](int w, int h) { return pcController(w, h, name); }; break;
            case Kind::Panel: f = [name](int w, int h) { return panelController(w, h, name); }; break;
            case Kind::Box: f = [name](int w, int h) { return boxController(w, h, name); }; break;
            }
            t[std::string("config_cnc_") + c.stem + ".bmp"] = f;
        }
        // Added on its own after the loop, which makes only the plain picture for each controller.
        t["config_cnc_vandrel_lathe.bmp"] = [](int w, int h) { return boxControllerLathe(w, h, "VANDREL"); };

        t["leadrefpic1.bmp"] = [](int w, int h) { return leaderReference(w, h, true); };
        t["leadrefpic2.bmp"] = [](int w, int h) { return leaderReference(w, h, false); };
        t["outline_pic.bmp"] = [](int w, int h) { return fontPreview(w, h, true); };
        t["sans_pic.bmp"] = [](int w, int h) { return fontPreview(w, h, false); };
        t["pocket_zigzag_pic5.bmp"] = zigzagPocket;
        // The file names count from 1 and the kinds from 0: k = 1 gives "pocket_circ_pic2.bmp",
        // the inner ring. k is captured by value, since the loop variable changes and then
        // disappears.
        for (int k = 0; k < 4; ++k) {
            const std::string n = std::to_string(k + 1);
            t["pocket_circ_pic" + n + ".bmp"] = [k](int w, int h) { return circularPocket(w, h, k); };
            t["pocket_cont_pic" + n + ".bmp"] = [k](int w, int h) { return contourPocket(w, h, k); };
        }
        // Here the number in the name and the step are the same, because zigzagStep() and
        // revolutionStep() count from 1.
        for (int k = 1; k <= 3; ++k) {
            const std::string n = std::to_string(k);
            t["pocket_zigzag_pic" + n + ".bmp"] = [k](int w, int h) { return zigzagStep(w, h, k); };
            t["pocket_rev_pic" + n + ".bmp"] = [k](int w, int h) { return revolutionStep(w, h, k); };
        }
        t["pocket_tab_pic1.bmp"] = tabSection;
        t["pocket_drill_pic1.bmp"] = drillingCycle;
        t["pocket_tap_pic1.bmp"] = tappingCycle;
        t["pocket_thread_pic1.bmp"] = threadingCycle;
        t["config_flag_english.JPG"] = [](int w, int h) { return flag(w, h, 0); };
        t["config_flag_french.JPG"] = [](int w, int h) { return flag(w, h, 1); };
        t["config_flag_spanish.JPG"] = [](int w, int h) { return flag(w, h, 2); };
        t["config_unit.JPG"] = unitRule;
        t["config_clearance.bmp"] = clearance;

        const struct {
            const char* stem;
            Origin o;
        } origins[] = {
            {"topleft", Origin::TopLeft}, {"bottomleft", Origin::BottomLeft}, {"middle", Origin::Middle},
            {"topright", Origin::TopRight}, {"bottomright", Origin::BottomRight},
        };
        for (const auto& o : origins) {
            // One copy serves both lambdas, so each origin gives a left-handed and a right-handed
            // picture that differ only in the flag passed to axis().
            const Origin origin = o.o;
            t[std::string("axis_lefthand_") + o.stem + ".bmp"] = [origin](int w, int h) {
                return axis(w, h, false, origin);
            };
            t[std::string("axis_righthand_") + o.stem + ".bmp"] = [origin](int w, int h) {
                return axis(w, h, true, origin);
            };
        }

        const struct {
            const char* file;
            QColor colour;
        } swatches[] = {
            {"DarkBlue.JPG", QColor(16, 36, 110)},   {"LightBlue.JPG", QColor(40, 112, 205)},
            {"Red.JPG", QColor(205, 22, 22)},        {"Purple.JPG", QColor(122, 12, 42)},
            {"Yellow.JPG", QColor(250, 212, 0)},     {"Orange.JPG", QColor(245, 128, 0)},
            {"Green.JPG", QColor(0, 140, 62)},       {"Beige.JPG", QColor(226, 206, 162)},
            {"DarkGrey.JPG", QColor(78, 78, 80)},    {"LightGrey.JPG", QColor(168, 170, 172)},
            {"Black.JPG", QColor(18, 18, 18)},       {"White.JPG", QColor(248, 248, 248)},
        };
        for (const auto& s : swatches) {
            // The colour is copied into the lambda for the same reason as the materials above: the
            // array ends with the builder.
            const QColor c = s.colour;
            t[s.file] = [c](int w, int h) { return swatch(w, h, c); };
        }
        return t;
    }();
    return table;
}

// Returns one logo per entry, in the order given. Each is drawn anew at its own size instead of
// being scaled from another, so small ones keep the minimum line width. An empty list gives an
// empty result.
QList<QImage> logoImages(const QList<int>& sizes)
{
    QList<QImage> images;
    for (int s : sizes)
        images.append(logo(s));
    return images;
}

} // namespace drawings
