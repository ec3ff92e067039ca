// The pictures of the install folder: every file the program loads by name,
// with its size in pixels and what it shows. The picture generator draws
// exactly these files, the build lists them as its outputs (one entry per
// line, name first: tools/pictures/CMakeLists.txt reads the names from here)
// and the install-folder test checks them. Plain C++, no Qt, so tests may
// include it.
//
// Formats follow the file name: .bmp is an uncompressed 24-bit Windows bitmap,
// .JPG a baseline JPEG, .ico an icon file holding 16, 32 and 48 pixel images
// (the size given here is the largest).
#pragma once

#include <cstddef>

namespace qvpictures {

struct PictureEntry {
    const char* name;        // exact file name, case kept
    int width;
    int height;
    const char* description; // one line: what the picture shows
};

// clang-format off
inline constexpr PictureEntry kPictures[] = {
    // Option panel: how moves and rotations are entered, selection kind,
    // duplicate setting and parabola mode.
    {"inp_num.bmp", 80, 40, "entry box with typed digits: moves and rotations are typed as numbers"},
    {"inp_rot_line.bmp", 80, 40, "pivot, reference line and rotated line with a turning arrow: rotation given by a line"},
    {"inp_trans.bmp", 80, 40, "dashed square moved to a solid square along an arrow: translation given with the mouse"},
    {"sel_win.bmp", 80, 40, "dashed selection window around highlighted objects and a pointer: window selection"},
    {"sel_seg.bmp", 80, 40, "pointer picking one highlighted segment among others: object selection"},
    {"dupli_on.bmp", 80, 40, "original shape kept and a copy placed along an arrow: duplicate on"},
    {"dupli_off.bmp", 80, 40, "shape moved along an arrow leaving only a dashed ghost: duplicate off"},
    {"para_hori_3pts.bmp", 80, 48, "parabola with horizontal axis through three marked points"},
    {"para_verti_3pts.bmp", 80, 48, "parabola with vertical axis through three marked points"},
    {"para_hori_2pts_tang.bmp", 80, 48, "parabola with horizontal axis, two marked end points and a tangent line at the first"},
    {"para_verti_2pts_tang.bmp", 80, 48, "parabola with vertical axis, two marked end points and a tangent line at the first"},
    // Quick setting: material to machine (milling stock; lathe bar stock).
    {"config_mat_sftplast.bmp", 160, 100, "block of soft plastic, labelled SOFT PLASTIC"},
    {"config_mat_hrdplast.bmp", 160, 100, "block of hard plastic, labelled HARD PLASTIC"},
    {"config_mat_partwood.bmp", 160, 100, "block of speckled particle board, labelled PARTICLE BOARD"},
    {"config_mat_hardwood.bmp", 160, 100, "block of grained hard wood, labelled HARD WOOD"},
    {"config_mat_alumi.bmp", 160, 100, "block of brushed aluminum, labelled ALUMINUM"},
    {"config_mat_steel.bmp", 160, 100, "block of steel, labelled STEEL"},
    {"config_mat_sftplast_lathe.bmp", 160, 100, "soft plastic bar held in a lathe chuck, labelled SOFT PLASTIC"},
    {"config_mat_hrdplast_lathe.bmp", 160, 100, "hard plastic bar held in a lathe chuck, labelled HARD PLASTIC"},
    {"config_mat_partwood_lathe.bmp", 160, 100, "particle board bar held in a lathe chuck, labelled PARTICLE BOARD"},
    {"config_mat_hardwood_lathe.bmp", 160, 100, "hard wood bar held in a lathe chuck, labelled HARD WOOD"},
    {"config_mat_alumi_lathe.bmp", 160, 100, "aluminum bar held in a lathe chuck, labelled ALUMINUM"},
    {"config_mat_steel_lathe.bmp", 160, 100, "steel bar held in a lathe chuck, labelled STEEL"},
    // Quick setting: motor type of each axis (square stepper, long servo).
    {"config_mot_3stp0svr.bmp", 160, 100, "three stepper motors for X, Y and Z"},
    {"config_mot_xystp_zsvr.bmp", 160, 100, "stepper motors for X and Y, servo motor for Z"},
    {"config_mot_zstp_xysvr.bmp", 160, 100, "servo motors for X and Y, stepper motor for Z"},
    {"config_mot_0stp3svr.bmp", 160, 100, "three servo motors for X, Y and Z"},
    {"config_mot_3stp0svr_lathe.bmp", 160, 100, "lathe: stepper motors for X and Z"},
    {"config_mot_xystp_zsvr_lathe.bmp", 160, 100, "lathe: stepper motor for X, servo motor for Z"},
    {"config_mot_zstp_xysvr_lathe.bmp", 160, 100, "lathe: servo motor for X, stepper motor for Z"},
    {"config_mot_0stp3svr_lathe.bmp", 160, 100, "lathe: servo motors for X and Z"},
    // Quick setting: controller type.
    {"config_cnc_emc2.bmp", 160, 100, "computer screen running a controller, labelled EMC2 LINUX"},
    {"config_cnc_maxnc.bmp", 160, 100, "bench-top controller box, labelled MAXNC"},
    {"config_cnc_elu860.bmp", 160, 100, "bench-top controller box, labelled ELU 860"},
    {"config_cnc_mach3.bmp", 160, 100, "computer screen running a controller, labelled MACH 3"},
    {"config_cnc_mach4.bmp", 160, 100, "computer screen running a controller, labelled MACH 4"},
    {"config_cnc_fanuc.bmp", 160, 100, "machine control panel with screen and keys, labelled FANUC"},
    {"config_cnc_haas.bmp", 160, 100, "machine control panel with screen and keys, labelled HAAS"},
    {"config_cnc_mazak.bmp", 160, 100, "machine control panel with screen and keys, labelled MAZAK"},
    {"config_cnc_vandrel.bmp", 160, 100, "bench-top controller box, labelled VANDREL"},
    {"config_cnc_vandrel_lathe.bmp", 160, 100, "bench-top controller box with a small lathe, labelled VANDREL"},
    {"config_cnc_prototrack.bmp", 160, 100, "machine control panel with screen and keys, labelled PROTO TRACK"},
    // Configuration dialog: language flags, the unit rule, the clearance above the material.
    {"config_flag_english.JPG", 36, 24, "white flag with a red cross: English"},
    {"config_flag_french.JPG", 36, 24, "blue, white and red upright bands: French"},
    {"config_flag_spanish.JPG", 36, 24, "red, yellow and red bands: Spanish"},
    {"config_unit.JPG", 220, 44, "rule marked in centimetres above and inches below"},
    {"config_clearance.bmp", 110, 60, "tool above the material with the clearance between them"},
    // Leader wizard: reference leader with its sizes A to D.
    {"leadrefpic1.bmp", 200, 120, "rectangular reference identifier, connector, leader and arrow, sizes A B C D marked"},
    {"leadrefpic2.bmp", 200, 120, "circular reference identifier, connector, leader and arrow, sizes A B C marked"},
    // Text wizard: font previews.
    {"outline_pic.bmp", 160, 60, "the letters ABC drawn hollow, captioned OUTLINE"},
    {"sans_pic.bmp", 160, 60, "the letters ABC drawn solid, captioned SANS"},
    // Pocket wizard: zig-zag option shown.
    {"pocket_zigzag_pic5.bmp", 120, 90, "zig-zag zone with vertical passes from the left, the first one top to bottom"},
    // Pocket wizard sheets: what each operation does, and what the letters of
    // the lathe cycles measure.
    {"pocket_circ_pic1.bmp", 165, 120, "circle picked by the pointer on its edge"},
    {"pocket_circ_pic2.bmp", 165, 120, "circle with a ring of passes inside it, its width marked, clicked inside"},
    {"pocket_circ_pic3.bmp", 165, 120, "circle with a ring of passes outside it, its width marked, clicked outside"},
    {"pocket_circ_pic4.bmp", 165, 120, "circle pocketed whole with concentric passes"},
    {"pocket_cont_pic1.bmp", 165, 120, "closed contour of lines and an arc picked by the pointer on its first object"},
    {"pocket_cont_pic2.bmp", 165, 120, "closed contour with a band of passes inside it, its width marked, clicked inside"},
    {"pocket_cont_pic3.bmp", 165, 120, "closed contour with a band of passes outside it, its width marked, clicked outside"},
    {"pocket_cont_pic4.bmp", 165, 120, "closed contour pocketed whole with passes following its outline"},
    {"pocket_zigzag_pic1.bmp", 90, 90, "first corner of the zone marked by the pointer"},
    {"pocket_zigzag_pic2.bmp", 90, 90, "dashed zone from the first corner to the second, marked by the pointer"},
    {"pocket_zigzag_pic3.bmp", 90, 90, "zone filled with zig-zag passes"},
    {"pocket_rev_pic1.bmp", 225, 70, "stepped half profile drawn point by point above the turning axis at Y = 0"},
    {"pocket_rev_pic2.bmp", 225, 70, "first object of the profile picked by the pointer"},
    {"pocket_rev_pic3.bmp", 225, 70, "roughing levels above the profile and the finishing pass on it, for the G-code"},
    {"pocket_tab_pic1.bmp", 400, 200, "cut-away view of a cut with a tab left standing, its width and depth marked"},
    {"pocket_drill_pic1.bmp", 270, 210, "peck drilling along the turning axis: depth A, start B, pecks C D E F, clearance G, retract H"},
    {"pocket_tap_pic1.bmp", 290, 230, "tapping along the turning axis: tap depth A, start B before the contact point, pitch C"},
    {"pocket_thread_pic1.bmp", 290, 250, "outside thread with the lathe's Z and X: length Z, start I outside, depth K, pitch P"},
    // Axis orientation, by coordinate system and work origin.
    {"axis_lefthand_topleft.bmp", 80, 80, "work area, origin top left, X to the right, Y down"},
    {"axis_lefthand_bottomleft.bmp", 80, 80, "work area, origin bottom left, X to the right, Y down"},
    {"axis_lefthand_middle.bmp", 80, 80, "work area, origin in the middle, X to the right, Y down"},
    {"axis_lefthand_topright.bmp", 80, 80, "work area, origin top right, X to the right, Y down"},
    {"axis_lefthand_bottomright.bmp", 80, 80, "work area, origin bottom right, X to the right, Y down"},
    {"axis_righthand_topleft.bmp", 80, 80, "work area, origin top left, X to the right, Y up"},
    {"axis_righthand_bottomleft.bmp", 80, 80, "work area, origin bottom left, X to the right, Y up"},
    {"axis_righthand_middle.bmp", 80, 80, "work area, origin in the middle, X to the right, Y up"},
    {"axis_righthand_topright.bmp", 80, 80, "work area, origin top right, X to the right, Y up"},
    {"axis_righthand_bottomright.bmp", 80, 80, "work area, origin bottom right, X to the right, Y up"},
    // Program and dialog icon.
    {"qvlogo.ico", 48, 48, "program icon: white Q ring on a blue tile with an orange cutter at its tail, 16 32 and 48 pixels"},
    // Plastic colour swatches (file names as the colour dialog uses them).
    {"DarkBlue.JPG", 73, 25, "swatch of dark blue plastic"},
    {"LightBlue.JPG", 73, 25, "swatch of blue plastic"},
    {"Red.JPG", 73, 25, "swatch of red plastic"},
    {"Purple.JPG", 73, 25, "swatch of burgundy plastic"},
    {"Yellow.JPG", 73, 25, "swatch of yellow plastic"},
    {"Orange.JPG", 73, 25, "swatch of orange plastic"},
    {"Green.JPG", 73, 25, "swatch of green plastic"},
    {"Beige.JPG", 73, 25, "swatch of beige plastic"},
    {"DarkGrey.JPG", 73, 25, "swatch of dark grey plastic"},
    {"LightGrey.JPG", 73, 25, "swatch of grey plastic"},
    {"Black.JPG", 73, 25, "swatch of black plastic"},
    {"White.JPG", 73, 25, "swatch of white plastic"},
};
// clang-format on

inline constexpr std::size_t kPictureCount = sizeof(kPictures) / sizeof(kPictures[0]);

} // namespace qvpictures
