#pragma once
// The program-wide globals built before the first form exists.
#include <cstdint>
#include <string>

#include "platform/graphics.h"

constexpr int MESSAGECOUNT = 602;
constexpr int32_t RSLINECAPACITY = 100000;

extern std::string MessageTable[MESSAGECOUNT];
extern std::string savedtip;
// RSLINECAPACITY rout-script lines, made by the first call: a program that
// never keeps a rout script in memory does not pay for 100000 empty texts.
std::string* rsLines();
extern std::string tippadding;
extern std::string version;
extern std::string cadcamtext;
extern std::string productregkey;
extern std::string productname;
extern std::string drilllabel;
extern std::string depthlabel;
extern std::string cnclinkvaluenames[4];
extern std::string cnclinkvalues[4];
extern std::string commandline;
extern uint8_t refocus;  // a message box or dialog closed: the timer hands the focus back

// The timer's own counters.
extern int32_t refocuscount;      // 1 during the tick that gave the focus back
extern int32_t startredrawticks;  // ticks counted while the start-up redraw is owed
extern uint8_t scrollbusy;        // a pending scroll was applied less than three ticks ago
extern int32_t scrollticks;

// The companion-program link.
extern int32_t cnclinkflags;
extern uint8_t cnclinkactive;  // the values were written once: the timer polls them
extern int32_t cnclinkticks;

// The machine kind: milling and lathe functions are always present.
extern uint8_t cncmilling, cnclathe, cadonly;

// The seventeen pictures, in their fixed order.
extern TBitmap *bmpinpnum, *bmpinprotline, *bmpinptrans, *bmpselwin, *bmpselseg, *bmpduplion, *bmpduplioff,
    *bmpparahori3pts, *bmpparaverti3pts, *bmpparahori2ptstang, *bmpparaverti2ptstang, *bmpconfigmat, *bmpconfigmot,
    *bmpconfigcnc, *bmpleadref, *bmpbackground, *bmpaxis;

// The zoom history.
extern double zoomhist[10], zoomhistx[10], zoomhisty[10];

// The registry key of the product's uninstall registration, and its link subkey.
std::string productUninstallKey();
std::string productLinkKey();

// The static initialisation: the store, the pictures and the text tables.
// Runs once, before the first form; idempotent.
void varinitglobals();

// Reads one text value of a key of the settings store; empty when the key
// or the value does not exist.
std::string readregistrystringfunc(const std::string& key, const std::string& name);
// The install folder: the registered one when it is an absolute path, else
// the data folder laid out beside the program (made absolute).
std::string resolveInstallFolder(const std::string& registered);
// The companion CNC program inside the install folder, by absolute path;
// empty when the folder is not absolute, so that it is never started from
// the current folder.
std::string companionProgramPath(const std::string& installfolder);
// The link flags as read from the store: a text that is not a decimal
// integer counts as 0.
int32_t parseLinkFlags(const std::string& text);
