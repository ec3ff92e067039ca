#pragma once
// The message that closes an import: what the file gave and what it held
// that this program does not read, by kind, in the user's language.
#include <string>

struct DxfImportOutcome;
struct GcodeImportOutcome;

// language: 0 English, 1 French, 2 Spanish (others read as English).
std::string dxfImportSummary(const DxfImportOutcome& out, int objects, int language);
std::string gcodeImportSummary(const GcodeImportOutcome& out, int objects, int language);
