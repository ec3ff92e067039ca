// The Machine menu's presets: work-area size, tool diameter and depth of
// cut. A preset applies at once; a custom item hands over to the value prompt.
#include <cmath>
#include <string>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/numbers.h"
#include "app/objectstore.h"
#include "costing/material_globals.h"
#include "display/attribute.h"
#include "geometry/convcl.h"
#include "commands/presets.h"
#include "dialogs/input_parameter.h"
#include "platform/ui.h"

namespace {
// Converts centimetres to inches for display only. Tool diameter and depths of cut stay in cm
// whatever unit is shown.
constexpr double INCHPERCM = 0.3937007874015748;

// The redraw flag is up only while the fill area is updated and is back at 0 afterwards, so
// callers must have stored the new sizes before calling.
void repaint(TForm_Quorvik* f) {
  f->fullredraw = 1;
  attribute.UpdateFillExtArea();
  f->fullredraw = 0;
}

void checkOnly(TForm_Quorvik* f, std::initializer_list<const char*> group, const char* on) {
  // The names are compared as text, because comparing the two char pointers would only compare
  // addresses. A name in `on` that is missing from the group leaves every item unchecked.
  for (const char* n : group) f->menuitem(n)->SetChecked(std::string(n) == on);
}

// Sizes 1.9 cm (0.75 in) smaller than the captions say: the clamps' margin.
void workPreset(TForm_Quorvik* f, const char* item, double wcm, double hcm, double win, double hin) {
  checkOnly(f, {"Work12x16", "Work24x32", "WorkCustom2"}, item);
  f->menuitem("WorkCustom2")->SetCaption(MessageTable[463]);
  // These two factors are inverses of each other only while the grid resolution equals the
  // centimetres per pixel, 1 / pixelspercm.
  conv.pixtomach = f->gridresolution * conv.cmtomach;
  conv.machtopix = conv.machtocm * f->pixelspercm;
  const bool inches = conv.imperial != 0;
  // Unlike the tool diameter, the work area is stored in the unit being shown, so whoever reads it
  // must also know conv.imperial.
  f->workareawidth = inches ? win : wcm;
  f->workareaheight = inches ? hin : hcm;
  // Brings the stored size back to cm before the pixel conversion: 15.0 in * 2.54 = 38.1 cm. The
  // heights are rounded separately, so 8.75 in gives 22.225 cm against the metric 22.2.
  const double unit = inches ? 2.54 : 1.0;
  f->workwidthpixels = truncint(f->workareawidth * unit * f->pixelspercm * f->zoomfactor);
  f->workheightpixels = truncint(f->workareaheight * unit * f->pixelspercm * f->zoomfactor);
  repaint(f);
}

// Returns a reference so that the caller can read or overwrite the single-pass depth kept for the
// current material. Kinds 2 and 5 share one value, and unlisted kinds share the last one.
double& singleCutOfMaterial(TForm_Quorvik* f) {
  switch (matkind) {
    case 1: return f->plasticsinglecut;
    case 2:
    case 5: return f->aluminumsinglecut;
    case 3: return f->woodsinglecut;
    default: return f->othersinglecut;
  }
}

void plainMessage(int entry) {
  ui().ShowMessage(MessageTable[entry]);
  refocus = 1;
}

// Takes the diameter in cm. The new diameter is stored before the depth check, since the limit
// depends on it, and the repaint comes last so that it sees the final values.
void toolPreset(TForm_Quorvik* f, const char* item, double diameter) {
  checkOnly(f, {"BiteDremel181", "DrillDiameter04763cm1", "DrillCustom1"}, item);
  f->menuitem("DrillCustom1")->SetCaption(MessageTable[464]);
  f->drilldiameter = diameter;
  // Only a custom depth can need lowering: the fixed preset is 0.4 cm, below the smallest limit of
  // 1.0 cm.
  if (f->menuitem("DepthofCut1")->Checked()) {
    const double limit = depthLimit(f->drilldiameter);
    if (f->depthofcut > limit) {
      // The depth is only ever lowered. In material 3, a custom depth of 5.0 cm drops to 2.54 cm
      // when the 0.3175 cm tool is chosen, and a later wider tool does not bring the 5.0 back.
      f->depthofcut = limit;
      const std::string depth = conv.metric ? FloatToStrF(f->depthofcut, 4, 2) + "cm"
                                            : FloatToStrF(f->depthofcut * INCHPERCM, 5, 3) + "\"";
      f->menuitem("DepthofCut1")->SetCaption(MessageTable[433] + depth);
      plainMessage(480);
    }
  }
  // Gives about 20.035 pixels per cm, without the zoom. An even result is lowered by one so that
  // the width has a middle pixel: 0.3175 cm gives 6.36, then 6, then 5; 0.47625 cm gives 9.54,
  // then 10, then 9.
  int32_t px = roundhalf(f->drilldiameter * 3.149606299212598 * 6.3611730386);
  if (px % 2 == 0) px -= 1;
  f->drillpixels = px;
  repaint(f);
}

// The prompt is made at start-up; a form that runs without it (tests, an
// early click) gets it made here rather than touching a null form.
TForm_InputParameter* promptForm() {
  if (!Form_InputParameter) Form_InputParameter = new TForm_InputParameter();
  return Form_InputParameter;
}

// The value prompt serves one custom item at a time.
void armPrompt(TForm_Quorvik* f, byte TForm_Quorvik::*mode) {
  // Every mode is cleared before the chosen one is set through the member pointer; in the other
  // order the chosen flag would be wiped too. Each handler calls this before showing the prompt.
  f->inputworkenter = f->inputdrillenter = f->inputdepthenter = 0;
  f->scalesel = f->protrusion = f->rotateseg = f->copyseg = 0;
  f->*mode = 1;
}
}  // namespace

// The result is in cm. Only material 3 looks at the diameter; the others have one fixed limit.
double depthLimit(double drilldiameter) {
  switch (matkind) {
    case 1: return 1.4;
    case 2:
    case 5: return 1.0;
    case 3:
      // The two narrow preset tools are matched within 0.0001 cm, because exact equality of
      // doubles is fragile: 0.31755 still gets 2.54, while 0.32 gets 6.0.
      return std::fabs(drilldiameter - 0.3175) <= 0.0001 || std::fabs(drilldiameter - 0.47625) <= 0.0001 ? 2.54
                                                                                                        : 6.0;
    default: return 6.0;
  }
}

double TForm_Quorvik::maxfinishdepthfunc() {
  TRACE("TForm_Quorvik::maxfinishdepthfunc");
  // Starting from 0 means that an empty drawing, or one holding only negative depths, yields 0 and
  // never a negative depth.
  double deepest = 0.0;
  for (int32_t i = 0; i < objnum && i < MAXOBJECTS; ++i)
    if (objects[i].depth > deepest) deepest = objects[i].depth;
  return deepest;
}

void TForm_Quorvik::Work12x16Click() {
  TRACE("TForm_Quorvik::Work12x16Click");
  workPreset(this, "Work12x16", 38.1, 22.2, 15.0, 8.75);
}

void TForm_Quorvik::Work24x32Click() {
  TRACE("TForm_Quorvik::Work24x32Click");
  Work24x32func();
}

void TForm_Quorvik::Work24x32func() {
  TRACE("TForm_Quorvik::Work24x32func");
  workPreset(this, "Work24x32", 58.7, 38.4, 23.125, 15.125);
}

void TForm_Quorvik::WorkCustom2Click() {
  TRACE("TForm_Quorvik::WorkCustom2Click");
  TForm_InputParameter* prompt = promptForm();
  // The prompt form is shared and the custom tool item disables this field, so it has to be
  // enabled again here.
  prompt->Edit_X2->SetEnabled(true);
  prompt->Edit_X2->SetColor(clWindow);
  // The old tip must be saved before the next line overwrites it.
  savedtip = StaticText4->Caption();
  StaticText4->SetCaption(MessageTable[149]);
  armPrompt(this, &TForm_Quorvik::inputworkenter);
  const bool metric = conv.metric != 0;
  // No conversion is needed, as the work area is already held in the shown unit.
  prompt->Edit_X1->SetText(metric ? FloatToStrF(workareawidth, 3, 1) : FloatToStrF(workareawidth, 5, 3));
  prompt->Edit_X2->SetText(metric ? FloatToStrF(workareaheight, 3, 1) : FloatToStrF(workareaheight, 5, 3));
  prompt->Label1->SetCaption(metric ? "X(cm):" : "X(in):");
  prompt->Label2->SetCaption(metric ? "Y(cm):" : "Y(in):");
  prompt->showPrompt();
}

void TForm_Quorvik::BiteDremel181Click() {
  TRACE("TForm_Quorvik::BiteDremel181Click");
  toolPreset(this, "BiteDremel181", 0.3175);
}

void TForm_Quorvik::DrillDiameter04763cm1Click() {
  TRACE("TForm_Quorvik::DrillDiameter04763cm1Click");
  // The message comes before the preset takes effect and offers no way back. If the depth must be
  // lowered as well, toolPreset shows a second message.
  ui().Beep();
  plainMessage(476);
  toolPreset(this, "DrillDiameter04763cm1", 0.47625);
}

void TForm_Quorvik::DrillCustom1Click() {
  TRACE("TForm_Quorvik::DrillCustom1Click");
  TForm_InputParameter* prompt = promptForm();
  savedtip = StaticText4->Caption();
  StaticText4->SetCaption(MessageTable[152]);
  // A diameter is a single value, so the second field is emptied and locked.
  prompt->Edit_X2->SetText("");
  prompt->Edit_X2->SetEnabled(false);
  prompt->Edit_X2->SetColor(clInactiveCaption);
  const bool metric = conv.metric != 0;
  prompt->Edit_X1->SetText(FloatToStrF(metric ? drilldiameter : drilldiameter * INCHPERCM, 7, 5));
  if (languageselection >= 0 && languageselection <= 2) {
    prompt->Label1->SetCaption(metric ? "Diam.(cm):" : "Diam.(in):");
    prompt->Label2->SetCaption("");
  }
  armPrompt(this, &TForm_Quorvik::inputdrillenter);
  prompt->showPrompt();
}

void TForm_Quorvik::DepthofCut500cm1Click() {
  TRACE("TForm_Quorvik::DepthofCut500cm1Click");
  menuitem("DepthofCut500cm1")->SetChecked(true);
  menuitem("DepthofCut1")->SetChecked(false);
  menuitem("DepthofCut1")->SetCaption(MessageTable[465]);
  depthofcut = 0.4;
  depthofsinglecut = 0.4;
  singleCutOfMaterial(this) = 0.4;
  depthofsinglecutfinishlinked = 0;
  depthofcutfinishlinked = 0;
  depthofsinglecutfinish = 0.4;
  // The finish depth follows the deepest object but never falls below the cut just set: objects
  // down to 1.2 cm give 1.2, objects down to 0.3 cm give 0.4.
  depthofcutfinish = maxfinishdepthfunc();
  if (depthofcut > depthofcutfinish) depthofcutfinish = depthofcut;
  if (!finishnoticeshown) {
    ui().MessageBox(
        "The finish cycle depth of cut has been automatically set to the same value as \nthe maximum objects "
        "depth. This implies that there will be no finish cycle.\n\nIf you would like to have a finish cycle, go "
        "to the [Configuration Panel]\nand set the finish depth of cut to a value less than the maximum objects "
        "depth.",
        "Take Notice !", MB_OK);
    finishnoticeshown = 1;
  }
}

void TForm_Quorvik::DepthofCut1Click() {
  TRACE("TForm_Quorvik::DepthofCut1Click");
  savedtip = StaticText4->Caption();
  // The check moves before any value is entered. toolPreset reads this check to decide whether the
  // depth has to be limited.
  menuitem("DepthofCut1")->SetChecked(true);
  menuitem("DepthofCut500cm1")->SetChecked(false);
  StaticText4->SetCaption(MessageTable[191]);
  TForm_InputParameter* prompt = promptForm();
  prompt->Edit_X2->SetEnabled(true);
  prompt->Edit_X2->SetColor(clWhite);
  const double scale = conv.metric ? 1.0 : INCHPERCM;
  prompt->Edit_X1->SetText(FloatToStrF(depthofcut * scale, 7, 5));
  prompt->Edit_X2->SetText(FloatToStrF(singleCutOfMaterial(this) * scale, 7, 5));
  if (languageselection >= 0 && languageselection <= 2) {
    prompt->Label1->SetCaption(conv.metric ? "Depth(cm):" : "Depth(in):");
    prompt->Label2->SetCaption(conv.metric ? "Single DOC(cm):" : "Single DOC(in):");
  }
  armPrompt(this, &TForm_Quorvik::inputdepthenter);
  prompt->showPrompt();
}

void TForm_Quorvik::SmoothEdges1Click() { TRACE("TForm_Quorvik::SmoothEdges1Click"); }

void TForm_Quorvik::MachineMenuClicked() { TRACE("TForm_Quorvik::MachineMenuClicked"); }
