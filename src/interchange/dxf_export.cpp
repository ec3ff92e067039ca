#include "interchange/dxf_export.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/cadobject.h"
#include "app/numbers.h"
#include "geometry/convcl.h"

namespace {
constexpr double PIEXPORT = 3.14159265359;

struct Out {
  std::string text;
  void line(const char* s) {
    text += s;
    text += '\n';
  }
  void real(double v) {
    char buf[400];
    std::snprintf(buf, sizeof buf, "%f\n", v);
    text += buf;
  }
  void hex(int64_t h) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%llx\n", static_cast<unsigned long long>(h));
    text += buf;
  }
  void integer(int64_t n) { text += std::to_string(n) + '\n'; }
};

// A rotated parabola's own frame mapped into the drawing.
void toWorld(const CadObject& o, double u, double v, int32_t& x, int32_t& y) {
  const double t = o.radius / 3600.0 * PIEXPORT / 180;
  x = roundhalf(u * std::cos(t) - v * std::sin(t) + o.beginangle);
  y = roundhalf(u * std::sin(t) + v * std::cos(t) + o.endangle);
}

bool exported(int32_t kind) { return kind >= KindSpline && kind <= KindPoint && kind != KindTransient; }
}  // namespace

std::string dxfExportText(const CadObject* objs, int32_t count, const DxfExportSettings& st) {
  const double s = st.metric ? conv.machtocm * 10 : conv.machtoinch;
  // The frame is applied on the integers, before scaling.
  auto ux = [&](int64_t x) -> int64_t { return st.userx ? st.userx(static_cast<int32_t>(x)) : x; };
  auto uy = [&](int64_t y) -> int64_t { return st.usery ? st.usery(static_cast<int32_t>(y)) : -y; };
  auto fx = [&](int64_t x) { return static_cast<double>(ux(x)) * s; };
  auto fy = [&](int64_t y) { return static_cast<double>(uy(y)) * s; };

  // The box of the drawing, in the user's frame.
  int64_t minx = 1000000, miny = 1000000, maxx = -1000000, maxy = -1000000, seed = 256;
  auto take = [&](int64_t x, int64_t y) {
    x = ux(x), y = uy(y);
    minx = std::min(minx, x), maxx = std::max(maxx, x);
    miny = std::min(miny, y), maxy = std::max(maxy, y);
  };
  for (int32_t i = 0; i < count; ++i) {
    const CadObject& o = objs[i];
    switch (o.kind) {
      case KindPoint: take(o.x1, o.y1); break;
      case KindLine: take(o.x1, o.y1), take(o.x2, o.y2); break;
      case KindArc: take(o.x3, int64_t{o.y3} - o.radius), take(o.x3, int64_t{o.y3} + o.radius); break;
      case KindSpline: take(o.x1, o.y1), take(o.x3, o.y3), take(o.x2, o.y2); break;
      case KindRotatedSpline: {
        int32_t x, y;
        toWorld(o, o.x1, o.y1, x, y), take(x, y);
        toWorld(o, o.x3, o.y3, x, y), take(x, y);
        toWorld(o, o.x2, o.y2, x, y), take(x, y);
        break;
      }
      default: continue;
    }
    seed += 2;
  }

  Out out;
  const double W = st.metric ? st.workwidth * 10 : st.workwidth;
  const double H = st.metric ? st.workheight * 10 : st.workheight;
  // The work area in the user's frame: the store's corner (0, 0) carried
  // over, and the far corner W across and H up or down from it.
  const double x0 = fx(0), y0 = fy(0);
  const double x1 = x0 + W, y1 = st.mirrored ? y0 - H : y0 + H;
  auto extent = [&](double v) {
    if (v == 0) out.line("0.0");
    else out.real(v);
  };
  for (const char* l : {"0", "SECTION", "2", "HEADER", "9", "$EXTMIN", "10"}) out.line(l);
  extent(x0);
  out.line("20");
  extent(std::min(y0, y1));
  for (const char* l : {"30", "0.0", "9", "$EXTMAX", "10"}) out.line(l);
  extent(x1);
  out.line("20");
  extent(std::max(y0, y1));
  for (const char* l : {"30", "0.0", "9", "$LIMMIN", "10"}) out.line(l);
  out.real(static_cast<double>(minx) * s);
  out.line("20");
  out.real(static_cast<double>(miny) * s);
  for (const char* l : {"9", "$LIMMAX", "10"}) out.line(l);
  out.real(static_cast<double>(maxx) * s);
  out.line("20");
  out.real(static_cast<double>(maxy) * s);
  for (const char* l : {"9", "$HANDLING", "70", "1", "9", "$HANDSEED", "5"}) out.line(l);
  out.hex(seed);
  for (const char* l : {"9", "$MEASUREMENT", "70"}) out.line(l);
  out.line(st.metric ? "1" : "0");
  for (const char* l : {"0", "ENDSEC", "0", "SECTION", "2", "ENTITIES"}) out.line(l);

  int64_t handle = 256;
  for (int32_t i = 0; i < count; ++i) {
    const CadObject& o = objs[i];
    if (!exported(o.kind)) continue;
    auto head = [&](const char* name, const char* subclass) {
      out.line("0");
      out.line(name);
      out.line("5");
      out.hex(handle);
      for (const char* l : {"100", "AcDbEntity", "8", "0", "100"}) out.line(l);
      out.line(subclass);
    };
    auto point = [&](const char* cx, const char* cy, int64_t x, int64_t y) {
      out.line(cx);
      out.real(fx(x));
      out.line(cy);
      out.real(fy(y));
    };
    if (o.kind == KindPoint) {
      head("POINT", "AcDbPoint");
      point("10", "20", o.x1, o.y1);
      out.line("30"), out.line("0.0");
    } else if (o.kind == KindLine) {
      head("LINE", "AcDbLine");
      point("10", "20", o.x1, o.y1);
      out.line("30"), out.line("0.0");
      point("11", "21", o.x2, o.y2);
      out.line("31"), out.line("0.0");
    } else if (o.kind == KindArc) {
      // An arc of a turn or more covers its whole circle: a CIRCLE, which
      // every reader takes whole (an ARC's angles are read within one turn).
      const bool full = int64_t{o.endangle} - o.beginangle >= 1296000;
      head(full ? "CIRCLE" : "ARC", "AcDbCircle");
      point("10", "20", o.x3, o.y3);
      out.line("30"), out.line("0.0");
      out.line("40");
      out.real(o.radius * s);
      if (!full) {
        out.line("100"), out.line("AcDbArc");
        // Mirroring y turns the arc from begin to end into the one from
        // -end to -begin, still counter-clockwise.
        out.line("50");
        out.real(st.mirrored ? -o.endangle / 3600.0 : o.beginangle / 3600.0);
        out.line("51");
        out.real(st.mirrored ? -o.beginangle / 3600.0 : o.endangle / 3600.0);
      }
    } else {  // parabolas, sampled at a fixed x step
      int64_t d = std::max<int32_t>(st.parabolastep, 1);
      // A parabola wider than any table is written with at most a million
      // vertices, so that the file stays of a size a reader can take.
      const int64_t span = int64_t{o.x2} - o.x1;
      if (span / d > 999999) d = (span + 999998) / 999999;
      const int64_t n = o.x1 < o.x2 ? (int64_t{o.x2} - o.x1 + d - 1) / d + 1 : 1;
      head("LWPOLYLINE", "AcDbPolyline");
      out.line("90");
      out.integer(n);
      for (const char* l : {"70", "0", "43", "0.0"}) out.line(l);
      for (int64_t x = o.x1; x < o.x2; x += d) {
        const double xd = static_cast<double>(x);
        const double y = o.coefa * xd * xd + o.coefb * xd + o.coefc;
        int32_t wx = static_cast<int32_t>(x), wy;
        if (o.kind == KindSpline) wy = roundhalf(y);
        else toWorld(o, xd, y, wx, wy);
        point("10", "20", wx, wy);
      }
      int32_t ex = o.x2, ey = o.y2;
      if (o.kind == KindRotatedSpline) toWorld(o, o.x2, o.y2, ex, ey);
      point("10", "20", ex, ey);
    }
    handle += 2;
  }
  for (const char* l : {"0", "ENDSEC", "0", "EOF"}) out.line(l);
  return out.text;
}
