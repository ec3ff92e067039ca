#pragma once
// Texts that the language routines write onto controls of the main window
// and of the dialogs that take their texts from it, by phase.
namespace qvlocale {

enum ControlPhase : int {
  DialogPhase = 1,   // titles and labels of the parameter and input dialogs
  KeyHelpPhase = 2,  // the key-help status line
  CopyPhase = 3,     // page set-up, material and colour dialogs, from the message table
  LabelPhase = 4,    // the option panel of the main window
};

enum ControlUnits : int { AnyUnits = 0, MetricOnly = 1, ImperialOnly = 2 };

struct ControlTextDef {
  int phase;
  const char* form;     // the global name of the form: "Form_Quorvik", "Form_LineParameters" ...
  const char* control;  // the control's name; "" for the window title
  int entry;            // message-table entry copied onto the control; -1 for literals
  const char* english;  // literals, when entry is -1
  const char* french;
  const char* spanish;
  int units;            // texts that follow the unit system
};

extern const ControlTextDef controlTexts[];
extern const int controlTextCount;

}  // namespace qvlocale
