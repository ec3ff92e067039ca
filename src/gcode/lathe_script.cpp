#include "gcode/lathe_script.h"

#include <cinttypes>
#include <cstdarg>
#include <cmath>
#include <cstdio>

#include "gcode/continuity.h"
#include "gcode/incremental.h"

namespace {

struct P {
  int64_t x, y;
};

void ends(const CadObject& e, P& s, P& t) { routElementEnds(e, s.x, s.y, t.x, t.y); }

void add(std::string& out, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void add(std::string& out, const char* fmt, ...) {
  char buf[256];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  out += buf;
}

}  // namespace

double latheHoldDistance(double holdcm) { return holdcm * 0.39370078740157477 * 14400; }

std::string writeLatheScript(const CadObject* routs, int32_t count, const int32_t* codes, double hold) {
  std::string out;
  bool haveprev = false;
  CadObject prev = emptyobject;
  // Where the translator has the tool: the drawing's points, but after an
  // arc or a rotated parabola its end rounded as the translator rounds it.
  // The next line is measured from there, so that nothing adds up.
  P tool{0, 0};
  for (int32_t i = 0; i < count; ++i) {
    const CadObject& e = routs[i];
    P s, t;
    ends(e, s, t);
    // Positioning: a rapid to the start, or a link over a short gap.
    if (!haveprev) {
      add(out, "%" PRId64 " %" PRId64 " m %d\n", s.x, s.y, e.attrnum);
      tool = s;
    } else {
      P ps, pe;
      ends(prev, ps, pe);
      const bool gap = s.x != pe.x || s.y != pe.y;
      const double dx = double(s.x - pe.x), dy = double(s.y - pe.y);
      if (gap && std::sqrt(dx * dx + dy * dy) > hold) {
        // A dwell point standing at this start rides on the rapid.
        int32_t attr = e.attrnum;
        if (i + 1 < count && routs[i + 1].kind == KindPoint && routs[i + 1].x1 == s.x && routs[i + 1].y1 == s.y &&
            routs[i + 1].attrnum > 0)
          attr = routs[i + 1].attrnum;
        add(out, "%" PRId64 " %" PRId64 " m %d\n", s.x, s.y, attr);
        tool = s;
      } else if (gap || ((tool.x != s.x || tool.y != s.y) && !isKeptOut(e) && isCut(e) && e.kind != KindLine &&
                         e.kind != KindArc)) {
        // A straight cut or an arc starts from where the tool is; anything
        // else is first brought to its drawn start.
        add(out, "%" PRId64 " %" PRId64 " r 0 0\n", s.x - tool.x, s.y - tool.y);
        tool = s;
      }
    }
    if (isKeptOut(e)) continue;
    if (e.kind != KindPoint && e.kind != KindLine && e.kind != KindArc && e.kind != KindSpline &&
        e.kind != KindRotatedSpline)
      continue;  // an empty record writes nothing of its own
    const int32_t k = codes[i];
    if (!isCut(e)) {
      if (e.kind == KindPoint) {
        add(out, "%d %d m %d\n", e.x2, e.y2, e.attrnum);
        tool = {e.x2, e.y2};
      } else {
        add(out, "%" PRId64 " %" PRId64 " m\n", t.x, t.y);
        tool = t;
      }
    } else {
      switch (e.kind) {
        case KindPoint: break;
        case KindLine:
          add(out, "%" PRId64 " %" PRId64 " r %d 0 %d\n", int64_t{e.x2} - tool.x, int64_t{e.y2} - tool.y, k,
              e.attrnum);
          tool = {e.x2, e.y2};
          break;
        case KindArc: {
          // From where the tool is to the arc's own centre.
          const int64_t dx = tool.x - e.x3, dy = tool.y - e.y3;
          add(out, "%" PRId64 " %" PRId64 " c %d %d %d %d 0\n", dx, dy, e.radius, e.beginangle, e.endangle, k);
          const ScriptStep step = arcStep(dx, dy, e.radius, e.endangle);
          tool.x += step.dx, tool.y += step.dy;
          break;
        }
        case KindSpline:
          add(out, "%d %d p %d %d %d %d %d 0\n", e.x1, e.y1, e.x3, e.y3, e.x2, e.y2, k);
          tool = {e.x2, e.y2};
          break;
        case KindRotatedSpline: {
          add(out, "%d %d q %d %d %d %d %d %d 0\n", e.x1, e.y1, e.x3, e.y3, e.x2, e.y2, e.radius, k);
          const ScriptStep step = rotatedParabolaStep(e.x1, e.y1, e.x2, e.y2, e.radius);
          tool.x += step.dx, tool.y += step.dy;
          break;
        }
        default: break;
      }
    }
    prev = e;
    haveprev = true;
  }
  return out;
}
