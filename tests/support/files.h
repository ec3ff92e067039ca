#pragma once
// Scratch folders and whole-file reads and writes for the tests that put
// files on disk.
#include <string>

// Makes a fresh folder <temporary folder>/quorvik-<tag>-XXXXXX. The test
// main points the temporary folder (TMPDIR) at the run's own folder.
// Fails the test program when it cannot.
std::string makeScratchDir(const std::string& tag);
// The whole file as bytes; empty when it cannot be opened.
std::string readFileText(const std::string& path);
// Writes the bytes over the file; false when it cannot be opened.
bool writeFileText(const std::string& path, const std::string& text);
