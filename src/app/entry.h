#pragma once
#include <string>
#include <vector>

// The program's entry: application set-up, the forms in their fixed order,
// the message loop. Returns the exit code.
int WinMain(int argc, char** argv);

// Creates the main form and then every dialog form, in the fixed order,
// noting each class name in formCreationOrder.
void createForms();
extern std::vector<std::string> formCreationOrder;

// The command line as one text: everything after the program name, the
// arguments joined by blanks.
std::string joinCommandLine(int argc, char** argv);
