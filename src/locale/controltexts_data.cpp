// Control texts by phase, in the order the routines write them.
#include "locale/controltexts.h"

namespace qvlocale {

namespace {
// Fills the three literal columns of rows that take their text from the message table.
// applyControlTexts tests the entry number first and reads a literal only when it is negative, so
// these null pointers are not turned into a std::string, which cannot be built from null. A row
// whose entry is -1 must therefore give all three languages, and a row that uses this constant
// needs an entry of 0 or more.
constexpr const char* no = nullptr;
// applyControlTexts compares this exact string to tell the main window from the dialogs. Rows that
// carry it are written straight onto the form that runs the routine, while rows with another name
// are looked up through dialogNamed and handed to that dialog's write. A changed spelling would
// send the main window's rows to that lookup, which does not know them, and they would be skipped.
constexpr const char* MAIN = "Form_Quorvik";
// This name and the dialog names below must match the strings in dialogNamed character for
// character. An unknown name gives a null pointer there and its rows are passed over without any
// message, so a new dialog needs a branch in dialogNamed as well as rows here.
constexpr const char* INPUT = "Form_InputParameter";
// The form name is a needed part of each row, because control names repeat: "Lbl_Point1" is found
// in five of the dialogs, with the text "Point" here, "Parameters" in the input dialog and "Point
// 1" in the other three.
constexpr const char* POINT = "Form_PointParameters";
// This dialog has two rows for "Label4", one for each unit system, and one of them is written on a
// pass. With metric units and French, the MetricOnly row gives "Longueur (cm)" and the
// ImperialOnly row is skipped. The circle dialog's "Lbl_Radius" works the same way, so a changed
// unit shows on these labels only after a language routine has run again.
constexpr const char* LINE = "Form_LineParameters";
constexpr const char* CIRCLE = "Form_CircleParameters";
constexpr const char* PARABOLA = "Form_ParabolicParameters";
// The rows of this dialog take message entries 326 to 338, one after another. applyLanguage fills
// entries 0 to 501 before it runs CopyPhase, and that order matters: copied earlier, the controls
// would receive the texts of the language being left.
constexpr const char* MATERIAL = "Form_DesignSelect";
// Its rows use entries 339 to 350. The button numbers do not follow the entry numbers (entry 342
// goes to "Button3" and 345 to "Button1"), so an entry cannot be worked out from the control's
// name.
constexpr const char* COLOUR = "Form_ColourSelect";
}  // namespace

// The columns are phase, form, control, message entry, English, French, Spanish and units. Each
// call of applyControlTexts walks the whole table and keeps the rows of one phase, so the order of
// rows matters only within a phase; the order of the phases themselves is set in applyLanguage. An
// empty control name writes the window title. A control that the form does not have is skipped
// silently, so renaming a control means changing its rows too. If two rows for the same control
// both pass the phase and unit tests, the later one wins.
const ControlTextDef controlTexts[] = {
    // Window titles of the parameter and input dialogs.
    {DialogPhase, LINE, "", -1, "Line Parameters", "Paramètres de la ligne", "Parámetros de Línea", AnyUnits},
    {DialogPhase, POINT, "", -1, "Point Parameters", "Paramètres du point", "Parámetros de Punto", AnyUnits},
    {DialogPhase, CIRCLE, "", -1, "Circle Parameters", "Paramètres du cercle", "Parámetros de Círculo", AnyUnits},
    {DialogPhase, PARABOLA, "", -1, "Parabolic Parameters", "Paramètres de la parabole", "Parámetros Parabólicos", AnyUnits},
    {DialogPhase, INPUT, "", -1, "Input Parameters", "Entrer des paramètres", "Entrar Parámetros", AnyUnits},
    // Input dialog.
    {DialogPhase, INPUT, "Lbl_Point1", -1, "Parameters", "Paramètres", "Parámetros", AnyUnits},
    {DialogPhase, INPUT, "Butn_Continue", -1, "Continue", "Continuer", "Continuar", AnyUnits},
    // Point dialog.
    {DialogPhase, POINT, "Lbl_Point1", -1, "Point", "Point", "Punto", AnyUnits},
    {DialogPhase, POINT, "ChkBox_UseMouse", -1, "Use Mouse", "Utiliser la souris ", "Utilizar Ratón", AnyUnits},
    {DialogPhase, POINT, "Butn_Continue", -1, "Continue", "Continuer", "Continuar", AnyUnits},
    // Line dialog.
    {DialogPhase, LINE, "RadioButton1", -1, "2 Points", "2 Points", "2 Puntos", AnyUnits},
    {DialogPhase, LINE, "Lbl_Point1", -1, "Point 1", "Point 1", "Punto 1", AnyUnits},
    {DialogPhase, LINE, "Lbl_Point2", -1, "Point 2", "Point 2", "Punto 2", AnyUnits},
    {DialogPhase, LINE, "RadioButton2", -1, "1st Point + Angle, Length", "1er Point + Angle, Longueur", "1er Punto + Ángulo, Largo", AnyUnits},
    {DialogPhase, LINE, "Label3", -1, "Point 1", "Point 1", "Punto 1", AnyUnits},
    {DialogPhase, LINE, "Lbl_Angle", -1, "Angle(deg)", "Angle (deg)", "Ángulo(grados)", AnyUnits},
    {DialogPhase, LINE, "Label4", -1, "Length(cm)", "Longueur (cm)", "Largo(cm)", MetricOnly},
    {DialogPhase, LINE, "Label4", -1, "Length(in)", "Longueur (in)", "Largo(pulg.)", ImperialOnly},
    {DialogPhase, LINE, "ChkBox_UseMouse", -1, "Use Mouse", "Utiliser la souris", "Utilizar Ratón", AnyUnits},
    {DialogPhase, LINE, "Butn_Continue", -1, "Continue", "Continuer", "Continuar", AnyUnits},
    // Circle dialog.
    {DialogPhase, CIRCLE, "RadBut_3Points", -1, "3 Points", "3 Points", "3 Puntos", AnyUnits},
    {DialogPhase, CIRCLE, "Lbl_Point1", -1, "Point 1", "Point 1", "Punto 1", AnyUnits},
    {DialogPhase, CIRCLE, "Lbl_Point2", -1, "Point 2", "Point 2", "Punto 2", AnyUnits},
    {DialogPhase, CIRCLE, "Lbl_Point3", -1, "Point 3", "Point 3", "Punto 3", AnyUnits},
    {DialogPhase, CIRCLE, "RadBut_CenterPointRadius", -1, "Center Point + Radius", "Centre + Rayon", "Punto Céntrico+ Radio", AnyUnits},
    {DialogPhase, CIRCLE, "ChkBox_UseMouse", -1, "Use Mouse", "Utiliser la souris", " Utilizar Ratón", AnyUnits},
    {DialogPhase, CIRCLE, "Butn_Continue", -1, "Continue", "Continuer", "Continuar", AnyUnits},
    {DialogPhase, CIRCLE, "Lbl_Center", -1, "Center", "Centre", "Centro", AnyUnits},
    {DialogPhase, CIRCLE, "Lbl_Radius", -1, "Radius(cm)", "Rayon (cm)", "Radio(cm)", MetricOnly},
    {DialogPhase, CIRCLE, "Lbl_Radius", -1, "Radius(in)", "Rayon (in)", "Radio(pulg.)", ImperialOnly},
    {DialogPhase, CIRCLE, "Lbl_Angle", -1, "Angle(deg)", "Angle (deg)", "Ángulo(grados)", AnyUnits},
    {DialogPhase, CIRCLE, "Lbl_Begin", -1, "Begin", "Début", "Comenzar", AnyUnits},
    {DialogPhase, CIRCLE, "Lbl_End", -1, "End", "Fin", "Terminar", AnyUnits},
    // Parabola dialog.
    {DialogPhase, PARABOLA, "Lbl_Point1", -1, "Point 1", "Point 1", "Punto 1", AnyUnits},
    {DialogPhase, PARABOLA, "Lbl_Point2", -1, "Point 2", "Point 2", "Punto 2", AnyUnits},
    {DialogPhase, PARABOLA, "Lbl_Point3", -1, "Point 3", "Point 3", "Punto 3", AnyUnits},
    {DialogPhase, PARABOLA, "ChkBox_UseMouse", -1, "Use Mouse", "Utiliser la souris", "Utilizar Ratón", AnyUnits},
    {DialogPhase, PARABOLA, "Butn_Continue", -1, "Continue", "Continuer", "Continuar", AnyUnits},
    {DialogPhase, PARABOLA, "CheckBox1HoriPara", -1, "Horizontal Parabola", "Parabole Horizontale", "Parábola horizontal", AnyUnits},

    // Key-help line of the main window.
    {KeyHelpPhase, MAIN, "StaticText5", -1, "F1:INFO  F3:SNAP  F5:TIP  F7:OPTIONS  F9:REDO  ESC:CANCEL",
     "F1:INFO F3:REJOINDRE F5:CONSEIL F7:OPTIONS F9:RÉPÉTER ESC:ANNULER",
     "F1:INFORMACIÓN  F3:SNAP F5:CONSEJO  F7:OPTIONES  F9:REPETIR  ESC:CANCELAR", AnyUnits},

    // Page set-up dialog (its print-style list is handled apart).
    {CopyPhase, "Form_ManualPageSetup", "Label3", 352, no, no, no, AnyUnits},
    {CopyPhase, "Form_ManualPageSetup", "RadioButton1", 353, no, no, no, AnyUnits},
    {CopyPhase, "Form_ManualPageSetup", "Style", 177, no, no, no, AnyUnits},
    {CopyPhase, "Form_ManualPageSetup", "RadioButton2", 355, no, no, no, AnyUnits},
    {CopyPhase, "Form_ManualPageSetup", "Label1", 357, no, no, no, AnyUnits},
    {CopyPhase, "Form_ManualPageSetup", "Label2", 358, no, no, no, AnyUnits},
    {CopyPhase, "Form_ManualPageSetup", "Label4", 359, no, no, no, AnyUnits},
    {CopyPhase, "Form_ManualPageSetup", "Button1", 361, no, no, no, AnyUnits},
    {CopyPhase, "Form_ManualPageSetup", "", 362, no, no, no, AnyUnits},
    // Material dialog.
    {CopyPhase, MATERIAL, "Material", 326, no, no, no, AnyUnits},
    {CopyPhase, MATERIAL, "Plastic", 327, no, no, no, AnyUnits},
    {CopyPhase, MATERIAL, "Aluminium", 328, no, no, no, AnyUnits},
    {CopyPhase, MATERIAL, "Wood", 329, no, no, no, AnyUnits},
    {CopyPhase, MATERIAL, "Options", 330, no, no, no, AnyUnits},
    {CopyPhase, MATERIAL, "Label3", 331, no, no, no, AnyUnits},
    {CopyPhase, MATERIAL, "Type", 332, no, no, no, AnyUnits},
    {CopyPhase, MATERIAL, "Label1", 333, no, no, no, AnyUnits},
    {CopyPhase, MATERIAL, "Thickness", 334, no, no, no, AnyUnits},
    {CopyPhase, MATERIAL, "Label2", 335, no, no, no, AnyUnits},
    {CopyPhase, MATERIAL, "PickColour", 336, no, no, no, AnyUnits},
    {CopyPhase, MATERIAL, "Button1", 337, no, no, no, AnyUnits},
    {CopyPhase, MATERIAL, "Button2", 338, no, no, no, AnyUnits},
    // Colour dialog.
    {CopyPhase, COLOUR, "DarkBlue", 339, no, no, no, AnyUnits},
    {CopyPhase, COLOUR, "LightBlue", 340, no, no, no, AnyUnits},
    {CopyPhase, COLOUR, "Red", 341, no, no, no, AnyUnits},
    {CopyPhase, COLOUR, "Button3", 342, no, no, no, AnyUnits},
    {CopyPhase, COLOUR, "Button2", 343, no, no, no, AnyUnits},
    {CopyPhase, COLOUR, "Button4", 344, no, no, no, AnyUnits},
    {CopyPhase, COLOUR, "Button1", 345, no, no, no, AnyUnits},
    {CopyPhase, COLOUR, "Button5", 346, no, no, no, AnyUnits},
    {CopyPhase, COLOUR, "Button6", 347, no, no, no, AnyUnits},
    {CopyPhase, COLOUR, "Button7", 348, no, no, no, AnyUnits},
    {CopyPhase, COLOUR, "Button8", 349, no, no, no, AnyUnits},
    {CopyPhase, COLOUR, "Button9", 350, no, no, no, AnyUnits},

    // Option panel of the main window.
    {LabelPhase, MAIN, "Label2", -1, "INPUT", "ENTRER", "ENTRADA", AnyUnits},
    {LabelPhase, MAIN, "Rotation", -1, "Rotation", "Rotation", "Rotación", AnyUnits},
    {LabelPhase, MAIN, "Translation", -1, "Translation", "Translation", "Traducción", AnyUnits},
    {LabelPhase, MAIN, "Label3", -1, "SNAP", "REJOINDRE", "CIERRE", AnyUnits},
    {LabelPhase, MAIN, "Nearest", -1, "Nearest*", "Plus proche*", "Más cercano*", AnyUnits},
    {LabelPhase, MAIN, "Center", -1, "Center", "Centre", "Centro", AnyUnits},
    {LabelPhase, MAIN, "Grid", -1, "Grid*", "Grille*", "Cuadrícula*", AnyUnits},
    {LabelPhase, MAIN, "MidPoint", -1, "MidPoint", "Point milieu", "Punto medio", AnyUnits},
    {LabelPhase, MAIN, "EndPoint", -1, "EndPoint", "Extrémité", "Punto final", AnyUnits},
    {LabelPhase, MAIN, "Vertex", -1, "Vertex", "Sommet", "Vértice", AnyUnits},
    {LabelPhase, MAIN, "Tangent", -1, "Tangent", "Tangente", "Tangente", AnyUnits},
    {LabelPhase, MAIN, "Point", -1, "Point", "Point", "Punto", AnyUnits},
    {LabelPhase, MAIN, "Intersection", -1, "Intersection*", "Intersection*", "Cruce*", AnyUnits},
    {LabelPhase, MAIN, "Label4", -1, "SELECT", "SÉLECTIONNER", "SELECCIONE", AnyUnits},
    {LabelPhase, MAIN, "DUPLICATE", -1, "DUPLICATE", "DÉDOUBLER", "DUPLICADO", AnyUnits},
};

// The header declares the array without a size, so sizeof works on it only here, where the rows
// are visible, and other files need this count as their loop limit. It follows the table by itself
// when rows are added or removed. Both constants have external linkage only because the included
// header declares them extern; a const at namespace scope is otherwise private to its file.
const int controlTextCount = static_cast<int>(sizeof controlTexts / sizeof controlTexts[0]);

}  // namespace qvlocale
