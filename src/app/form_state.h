/*
 * Gives the main form the plain data its methods share, grouped by purpose into structs that hold
 * no code. CoreState joins the groups by inheritance and the form inherits CoreState, so form
 * methods use each field by its bare name, and a value left by one command is there for the next.
 * The member initialisers set the starting state, and the form's constructor then adjusts only a
 * few texts. Several values come in pairs, a live one and a saved or last-drawn one.
 */
#pragma once
// The main form's own state: the counts of the store, the command modes,
// the picks of the running command, snaps, search results, the view, the
// settings mirrored in config.txt and the values kept for other commands.
// Defaults are the values after the constructor; members not given one
// start at zero.
#include <cstdint>
#include <string>
#include <vector>

using byte = uint8_t;

struct StoreCounts {
  int32_t objnum = 0;
  int32_t lastobjnum = 0;
  int32_t mergefirstobj = 0;
  int32_t copysourcecount = 0;
  int32_t mergefirstrout = 0;
  // Starts at -1, unlike the counts around it, so clearing this struct to zeros does not restore
  // its starting state.
  int32_t appendroutnext = -1;
  // This array and undotracecnt have ten places each, so an index into either must stay within 0
  // to 9.
  int32_t undoobjnum[10] = {};
  int32_t undotracecnt[10] = {};
  int32_t tracecnt = 0;
  int32_t undoslot = 0;
};

// Command modes: every menu command clears them all before setting its own.
struct ModeFlags {
  byte drawline = 0, drawcircle = 0, drawarc = 0, drawspline = 0, eraseseg = 0, winchk = 0, winoriset = 0,
       drawpoint = 0, copyseg = 0, copysegsel = 0, pasteseg = 0, breakseg = 0, breaksegsel = 0, mirrorseg = 0,
       mirrorsegsel = 0, rotateseg = 0, oriset = 0, pt2set = 0, routprof = 0, routprofsemiauto = 0, mergesel = 0,
       scalesel = 0, modify = 0, objpropshown = 0, eraserout = 0, protrusion = 0, offsetauto = 0;
  // The array has 24 places of its own, while 27 flags are declared above. A flag added there is
  // not saved by being declared; the code that saves and restores has to be checked with it.
  byte zoomwinsavedmodes[24] = {};
  byte zoomwin = 0;
};

struct PickState {
  int32_t nearestobjcopy = 0;
  int32_t copyobj = 0;
  int32_t breakobj = 0;
  // No index can be -1, so this pick and propertiesobj start out naming no object. The other picks
  // start at 0, so a test for "nothing picked" cannot be the same for both kinds.
  int32_t mirrorobj = -1;
  int32_t nearestobj = 0;
  int32_t offsetobj = 0;
  int32_t nearestroutobj = 0;
  int32_t propertiesobj = -1;
  int32_t rotatecenterx = 0, rotatecentery = 0;
  int32_t previewcursorx = 0, previewcursory = 0;
  double enteredscale = 0.0;
  double rotateangle = 0.0;
  double translationreference = 0.0;
};

struct BandState {
  int32_t bandendx = 0, bandendy = 0;
  int32_t bandstartx = 0, bandstarty = 0;
  int32_t linepointcount = 0;
  int32_t windowcornerx = 0, windowcornery = 0;
  double bandradius = 0.0;
  int32_t bandscrollx = 0, bandscrolly = 0;
  int32_t mousex = 0, previousmousex = 0, mousey = 0, previousmousey = 0;
  byte mergepreview = 0, copypreview = 0, rotatepreview = 0;
  byte shiftpressed = 0;
  byte dragpreview = 0;  // a paste, merge or rotate preview follows the mouse
};

struct SnapOptions {
  byte snapon = 0;
  // Six snaps have a saved twin, and each twin starts equal to its live flag below. Nearest, grid
  // and intersection have none.
  byte snapcentersaved = 1, snapmidpointsaved = 1, snapendpointsaved = 1, snapvertexsaved = 0,
       snaptangentsaved = 0, snappointsaved = 0;
  // The nine live flags from here to snapintersection follow the order of the option panel's check
  // boxes, which snapCheckBox() numbers 0 to 8. The constructor sets the menu ticks from its own
  // lists, so a changed default must be changed there too.
  byte snapnearest = 0;
  byte snapcenter = 1;
  byte snapgrid = 0;
  byte snapmidpoint = 1;
  byte snapendpoint = 1;
  byte snapvertex = 0;
  byte snaptangent = 0;
  byte snappoint = 0;
  byte snapintersection = 0;
  byte gridon = 0;
};

// Written by the geometry searches, read by the click engine and previews.
struct SearchResults {
  int32_t nearestdistance = 0;
  // The high start lets a first candidate, say at 250, count as nearer; from a start of 0 no
  // candidate could.
  int32_t nearestroutdistance = 1000000;
  int32_t griddiv[2] = {0, 0};
  // There is room for four points in whole numbers, but only points 1 and 2 have double twins
  // below, so 3 and 4 carry no fraction.
  int32_t intersectionx1 = 0, intersectiony1 = 0, intersectionx2 = 0, intersectiony2 = 0, intersectionx3 = 0,
          intersectiony3 = 0, intersectionx4 = 0, intersectiony4 = 0;
  double intersectionfx1 = 0.0, intersectionfy1 = 0.0, intersectionfx2 = 0.0, intersectionfy2 = 0.0;
  int32_t nearestlinepointx = 0, nearestlinepointy = 0;
  int32_t linepointx = 0, linepointy = 0;
  int32_t perpendicularfootx = 0, perpendicularfooty = 0;
  int32_t nearestsplinepointx = 0, nearestsplinepointy = 0;
  int32_t splinepointx = 0, splinepointy = 0;
  int32_t nearestsplinevertexx = 0, nearestsplinevertexy = 0;
  int32_t gridpointx = 0, gridpointy = 0;
  double gridpointfx = 0.0, gridpointfy = 0.0;
  int32_t splinevertexx = 0, splinevertexy = 0;
  double splinecoefa = 0.0;
  int32_t intersectionobj1 = 0, intersectionobj2 = 0;
};

// Zoom, origin and scroll each have a drawn partner that starts equal to the live value, so a new
// form shows no difference between the two sets. A changed default has to be changed in both.
struct ViewState {
  double zoomfactor = 1.0;
  // The history itself lies in the global arrays zoomhist, zoomhistx and zoomhisty with ten
  // entries each, so this count must not pass 10.
  int32_t zoomhistorycount = 0;
  double drawnzoomfactor = 1.0;
  double originx = 0.0;
  double drawnoriginx = 0.0;
  double originy = 0.0;
  double drawnoriginy = 0.0;
  int32_t scrollx = 0;
  int32_t drawnscrollx = 0;
  int32_t scrolly = 0;
  int32_t drawnscrolly = 0;
  byte scrollpending = 0;
  int32_t workwidthpixels = 0, workheightpixels = 0;
  double pixelspercm = 20.0;
  // The defaults fit together: at 20 pixels to the centimetre one pixel spans 1 / 20 = 0.05 cm.
  double gridresolution = 0.05;
  int32_t gridstep = 10;
  // The starts are -1.0 because 0.0 can be a real coordinate; zeroing these is not the same as
  // restoring them.
  double marking1x = -1.0, marking1y = -1.0, marking2x = -1.0, marking2y = -1.0;
};

// Settings mirrored in config.txt (the line of each is noted).
struct MachineSettings {
  double workareawidth = 58.7, workareaheight = 38.4;              // 30, 31
  byte defaultworkwidth = 1, defaultworkheight = 1;                 // 30, 31
  byte depthofsinglecutlinked = 1, depthofcutlinked = 1;            // 6, 7
  byte depthofsinglecutfinishlinked = 1, depthofcutfinishlinked = 1;  // 35, 36
  byte torchmode = 0;                                               // 37 (value 1)
  byte lasermode = 0;                                               // 37 (value 2)
  int32_t torchoffdwell = 0, torchondwell = 0;                      // 38, 39
  byte coordinatesystem = 1;                                        // 40
  int32_t workspaceorigin = 0;                                      // 41
  double drilldiameter = 0.3175;                                    // 5
  double depthofcut = 0.4;                                          // 7
  double depthofsinglecut = 0.4;                                    // 6
  double depthofcutfinish = 0.4;                                    // 36
  double depthofsinglecutfinish = 0.4;                              // 35
  double clearancetomaterial = 0.0;                                 // 8
  int32_t firstroutlocation = 3;                                    // 9
  // A real rate is not negative, so -1.0 stays distinct from any rate a user could enter.
  double rapidmoverate = -1.0, cuttingmoverate = -1.0, downcutrate = -1.0;  // 10, 11, 12
  int32_t invertxwithy = 0;                                         // 13
  int32_t issuefeedrate = 0;                                        // 14
  int32_t issueg61g64 = 1;                                          // 15
  int32_t group01style = 0;                                         // 16
  int32_t toolzorigin = 0;                                          // 17
  byte issuelinenumber = 1;                                         // 18
  int32_t spindlerpm = 600;                                         // 19
  byte feedrateonsameline = 0;                                      // 20
  int32_t gcodefileextension = 0;                                   // 44
  byte peckdrilling = 0;                                            // 22
  double ellipsedeltadegree = 5.0;                                  // 23
  int32_t scrollincrement = 10;                                     // 24
  int32_t printcolor = 0;                                           // 25
  int32_t parabolaexportdeltax = 100;                               // 26
  byte printfilename = 1;                                           // 32
  int32_t canvasdrawingcolor = 0;                                   // 33
  int32_t canvasbackgroundcolor = 0;                                // 34
  byte displaypointascross = 1;                                     // 42
  byte printpointascross = 0;                                       // 43
  byte axis4angular = 1;                                            // 52
  int32_t axis4mode = 0;                                            // 45
  double axis4referencediameter = 1.0;                              // 51
  double axis4initialangle = 0.0;                                   // 46
  // The defaults set 10 of input against 360 of output, or 36 for each unit. A ratio between the
  // two spans needs the initial and final input to differ.
  double axis4initialinput = 0.0, axis4finalinput = 10.0;           // 47, 48
  double axis4initialoutput = 0.0, axis4finaloutput = 360.0;        // 49, 50
  double tracewidthcanvas = 1.0, tracewidthprint = 1.0;             // 27, 28
  int32_t arrowlength = 8;                                          // 29
  int32_t languageselection = 0;                                    // 1
  double continuousroutingtolerance = 0.5;                          // 3
  // Equal to half the default drill diameter, 0.3175 / 2 = 0.15875, but nothing here ties the two:
  // a change to drilldiameter leaves this value as it is.
  double holdzmaxdistance = 0.15875;                                // 4
};

struct ToolValues {
  double customworkwidth = 0.0, customworkheight = 0.0;
  double customdrilldiameter = 0.0;
  double customdepthofcut = 0.0;
  double customfinishdepth = 0.0;
  double filletradius = 1.0;
  // The plastic value starts at the same 0.4 as depthofsinglecut in MachineSettings; keep the two
  // in step when changing a default.
  double plasticsinglecut = 0.4, aluminumsinglecut = 0.2, woodsinglecut = 2.54, othersinglecut = 6.0;
  int32_t tapnumber = 0;
  byte axis4enabled = 0;
  int32_t drillpixels = 7;
  int32_t routpenwidth = 7;
};

// Constants of the geometry; nothing writes them after construction.
struct GeometryTolerances {
  // This limit and the arc one below differ by a factor of 100 million, since each belongs to its
  // own formula. They cannot be swapped or merged.
  double splinediscriminanttolerance = 0.001;
  double arcdiscriminanttolerance = 100000.0;
  double intersectionslack = 10.0;
  double pointpickdistance = 600.0;
  int32_t arcendpointtolerance = 10;
};

struct DisplayFlags {
  byte tipvisible = 1;
  byte propertiesvisible = 1;
  byte showrout = 1;
  byte showroutarrow = 0;
  byte warned90 = 0, warned95 = 0, warned99 = 0;
  byte startredraw = 1;
  int32_t savedpencolor = 255;
  byte fullredraw = 0;
};

struct CommandOptions {
  byte duplicate = 1;
  byte keepout = 0;
  byte smoothedges = 1;
  byte tangent2pts = 0;
  byte inputrotation = 1;
  byte inputworkenter = 0, inputrotenter = 0, inputtransenter = 0, inputdrillenter = 0, inputdepthenter = 0;
  byte inputtranslation = 0;
  byte horizontalparabola = 0;
};

struct CostSnapshot {
  double workwidth = 0.0, workheight = 0.0, thickness = 0.0;
  int32_t materialkind = 0, colour = 0;
};

struct CostValues {
  // Stays -1 until readcostfunc() has read a line; the identifier at the start of that line then
  // replaces it.
  int32_t costindex = -1;
  // The size must match the loop of twelve in readcostfunc(). A line with three figures replaces
  // entries 0 to 2 and leaves these defaults in 3 to 11. A figure that is negative or above
  // 1000000 is stored as 0.0, not as the default.
  double materialcosts[12] = {0.00222, 0.00908, 0.00305, 0.03, 1.5, 2.0, 2.5, 1.2, 2.0, 2.5, 10.0, 2.5};
  CostSnapshot costsnapshot;
};

struct FormTexts {
  std::string zoomwinsavedtip;
  std::string waitsavedtip;
  std::string projectpath;
  // Empty until the constructor has resolved it, so paths may be built from it only after that
  // point.
  std::string installfolder;
  // Boxes of the start-up opening of the command-line file, shown by the
  // timer once the window shows the drawing (the opening runs before the
  // window is on the screen).
  std::vector<std::string> startupboxes;
};

// Values kept for the repeat-last command, the offsetting and one-time hints.
struct CarriedState {
  byte redoops[5] = {};
  byte offsetactive = 0;
  byte offsetside = 0, offsetprevside = 0;
  double offsetvalue = 1.0;
  byte offsettoggle = 0;
  int32_t offsetobjindex = 0;
  int32_t offsetcount = 0;
  double redopercent = 80.0;
  double redodistance = 0.222;
  // Each hint has a flag of its own, so giving one does not use up the others. All are back at 0
  // in a new form.
  byte hintnothingselected = 0, hintsemiauto = 0, hintroutdirection = 0, hintautorout = 0, hintfinishdepth = 0,
       hintellipsestep = 0;
};

// A new group of fields takes effect once it is listed here. Its names must not occur in another
// base of the form, or their bare use becomes ambiguous and no longer compiles.
struct CoreState : StoreCounts, ModeFlags, PickState, BandState, SnapOptions, SearchResults, ViewState,
                   MachineSettings, ToolValues, GeometryTolerances, DisplayFlags, CommandOptions, CostValues,
                   FormTexts, CarriedState {};
