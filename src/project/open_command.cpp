// File > Open: replaces the drawing, the rout list and the links by those of
// a project file, and applies its header.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/calltrace.h"
#include "app/form.h"
#include "app/globals.h"
#include "app/numbers.h"
#include "app/objectstore.h"
#include "app/textfile.h"
#include "costing/material_globals.h"
#include "gcode/cnclink_flag.h"
#include "platform/ui.h"
#include "project/neighbours.h"
#include "project/project_commands.h"
#include "project/projectfile.h"

namespace {
void tell(const std::string& text) {
  TRACE("projectfile::tell");
  ui().MessageBox(text, MessageTable[213], MB_OK);
  refocus = 1;
}
}  // namespace

std::string TForm_Quorvik::projectRefusedText(ProjectFileCheck check, const std::string& path, long long bytes) {
  TRACE("TForm_Quorvik::projectRefusedText");
  if (check == ProjectFileCheck::TooLarge) return projectTooLargeText(path, bytes);
  return MessageTable[92] + "  " + path;
}

std::vector<std::string> TForm_Quorvik::projectReadNotes(const ProjectReadReport& r, const std::string& path) {
  TRACE("TForm_Quorvik::projectReadNotes");
  std::vector<std::string> notes;
  if (!r.whole()) {
    // The drawing holds only part of the file, as after an import it holds
    // what was made of another file: it is no project file of its own, so
    // that Save asks for a name instead of writing the part over the whole.
    // The title says so.
    projectpath.clear();
    SetCaption(partlyReadCaption(path));
    notes.push_back(partlyReadText(r.objectsleftout, r.objectsinfile, r.routsleftout, r.routsinfile, r.linksleftout,
                                   r.linksinfile));
  }
  if (r.linksrejected > 0)
    notes.push_back(
        "Some objects of this project file were linked to rout elements the file does not hold; "
        "they were opened without routing.");
  return notes;
}

void TForm_Quorvik::applyProjectHeader(const ProjectHeader& h) {
  TRACE("TForm_Quorvik::applyProjectHeader");
  matkind = h.materialkind;
  matthick = h.thickness;
  matcolour = h.colourindex;
  workareawidth = h.workwidth;
  workareaheight = h.workheight;
  switch (matkind) {
    case 1:
      matname = MessageTable[327];
      if (matcolour >= 1 && matcolour <= 12) matcolourname = MessageTable[338 + matcolour];
      break;
    case 2:
      matname = MessageTable[490];
      matcolourname = "N/A";
      break;
    case 3:
      matname = MessageTable[371];
      matcolourname = "N/A";
      break;
    case 5:
      matname = MessageTable[491];
      matcolourname = "N/A";
      break;
    default:
      matname = "Other";
      matcolourname = "N/A";
      break;
  }
  matthickcmtext = FloatToStrF(matthick, 4, 3) + "cm";
  matthickintext = FloatToStrF(matthick * 0.3937007874015748, 5, 4) + "\"";
  workwidthpixels = truncint(workareawidth * pixelspercm * zoomfactor);
  workheightpixels = truncint(workareaheight * pixelspercm * zoomfactor);

  const double w = workareawidth, hgt = workareaheight;
  int preset = 0;
  if (w >= 38.099999 && w <= 38.100001 && hgt >= 22.199999 && hgt <= 22.200001) preset = 1;
  else if (w >= 58.699999 && w <= 58.700001 && hgt >= 38.399999 && hgt <= 38.400001) preset = 2;
  TMenuItem* small = menuitem("Work12x16");
  TMenuItem* large = menuitem("Work24x32");
  TMenuItem* custom = menuitem("WorkCustom2");
  small->SetChecked(preset == 1);
  large->SetChecked(preset == 2);
  custom->SetChecked(preset == 0);
  if (preset != 0) custom->SetCaption(MessageTable[462]);
  const bool inch = projectUnitIsInch();
  if (inch) {
    workareawidth *= 0.3937007874015748;
    workareaheight *= 0.3937007874015748;
  }
  if (preset == 0) {
    if (inch)
      custom->SetCaption(MessageTable[462] + FloatToStrF(workareawidth, 4, 2) + "\"x" +
                         FloatToStrF(workareaheight, 4, 2) + "\"");
    else
      custom->SetCaption(MessageTable[462] + FloatToStrF(workareawidth, 3, 1) + "cmx" +
                         FloatToStrF(workareaheight, 3, 1) + "cm");
  }
}

bool TForm_Quorvik::openProjectPath(const std::string& path) {
  TRACE("TForm_Quorvik::openProjectPath");
  // A work area, thickness or record no drawing can have counts as damage
  // too, found before anything of the workspace is given up.
  ProjectHeader header;
  long long bytes = 0;
  const ProjectFileCheck check = checkProjectFile(path, header, &bytes);
  std::FILE* f = check == ProjectFileCheck::Usable ? openTextFileForReading(path) : nullptr;
  if (check == ProjectFileCheck::CannotOpen || (check == ProjectFileCheck::Usable && !f)) {
    tell(MessageTable[212] + notOpenedText(path));
    return false;
  }
  if (!f) {
    tell(projectRefusedText(check, path, bytes));
    return false;
  }
  varinitnewcadproject();
  objnum = 0;
  SetCaption("Quorvik : " + path);
  projectpath = path;
  const ProjectReadReport report = readProjectFile(f, header);
  std::fclose(f);
  applyProjectHeader(header);
  // The view of the file's work area, or, where that does not show the whole
  // drawing, the view that does, as from the command line and an import.
  originviewfunc();
  showdrawingfunc();
  takeSavedCopiesAndFillUndoRing();
  for (const std::string& note : projectReadNotes(report, path)) tell(note);
  return true;
}

bool chooseProjectKeepingWorkspace(TForm_Quorvik& f, TFileDialog* dialog, std::string& path) {
  copyRecords(objectsscratch, objects);
  copyRecords(routsscratch, routs);
  f.scratchobjnum = f.objnum;
  f.scratchtracecnt = f.tracecnt;
  // The rout links are kept as far as any is in use; past that they are
  // all "none" before the dialog and after it.
  std::vector<uint8_t> routedkept(routedobj, routedobj + entriesInUse(routedobj));
  std::vector<int32_t> indexkept(routindex, routindex + entriesInUse(routindex));

  dialog->Title = "Open cad Format File";
  dialog->Filter = "\"cad Files\"|*.cad";
  dialog->DefaultExt = "txt";
  const bool chosen = dialog->Execute();
  copyRecords(objects, objectsscratch);
  copyRecords(routs, routsscratch);
  f.objnum = f.scratchobjnum;
  f.tracecnt = f.scratchtracecnt;
  clearEntries(routedobj, static_cast<int32_t>(routedkept.size()));
  clearEntries(routindex, static_cast<int32_t>(indexkept.size()));
  std::copy(routedkept.begin(), routedkept.end(), routedobj);
  std::copy(indexkept.begin(), indexkept.end(), routindex);
  if (!chosen) return false;
  refocus = 1;
  path = dialog->FileName;
  return true;
}

void TForm_Quorvik::Open1Click(TComponent*) {
  TRACE("TForm_Quorvik::Open1Click");
  projectCancelRunningCommand();
  projectRepaintFull();
  if (!savepromptfunc(SavePromptVariant::Open)) return;
  cnclinkpathsent = 0;

  std::string path;
  if (chooseProjectKeepingWorkspace(*this, OpenDialog1, path)) openProjectPath(path);
  projectRepaintFull();
  StaticText4->SetCaption(MessageTable[81]);
}
