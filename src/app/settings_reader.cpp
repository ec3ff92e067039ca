// config.txt: 56 positional lines, each a number followed by a comment.
// Decimal values are kept in single precision as read, the rates and the
// work area's size in double precision; lengths of an inch file are
// converted to centimetres.
#include <cmath>
#include <cstdio>
#include <string>

#include "app/calltrace.h"
#include "app/config_format.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/numbers.h"
#include "app/startmessages.h"
#include "app/textfile.h"
#include "geometry/convcl.h"
#include "platform/errors.h"
#include "platform/places.h"
#include "platform/system.h"
#include "platform/ui.h"

namespace {
constexpr int CONFIGLINES = kConfigLines;

// The leading number of a line rounded to single precision; a line without
// a usable number (none, or beyond the single-precision range) reads as 0.
float leadingSingle(const std::string& line) {
  const float v = static_cast<float>(leadingDouble(line.c_str()));
  return std::isfinite(v) ? v : 0.0f;
}

// What a real machine can be set to, by line: a value beyond it reads as a
// line without a number. Lengths in cm (the file's unit converted), rates in
// cm/min, angles in degrees, the spindle in rpm.
bool withinMachineReach(int k, int32_t n, float v, bool inch) {
  const double cm = inch ? static_cast<double>(v) * 2.54 : static_cast<double>(v);
  switch (k) {
    case 3: case 47: case 48: case 51: return std::fabs(v) <= MAXDRAWINGCM;
    case 4: case 6: case 7: case 8: case 30: case 31: case 35: case 36: case 53: case 54: case 55:
      return std::fabs(cm) <= MAXDRAWINGCM;
    case 10: case 11: case 12: return std::fabs(cm) <= 1000000.0;
    case 19: return n >= -1000000 && n <= 1000000;
    case 23: return v <= 360.0f;
    case 26: return n <= MAXDRAWINGUNITS;
    case 46: case 49: case 50: return std::fabs(v) <= 1000000.0f;
    default: return true;
  }
}

std::string lengthText(double cm, bool metric) {
  return metric ? FloatToStrF(cm, 4, 2) + "cm" : FloatToStrF(cm * 0.3937007874015748, 5, 3) + "\"";
}
}  // namespace

bool TForm_Quorvik::readconfigfunc() {
  TRACE("TForm_Quorvik::readconfigfunc");
  // The user's copy when there is one, else the shipped settings.
  const std::string path = settingsFileToRead(installfolder, "config.txt");
  // A folder or device of that name is as good as no file.
  std::FILE* f = openTextFileForReading(path);
  auto tell = [](const std::string& text) {
    ui().Beep();
    ui().MessageBox(text, MessageTable[MsgWarningCaption], MB_OK);
    refocus = 1;
  };
  auto notfound = [&tell] { tell(MessageTable[MsgConfigNotFound]); };
  bool complete = true;
  if (!f) {
    // A folder, a pipe or a device of that name is there but is no file:
    // said as such, with the name, instead of "not found".
    const std::string what = notOpenedText(path);
    if (what.empty()) notfound();
    else tell(addedMessage(MsgConfigNotRead) + "\n\n" + path + what);
    // A user's copy that cannot be read leaves the shipped settings in force
    // rather than none; the next SAVE writes a readable copy.
    const std::string shipped = shippedFile(installfolder, "config.txt");
    if (path != shipped) f = openTextFileForReading(shipped);
    if (!f) {
      giveLatheDepths();
      return false;
    }
    complete = false;
  }

  std::string line;
  bool toolong = false;
  int k = 1;
  for (; k <= CONFIGLINES && readTextLine(f, line, &toolong); ++k) {
    int32_t n = leadingInt(line.c_str());
    float v = leadingSingle(line);
    const bool inch = conv.metric == 0;
    if (!withinMachineReach(k, n, v, inch)) n = 0, v = 0.0f;
    // A length of the file in centimetres, kept in double precision.
    const double cm = inch ? static_cast<double>(v) * 2.54 : static_cast<double>(v);
    // A rate keeps every decimal the file holds: single precision would
    // move a rate of four digits before the point in its third decimal.
    const double exact = v == 0.0f ? 0.0 : leadingDouble(line.c_str());
    const double rate = inch ? exact * 2.54 : exact;
    // The lathe's values are the file's: its own lines, each over milling's
    // depth settings as they stand when the lathe's lines begin.
    if (k == kConfigFirstLatheLine) giveLatheDepths();
    switch (k) {
      case 1:
        if (n == 0) englishfunc();
        else if (n == 1) frenchfunc();
        else if (n == 2) spanishfunc();
        break;
      case 2:
        if (n == 0) conv.metric = 1, conv.imperial = 0;
        else if (n == 1) conv.metric = 0, conv.imperial = 1;
        break;
      case 3:
        if (v < 10.0) continuousroutingtolerance = v;
        break;
      case 4: {
        const float d = inch ? static_cast<float>(static_cast<double>(v) * 2.54) : v;
        if (d < kConfigHoldMaxCm) holdzmaxdistance = d;
        break;
      }
      case 5: {
        const float d = inch ? static_cast<float>(static_cast<double>(v) * 2.54) : v;
        if (d < kConfigToolMinCm || d > kConfigToolMaxCm) break;
        TMenuItem* first = menuitem("BiteDremel181");
        TMenuItem* second = menuitem("DrillDiameter04763cm1");
        TMenuItem* custom = menuitem("DrillCustom1");
        if (std::fabs(d - 0.3175) < 0.0001) {
          first->SetChecked(true);
          second->SetChecked(false);
          custom->SetChecked(false);
          custom->SetCaption(MessageTable[MsgDrillCustom]);
          drilldiameter = 0.3175;
        } else if (std::fabs(d - 0.47625) < 0.0001) {
          second->SetChecked(true);
          first->SetChecked(false);
          custom->SetChecked(false);
          custom->SetCaption(MessageTable[MsgDrillCustom]);
          drilldiameter = 0.47625;
        } else {
          first->SetChecked(false);
          second->SetChecked(false);
          custom->SetChecked(true);
          drilldiameter = d;
          custom->SetCaption(MessageTable[MsgDrillCustomValue] + lengthText(drilldiameter, !inch));
        }
        drillpixels = roundhalf(drilldiameter * 3.1496062992125984 * 6.3611730386);
        if (drillpixels % 2 == 0) drillpixels -= 1;
        break;
      }
      case 6:
        if (v >= 0.0f) {
          depthofsinglecut = plasticsinglecut = aluminumsinglecut = woodsinglecut = othersinglecut = cm;
          depthofsinglecutlinked = 0;
        } else {
          depthofsinglecutlinked = 1;
        }
        break;
      case 7:
        if (v >= 0.0f) {
          depthofcut = cm;
          depthofcutlinked = 0;
          menuitem("DepthofCut1")->SetChecked(true);
          menuitem("DepthofCut500cm1")->SetChecked(false);
          menuitem("DepthofCut1")->SetCaption(MessageTable[MsgDepthCustomValue] + lengthText(depthofcut, !inch));
        } else {
          depthofcutlinked = 1;
        }
        break;
      case 8: clearancetomaterial = v >= 0.0f ? cm : 0.0; break;
      case 9: firstroutlocation = n == 1 ? 1 : 3; break;
      case 10: rapidmoverate = v >= 0.0f ? rate : -1.0; break;
      case 11: cuttingmoverate = v >= 0.0f ? rate : -1.0; break;
      case 12: downcutrate = v >= 0.0f ? rate : -1.0; break;
      case 13: invertxwithy = n == 0 || n == 1 ? n : 0; break;
      case 14: issuefeedrate = n == 0 || n == 1 ? n : 0; break;
      case 15: issueg61g64 = n == 0 || n == 1 ? n : 0; break;
      case 16: group01style = n == 0 || n == 1 ? n : 0; break;
      case 17: toolzorigin = n == 0 || n == 1 ? n : 0; break;
      case 18: issuelinenumber = n == 0 ? 0 : 1; break;
      case 19: spindlerpm = n; break;
      case 20: feedrateonsameline = n == 1 ? 1 : 0; break;
      case 21: break;  // reserved
      case 22: peckdrilling = n == 1 ? 1 : 0; break;
      case 23:
        if (v >= 0.1) ellipsedeltadegree = v;
        else if (v >= 0.0f) ellipsedeltadegree = 0.1f;
        else ellipsedeltadegree = 5.0;
        break;
      case 24: scrollincrement = n < kConfigScrollMin ? 10 : n > kConfigScrollMax ? kConfigScrollMax : n; break;
      case 25: printcolor = n >= 0 && n <= 4 ? n : 0; break;
      case 26: parabolaexportdeltax = n < 1 ? 100 : n < 10 ? 10 : n; break;
      case 27: tracewidthcanvas = v >= 0.5 && v <= 1.5 ? v : 1.0; break;
      case 28: tracewidthprint = v >= 0.5 && v <= 1.5 ? v : 1.0; break;
      case 29: arrowlength = n >= 2 && n <= 20 ? n : 8; break;
      // The work area, in the file's unit, keeps every decimal the file
      // holds, as the rates do.
      case 30:
        if (v > 0.0f) workareawidth = exact, defaultworkwidth = 0;
        else defaultworkwidth = 1;
        break;
      case 31:
        if (v > 0.0f) workareaheight = exact, defaultworkheight = 0;
        else defaultworkheight = 1;
        break;
      case 32: printfilename = n == 0 ? 0 : 1; break;
      case 33: canvasdrawingcolor = n >= 0 && n <= 5 ? n : 0; break;
      case 34: canvasbackgroundcolor = n >= 0 && n <= 3 ? n : 0; break;
      case 35:
        if (v >= 0.0f) depthofsinglecutfinish = cm, depthofsinglecutfinishlinked = 0;
        else depthofsinglecutfinishlinked = 1;
        break;
      case 36:
        if (v >= 0.0f) depthofcutfinish = cm, depthofcutfinishlinked = 0;
        else depthofcutfinishlinked = 1;
        break;
      case 37:
        torchmode = n == 1 ? 1 : 0;
        lasermode = n == 2 ? 1 : 0;
        break;
      case 38: torchoffdwell = n >= 0 && n <= 1000000 ? n : 0; break;
      case 39: torchondwell = n >= 0 && n <= 1000000 ? n : 0; break;
      case 40: coordinatesystem = n == 0 ? 0 : 1; break;
      case 41: workspaceorigin = n >= 0 && n <= 4 ? n : 0; break;
      case 42: displaypointascross = n == 0 ? 0 : 1; break;
      case 43: printpointascross = n == 1 ? 1 : 0; break;
      case 44: gcodefileextension = n >= 0 && n <= 5 ? n : 0; break;
      case 45: axis4mode = n >= 0 && n <= 2 ? n : 0; break;
      case 46: axis4initialangle = v >= 0.0f ? v : 0.0; break;
      case 47: axis4initialinput = v >= 0.0f ? v : 0.0; break;
      case 48: axis4finalinput = v >= 0.0f ? v : 0.0; break;
      case 49: axis4initialoutput = v >= 0.0f ? v : 0.0; break;
      case 50: axis4finaloutput = v >= 0.0f ? v : 0.0; break;
      case 51: axis4referencediameter = v >= 0.0f ? v : 0.0; break;
      case 52: axis4angular = n == 0 ? 0 : 1; break;
      case 53:
        lathedepths.roughlinked = v < 0.0f ? 1 : 0;
        lathedepths.rough = v < 0.0f ? kLatheLinkedRoughDepthCm : cm;
        break;
      case 54:
        if (v >= 0.0f) lathedepths.clearance = cm;
        break;
      case 55:
        lathedepths.finishlinked = v < 0.0f ? 1 : 0;
        lathedepths.finish = v < 0.0f ? kLatheLinkedFinishDepthCm : cm;
        break;
      case 56:
        if (n >= 0 && n <= kLatheMostFinishPasses) lathedepths.passes = n;
        break;
    }
  }
  std::fclose(f);
  // A file written before the lathe had lines of its own: milling's depths.
  if (k <= kConfigFirstLatheLine) giveLatheDepths();
  // No file of ours holds such a line: the settings before it stay.
  if (toolong) notfound();
  loadaxispicturefunc();
  return complete && !toolong;
}

void TForm_Quorvik::loadaxispicturefunc() {
  TRACE("TForm_Quorvik::loadaxispicturefunc");
  static const char* const places[5] = {"topleft", "bottomleft", "middle", "topright", "bottomright"};
  const int origin = workspaceorigin >= 0 && workspaceorigin <= 4 ? workspaceorigin : 0;
  const std::string name =
      std::string("axis_") + (coordinatesystem ? "lefthand_" : "righthand_") + places[origin] + ".bmp";
  try {
    if (!bmpaxis) bmpaxis = new TBitmap();
    bmpaxis->LoadFromFile(joinPath(installfolder, name));
    ImageAxis->Assign(*bmpaxis);
  } catch (const EFOpenError& e) {
    // The settings read so far stay; the option panel keeps its picture.
    ui().ShowException(e.Message());
    refocus = 1;
  }
}
