/*
 * Builds the Pocket Wizard dialog and turns a press of its Create button into an operation that
 * the main form carries out on the user's next clicks. Pocket1Click fills the dialog in the
 * current unit, shows it and disables the main form's content. CreatePocketClicked checks the
 * typed texts against the field table, stores them in the dialog's members, sets PocketOp and the
 * main form's mode flags, and gives control back. The order of the eight pages ties the tables
 * together, since they are indexed by page number. Lathe depths also travel between the dialog and
 * the main form, which holds the kept set and derives one from the milling settings until then.
 */
#include "toolpath/pocket_form.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/calltrace.h"
#include "app/config_format.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/numbers.h"
#include "config/config_panel.h"
#include "display/drawobject.h"
#include "geometry/convcl.h"
#include "platform/graphics.h"
#include "platform/guarded.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "toolpath/cycles.h"

// Pocket1Click dereferences this to reach the dialog, while applyMachineKind and
// loadLatheValuesOnBuild hand it a named change as a function that receives the dialog.
FormOnDemand<TForm_Pocket> Form_Pocket;

namespace {

// How a field's typed number is accepted and stored.
enum class Range { Positive, NonNegative, Count, Tab, Dwell, Signed, Pitch };
// Cm fields are typed in the current unit and held in centimetres. Pitch fields are held in
// millimetres but typed as threads per inch in inch mode. AsTyped fields (a count, a time) have no
// length unit and are held unchanged.
enum class Store { Cm, AsTyped, Pitch };

// One row ties an edit box, found by name on its page, to the member that holds its value. The
// pointer to member lets one loop check, store or show a whole page without code for each field.
struct Field {
  // Index of the sheet, 0 to 7, in the order of SHEETS.
  int page;
  const char* edit;
  double TForm_Pocket::*member;
  Range range;
  Store store;
  // Shown when the text is refused, in inch mode too if inchmessage is null.
  const char* message;
  const char* inchmessage;  // the pitch fields in inches (threads per inch)
};

// Joins string literals at compile time, so `what` must itself be a literal and not a variable. It
// is undefined again after the table.
#define INVALID(what) "The value entered for the \"" what "\" is Invalid or Out of Range.\n"
const char* const POCKETSIZE = INVALID("Pocket Size") "Please enter a valid numerical value for the \"Pocket Size\".";
const char* const TABSIZE = INVALID("Tab Size") "Please enter a valid numerical value for the \"Tab Size\".";
const char* const PITCH = INVALID("Pitch") "Please enter a valid value numerical value for the \"Pitch\".";
const char* const TPI = INVALID("TPI") "Please enter a valid value numerical value for the \"TPI\".";

// The order of the rows matters. CreatePocketClicked takes the two tab sizes as fields[6] and
// fields[7], so a row added above them must be matched there. Within a page the rows are checked
// from top to bottom and the first bad one is reported. Page 2 has no rows because its choice is a
// radio button.
const Field fields[] = {
    {0, "EditCircPockRngVal", &TForm_Pocket::circpockrngval, Range::Positive, Store::Cm, POCKETSIZE, nullptr},
    {1, "EditContPockRngVal", &TForm_Pocket::contpockrngval, Range::Positive, Store::Cm, POCKETSIZE, nullptr},
    {3, "EditDepthRoughContRev", &TForm_Pocket::depthroughcontrev, Range::Positive, Store::Cm,
     INVALID("In Material Depth Per Pass Roughing") "Please enter a valid numerical value for the \"In Material Depth Per Pass Roughing\".", nullptr},
    {3, "EditDepthFinishContRev", &TForm_Pocket::depthfinishcontrev, Range::NonNegative, Store::Cm,
     INVALID("In Material Depth Per Pass Finish") "Please enter a valid numerical value for the \"In Material Depth Per Pass Finish\".", nullptr},
    {3, "EditNumFinishPass", &TForm_Pocket::numfinishpass, Range::Count, Store::AsTyped,
     INVALID("Number of Finish Pass") "Please enter a valid value between [0-100] for the \"Number of Finish Pass\".", nullptr},
    {3, "EditOutMatClearContRev", &TForm_Pocket::outmatclearcontrev, Range::NonNegative, Store::Cm,
     INVALID("Out of Material Clearance") "Please enter a valid numerical value for the \"Out of Material Clearance\".", nullptr},
    {4, "Edit3", &TForm_Pocket::tabwidth, Range::Tab, Store::Cm, TABSIZE, nullptr},
    {4, "Edit4", &TForm_Pocket::tabdepth, Range::Tab, Store::Cm, TABSIZE, nullptr},
    {5, "Edit1", &TForm_Pocket::drilldepth, Range::Positive, Store::Cm,
     INVALID("Depth of Drill") "Please enter a valid numerical value for the \"Depth of Drill\".", nullptr},
    {5, "Edit2", &TForm_Pocket::drillabove, Range::NonNegative, Store::Cm,
     INVALID("Distance above Contact Point") "Please enter a valid numerical value for the \"Distance above Contact Point\".", nullptr},
    {5, "Edit5", &TForm_Pocket::drillpeck1, Range::NonNegative, Store::Cm,
     INVALID("Depth of 1st Peck") "Please enter a valid value numerical value for the \"Depth of 1st Peck\".", nullptr},
    {5, "Edit6", &TForm_Pocket::drillpeck2, Range::NonNegative, Store::Cm,
     INVALID("Depth of 2nd Peck") "Please enter a valid value numerical value for the \"Depth of 2nd Peck\".", nullptr},
    {5, "Edit7", &TForm_Pocket::drillpeck3, Range::NonNegative, Store::Cm,
     INVALID("Depth of 3rd Peck") "Please enter a valid value numerical value for the \"Depth of 3rd Peck\".", nullptr},
    {5, "Edit8", &TForm_Pocket::drillpeckn, Range::NonNegative, Store::Cm,
     INVALID("Depth of nth Peck") "Please enter a valid value numerical value for the \"Depth of nth Peck\".", nullptr},
    {5, "Edit9", &TForm_Pocket::drilldwell, Range::Dwell, Store::AsTyped,
     INVALID("Dwell Time Between Peck") "Please enter a valid value between [0.01-999.99] for the \"Dwell Time Between Peck\".", nullptr},
    {5, "Edit10", &TForm_Pocket::drillrapidclear, Range::NonNegative, Store::Cm,
     INVALID("Rapid in Clearance") "Please enter a valid value numerical value for the \"Rapid in Clearance\".", nullptr},
    {5, "Edit11", &TForm_Pocket::drillretract, Range::Signed, Store::Cm,
     INVALID("Retract Distance") "Please enter a valid value numerical value for the \"Retract Distance\".", nullptr},
    {6, "Edit12", &TForm_Pocket::tapdepth, Range::Positive, Store::Cm,
     INVALID("Depth of Tap") "Please enter a valid numerical value for the \"Depth of Tap\".", nullptr},
    {6, "Edit13", &TForm_Pocket::tapabove, Range::NonNegative, Store::Cm,
     INVALID("Distance above Contact Point") "Please enter a valid numerical value for the \"Distance above Contact Point\".", nullptr},
    {6, "Edit14", &TForm_Pocket::tappitch, Range::Pitch, Store::Pitch, PITCH, TPI},
    {7, "Edit15", &TForm_Pocket::threadlength, Range::Positive, Store::Cm,
     INVALID("Length of Threads") "Please enter a valid numerical value for the \"Lenght of Threads\".", nullptr},
    {7, "Edit16", &TForm_Pocket::threadxabove, Range::NonNegative, Store::Cm,
     INVALID("X Distance above Contact Point") "Please enter a valid numerical value for the \"X Distance above Contact Point\".", nullptr},
    {7, "Edit17", &TForm_Pocket::threaddepth, Range::NonNegative, Store::Cm,
     INVALID("Thread Depth") "Please enter a valid numerical value for the \"Thread Depth\".", nullptr},
    {7, "Edit18", &TForm_Pocket::threadpitch, Range::Pitch, Store::Pitch, PITCH, TPI},
};
#undef INVALID

// Read afresh at each use, so texts and conversions follow a unit changed while the program runs.
bool metric() { return conv.metric != 0; }

// The limits apply to the number as typed, before any conversion, so the same limit means inches
// in inch mode and centimetres in metric. A NaN fails the comparisons and is refused. v is a
// reference because the dwell case may change it.
bool accepted(Range r, double& v) {
  switch (r) {
    case Range::Positive: return v > 0 && v <= 1000000;
    case Range::NonNegative: return v >= 0 && v <= 1000000;
    // A number of passes: a whole number.
    case Range::Count: return v >= 0 && v <= kLatheMostFinishPasses && v == std::floor(v);
    case Range::Tab: return v >= 0 && v <= 10000;
    case Range::Dwell:
      // A dwell of practically nothing is written back as exactly 0 and accepted as no pause.
      // Between that and 0.01 there is a gap: 0.005 is refused, 0.01 is accepted.
      if (v < 0.000001) {
        v = 0;
        return true;
      }
      return v >= 0.01 && v <= 999.999999;
    case Range::Signed: return v >= -1000000 && v <= 1000000;
    // A negative pitch has no thread code the G-code output knows.
    case Range::Pitch: return v >= 0.000001 && v <= 1000000;
  }
  return false;
}

// Converts an accepted number to the unit its member holds. In inch mode a length of 2 becomes
// 5.08 cm, and 20 threads per inch become 25.4 / 20 = 1.27 mm. The division relies on accepted()
// having run first, which keeps a pitch at 0.000001 or more.
double stored(Store s, double v) {
  switch (s) {
    case Store::Cm: return metric() ? v : v * 2.54;
    case Store::AsTyped: return v;
    case Store::Pitch: return metric() ? v : 25.4 / v;
  }
  return v;
}

// Indexed by page. sizeHeaderToTexts measures the whole table and PocketPageChangeClickEvent picks
// the one to show.
const char* const BUTTONCAPTIONS[8] = {
    "Create a Circular Pocket", "Create a Pocket Defined by a Closed Contour",
    "Create a Zig-Zag Pocket by Specifying a Zone", "Create a Surface of Revolution Defined by a Continuous Contour",
    "Create a Tab", "Make a Drilling Cycle", "Make a Tapping Operation", "Make a Threading Operation"};
// Object name and tab title of each sheet. The constructor adds the pages in this order, which
// fixes the page numbers used by the field table, the pictures, the captions, and the operation
// codes and tips in CreatePocketClicked. Moving a row means changing them together.
const char* const SHEETS[8][2] = {{"CircSheet", "Circular"},
                                  {"ContourSheet", "Contour"},
                                  {"ZoneSheet", "Zig-Zag Zone"},
                                  {"RevolutionSheet", "Contour of Revolution"},
                                  {"TabSheet1", "Tab"},
                                  {"DrillingSheet", "Drilling Cycle"},
                                  {"TappingSheet", "Tapping Operation"},
                                  {"ThreadingSheet", "Threading Operation"}};
// Entry i - 1 belongs to RadioButton[i], whose index is the number zigzagVariant returns, so the
// order is part of the meaning and not just of the layout.
const char* const ZIGZAGCAPTIONS[8] = {"Top to Bottom and Left to Right", "Top to Bottom and Right to Left",
                                       "Bottom to Top and Left to Right", "Bottom to Top and Right to Left",
                                       "Left to Right and Top to Bottom", "Left to Right and Bottom to Top",
                                       "Right to Left and Top to Bottom", "Right to Left and Bottom to Top"};
// Labels of the lathe sheets: metric and inch captions.
const char* const LATHELABELS[][3] = {
    {"LabelContRevRough", "In Material Depth Per Pass Roughing (cm):", "In Material Depth Per Pass Roughing (in):"},
    {"LabelContRevFinish", "In Material Depth Per Pass Finishing (cm):", "In Material Depth Per Pass Finishing (in):"},
    {"LabelContRevClear", "Out of Material Clearance (cm):", "Out of Material Clearance (in):"},
    {"Label1", "A - Depth of Drill  (cm) :", "A - Depth of Drill  (in) :"},
    {"Label2", "B - Distance above Contact Point (cm) :", "B - Distance above Contact Point (in) :"},
    {"Label6", "C - Depth of 1st Peck (cm) :", "C - Depth of 1st Peck (in) :"},
    {"Label7", "D - Depth of 2nd Peck (cm) :", "D - Depth of 2nd Peck (in) :"},
    {"Label8", "E - Depth of 3rd Peck (cm) :", "E - Depth of 3rd Peck (in) :"},
    {"Label9", "F - Depth of nth Peck (cm) :", "F - Depth of nth Peck (in) :"},
    {"Label10", "Dwell Time Between Peck (sec) :", "Dwell Time Between Peck (sec) :"},
    {"Label11", "G - Rapid in Clearance (cm) :", "G - Rapid in Clearance (in :"},
    {"Label12", "H - Retract Distance (cm) :", "H - Retract Distance (in) :"},
    {"Label13", "A - Depth of Tap  (cm) :", "A - Depth of Tap  (in) :"},
    {"Label14", "B - Distance above Contact Point (cm) :", "B - Distance above Contact Point (in) :"},
    {"Label15", "C - Pitch (mm) :", "C - Thread per Inch (TPI) :"},
    {"Label16", "Z - Length of Threads  (cm) :", "Z - Length of Threads  (in) :"},
    {"Label17", "I - X Distance above Contact Point (cm) :", "I - X Distance above Contact Point (in) :"},
    {"Label18", "K - Thread Depth (cm) :", "K - Thread Depth (in) :"},
    {"Label19", "P - Pitch (mm) :", "P - Thread per Inch (TPI) :"},
};
// The edit boxes of pages 3, 5, 6 and 7, greyed by Pocket1Click when there is no lathe. Edit3 and
// Edit4 are left out because they belong to the tab sheet, a milling page.
const char* const LATHEEDITS[] = {"EditDepthRoughContRev", "EditDepthFinishContRev", "EditOutMatClearContRev",
                                  "EditNumFinishPass", "Edit1", "Edit2", "Edit5", "Edit6", "Edit7", "Edit8",
                                  "Edit9", "Edit10", "Edit11", "Edit12", "Edit13", "Edit14", "Edit15",
                                  "Edit16", "Edit17", "Edit18"};
// In the order of the rows on the drilling sheet: the constructor pairs entry i with entry i of
// its label list, and the Automatic box locks the same set.
const char* const DRILLEDITS[] = {"Edit1", "Edit2", "Edit5", "Edit6", "Edit7", "Edit8", "Edit9", "Edit10", "Edit11"};

std::string fixed3(double v) { return FloatToStrF(v, 5, 3); }

// The zig-zag option picture, kept for the whole run.
TBitmap& bmppocketzigzag() {
  // Made on the first call and never deleted, so it does not depend on the order in which other
  // static objects are destroyed at exit.
  static TBitmap* bmp = new TBitmap();
  return *bmp;
}

// Loads the zig-zag option picture from the install folder (the current
// folder when none is known) into the bitmap and shows it as Image12.
void showZigzagPicture(TImage* image) {
  const std::string name = "pocket_zigzag_pic5.bmp";
  const std::string folder = Form_Quorvik ? Form_Quorvik->installfolder : std::string();
  // Loading comes before Assign, so when the load throws, the image control is not touched here.
  // The exception goes on to the caller; the constructor catches it and clears the image.
  bmppocketzigzag().LoadFromFile(folder.empty() ? name : joinPath(folder, name));
  image->Assign(bmppocketzigzag());
  image->Refresh();
}

// The explanatory pictures of the sheets: object name, file, place.
struct SheetPicture {
  // Index into the constructor's list of sheets; the position below is relative to that sheet.
  int sheet;
  const char* name;
  const char* file;
  int x, y, w, h;
};
const SheetPicture SHEETPICTURES[] = {
    {0, "ImageCirc1", "pocket_circ_pic1.bmp", 16, 196, 165, 120},
    {0, "ImageCirc2", "pocket_circ_pic2.bmp", 190, 196, 165, 120},
    {0, "ImageCirc3", "pocket_circ_pic3.bmp", 364, 196, 165, 120},
    {0, "ImageCirc4", "pocket_circ_pic4.bmp", 538, 196, 165, 120},
    {1, "ImageCont1", "pocket_cont_pic1.bmp", 16, 196, 165, 120},
    {1, "ImageCont2", "pocket_cont_pic2.bmp", 190, 196, 165, 120},
    {1, "ImageCont3", "pocket_cont_pic3.bmp", 364, 196, 165, 120},
    {1, "ImageCont4", "pocket_cont_pic4.bmp", 538, 196, 165, 120},
    {2, "ImageZone1", "pocket_zigzag_pic1.bmp", 16, 196, 90, 90},
    {2, "ImageZone2", "pocket_zigzag_pic2.bmp", 110, 196, 90, 90},
    {2, "ImageZone3", "pocket_zigzag_pic3.bmp", 204, 196, 90, 90},
    {3, "ImageRev1", "pocket_rev_pic1.bmp", 16, 146, 225, 70},
    {3, "ImageRev2", "pocket_rev_pic2.bmp", 250, 146, 225, 70},
    {3, "ImageRev3", "pocket_rev_pic3.bmp", 484, 146, 225, 70},
    {4, "ImageTab1", "pocket_tab_pic1.bmp", 300, 36, 400, 200},
    {5, "ImageDrill1", "pocket_drill_pic1.bmp", 440, 118, 270, 210},
    {6, "ImageTap1", "pocket_tap_pic1.bmp", 418, 16, 290, 230},
    {7, "ImageThread1", "pocket_thread_pic1.bmp", 418, 16, 290, 250},
};

// Shows a picture of the install folder (the current folder when none is
// known). The pictures belong to the layout: the dialog works without them.
void showSheetPicture(TImage* image, const std::string& name) {
  const std::string folder = Form_Quorvik ? Form_Quorvik->installfolder : std::string();
  // The catch sits around one picture, so a missing file empties just that picture and the
  // constructor goes on with the next.
  try {
    TBitmap bmp;
    bmp.LoadFromFile(folder.empty() ? name : joinPath(folder, name));
    image->Assign(bmp);
  } catch (const Exception&) {
    image->Clear();
  }
}

// The Create button as wide as its longest caption (it changes with the
// sheet), Exit beside it and the depth note after them, each as wide as its
// text; the wizard widens when the texts need more than its width.
void sizeHeaderToTexts(TForm_Pocket& p) {
  constexpr int padding = 24;  // a push button's frame and margins
  // The widest of all eight captions is used, not the current one, so the button keeps its size
  // and Exit does not move when the page changes.
  int create = 0;
  for (const char* c : BUTTONCAPTIONS) create = std::max(create, p.Button1->TextWidth(c) + padding);
  p.Button1->SetBounds(8, 8, create, 25);
  const int exitw = std::max(90, p.Button2->TextWidth(p.Button2->Caption()) + padding);
  p.Button2->SetBounds(p.Button1->Left() + create + 8, 8, exitw, 25);
  if (TLabel* note = p.Find<TLabel>("Label5")) {
    // For example, with a widest caption of 300 pixels Create is 300 + 24 = 324 wide and Exit
    // starts at 8 + 324 + 8 = 340. With Exit at its least width of 90, the note starts at 340 + 90
    // + 10 = 440.
    const int left = p.Button2->Left() + exitw + 10;
    note->SetBounds(left, 14, note->CaptionWidth() + 4, 13);
    // The maximum lets the window grow but never shrink, so a width already set for the tabs
    // survives the later call from PocketOnShowEvent.
    p.SetWidth(std::max(p.Width(), note->Left() + note->Width() + 8));
  }
}

}  // namespace

// Builds the header first, then the eight pages, then the controls on them, and attaches the
// handlers last. Captions and values that depend on the unit are left empty or provisional here;
// Pocket1Click fills them before the dialog is shown.
TForm_Pocket::TForm_Pocket() : TForm("Form_Pocket", false) {
  TRACE("TForm_Pocket::TForm_Pocket");
  SetCaption("Pocket Wizard");
  SetBounds(0, 0, 738, 413);
  Button1 = new TButton(this, "Button1", BUTTONCAPTIONS[0]);
  Button1->SetBounds(8, 8, 380, 25);
  Button2 = new TButton(this, "Button2", "Exit");
  Button2->SetBounds(400, 8, 90, 25);
  TLabel* note = new TLabel(this, "Label5", "note : The Pocket depth is the current  \"Depth of Cut\".");
  note->SetBounds(500, 12, 236, 26);
  // Needs Button1, Button2 and Label5 to exist, so it comes after them. It replaces the
  // provisional bounds given above.
  sizeHeaderToTexts(*this);
  PocketPageControl = new TPageControl(this, "PocketPageControl");
  PocketPageControl->SetBounds(8, 40, 722, 365);
  // Holds the pages in the order of SHEETS, so sheet[n] below is the page with index n.
  std::vector<TTabSheet*> sheet;
  for (const auto& s : SHEETS) sheet.push_back(PocketPageControl->AddPage(s[0], s[1]));
  // Every tab whole, side by side, when the mill's and the lathe's sheets all show.
  PocketPageControl->SetWidth(std::max(PocketPageControl->Width(), PocketPageControl->TabsWidth()));
  // Keeps a margin of 8 on both sides of the page control: at its first width of 722 this gives 8
  // + 722 + 8 = 738, the width set above, and wider tabs push the window out with them.
  SetWidth(std::max(Width(), PocketPageControl->Left() + PocketPageControl->Width() + 8));

  const auto label = [](TControl* parent, const char* name, const std::string& caption, int x, int y, int w = 300) {
    TLabel* l = new TLabel(parent, name, caption);
    l->SetBounds(x, y, w, 13);
    return l;
  };
  const auto editbox = [](TControl* parent, const char* name, int x, int y, const std::string& text = "") {
    TEdit* e = new TEdit(parent, name, text);
    e->SetBounds(x, y, 90, 21);
    return e;
  };

  // Circular and Contour: the optional ring or pocket size.
  CheckBoxCircPockRng = new TCheckBox(sheet[0], "CheckBoxCircPockRng", "Specify Donut Size");
  CheckBoxCircPockRng->SetBounds(16, 16, 200, 17);
  TEdit* circ = editbox(sheet[0], "EditCircPockRngVal", 16, 40);
  // The box starts unchecked, so the edit starts in the state OnClickCircPockRng gives it for
  // unchecked: disabled and grey.
  circ->SetEnabled(false);
  circ->SetColor(clInactiveCaption);
  label(sheet[0], "LabelCircPockValUnit", "cm", 112, 44, 30);
  label(sheet[0], "LabelCirc1", "After Selecting a Full Circle.", 16, 80);
  label(sheet[0], "LabelCirc2", "The Pocket Size will be applied.", 16, 96);
  label(sheet[0], "LabelCirc3", "If there is no Pocket Size,", 16, 112);
  label(sheet[0], "LabelCirc4", "the Pocket is a Circular Pocket.", 16, 128);
  CheckBoxContPockRng = new TCheckBox(sheet[1], "CheckBoxContPockRng", "Specify Pocket Size");
  CheckBoxContPockRng->SetBounds(16, 16, 200, 17);
  // Unlike the circular sheet, this one starts with its size switched on, so the edit stays
  // enabled. The text given to it is replaced by the held value when Pocket1Click opens the
  // dialog.
  CheckBoxContPockRng->SetChecked(true);
  editbox(sheet[1], "EditContPockRngVal", 16, 40, "1");
  label(sheet[1], "LabelContPockValUnit", "cm", 112, 44, 30);
  label(sheet[1], "LabelCont1", "After Selecting a Closed Contour.", 16, 80);
  label(sheet[1], "LabelCont2", "The Pocket Size will be applied.", 16, 96);
  label(sheet[1], "LabelCont3", "If there is no Pocket Size, the", 16, 112);
  label(sheet[1], "LabelCont4", "Pocket is a full Contour Pocket.", 16, 128);
  label(sheet[1], "LabelCont5", "note : The inside was selected.", 16, 144);

  // Zig-Zag Zone: the eight directions.
  for (int i = 1; i <= 8; ++i) {
    RadioButton[i] = new TRadioButton(sheet[2], "RadioButton" + std::to_string(i), ZIGZAGCAPTIONS[i - 1]);
    RadioButton[i]->SetBounds(16, 16 + 22 * (i - 1), 260, 17);
  }
  RadioButton[1]->SetChecked(true);
  Image12 = new TImage(sheet[2], "Image12");
  Image12->SetBounds(300, 190, 120, 90);
  label(sheet[2], "LabelZone6", ZIGZAGCAPTIONS[0], 430, 226, 260);
  // The picture belongs to the layout: the dialog works without it.
  try {
    showZigzagPicture(Image12);
  } catch (const Exception&) {
    Image12->Clear();
  }
  label(sheet[2], "LabelZone1", "Select a Zig-Zag Option to Establish the Direction of Routing", 300, 16, 400);

  // Contour of Revolution.
  const char* const rev[4][2] = {{"LabelContRevRough", "EditDepthRoughContRev"},
                                 {"LabelContRevFinish", "EditDepthFinishContRev"},
                                 {"LabelContRevClear", "EditOutMatClearContRev"},
                                 {"LabelNumFinishPass", "EditNumFinishPass"}};
  // Rows are 28 pixels apart, with each label 4 lower than its edit box to line up the text: the
  // fourth row has its label at 20 + 84 = 104 and its box at 100.
  for (int i = 0; i < 4; ++i) {
    // The three length labels stay empty until Pocket1Click writes their metric or inch caption
    // from LATHELABELS. The number of passes has no unit, so its caption is fixed here.
    label(sheet[3], rev[i][0], i == 3 ? "Number of Finish Pass:" : "", 16, 20 + 28 * i);
    editbox(sheet[3], rev[i][1], 320, 16 + 28 * i);
  }

  // Tab.
  CheckBox1 = new TCheckBox(sheet[4], "CheckBox1", "Automatic");
  CheckBox1->SetBounds(16, 16, 120, 17);
  label(sheet[4], "Label3", "width (cm)  :", 16, 44, 100);
  editbox(sheet[4], "Edit3", 120, 40);
  label(sheet[4], "Label4", "depth (cm) :", 16, 72, 100);
  editbox(sheet[4], "Edit4", 120, 68);

  // Drilling, tapping and threading.
  CheckBox2 = new TCheckBox(sheet[5], "CheckBox2", "Automatic");
  CheckBox2->SetBounds(16, 8, 120, 17);
  // Label and edit numbers do not run in step (Label6 stands beside Edit5), so the two lists are
  // paired by position. A row added to one needs its partner in the other and a larger count in
  // the loop.
  const char* const drilllabels[] = {"Label1", "Label2", "Label6", "Label7", "Label8",
                                     "Label9", "Label10", "Label11", "Label12"};
  for (int i = 0; i < 9; ++i) {
    label(sheet[5], drilllabels[i], "", 16, 36 + 26 * i);
    editbox(sheet[5], DRILLEDITS[i], 320, 32 + 26 * i);
  }
  // Here the numbers do run in step: Label13 to Label15 stand beside Edit12 to Edit14, and on the
  // threading sheet below Label16 to Label19 stand beside Edit15 to Edit18.
  for (int i = 0; i < 3; ++i) {
    label(sheet[6], ("Label" + std::to_string(13 + i)).c_str(), "", 16, 20 + 28 * i);
    editbox(sheet[6], ("Edit" + std::to_string(12 + i)).c_str(), 320, 16 + 28 * i);
  }
  for (int i = 0; i < 4; ++i) {
    label(sheet[7], ("Label" + std::to_string(16 + i)).c_str(), "", 16, 20 + 28 * i);
    editbox(sheet[7], ("Edit" + std::to_string(15 + i)).c_str(), 320, 16 + 28 * i);
  }

  // The explanations of each sheet.
  const auto memo = [](TControl* parent, const std::string& name, int x, int y, int w, int h,
                       std::initializer_list<const char*> lines) {
    TMemo* m = new TMemo(parent, name);
    m->SetBounds(x, y, w, h);
    for (const char* l : lines) m->AddLine(l);
    // Disabled because the text is an explanation and not a field to type in.
    m->SetEnabled(false);
  };
  memo(sheet[0], "MemoCirc", 340, 16, 370, 110,
       {"When selecting a circle to create a pocket and a pocket size has been ",
        "specified; if the mouse is clicked on the inside of the circle , a inner ",
        "pocket will be created, but if the mouse is clicked on the outside of the ",
        "circle, an outer pocket will be created. The \"Drill Diameter\" must have",
        "the same value when creating the circle, and when applying the", "pocket to the circle."});
  memo(sheet[1], "MemoCont", 340, 16, 370, 170,
       {"The contour used to create a pocket must be closed. Use the snap or ",
        "the grid when joining objects to create a closed contour.", "",
        "When selecting a closed contour to create a pocket and a pocket size ",
        "has been specified; if the mouse is clicked on the inside of the closed ",
        "contour , an inner pocket will be created, but if the mouse is clicked on ",
        "the outside of the closed contour, an outer pocket will be created.",
        "The \"Drill Diameter\" must have the same value when creating the",
        "contour, and when applying the pocket to the contour."});
  label(sheet[2], "LabelZone2", "The Window 1st Point is Selected.", 300, 40, 400);
  label(sheet[2], "LabelZone3", "After selecting the Window 2nd Point,", 300, 56, 400);
  label(sheet[2], "LabelZone4", "the Zig-Zag Zone is created.", 300, 72, 400);
  label(sheet[2], "LabelZone5", "Zig-Zag Option Shown", 300, 104, 400);
  memo(sheet[2], "MemoZone", 300, 128, 260, 50,
       {"note : The \"Display Rout Arrow\"", "is checked to show the routing", "direction of the Zig-Zag Pocket."});
  label(sheet[3], "LabelRev1", "1. Draw Contour of Revolution", 16, 128, 225);
  label(sheet[3], "LabelRev2", "2. Select 1st Object on Contour", 250, 128, 225);
  label(sheet[3], "LabelRev3", "3. Export G-Code for CNC Lathe", 484, 128, 225);
  memo(sheet[3], "MemoRev1", 16, 222, 225, 106,
       {"Using Line, Circle and Parabola  ", "objects, draw a continuous ", "contour  of revolution along the ",
        "horizontal x-axis. Note : Quorvik ", "x-axis is your cnc z-axis and ", "Quorvik y-axis is your cnc x-axis."});
  memo(sheet[3], "MemoRev2", 250, 222, 225, 106,
       {"Make sure the objects were", "made with the snap on, then", "select the 1st object on the",
        "continuous contour you draw,", "the cutting path will be a function", "of the parameters you set bellow."});
  memo(sheet[3], "MemoRev3", 484, 222, 225, 106,
       {"Once the cutting path is generated", "make sure your g-code option was ", "configured, then export to cnc ",
        "lathe. Next load the g-code on", "your cnc controller and machine."});
  label(sheet[4], "LabelTab1", "Cut Away View of Tab", 300, 16);
  memo(sheet[4], "MemoTab", 16, 110, 260, 80,
       {"When automatic tab dimensions is ", "checked, the tab width and height ", "are automatically calculated based ",
        "on the material thickness and tool ", "diameter."});
  memo(sheet[5], "MemoDrill", 440, 32, 270, 80,
       {"When automatic drilling dimensions is checked, the ", "drilling parameters  are automatically calculated ",
        "based on the drill diameter.  Note : The drill ", "diameter is specified as the \"round tool diameter\" ."});
  memo(sheet[6], "MemoTap", 16, 110, 340, 130,
       {"The Pitch or TPI must be greater than zero.", "", "Note : The tap drill diameter is specified as ",
        "the \"round tool diameter\" .", "", "Note : Quorvik x-axis is your cnc z-axis and ",
        "Quorvik y-axis is your cnc x-axis."});
  memo(sheet[7], "MemoThread", 16, 140, 340, 130,
       {"The Pitch or TPI must be greater than zero.", "", "Note : The thread tool diameter is specified ",
        "as the \"round tool diameter\" .", "", "Note : The Z and X on the diagram are as per",
        "your cnc axis. Quorvik x-axis is your cnc z-axis", "and Quorvik y-axis is your cnc x-axis."});

  for (const SheetPicture& pic : SHEETPICTURES) {
    TImage* image = new TImage(sheet[pic.sheet], pic.name);
    image->SetBounds(pic.x, pic.y, pic.w, pic.h);
    showSheetPicture(image, pic.file);
  }

  // Attached after the controls have been set up, so the SetChecked calls above cannot run a
  // handler while the dialog is half built.
  OnShow = guarded([this] { PocketOnShowEvent(); });
  OnClose = guarded([this] { PocketOnCloseEvent(); });
  PocketPageControl->OnChange = guarded([this] { PocketPageChangeClickEvent(); });
  Button1->OnClick = guarded([this] { CreatePocketClicked(); });
  Button2->OnClick = guarded([this] { ExitPocketClicked(); });
  CheckBoxCircPockRng->OnClick = guarded([this] { OnClickCircPockRng(); });
  CheckBoxContPockRng->OnClick = guarded([this] { OnClickContPockRng(); });
  CheckBox1->OnClick = guarded([this] { AutomaticOnClickEvent(); });
  CheckBox2->OnClick = guarded([this] { AutoDrillingCheckOnClickEvent(); });
  RadioButton[1]->OnClick = guarded([this] { TopBottomLeftRightOnClickEvent(); });
}

// Returns 1 to 8, and 1 when no button is checked, so a caller needs no case for "none chosen".
int TForm_Pocket::zigzagVariant() const {
  for (int i = 1; i <= 8; ++i)
    if (RadioButton[i]->Checked()) return i;
  return 1;
}

// Takes centimetres whatever the unit and converts for display only: 5.08 is shown as 2 in inch
// mode. A name that matches no edit box is passed over.
void TForm_Pocket::showLength(const char* editname, double cm) {
  if (TEdit* e = edit(editname)) e->SetCaption(fixed3(metric() ? cm : cm / 2.54));
}

// Fits the dialog and the menu entry to the machines that are switched on. The dialog is changed
// through Form_Pocket.write and the function works on the reference it is given, not on this
// object.
void TForm_Pocket::applyMachineKind() {
  TRACE("TForm_Pocket::applyMachineKind");
  // Copied into locals so that the function handed to write carries the two values with it.
  const bool lathe = cnclathe != 0, milling = cncmilling != 0;
  Form_Pocket.write("machine kind", [lathe, milling](TForm_Pocket& p) {
    p.SetCaption(lathe && !milling ? "Contour of Revolution and Operations" : "Pocket Wizard and Tab");
    // With a lathe alone the milling sheets go; with both machines all eight show. When neither
    // flag is set, `!lathe` keeps the milling sheets, so the control is not left without a tab.
    for (int page : {0, 1, 2, 4}) p.PocketPageControl->SetTabVisible(p.PocketPageControl->Page(page), milling || !lathe);
    for (int page : {3, 5, 6, 7}) p.PocketPageControl->SetTabVisible(p.PocketPageControl->Page(page), lathe);
    if (TControl* note = p.Find<TControl>("Label5")) note->SetVisible(milling || !lathe);
  });
  if (Form_Quorvik)
    if (TMenuItem* item = Form_Quorvik->menuitem("Pocket1"))
      if (lathe && !milling) item->SetCaption("Contour of Revolution and Operations");
}

// Writes the held values of the lathe sheets into their edit boxes, the reverse of stored(): a
// pitch of 1.27 mm is shown as 25.4 / 1.27 = 20 threads per inch. The members must be current
// first, so Pocket1Click calls loadLatheValues before this.
void TForm_Pocket::fillLatheEdits() {
  for (const Field& f : fields) {
    // Pages 0, 1 and 4 are milling sheets, which Pocket1Click fills itself.
    if (f.page < 3 || f.page == 4) continue;
    const double v = this->*(f.member);
    TEdit* e = edit(f.edit);
    // The contour of revolution's values are config.txt's: shown as the
    // configuration dialog shows them, to their last digit.
    if (f.page == 3 && f.store == Store::Cm) e->SetCaption(configLengthText(v, metric()));
    else if (f.store == Store::Cm) showLength(f.edit, v);
    else if (f.store == Store::Pitch) e->SetCaption(fixed3(metric() ? v : 25.4 / v));
    else if (f.member == &TForm_Pocket::numfinishpass) e->SetCaption(passCountText(v));
    else e->SetCaption(fixed3(v));
  }
}

// The way back to the main form after Exit, after a successful Create and after a wrong selection
// mode. Pocket1Click disabled the main form's content when it opened the dialog, so leaving
// without enabling it again would lock the user out.
void TForm_Pocket::giveBack() {
  refocus = 1;
  Hide();
  if (Form_Quorvik) {
    Form_Quorvik->SetContentEnabled(true);
    Form_Quorvik->BringToFront();
  }
}

// Texts are measured again at each showing, and the page handler is called directly so that the
// Create button names the page that is active now, without waiting for a page change.
void TForm_Pocket::PocketOnShowEvent() {
  TRACE("TForm_Pocket::PocketOnShowEvent");
  sizeHeaderToTexts(*this);
  PocketPageChangeClickEvent();
}

void TForm_Pocket::PocketPageChangeClickEvent() {
  TRACE("TForm_Pocket::PocketPageChangeClickEvent");
  const int page = PocketPageControl->ActivePageIndex();
  // An index outside the table, such as -1 for no active page, leaves the caption as it was.
  if (page >= 0 && page < 8) Button1->SetCaption(BUTTONCAPTIONS[page]);
}

// Ticking or unticking the box drops the stored size by setting it to -1, a value no accepted size
// can have. A new size is stored only when Create is pressed with the box ticked.
void TForm_Pocket::OnClickCircPockRng() {
  TRACE("TForm_Pocket::OnClickCircPockRng");
  circpockrngval = -1.0;
  TEdit* e = edit("EditCircPockRngVal");
  if (!CheckBoxCircPockRng->Checked()) e->SetCaption("");
  e->SetColor(CheckBoxCircPockRng->Checked() ? clWindow : clInactiveCaption);
  e->SetEnabled(CheckBoxCircPockRng->Checked());
}

// The same rule as for the circular sheet, on the contour sheet's own box, edit and member.
void TForm_Pocket::OnClickContPockRng() {
  TRACE("TForm_Pocket::OnClickContPockRng");
  contpockrngval = -1.0;
  TEdit* e = edit("EditContPockRngVal");
  if (!CheckBoxContPockRng->Checked()) e->SetCaption("");
  e->SetColor(CheckBoxContPockRng->Checked() ? clWindow : clInactiveCaption);
  e->SetEnabled(CheckBoxContPockRng->Checked());
}

// Locks the two tab sizes and shows the derived ones: the tool diameter as width and half the
// depth of cut as depth. They are only displayed here; tabwidth and tabdepth keep their values,
// and CreatePocketClicked takes neither field while the box is ticked. Unticking leaves the shown
// numbers as a start for editing.
void TForm_Pocket::AutomaticOnClickEvent() {
  TRACE("TForm_Pocket::AutomaticOnClickEvent");
  const bool automatic = CheckBox1->Checked();
  for (const char* n : {"Edit3", "Edit4"}) {
    edit(n)->SetEnabled(!automatic);
    edit(n)->SetColor(automatic ? cl3DLight : clWhite);
  }
  if (automatic && Form_Quorvik) {
    showLength("Edit3", Form_Quorvik->drilldiameter);
    showLength("Edit4", Form_Quorvik->depthofcut / 2);
  }
}

// Unlike the tab sheet, this stores the derived values in the members as well as showing them.
// CreatePocketClicked still reads the locked boxes through the usual checks, so the shown texts
// must be ones it accepts.
void TForm_Pocket::AutoDrillingCheckOnClickEvent() {
  TRACE("TForm_Pocket::AutoDrillingCheckOnClickEvent");
  const bool automatic = CheckBox2->Checked();
  for (const char* n : DRILLEDITS) {
    edit(n)->SetEnabled(!automatic);
    edit(n)->SetColor(automatic ? cl3DLight : clWhite);
  }
  if (!automatic) return;
  const double d = Form_Quorvik ? Form_Quorvik->drilldiameter : 0.3175;
  // The pecks are multiples of the tool diameter, but never of less than 0.3125 cm. A 0.5 cm tool
  // gives pecks of 1.5, 1.0, 0.5 and 0.5; a 0.2 cm tool counts as 0.3125 and gives 0.9375, 0.625,
  // 0.3125 and 0.3125.
  const double unit = d >= 0.3125 ? d : 0.3125;
  drilldepth = 2.54, drillabove = 0.5;
  drillpeck1 = 3 * unit, drillpeck2 = 2 * unit, drillpeck3 = unit, drillpeckn = unit;
  drilldwell = 0, drillrapidclear = 0.2, drillretract = 0.1;
  // Runs after the members are set, because the texts are read from them. On this page the dwell
  // time is the one field that is not a length, so it is shown without conversion.
  for (const Field& f : fields)
    if (f.page == 5) {
      if (f.store == Store::Cm) showLength(f.edit, this->*(f.member));
      else edit(f.edit)->SetCaption(fixed3(this->*(f.member)));
    }
}

void TForm_Pocket::TopBottomLeftRightOnClickEvent() {
  TRACE("TForm_Pocket::TopBottomLeftRightOnClickEvent");
  showZigzagPicture(Image12);
}

void TForm_Pocket::ExitPocketClicked() {
  TRACE("TForm_Pocket::ExitPocketClicked");
  giveBack();
}

void TForm_Pocket::PocketOnCloseEvent() {
  TRACE("TForm_Pocket::PocketOnCloseEvent");
  // The main form must exist, since storeLatheValues dereferences it. What is stored comes from
  // the members, not from the edit boxes, so a text typed without pressing Create is not taken.
  if (Form_Quorvik && cnclathe) storeLatheValues();
  if (Form_Quorvik) Form_Quorvik->SetContentEnabled(true);
  refocus = 1;
  Hide();
}

// Works in stages: check and store the fields of the page, check values against each other, keep
// the lathe values, check the selection mode, then arm the main form. Fields are stored as they
// are read, so a refusal at a later one leaves the earlier ones changed. A refused value keeps the
// dialog open for correction.
void TForm_Pocket::CreatePocketClicked() {
  TRACE("TForm_Pocket::CreatePocketClicked");
  TForm_Quorvik& m = *Form_Quorvik;
  const int page = PocketPageControl->ActivePageIndex();
  // Returns nothing, so `return refuse(...)` can report and leave this void method in one
  // statement.
  const auto refuse = [](const char* message) {
    ui().Beep();
    ui().ShowMessage(message);
  };
  // One field: false (with nothing stored) when its text is empty or out of
  // range; a text that is not a number throws the conversion error.
  const auto take = [&](const Field& f, bool quiet) {
    const std::string text = edit(f.edit)->Caption();
    bool ok = !text.empty();
    double v = 0;
    if (ok) {
      // Parsed as typed, tested in the typed unit and converted only when stored; converting
      // before the test would shift the limits in inch mode.
      v = StrToFloat(text);
      ok = accepted(f.range, v);
    }
    if (!ok) {
      // Quiet calls leave the report to the caller, so that one message can stand for two fields.
      if (!quiet) refuse(!metric() && f.inchmessage ? f.inchmessage : f.message);
      return false;
    }
    this->*(f.member) = stored(f.store, v);
    return true;
  };

  // Validate and store the fields of the sheet.
  const bool sizesheet = (page == 0 && CheckBoxCircPockRng->Checked()) || (page == 1 && CheckBoxContPockRng->Checked());
  if (page == 4) {
    // With Automatic ticked the sizes are not read at all. Otherwise both are taken quietly and
    // share one message; when the width is refused, the && leaves the depth unread.
    if (!CheckBox1->Checked()) {
      const bool ok = take(fields[6], true) && take(fields[7], true);
      if (!ok) return refuse(TABSIZE);
    }
  } else if (page != 2 && (page > 1 || sizesheet)) {
    // Reached for page 3 and above except the tab sheet, and for pages 0 and 1 only when their
    // size box is ticked. An unticked box means a pocket without a given size, so its empty text
    // must not be refused.
    for (const Field& f : fields)
      if (f.page == page && !take(f, false)) return;
  }
  // The cycles must reach their full depth and carry a thread code the
  // G-code output understands.
  const auto mu = [](double cm) { return int64_t{roundhalf(cm * conv.cmtomach)}; };
  // Compared in whole machine units, so a peck that rounds to 0 counts as 0. With an nth peck of 0
  // and first pecks of 1, 0.5 and 0.5 cm, the drill reaches 2 cm: a depth of 2.54 is refused, a
  // depth of 2 passes.
  if (page == 5 && mu(drillpeckn) <= 0 && mu(drillpeck1) + mu(drillpeck2) + mu(drillpeck3) < mu(drilldepth))
    return refuse("The value entered for the \"Depth of nth Peck\" is Invalid or Out of Range.\n"
                  "It must be above 0 when the first three pecks do not reach the depth of drill.");
  // The depth per pass comes from the contour of revolution sheet, whose fields are not checked
  // when this page is created, so it is tested here. A thread depth that rounds to 0 needs no
  // passes and is let through.
  if (page == 7 && mu(depthroughcontrev) <= 0 && mu(threaddepth) > 0)
    return refuse("The \"In Material Depth Per Pass Roughing\" of the Contour of Revolution sheet is too small.\n"
                  "The threading passes take it as their depth per pass: please enter a larger value there.");
  if (page == 6 || page == 7) {
    const std::string problem =
        page == 6 ? cycles::threadCodeProblem(tapdepth, tappitch) : cycles::threadCodeProblem(threadlength, threadpitch);
    // An empty text means there is no objection; otherwise the text itself is the message for the
    // user.
    if (!problem.empty()) return refuse(problem.c_str());
  }
  // Both sides are in centimetres by now, since the size was converted when it was stored. A size
  // equal to the tool diameter passes.
  if (sizesheet && (page == 0 ? circpockrngval : contpockrngval) < m.drilldiameter)
    return refuse("The \"Pocket Size\" is Invalid because it is smaller than the tool size.\n"
                  "Please enter a value equal or greater than the tool size.");
  if (page == 3 && cnclathe) {
    // Comes after the value checks, so a refused page does not change the main form's lathe
    // depths.
    storeLatheValues();
    // The configuration dialog now shows values that are not in config.txt.
    if (Form_ConfigPanel) Form_ConfigPanel->savesettingtext(0);
  }

  // The selection mode the operation needs.
  const TMenuItem* segment = m.menuitem("Segment1");
  // A missing menu item counts as not selecting by segment.
  const bool bysegment = segment && segment->Checked();
  // The zig-zag zone (page 2) is drawn with a window and the other pages need a clicked segment.
  // The test is true when mode and page do not match, so in the messages below `bysegment` can
  // only be true for page 2.
  if (!((bysegment && page != 2) || (!bysegment && page == 2))) {
    const char* message =
        page == 7   ? "Before making a Threading Operation, you must have:\n|Select| -> |Segment| checked in the main menu."
        : page == 6 ? "Before making a Tapping Operation, you must have:\n|Select| -> |Segment| checked in the main menu."
        : page == 5 ? "Before making a Drilling Cycle, you must have:\n|Select| -> |Segment| checked in the main menu."
        : page == 3 ? "Before creating a Contour of Revolution, you must have:\n|Select| -> |Segment| checked in the main menu."
        : bysegment ? "Before creating a pocket zone, you must have:\n|Select| -> |Window| checked in the main menu."
                    : "Before creating a circular or contour pocket, you must have:\n|Select| -> |Segment| checked in the main menu.";
    refuse(message);
    // Unlike a refused value, a wrong mode closes the dialog: the remedy is in the main menu,
    // which belongs to the form that is disabled while the dialog is open. The values already
    // taken stay stored.
    giveBack();
    return;
  }

  // Arm the main form for the operation's clicks.
  m.EscKeyPressfunc(27);
  // These settings come after the Esc call so that nothing it changes can overwrite them.
  m.offsetseg1 = m.offsetseg2 = emptyobject;
  m.offsetauto = 1;
  m.offsetpointwarned = m.offsetsplinewarned = m.offsetrotsplinewarned = 0;
  if (m.winchk) {
    m.copyseg = 1, m.drawline = 1, m.oriset = 1, m.copyobj = -1;
  } else {
    drawobject.NotInDrawingMode();
    m.drawline = 0;
  }
  // Switches off the other drawing and editing modes, so that the next click is not also taken as
  // a step of one of them. The list holds addresses, which lets one loop clear the members
  // themselves.
  for (auto* flag : {&m.eraserout, &m.modify, &m.eraseseg, &m.copysegsel, &m.pasteseg, &m.breakseg, &m.breaksegsel,
                     &m.mirrorseg, &m.mirrorsegsel, &m.drawpoint, &m.drawcircle, &m.drawarc, &m.drawspline,
                     &m.rotateseg, &m.routprof, &m.routprofsemiauto, &m.mergesel, &m.scalesel, &m.winoriset,
                     &m.zoomwin, &m.protrusion})
    *flag = 0;
  // Page number to operation code. The codes are not the page numbers: page 4 gives 9 and pages 5
  // to 7 give 11 to 13.
  static const int ops[8] = {0, 1, 2, 3, 9, 11, 12, 13};
  PocketOp = ops[page];
  static const char* const tips[8] = {
      "TIP : 'click on one of the sides of the CIRCLE to CREATE a CIRCULAR POCKET'",
      "TIP : 'click on one of the sides of the 1st OBJECT to CREATE a CONTOUR POCKET'",
      "TIP : 'click to place FIRST point of ZIG-ZAG POCKET WINDOW'",
      "TIP : 'click on the first OBJECT to CREATE the CONTOUR of REVOLUTION'",
      "TIP : 'click the point on the OBJECT to CREATE the TAB'",
      "TIP : 'click on the contact point to MAKE a DRILLING CYCLE'",
      "TIP : 'click on the contact point to MAKE a TAPPING OPERATION'",
      "TIP : 'click on the contact point to MAKE a THREADING OPERATION'"};
  m.StaticText4->SetCaption(tips[page]);
  // Must follow the loop above, which clears copysegsel. The zig-zag zone needs it set, with
  // drawline and copyseg off, whichever branch ran before.
  if (PocketOp == 2) m.drawline = 0, m.copyseg = 0, m.copysegsel = 1;
  // Last, so the main form is enabled only once its flags, the operation code and the tip are in
  // place for the first click.
  giveBack();
}

// Opens the dialog. Captions and values are written on each opening because the unit, the tool and
// the depths may have changed since the last one; the main form's content is then disabled until
// the dialog gives it back.
void TForm_Quorvik::Pocket1Click() {
  TRACE("TForm_Quorvik::Pocket1Click");
  TForm_Pocket& p = *Form_Pocket;
  // This local hides the function of the same name, so below it is used without parentheses.
  const bool metric = conv.metric != 0;
  p.Find<TLabel>("LabelCircPockValUnit")->SetCaption(metric ? "cm" : "in");
  p.Find<TLabel>("LabelContPockValUnit")->SetCaption(metric ? "cm" : "in");
  const auto show = [&](const char* name, double cm) {
    p.edit(name)->SetCaption(FloatToStrF(metric ? cm : cm / 2.54, 5, 3));
  };
  // A size is shown only while its box is ticked; unticking empties the text, and that is left so
  // here.
  if (p.CheckBoxCircPockRng->Checked()) show("EditCircPockRngVal", p.circpockrngval);
  if (p.CheckBoxContPockRng->Checked()) show("EditContPockRngVal", p.contpockrngval);
  p.Find<TLabel>("Label3")->SetCaption(metric ? "width (cm)  :" : "width (in)  :");
  p.Find<TLabel>("Label4")->SetCaption(metric ? "depth (cm) :" : "depth (in) :");
  // With Automatic ticked the sizes are worked out again from the present tool diameter and depth
  // of cut, which may differ from those at the time the box was ticked.
  show("Edit3", p.CheckBox1->Checked() ? drilldiameter : p.tabwidth);
  show("Edit4", p.CheckBox1->Checked() ? depthofcut / 2 : p.tabdepth);
  if (cnclathe) {
    // The members are loaded first, because fillLatheEdits writes what they hold.
    p.loadLatheValues();
    for (const auto& l : LATHELABELS) p.Find<TLabel>(l[0])->SetCaption(metric ? l[1] : l[2]);
    p.fillLatheEdits();
  } else {
    // Without a lathe the sheets are disabled as a whole, and their edit boxes are coloured to
    // look it.
    for (int page : {3, 5, 6, 7}) p.PocketPageControl->Page(page)->SetEnabled(false);
    for (const char* n : LATHEEDITS) p.edit(n)->SetColor(clInactiveCaption);
  }
  p.Show();
  p.BringToFront();
  SetContentEnabled(false);
}

void TForm_Quorvik::bindToolpathCommands() {
  TRACE("TForm_Quorvik::bindToolpathCommands");
  // A menu without this item is left as it is.
  if (TMenuItem* item = menuitem("Pocket1")) item->OnClick = guarded([this] { Pocket1Click(); });
}

// Until a set is kept, each call derives the depths afresh, so the lathe follows changes to the
// milling settings. Once lathedepthskept is set, the kept set is returned and milling no longer
// matters.
LatheDepths TForm_Quorvik::latheDepths() const { return lathedepthskept ? lathedepths : millingDepthsForLathe(); }

// Freezes the depths as milling gives them at this moment, replacing a set kept earlier. The
// derivation is called directly because latheDepths() would return that earlier set.
void TForm_Quorvik::giveLatheDepths() {
  TRACE("TForm_Quorvik::giveLatheDepths");
  lathedepths = millingDepthsForLathe();
  lathedepthskept = 1;
}

LatheDepths TForm_Quorvik::millingDepthsForLathe() const {
  // Linked to the material: the lathe's own finishing, as the configuration
  // dialog shows it. Milling's finishing depth read as a number of passes
  // is a whole number of them.
  LatheDepths v;
  // Roughing, finishing and number of passes each have their own link and are decided separately,
  // so a linked roughing depth can stand beside a finishing depth the user set. The clearance has
  // no link and is the depth of cut.
  v.rough = depthofsinglecutlinked ? kLatheLinkedRoughDepthCm : depthofsinglecut;
  v.clearance = depthofcut;
  v.finish = depthofsinglecutfinishlinked ? kLatheLinkedFinishDepthCm : depthofsinglecutfinish;
  v.passes = depthofcutfinishlinked ? kLatheLinkedFinishPasses : latheWholePasses(depthofcutfinish);
  // The link flags travel with the numbers so that storeLatheValues can clear one when the user
  // changes its value.
  v.roughlinked = depthofsinglecutlinked;
  v.finishlinked = depthofsinglecutfinishlinked;
  return v;
}

namespace {
// Copies the four numbers only. The link flags have no member in the dialog and stay with the main
// form, which is why storeLatheValues starts from the main form's set and not from an empty one.
void setLatheValues(TForm_Pocket& p, const LatheDepths& v) {
  p.depthroughcontrev = v.rough;
  p.outmatclearcontrev = v.clearance;
  p.depthfinishcontrev = v.finish;
  p.numfinishpass = v.passes;
}
}  // namespace

void TForm_Pocket::storeLatheValues() {
  TRACE("TForm_Pocket::storeLatheValues");
  TForm_Quorvik& m = *Form_Quorvik;
  // The lathe's values only: milling's depth settings stay as the user set
  // them. A value the sheet shows as it was given is the value held, every
  // digit of it, and a depth per pass keeps its link to the material; only
  // a value the user changed is taken from the sheet.
  const auto unchanged = [](double held, double taken) {
    // Compares the texts the two numbers are shown as, in the current unit. A value that was
    // displayed and read back may differ in digits the text does not show; that is not a change by
    // the user.
    return configLengthText(held, metric()) == configLengthText(taken, metric());
  };
  // Starts from the depths in force, kept or derived, and replaces only what was changed. A
  // changed roughing or finishing depth loses its link, since it no longer follows the material.
  LatheDepths v = m.latheDepths();
  if (!unchanged(v.rough, depthroughcontrev)) v.rough = depthroughcontrev, v.roughlinked = 0;
  if (!unchanged(v.finish, depthfinishcontrev)) v.finish = depthfinishcontrev, v.finishlinked = 0;
  if (!unchanged(v.clearance, outmatclearcontrev)) v.clearance = outmatclearcontrev;
  // Taken without the comparison: a number of passes is a whole number, so display and reading
  // lose nothing.
  v.passes = numfinishpass;
  m.lathedepths = v;
  // Set even when no value changed, so after this call the lathe depths stop following the milling
  // settings.
  m.lathedepthskept = 1;
  // Writes the result back so that the dialog holds the same full values as the main form, in
  // place of the ones read from the rounded texts.
  setLatheValues(*this, v);
}

// Brings the depths in force into the members without touching the edit boxes; fillLatheEdits
// shows them. Without a main form the members stay as they are.
void TForm_Pocket::loadLatheValues() {
  TRACE("TForm_Pocket::loadLatheValues");
  if (!Form_Quorvik) return;
  setLatheValues(*this, Form_Quorvik->latheDepths());
}

void TForm_Pocket::loadLatheValuesOnBuild() {
  TRACE("TForm_Pocket::loadLatheValues");
  if (!Form_Quorvik) return;
  // The depths are captured by value, so the function does not depend on the main form's set at
  // the moment it runs. It writes to the dialog passed to it, not to this object.
  Form_Pocket.write("lathe values", [v = Form_Quorvik->latheDepths()](TForm_Pocket& p) { setLatheValues(p, v); });
}
