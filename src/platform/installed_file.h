#pragma once
// Opening the program's own documents (manual, tutorials) with the desktop's
// program for their type, never a file outside the install folder.
#include <functional>
#include <string>

// Opens `name` from `folder` (the install folder laid out beside the program
// when `folder` is empty; never the current folder) with shellOpen. Nothing
// is opened when the folder is not absolute, when the file does not exist or
// when its real path (links resolved) lies outside the folder. True when
// asked to open.
bool openInstalledFile(const std::string& folder, const std::string& name);
// Tests replace the shell: the hook receives the absolute path instead.
// An empty hook puts the shell back.
void setShellOpenHook(std::function<bool(const std::string&)> hook);
