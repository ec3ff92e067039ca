#pragma once
// The file steps that the milling and the lathe exports share: asking for a
// file name, the overwrite question, the checked write, and reading the rout
// script back so that the G-code is made from the file the user keeps.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TSaveDialog;

// "File not saved." with its caption; for a failed write to `path`, followed
// by the reason (`error`, the writer's) and what became of the file on disk.
void exportNotSaved(int error = 0, const std::string& path = std::string());

// Asks for the script's name and writes what `make` produces through the
// checked writer. `make` returns false with a message in `error` when the
// script cannot be made. False when the user cancelled or a step failed; every
// failure has been reported.
bool exportScriptFile(TSaveDialog* dialog, const std::function<bool(std::string& text, std::string& error)>& make,
                      std::string& path);

// Reads the script back; says so when it cannot.
bool exportReadScriptBack(const std::string& path, std::vector<std::string>& lines);

// Asks for the G-code file's name (filter by the file-type setting) and writes
// what `translate` produces. False when the user cancelled or a step failed.
bool exportGcodeFile(TSaveDialog* dialog, int32_t extension, const std::function<void(std::string& text)>& translate);
