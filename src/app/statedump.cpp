/*
 * Writes a two-part text snapshot of the program's interaction state. The caller fills a
 * ClickState with the conditions and the target file name, then hands it to Assign, which takes
 * the first part straight from the live main form and the second from that record. The two parts
 * therefore match only if the record is filled just before the call. The name table ties each
 * condition's index to its printed label.
 */
#include "app/statedump.h"

#include "app/calltrace.h"
#include "app/form.h"
#include "app/textfile.h"

uint8_t trackon = 0;
uint8_t dumpfileschosen = 0;
// All conditions start at 0 and the file name empty, so passing this to Assign before a name is
// set writes nothing.
ClickState clickstate;
std::string escbeginfile, escendfile, trackbeginfile, trackendfile;
ExecuterClass executer;

namespace {
// Position is the only link between a name and its value: entry i labels conditions[i], so
// inserting or reordering here must be matched wherever the conditions are filled. A missing name
// would still compile and leave a null pointer at the end.
const char* const conditionNames[CLICKCONDITIONS] = {
    "FirstLinePoint",          "SecondLinePoint",          "FirstSegmentPointArc",     "SecondSegmentPointArc",
    "ThirdSegmentPointArc",    "FirstSegmentPointCircle",  "SecondSegmentPointCircle", "FirstSegmentSpline",
    "SecondSegmentSpline",     "ThirdSegmentSpline",       "SnapLineFirstLinePoint",   "SnapLineSecondLinePoint",
    "SnapCircleFirstLinePoint", "SnapCircleSecondLinePoint", "SnapSplineFirstLinePoint", "SnapSplineSecondLinePoint",
    "SnapPointFirstLinePoint", "SnapPointSecondLinePoint", "SnapPointCirclePoint",     "SnapPointSplinePoint",
    "SnapLineCirclePoint",     "SnapCircleCirclePoint",    "SnapSplineCirclePoint",    "SnapLineSplinePoint",
    "SnapCircleSplinePoint",   "SnapSplineSplinePoint",    "EraseSegment",             "CopySegment",
    "SetBasePoint",            "PasteSegment",             "BreakSegment",             "BreakSupport",
    "RotateSegment",           "MirrorSegment",            "MirrorSupport",            "WindowOrigin",
    "EraseWindow",             "CopyWindow",               "MirrorWindow",             "PasteWindow",
    "PasteMerge",              "RoutSemiAutoWindow",       "ScaleSegment",             "ScaleWindow",
    "ZoomOrigin",              "ZoomWindow",               "RoutProfil",               "RoutProfilSemiAuto",
    "Point",                   "SnapLinePoint",            "SnapCirclePoint",          "SnapSplinePoint",
    "BreakSegModifyWinchk",    "ModifyObject",             "EraseRoutObject",          "ModifyWindow",
    "EraseRoutWindow",         "ProtrudeFocusPoint",       "ProtrudeSegment",          "ProtrudeWindow",
    "OffsetAutoFocusPoint",    "OffsetAutoSegment",        "OffsetAutoWindow",
};
}  // namespace

// Index 0 gives "FirstLinePoint" and 62 "OffsetAutoWindow"; -1 or 63 gives an empty string, never
// null. The text is static, so the caller must not free it.
const char* clickConditionName(int i) { return i >= 0 && i < CLICKCONDITIONS ? conditionNames[i] : ""; }

void ExecuterClass::Assign(const ClickState& state) {
  TRACE("ExecuterClass::Assign");
  if (state.dumpfile.empty() || !Form_Quorvik) return;
  TextWriter out;
  if (!out.open(state.dumpfile)) return;
  const TForm_Quorvik& f = *Form_Quorvik;
  const struct {
    const char* name;
    int value;
  } members[34] = {
      {"breakseg", f.breakseg},         {"breaksegsel", f.breaksegsel},   {"copyseg", f.copyseg},
      {"copysegsel", f.copysegsel},     {"pasteseg", f.pasteseg},         {"mirrorseg", f.mirrorseg},
      {"mirrorsegsel", f.mirrorsegsel}, {"drawpoint", f.drawpoint},       {"drawline", f.drawline},
      {"drawcircle", f.drawcircle},     {"drawarc", f.drawarc},           {"drawspline", f.drawspline},
      {"rotateseg", f.rotateseg},       {"routprof", f.routprof},         {"routprofsemiauto", f.routprofsemiauto},
      {"tracecnt", f.tracecnt},         {"objnum", f.objnum},             {"mergesel", f.mergesel},
      {"scalesel", f.scalesel},         {"eraseseg", f.eraseseg},         {"oriset", f.oriset},
      {"snapon", f.snapon},             {"snapgrid", f.snapgrid},         {"pt2set", f.pt2set},
      {"snapintersection", f.snapintersection}, {"inputtransenter", f.inputtransenter}, {"winchk", f.winchk},
      {"winoriset", f.winoriset},       {"inputrotenter", f.inputrotenter}, {"zoomwin", f.zoomwin},
      {"modify", f.modify},             {"eraserout", f.eraserout},       {"protrusion", f.protrusion},
      {"offsetauto", f.offsetauto},
  };
  // The longest name here has 16 characters, so a width of 17 keeps at least one space before the
  // value; a longer name would run into it.
  for (const auto& m : members) out.printf("%-17s%d\n", m.name, m.value);
  out.write(std::string(46, '~') + "\n");
  // The longest condition name has 25 characters, hence the width of 26. The uint8_t values are
  // promoted to int and so print as numbers.
  for (int i = 0; i < CLICKCONDITIONS; ++i) out.printf("%-26s%d\n", conditionNames[i], state.conditions[i]);
  // A dump that could not be written completely is a diagnostic aid only:
  // the command goes on without a message.
  out.close();
}
