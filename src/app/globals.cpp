/*
 * Defines the state that lives outside the main form and fills it once at the start. WinMain calls
 * varinitglobals() before anything else, so the object store, the bitmaps and the product key
 * exist when the form's constructor looks up the install folder and loads the pictures.
 */
#include "app/globals.h"

#include "app/objectstore.h"

std::string MessageTable[MESSAGECOUNT];
std::string savedtip;
std::string tippadding;
std::string version;
std::string cadcamtext;
std::string productregkey;
std::string productname;
std::string drilllabel;
std::string depthlabel;
std::string cnclinkvaluenames[4];
std::string cnclinkvalues[4];
std::string commandline;
uint8_t refocus = 0;
int32_t refocuscount = 0;
int32_t startredrawticks = 0;
uint8_t scrollbusy = 0;
int32_t scrollticks = 0;
int32_t cnclinkflags = 0;
uint8_t cnclinkactive = 0;
int32_t cnclinkticks = 0;
uint8_t cncmilling = 1, cnclathe = 1, cadonly = 0;

TBitmap *bmpinpnum, *bmpinprotline, *bmpinptrans, *bmpselwin, *bmpselseg, *bmpduplion, *bmpduplioff,
    *bmpparahori3pts, *bmpparaverti3pts, *bmpparahori2ptstang, *bmpparaverti2ptstang, *bmpconfigmat, *bmpconfigmot,
    *bmpconfigcnc, *bmpleadref, *bmpbackground, *bmpaxis;

double zoomhist[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
double zoomhistx[10] = {};
double zoomhisty[10] = {};

// Depends on productregkey, so it gives the right key only after varinitglobals().
std::string productUninstallKey() {
  return "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + productregkey;
}
std::string* rsLines() {
  // Allocated on the first call and never freed here, so the pointer stays valid to the end. Valid
  // indexes stop at RSLINECAPACITY - 1.
  static std::string* lines = new std::string[RSLINECAPACITY];
  return lines;
}

std::string productLinkKey() { return productUninstallKey() + "\\qvkey"; }

void varinitglobals() {
  static bool done = false;
  if (done) return;
  // A second run would replace bitmaps that others already point to.
  done = true;
  allocateObjectStore();
  TBitmap** pictures[] = {&bmpinpnum,         &bmpinprotline,      &bmpinptrans,          &bmpselwin,
                          &bmpselseg,         &bmpduplion,         &bmpduplioff,          &bmpparahori3pts,
                          &bmpparaverti3pts,  &bmpparahori2ptstang, &bmpparaverti2ptstang, &bmpconfigmat,
                          &bmpconfigmot,      &bmpconfigcnc,       &bmpleadref,           &bmpbackground,
                          &bmpaxis};
  for (TBitmap** p : pictures) *p = new TBitmap();
  tippadding = std::string(89, ' ');
  version = "1.1.104.51";
  cadcamtext = "CAD-CAM";
  productregkey = "Quorvik";
  productname = "Quorvik";
  drilllabel = "Drill Diameter";
  depthlabel = "Depth of Cut and ";
}
