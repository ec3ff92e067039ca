// The main menu's items in menu order. Captions are those the language
// switch writes in its menu phase; the unit-bearing items of the Machine
// menu are captioned again by the unit phase (mainmenu.cpp).
#include "locale/mainmenu.h"

namespace qvlocale {

namespace {
// Short names keep the flags column narrow. In the table, each radio group among siblings has
// exactly one row with this flag, its starting choice: Metric1 in Units, Work24x32, BiteDremel181
// and DepthofCut500cm1 for groups 1, 2 and 3 of Machine. Keep it so when adding or moving a row,
// since buildMainMenu copies the flag to each item as it stands and does not check that a group
// has one choice. On rows of group 0, such as Center1 and MidPoint1, the mark is independent, and
// several siblings may carry it.
constexpr unsigned C = MenuChecked;
// Flags are single bits and combine with |: C | H on Rotary1 is 1 | 2 = 3, a starting choice that
// is also invisible. A hidden row is still built in full, with its name, check mark and handler,
// so other code can find it and show it later. Hiding a submenu's own row is enough to put its
// contents out of reach: HowTo1 and Lathe1 carry the flag while the rows below them do not, and
// showing the parent again needs no change to the children.
constexpr unsigned H = MenuHidden;
// Used by DepthofSingleCutcm alone, a row that displays a value and is not meant to be chosen.
// buildMainMenu greys the item with SetEnabled(false), and since the row also has no handler it
// goes on to the next row before binding OnClick. The two columns are independent: a disabled row
// with a handler name would still get its OnClick bound, ready for when the item is enabled.
constexpr unsigned D = MenuDisabled;
// Marks an absent text, with a meaning that depends on the column. As parent it puts the item on
// the menu bar, as a language caption it makes menuPhaseCaption return empty, as laser text it
// lets the language caption through, and as shortcut or handler it makes buildMainMenu skip that
// step. The rows are filled by position, and eight text pointers stand side by side before the
// group number, so two swapped texts still compile. Count the columns when editing: a separator
// has five of these between its "-" and its group.
constexpr const char* no = nullptr;
}  // namespace

// name, parent, layout caption, English, French, Spanish, laser, shortcut, group, flags, handler
const MainMenuItemDef mainMenuItems[] = {
    // File
    {"File1", no, "&File", "&File", "&Fichier", "&Archivo", no, no, 0, 0, no},
    {"Open1", "File1", "&Open", "&Open", "&Ouvrir", "&Abrir", no, no, 0, 0, "Open1Click"},
    {"Merge1", "File1", "&Merge", "&Merge", "&Fusionner", "&Juntar", no, no, 0, 0, "Merge1Click"},
    {"New1", "File1", "&New", "&New", "&Nouveau", "&Nuevo", no, no, 0, 0, "FileNewClickEvent"},
    {"Import1", "File1", "&Import .DXF", "&Import .DXF", "&Importer .DXF", "&Import .DXF", no, no, 0, 0, "ImportDXFClickEvent"},
    {"ImportGerber1", "File1", "Import .GRB", no, no, no, no, no, 0, 0, "ImportGerber1Click"},
    {"ImportGCode1", "File1", "Import &G-Code", no, no, no, no, no, 0, 0, "ImportGCode1Click"},
    {"ImportBMP2", "File1", "Import .B&MP", no, no, no, no, no, 0, H, "ImportBMP2Click"},
    {"ImportBMP1", "File1", "Load Background .&BMP", no, no, no, no, no, 0, 0, "ImportBMP1Click"},
    {"N1", "File1", "-", no, no, no, no, no, 0, 0, no},
    {"Save2", "File1", "&Save", "&Save", "&Enregistrer", "&Salvar", no, no, 0, 0, "FileSaveClickEvent"},
    {"Save1", "File1", "Save &As", "Save &As", "Enregistrer &Sous", "Salvar &Bajo", no, no, 0, 0, "FileSaveAsClickEvent"},
    {"ExportDXF1", "File1", "Export .DXF", "Export .DXF", "Exporter .DXF", "Exportar .DXF", no, no, 0, 0, "FileExportDXFClickEvent"},
    {"N2", "File1", "-", no, no, no, no, no, 0, 0, no},
    {"PrintSetup1", "File1", "Print &Setup", "Print &Setup", "Configuration de l'impression", "Imprimir &Configurar", no, no, 0, 0, "PrintSetup1Click"},
    {"Print1", "File1", "&Print", "&Print", "&Imprimer", "&Imprimir", no, no, 0, 0, "Print1Click"},
    {"Exit1", "File1", "&Exit", "&Exit", "&Quitter", "&Salir", no, no, 0, 0, "Exit1Click"},

    // Option
    {"Options1", no, "Option", "&Option", "&Option", "&Opción", no, no, 0, 0, no},
    {"Grid1", "Options1", "Grid", "Grid", "Grille", "Cuadrícula", no, no, 0, 0, "Grid1Click"},
    {"GridIncrease", "Options1", "Grid Increase", "Grid Increase", "Grande grille", "Agrandar Cuadrícula", no, no, 0, 0, "GridBiggerClick"},
    {"GrigSmaller", "Options1", "Grid Decrease", "Grid Decrease", "Petite grille", "Encoger Cuadrícula", no, no, 0, 0, "GridSmallerClick"},
    {"Snap1", "Options1", "Snap", "Snap", "Rejoindre", "Snap", no, no, 0, 0, no},
    {"Nearest1", "Snap1", "Nearest*", "&Nearest*", "&Plus proche*", "&Más Cerca*", no, no, 0, 0, "SnapNearestClickEvent"},
    {"Center1", "Snap1", "Center", "Center", "Centre", "Centro", no, no, 0, C, "SnapCenterClickEvent"},
    {"Grid2", "Snap1", "Grid*", "Grid*", "Grille*", "Cuadrícula*", no, no, 0, 0, "SnapGridClickEvent"},
    {"MidPoint1", "Snap1", "MidPoint", "MidPoint", "Point milieu", "Punto Medio", no, no, 0, C, "SnapMidPointClickEvent"},
    {"EndPoint1", "Snap1", "EndPoint", "EndPoint", "Extrémité", "Punto Final", no, no, 0, C, "SnapEndPointClickEvent"},
    {"Vertex1", "Snap1", "Vertex", "Vertex", "Sommet ", "Vértice", no, no, 0, 0, "SnapVertexClickEvent"},
    {"Tangent1", "Snap1", "Tangent", "Tangent", "Tangente", "Tangente", no, no, 0, 0, "Tangent1Click"},
    {"Point2", "Snap1", "Point", "Point", "Point", "Punto", no, no, 0, 0, "SnapPointClickEvent"},
    {"Intersection1", "Snap1", "Intersection*", "Intersection*", "Intersection*", "Intersección*", no, no, 0, 0, "Intersection1Click"},
    {"Duplicate1", "Options1", "&Duplicate", "&Duplicate", "&Dédoubler", "&Duplicar", no, no, 0, C, "Duplicate1Click"},
    {"InputRotation1", "Options1", "&Input Rotation", "&Input Rotation", "&Entrer la rotation", "&Meter Rotación", no, no, 0, C, "InputRotation1Click"},
    {"InputTranslation1", "Options1", "&Input Translation", "&Input Translation", "&Entrer la translation", "&Meter Traslación", no, no, 0, 0, "InputTranslation1Click"},
    {"Tangent2pts1", "Options1", "2 Points +&Tangent", "2 Points +&Tangent", "2 Points + &Tangente", "&Tangente + 2 Puntos", no, no, 0, 0, "Tangent2pts1Click"},
    {"KeepOut1", "Options1", "Keep Out of Routing", no, no, no, no, no, 0, 0, "KeepOut1Click"},

    // Draw
    {"Draw1", no, "&Draw", "&Draw", "&Dessiner", "&Dibujar", no, no, 0, 0, no},
    {"Line1", "Draw1", "&Line", "&Line", "&Ligne", "&Línea", no, "Ctrl+Alt+L", 0, 0, "DrawLineClickEvent"},
    {"Arc1", "Draw1", "&Circle, Arc", "&Circle,Arc", "&Cercle,Arc", "&Círculo,Arco", no, "Ctrl+Alt+C", 0, 0, "DrawArcClickEvent"},
    {"Spine1", "Draw1", "P&arabola", "P&arabola", "P&arabole", "P&arábola", no, "Ctrl+Alt+A", 0, 0, "DrawSpineClickEvent"},
    {"Point1", "Draw1", "&Point", "&Point", "&Point", "&Punto", no, "Ctrl+Alt+P", 0, 0, "DrawPointClickEvent"},
    {"Continuous1", "Draw1", "Continuous", no, no, no, no, no, 0, H, "DrawContinuousOnClickEvent"},

    // Edit
    {"Edit11", no, "&Edit", "&Edit", "&Modifier", "&Editar", no, no, 0, 0, no},
    {"Copy1", "Edit11", "&Copy -> Paste (duplicate=ON) | Move (duplicate=OFF)",
     "&Copy -> Paste (duplicate=ON) | Move (duplicate=OFF)",
     "&Copier -> Coller (dédoubler=ON) | Déplacer (dédoubler=OFF)",
     "&Copiar -> Pegar (duplicar=ON) | mover (duplicar=OFF)", no, "Ctrl+C", 0, 0, "Copy1Click"},
    {"Rotate1", "Edit11", "&Rotate", "&Rotate", "&Rotation", "&Rotar", no, "Ctrl+R", 0, 0, "Rotate1Click"},
    {"Mirror1", "Edit11", "&Mirror", "&Mirror", "&Refléter", "&Reflejar", no, "Ctrl+M", 0, 0, "Mirror1Click"},
    {"Break1", "Edit11", "&Break", "&Break", "&Briser", "&Separar", no, "Ctrl+B", 0, 0, "Break1Click"},
    {"Scale1", "Edit11", "&Scale", "&Scale", "&Agrandir", "&Escalar", no, "Ctrl+S", 0, 0, "ScaleClick"},
    {"Protrusion1", "Edit11", "&Protrusion", "&Protrusion", "&Protubérance", "&Saliente", no, "Ctrl+P", 0, 0, "Protrusion1Click"},
    {"Attributes1", "Edit11", "&Attributes", "&Attributes", "&Propriétés", "&Atributos", no, "Ctrl+A", 0, 0, "Attributes1Click"},
    {"Undo2", "Edit11", "&Undo", "&Undo", "&Défaire", "&Deshacer", no, "Ctrl+Z", 0, 0, "Undo2Click"},
    {"Redo1", "Edit11", "R&edo : F9  [Rotation, Copy->Paste | Move, Protrusion]",
     "R&edo : F9 [Rotation, Copy->Paste | Move, Protrusion]",
     "R&efaire : F9  [Rotation, Copier->Coller | Déplacer, Protubérance]",
     "&Rhace : F9  [Rotación, Copiar-> Pegar | Mover, Saliente]", no, no, 0, 0, "Redo1Click"},
    {"AutomaticContourOffseting1", "Edit11", "Automatic Contour &Offseting", "Automatic Contour &Offseting",
     "Décalage Automatique de Contour", "Automatic Contour &Offseting", no, "Ctrl+O", 0, 0, "AutoContOffsetClick"},

    // Select
    {"Select1", no, "&Select", "&Select", "&Sélectionner", "&Seleccionar", no, no, 0, 0, no},
    {"Segment1", "Select1", "&Segment", "&Segment", "&Segment", "&Segmento", no, no, 1, C, "Segment1Click"},
    {"Window1", "Select1", "&Window", "&Window", "&Fenêtre", "&Ventanilla", no, no, 1, 0, "Window1Click"},

    // Zoom
    {"Zoom1", no, "&Zoom", "&Zoom", "&Zoom", "&Agrandar", no, no, 0, 0, no},
    {"x151", "Zoom1", "&x 2.0", "&x 2.0", "&x 2.0", "&x2.0", no, "Ctrl+Alt+X", 0, 0, "x151Click"},
    {"Window2", "Zoom1", "&Window", "&Window", "&Fenêtre", "&Ventanilla", no, "Ctrl+Alt+W", 0, 0, "Window2Click"},
    {"Extent1", "Zoom1", "&Extent", no, no, no, no, "Ctrl+Alt+E", 0, 0, "ZoomExtentClick"},
    {"N3", "Zoom1", "-", no, no, no, no, no, 0, 0, no},
    {"Unzoom1", "Zoom1", "Zoom &Out", "Zoom &Out", "Arrière", "Enc&oger", no, "Ctrl+Alt+O", 0, 0, "Unzoom1Click"},
    {"Reset1", "Zoom1", "&Reset", "&Reset", "&Réinitialiser", "&Restaurar", no, "Ctrl+Alt+R", 0, 0, "Reset1Click"},

    // Erase
    {"Erase1", no, "&Erase", "&Erase", "&Effacer", "&Borrar", no, no, 0, 0, no},
    {"Segment2", "Erase1", "&Object(s)", "&Object(s)", "&Objet(s)", "&Objeto(s)", no, "Ctrl+E", 0, 0, "EraseSegmentClickEvent"},
    {"Routs1", "Erase1", "&Rout(s)", "&Rout(s)", "&Machinage(s)", "&Tallado(s)", no, no, 0, 0, "Routs1Click"},

    // Units
    {"Units1", no, "&Units", "&Units", "&Unités", "&Unidades", no, no, 0, 0, no},
    {"Metric1", "Units1", "&Metric", "&Metric", "&Métriques", "&Métricas", no, no, 1, C, "UnitMetricClickEvent"},
    {"Imperial1", "Units1", "&Imperial", "&Imperial", "&Impériales", "&Imperiales", no, no, 1, 0, "UnitImperialClickEvent"},

    // View
    {"View1", no, "&View", "&View", "&Affichage", "&Modo de Ver", no, no, 0, 0, no},
    {"InfoF11", "View1", "&Info         : F1", "&Info         : F1", "&Info         : F1", "&Información  : F1", no, no, 0, 0, "InfoF11Click"},
    {"SnapMenu", "View1", "&Snap       : F3", no, no, no, no, no, 0, 0, "SnapMenuOnClickEvent"},
    {"Tip1", "View1", "&Tip          : F5", "&Tip          : F5", "&Dialog   : F5", "&Diálogo   : F5", no, no, 0, 0, "Tip1Click"},
    // Only the English routine writes the F7 item, with the text it already has.
    {"PropertiesF71", "View1", "&Options  : F7", "&Options  : F7", no, no, no, no, 0, 0, "PropertiesF71Click"},
    {"RedoMenu", "View1", "&Redo       : F9  ", no, no, no, no, no, 0, 0, "RedoMenuOnClickEvent"},
    {"CANCELMenu", "View1", "ESC         : CANCEL", no, no, no, no, no, 0, 0, "CANCELMenuOnClickEvent"},
    {"RoutElements1", "View1", "&Show Rout", "&Show Rout", "&Montrer machinage", "&Mostrar Tallado", no, no, 0, C, "RoutElements1Click"},
    {"ShowRoutArrow1", "View1", "Display Rout &Arrow", no, no, no, no, no, 0, 0, "DisplayRoutArrowClicked"},
    {"Refresh2", "View1", "&Refresh", "&Refresh", "&Actualiser", "&Refrescar", no, no, 0, 0, "Refresh2Click"},
    {"N3DRendering1", "View1", "3D Rendering", no, no, no, no, no, 0, H, "N3DRendering1Click"},

    // Wizard: not captioned by a switch
    {"Wizard1", no, "&Wizard", no, no, no, no, no, 0, 0, no},
    {"Pocket1", "Wizard1", "&Hole | Pocket | Tab", no, no, no, no, no, 0, 0, "Pocket1Click"},
    {"Text2", "Wizard1", "Text", no, no, no, no, no, 0, 0, "TextOnClickEvent"},
    {"Text1", "Wizard1", "Leader", no, no, no, no, no, 0, 0, "LeaderOnClickEvent"},
    {"Hatch1", "Wizard1", "Hatch", no, no, no, no, no, 0, H, "HatchOnClickEvent"},
    {"Fillet1", "Wizard1", "Fillet", no, no, no, no, no, 0, 0, "FilletOnClickEvent"},
    {"Elipse1", "Wizard1", "Ellipse", no, no, no, no, no, 0, 0, "EllipseOnClickEvent"},
    {"Rectangle1", "Wizard1", "Square/Rectangle", no, no, no, no, no, 0, 0, "SquareRectOnClickEvent"},
    {"ElectricalSymbol1", "Wizard1", "Electrical Symbol", no, no, no, no, no, 0, 0, "ElecSymbOnClickEvent"},
    {"MechanicalSymbol1", "Wizard1", "Mechanical Symbol", no, no, no, no, no, 0, 0, "MechSymbOnClickEvent"},
    {"DraftingSymbol1", "Wizard1", "Drafting Symbol", no, no, no, no, no, 0, 0, "DraftingSymbOnClickEvent"},
    {"FireAlarmSymbol1", "Wizard1", "Fire Alarm Symbol", no, no, no, no, no, 0, 0, "FireAlarmSymbolOnClickEvent"},
    {"DrawingTemplate1", "Wizard1", "Drawing Template", no, no, no, no, no, 0, 0, "DrawingTemplateOnClickEvent"},
    {"CalculateArea1", "Wizard1", "Calculate Area", no, no, no, no, no, 0, 0, "CalculateAreaOnClickEvent"},

    // Machine
    {"Machine1", no, "&Machine", "&Machine", "&Machinage", "&Maquinar", no, no, 0, 0, no},
    {"MaterialSelection1", "Machine1", "Material Selection", "Material Selection", "Sélection du matériau", "Selección de Material", no, no, 0, 0, "MaterialSelection1Click"},
    {"N4", "Machine1", "-", no, no, no, no, no, 0, 0, no},
    // The presets' captions here are replaced by the unit phase.
    {"Work12x16", "Machine1", "Work : 40.0cmx24.1cm", "Work : 40.0cmx24.1cm", "Aire de Machinage : 40.0cm x 24.1cm", "Plano : 40.0cmx24.1cm", no, no, 1, 0, "Work12x16Click"},
    {"Work24x32", "Machine1", "Work : 60.6cmx40.3cm", "Work : 60.6cmx40.3cm", "Aire de Machinage : 60.6cm x 40.3cm", "Plano : 60.6cmx40.3cm", no, no, 1, C, "Work24x32Click"},
    {"WorkCustom2", "Machine1", "Work : Custom", "Work : Custom", "Aire de machinage sur mesure", "Plano : A medida", no, no, 1, 0, "WorkCustom2Click"},
    {"N5", "Machine1", "-", no, no, no, no, no, 0, 0, no},
    {"BiteDremel181", "Machine1", "Drill Diameter : 0.3175cm", "{drill} : 0.3175cm", "Diamètre Mèche : 0.3175cm", "Diámetro de Taladro : 0.3175cm", no, no, 2, C, "BiteDremel181Click"},
    {"DrillDiameter04763cm1", "Machine1", "Drill Diameter : 0.4763cm", "{drill} : 0.4763cm", "Diamètre Mèche : 0.4763cm", "Diámetro de Taladro : 0.4763cm", no, no, 2, 0, "DrillDiameter04763cm1Click"},
    {"DrillCustom1", "Machine1", "Drill Diameter : Custom", "{drill} : Custom", "Mèche sur mesure", "Diámetro de Taladro : A medida", no, no, 2, 0, "DrillCustom1Click"},
    {"N6", "Machine1", "-", no, no, no, no, no, 0, 0, no},
    {"DepthofCut500cm1", "Machine1", "&Depth of Cut : 0.40cm", "&Depth of Cut : 0.40cm", "&Profondeur de coupe : 0.40cm", "&Profundidad de Corte : 0.40cm", "Laser Pass : 1", no, 3, C, "DepthofCut500cm1Click"},
    {"DepthofCut1", "Machine1", "Depth of &Cut : Custom ", "Depth of &Cut : Custom ", "Profondeur de &coupe sur mesure ", "&Profundidad de Corte : A Medida", no, no, 3, 0, "DepthofCut1Click"},
    // Kept showing the depth of a single cut by the timer; no handler.
    {"DepthofSingleCutcm", "Machine1", "Depth of Single Cut : 0.4cm", no, no, no, no, no, 0, D, no},
    {"N7", "Machine1", "-", no, no, no, no, no, 0, 0, no},
    {"ThreadHole1", "Machine1", "Thread &Hole", "Thread &Hole", "Taraudage", "Agujero Roscado", "Laser Power", no, 0, 0, no},
    {"none1", "ThreadHole1", "none", "none", "aucun", "ninguno", "100 %", no, 1, C, "none1Click"},
    {"Tap11", "ThreadHole1", "Tap #1", "Tap #1", "Vis #1", "Llave #1", "94.4 %", no, 1, 0, "Tap11Click"},
    {"Tap21", "ThreadHole1", "Tap #2", "Tap #2", "Vis #2", "Llave #2", "88.8 %", no, 1, 0, "Tap21Click"},
    {"Tap31", "ThreadHole1", "Tap #3", "Tap #3", "Vis #3", "Llave #3", "83.3 %", no, 1, 0, "Tap31Click"},
    {"Tap41", "ThreadHole1", "Tap #4", "Tap #4", "Vis #4", "Llave #4", "77.7 %", no, 1, 0, "Tap41Click"},
    {"Tap51", "ThreadHole1", "Tap #5", "Tap #5", "Vis #5", "Llave #5", "72.2 %", no, 1, 0, "Tap51Click"},
    {"Tap61", "ThreadHole1", "Tap #6", "Tap #6", "Vis #6", "Llave #6", "66.7 %", no, 1, 0, "Tap61Click"},
    {"Tap71", "ThreadHole1", "Tap #7", "Tap #7", "Vis #7", "Llave #7", "61.1 %", no, 1, 0, "Tap71Click"},
    {"Tap81", "ThreadHole1", "Tap #8", "Tap #8", "Vis #8", "Llave #8", "55.5 %", no, 1, 0, "Tap81Click"},
    {"Tap91", "ThreadHole1", "Tap #9", "Tap #9", "Vis #9", "Llave #9", "50.0 %", no, 1, 0, "Tap91Click"},
    {"Tap101", "ThreadHole1", "Tap #10", "Tap #10", "Vis #10", "Llave #10", "44.4 %", no, 1, 0, "Tap101Click"},
    {"Tap111", "ThreadHole1", "Tap #11", "Tap #11", "Vis #11", "Llave #11", "38.9 %", no, 1, 0, "Tap111Click"},
    {"Tap121", "ThreadHole1", "Tap #12", "Tap #12", "Vis #12", "Llave #12", "33.3 %", no, 1, 0, "Tap121Click"},
    {"Tap131", "ThreadHole1", "Tap #13", "Tap #13", "Vis #13", "Llave #13", "27.7 %", no, 1, 0, "Tap131Click"},
    {"Tap141", "ThreadHole1", "Tap #14", "Tap #14", "Vis #14", "Llave #14", "22.2 %", no, 1, 0, "Tap141Click"},
    {"Tap151", "ThreadHole1", "Tap #15", "Tap #15", "Vis #15", "Llave #15", "16.7 %", no, 1, 0, "Tap151Click"},
    {"Tap161", "ThreadHole1", "Tap #16", "Tap #16", "Vis #16", "Llave #16", "11.1 %", no, 1, 0, "Tap161Click"},
    {"Tap171", "ThreadHole1", "Tap #17", "Tap #17", "Vis #17", "Llave #17", "5.5 %", no, 1, 0, "Tap171Click"},
    {"Tap181", "ThreadHole1", "Tap #18", "Tap #18", "Vis #18", "Llave #18", "0 %", no, 1, 0, "Tap181Click"},
    {"SmoothEdges1", "Machine1", "&Smooth Rough Edges and Clean", "&Smooth Rough Edges and Clean", "&Polir", "&Alisar Orillas Ásperas y Limpiar", no, no, 0, C, "SmoothEdges1Click"},
    {"N8", "Machine1", "-", no, no, no, no, no, 0, 0, no},
    {"Rout1", "Machine1", "Rout &Automatically", "&Rout Automatically", "&Machinage automatique", "&Tallar Automáticamente", no, no, 0, 0, "Rout1Click"},
    {"RoutSemiAutomatic1", "Machine1", "Rout Semi-Automa&tically", "Rout Semi-Automa&tically", "Machinage semi-au&tomatique", "Tallar Semi-Au&tomáticamente", no, "Ctrl+T", 0, 0, "RoutSemiAutoClick"},
    {"N9", "Machine1", "-", no, no, no, no, no, 0, 0, no},
    {"Export1", "Machine1", "", "&Export '.rs' and G-Code '.nc' for CNC Milling", "&Exporter '.rs' et G-Code '.nc' pour CNC Fraisage", "&Exportar '.rs' y G-Code '.nc' para CNC Molienda", no, no, 0, 0, "Export1Click"},
    {"N10", "Machine1", "-", no, no, no, no, no, 0, 0, no},
    {"Export2", "Machine1", "", "E&xport '.rs' and G-Code '.nc' for CNC Lathe", "E&xporter '.rs' et G-Code '.nc' pour CNC Tour", "E&xportar '.rs' y G-Code '.nc' para CNC Torno", no, no, 0, 0, "Export2Click"},

    // Communicate
    {"Transmit1", no, "&Communicate", "&Communicate", "&Communiquer", "&Comunicar", no, no, 0, 0, no},
    {"ComputeCost1", "Transmit1", "&Compute Cost", "&Compute Cost", "&Calculer coût", "&Computar Costo", no, no, 0, 0, "ComputeCost1Click"},

    // Language: each item names its language in that language
    {"Language1", no, "&Language", "&Language", "&Langue", "&Idioma", no, no, 0, 0, no},
    {"English1", "Language1", "&English", "&English", "&English", "&English", no, no, 1, C, "English1Click"},
    {"French1", "Language1", "&French", "&Français", "&Français", "&Français", no, no, 1, 0, "French1Click"},
    {"Spanish1", "Language1", "&Spanish", "&Español", "&Español", "&Español", no, no, 1, 0, "Spanish1Click"},

    // Help
    {"Help1", no, "&Help", "&Help", "&Aide", "&Ayuda", no, no, 0, 0, no},
    {"HowTo1", "Help1", "How &To", no, no, no, no, no, 0, H, no},
    {"CAD1", "HowTo1", "CAD", no, no, no, no, no, 0, 0, no},
    {"MoveanObject1", "CAD1", "Move an Object", no, no, no, no, no, 0, 0, "MoveanObjectOnClickEvent"},
    {"HelpTopics1", "Help1", "&Help Topics", "&Help Topics", "&Sujets d'aide", "&Tópicos de Ayuda", no, no, 0, 0, "HelpTopics1Click"},
    {"QuickStartVideo1", "Help1", "Quick Start &Video", no, no, no, no, no, 0, 0, no},
    {"BasicOperation1", "QuickStartVideo1", "&Basic Operation", no, no, no, no, no, 0, 0, no},
    {"HowtoUsetheMouse1", "BasicOperation1", "Using the &Mouse", no, no, no, no, no, 0, 0, "UsingMouseClkEvent"},
    {"UsingShortcuts1", "BasicOperation1", "Using &Shortcuts", no, no, no, no, no, 0, 0, "UsingShortcutClkEvent"},
    {"UsingtheZoom1", "BasicOperation1", "Using the &Zoom", no, no, no, no, no, 0, 0, "UsingZoomClkEvent"},
    {"UsingtheSnap1", "BasicOperation1", "Using the &Snap", no, no, no, no, no, 0, 0, "UsingSnapClkEvent"},
    {"DrawingObjects1", "BasicOperation1", "&Drawing Objects", no, no, no, no, no, 0, 0, "DrawObjectsClkEvent"},
    {"UsingObjectInfo1", "BasicOperation1", "Using Object &Info.", no, no, no, no, no, 0, 0, "ObjectInfoClkEvent"},
    {"ImportaDXFfile1", "BasicOperation1", "&Import a .DXF File", no, no, no, no, no, 0, 0, "ImportDXFClkEvent"},
    {"ExportaDXFFile1", "BasicOperation1", "&Export a . DXF File", no, no, no, no, no, 0, 0, "ExportDXFClkEvent"},
    {"AdvancedTopics1", "QuickStartVideo1", "&Advanced Topics", no, no, no, no, no, 0, 0, no},
    {"ChangingAttributes1", "AdvancedTopics1", "Changing &Attributes", no, no, no, no, no, 0, 0, "ChangeAttributesClkEvent"},
    {"CreateaPocket1", "AdvancedTopics1", "Create a &Pocket", no, no, no, no, no, 0, 0, "CreatePocketClkEvent"},
    {"UsingdxfLetters1", "AdvancedTopics1", "Using .dxf &Letters", no, no, no, no, no, 0, 0, "UsingLettersClkEvent"},
    {"Routing1", "QuickStartVideo1", "&Routing", no, no, no, no, no, 0, 0, no},
    {"RoutingaLetter1", "Routing1", "Routing a &Letter", no, no, no, no, no, 0, 0, "RoutLetterClkEvent"},
    {"UsingAutomaticOffset1", "Routing1", "Using Automatic &Offset", no, no, no, no, no, 0, 0, "AutoOffsetClkEvent"},
    {"ExportGCode1", "Routing1", "&Export G-Code", no, no, no, no, no, 0, 0, "ExportGCodeClkEvent"},
    {"MergingaPart1", "Routing1", "&Merging a Part", no, no, no, no, no, 0, 0, "MergePartClkEvent"},
    {"GCode1", "QuickStartVideo1", "&G-Code", no, no, no, no, no, 0, 0, no},
    {"G00andG011", "GCode1", "G0&0 and G01", no, no, no, no, no, 0, 0, "G00andG011Click"},
    {"G90andG911", "GCode1", "G&90 and G91", no, no, no, no, no, 0, 0, "G90andG911Click"},
    {"G02andG031", "GCode1", "G0&2 and G03", no, no, no, no, no, 0, 0, "G02andG031Click"},
    {"G20andG211", "GCode1", "G20 and G2&1", no, no, no, no, no, 0, 0, "G20andG211Click"},
    {"G64andG611", "GCode1", "G&64 and G61", no, no, no, no, no, 0, 0, "G64andG611Click"},
    {"Miscellaneous1", "GCode1", "&Miscellaneous", no, no, no, no, no, 0, 0, "Miscellaneous1Click"},
    // Hidden in the layout; the machine-kind set-up shows it at start.
    {"Lathe1", "QuickStartVideo1", "&Lathe", no, no, no, no, no, 0, H, no},
    {"CreateKeepoutofRoutObject1", "Lathe1", "Create Keep out of Routing Objects", no, no, no, no, no, 0, 0, "CreateKeepoutofRoutObject1Click"},
    {"CreateConstructionObjects1", "Lathe1", "Create Construction Objects", no, no, no, no, no, 0, 0, "CreateConstructionObjects1Click"},
    {"RoutingaContinuousProfile1", "Lathe1", "Routing a Continuous Profile", no, no, no, no, no, 0, 0, "RoutingaContinuousProfile1Click"},
    {"UsingKeepoutoffRouting1", "Lathe1", "Using Keep out off Routing ", no, no, no, no, no, 0, 0, "UsingKeepoutoffRouting1Click"},
    {"ChangingAttributelathe1", "Lathe1", "Changing Object Attribute", no, no, no, no, no, 0, 0, "ChangingAttributelathe1Click"},
    {"UsingMergetoCreateMultipleCuttingPass1", "Lathe1", "Using Merge to Create Multiple Cutting Pass", no, no, no, no, no, 0, 0, "UsingMergetoCreateMultipleCuttingPass1Click"},
    {"UsingtheWizardtoCreatewithRoghingPass1", "Lathe1", "Using the Wizard with Roughing Pass", no, no, no, no, no, 0, 0, "UsingtheWizardtoCreatewithRoghingPass1Click"},
    {"UsingtheWizardwithFinishPass1", "Lathe1", "Using the Wizard with Finish Pass", no, no, no, no, no, 0, 0, "UsingtheWizardwithFinishPass1Click"},
    {"ExecutingGCodewithRoughPass1", "Lathe1", "Executing G-Code with Rough Pass", no, no, no, no, no, 0, 0, "ExecutingGCodewithRoughPass1Click"},
    {"ExecutingGCodewithFinishPass1", "Lathe1", "Executing G-Code with Finish Pass", no, no, no, no, no, 0, 0, "ExecutingGCodewithFinishPass1Click"},
    {"configuringGCode1", "Lathe1", "Configuring G-Code", no, no, no, no, no, 0, 0, "configuringGCode1Click"},
    {"SavingProjectwithRoutingInformation1", "Lathe1", "Saving Project with Routing Information", no, no, no, no, no, 0, 0, "SavingProjectwithRoutingInformation1Click"},
    {"ChangingToolLocation1", "Lathe1", "Changing Tool Location", no, no, no, no, no, 0, 0, "ChangingToolLocation1Click"},
    {"DefiningSharpandRoundCuttingTool1", "Lathe1", "Defining Sharp or Round Cutting Tool", no, no, no, no, no, 0, 0, "DefiningSharpandRoundCuttingTool1Click"},
    {"UsingtheWizardtoCreateaSurfaceofRevolution1", "Lathe1", "Using the Wizard to Create a Surface of Revolution ", no, no, no, no, no, 0, 0, "UsingtheWizardtoCreateaSurfaceofRevolution1Click"},
    {"UsingtheWizardtoCreateanInnerSurfaceofRevolution1", "Lathe1", "Using the Wizard to Create an Inner Surface of Revolution ", no, no, no, no, no, 0, 0, "UsingtheWizardtoCreateanInnerSurfaceofRevolution1Click"},
    {"UsingtheWizardtoMakeaTappingOperation1", "Lathe1", "Using the Wizard to Make a Tapping Operation", no, no, no, no, no, 0, 0, "UsingtheWizardtoMakeaTappingOperation1Click"},
    {"UsingtheWizardtoMakeaThreadingOperation1", "Lathe1", "Using the Wizard to Make a Threading Operation", no, no, no, no, no, 0, 0, "UsingtheWizardtoMakeaThreadingOperation1Click"},
    {"UsingtheWizardtoMakeaDrillingOperation1", "Lathe1", "Using the Wizard to Make a Drilling Operation", no, no, no, no, no, 0, 0, "UsingtheWizardtoMakeaDrillingOperation1Click"},
    {"CuttingOffaCylindricalPart1", "Lathe1", "Cutting Off a Cylindrical Part", no, no, no, no, no, 0, 0, "CuttingOffaCylindricalPart1Click"},
    {"About1", "Help1", "&About Quorvik", "&About Quorvik", "&À propos de Quorvik", "&A propósito de Quorvik", no, no, 0, 0, "About1Click"},

    // Configuration
    {"Configuration1", no, "Configuration", no, no, no, no, no, 0, 0, no},
    {"OpenConfigurationPanel1", "Configuration1", "Configuration Panel", no, no, no, no, no, 0, 0, "Configuration1Click"},

    // 4th Axis Control: English in every language; its mode items show while the axis is enabled
    {"N4thAxisControl1", no, "4th Axis Control", no, no, no, no, no, 0, 0, no},
    {"Enable4thAxis1", "N4thAxisControl1", "Enable 4th Axis", no, no, no, no, no, 0, 0, "Enable4thAxisOnClickEvent"},
    {"Rotary1", "N4thAxisControl1", "Rotary (4th Axis Angle Input, the part diameter is not required)", no, no, no, no, no, 1, C | H, "Rotary4thAxisOnClickEvent"},
    {"Linear1", "N4thAxisControl1", "Rotary (4th Axis Position Input, the part diameter is required)", no, no, no, no, no, 1, H, "Linear4thAxisOnClickEvent"},
    {"FixedAngle1", "N4thAxisControl1", "Fixed Angle (4th Axis will rotate to an initial angle and remain fixed)", no, no, no, no, no, 2, C | H, "FixedAngle4thAxisOnClickEvent"},
    {"AngleTrackXAxis1", "N4thAxisControl1", "4th Axis Angle Track X-Axis (4th Axis motion will be geared to X-Axis motion)", no, no, no, no, no, 2, H, "AngleTrackX4thAxisOnClickEvent"},
    {"AngleTrackYAxis1", "N4thAxisControl1", "4th Axis Angle Track Y-Axis (4th Axis motion will be geared  to Y-Axis motion)", no, no, no, no, no, 2, H, "AngleTrackY4thAxisOnClickEvent"},
};

// The count is taken here because the header declares the array without a size, so sizeof works
// only where the rows are visible. With 8-byte pointers a row takes 80 bytes, and 240 bytes would
// give 3. New rows are counted automatically, but their place matters: a parent must stand above
// its children, because buildMainMenu looks it up with made.at, which throws for a name not built
// yet. Names must be unique, as a later duplicate would replace the earlier one in that map while
// findMainMenuItem would still return the first.
const int mainMenuItemCount = static_cast<int>(sizeof mainMenuItems / sizeof mainMenuItems[0]);

}  // namespace qvlocale
