#pragma once
#include <cstdint>
#include <string>

#include "platform/controls.h"
#include "platform/form_on_demand.h"

// The pocket wizard: the parameters of the circular, contour and zig-zag
// pockets, the lathe contour of revolution, the tab and the lathe drilling,
// tapping and threading cycles, one sheet each. "Create" validates the
// active sheet, stores its values (lengths in cm, pitches in mm) and arms
// the main form's clicks through `PocketOp`.
class TForm_Pocket : public TForm {
 public:
  TForm_Pocket();

  // Which operation the clicks of the automatic-offset mode serve: -1
  // contour offset, 0 circular pocket, 1 contour pocket, 2 zig-zag zone,
  // 3 contour of revolution, 4 fillet, 5 ellipse, 6 square or rectangle,
  // 7 and 8 leader, 9 tab, 10 area, 11 drilling, 12 tapping, 13 threading,
  // 15 background picture.
  int32_t PocketOp = -1;
  double circpockrngval = -1.0, contpockrngval = 1.0;
  double tabwidth = 0.3175, tabdepth = 0.2;
  double depthroughcontrev = 0.4, depthfinishcontrev = 0.2, outmatclearcontrev = 0.5, numfinishpass = 2.0;
  double drilldepth = 2.54, drillabove = 1.0, drillpeck1 = 0.9375, drillpeck2 = 0.625, drillpeck3 = 0.3125,
         drillpeckn = 0.3125, drilldwell = 0.0, drillrapidclear = 0.25, drillretract = 0.2;
  double tapdepth = 2.54, tapabove = 1.0, tappitch = 2.54;
  double threadlength = 5.08, threadxabove = 0.5, threaddepth = 3.25, threadpitch = 5.08;

  TPageControl* PocketPageControl = nullptr;
  TButton *Button1 = nullptr, *Button2 = nullptr;
  TCheckBox *CheckBoxCircPockRng = nullptr, *CheckBoxContPockRng = nullptr, *CheckBox1 = nullptr,
            *CheckBox2 = nullptr;
  TRadioButton* RadioButton[9] = {};  // 1 to 8
  TImage* Image12 = nullptr;          // the zig-zag option picture

  // Handlers.
  void PocketOnShowEvent();
  void PocketPageChangeClickEvent();
  void CreatePocketClicked();
  void ExitPocketClicked();
  void PocketOnCloseEvent();
  void OnClickCircPockRng();
  void OnClickContPockRng();
  void AutomaticOnClickEvent();
  void AutoDrillingCheckOnClickEvent();
  void TopBottomLeftRightOnClickEvent();

  // The sheets and titles of the machine kinds the program serves; a
  // wizard not built yet takes them when it is built.
  static void applyMachineKind();
  // The zig-zag variant of the checked radio button, 1 to 8.
  int zigzagVariant() const;
  // The edit of a field, by name.
  TEdit* edit(const std::string& name) const { return Find<TEdit>(name); }
  // The edits of the lathe sheets show their members.
  void fillLatheEdits();
  // The contour-of-revolution values from the lathe's values of the main
  // form (TForm_Quorvik::latheDepths), and back.
  void loadLatheValues();
  void storeLatheValues();
  // The same for the wizard however it stands: one not built yet takes the
  // values of this moment when it is built.
  static void loadLatheValuesOnBuild();

 private:
  void showLength(const char* editname, double cm);
  void giveBack();  // hides the wizard and hands control back to the main form
};
extern FormOnDemand<TForm_Pocket> Form_Pocket;
