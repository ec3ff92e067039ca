#pragma once
// What every fuzz harness shares: the program started headless the way its
// entry function starts it, message boxes answered with their default, and
// the input written to a file of a private folder, since the readers take
// paths. A harness defines LLVMFuzzerTestOneInput and calls these; the
// program starts before the first input (LLVMFuzzerInitialize, here).
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/ui.h"

namespace fuzzing {

// Starts the program once: application object, C numeric locale, every
// form created in its order, a private settings file. The screen is small
// (200 x 150): the drawing code runs the same for every object, but the
// pixels each repaint writes, which say nothing of the readers, are few.
void startProgram();

// A fresh main form whose install folder is a private copy of the shipped
// one, not yet shown; the store emptied. Returns the folder.
const std::string& freshMainForm();

// Starts the program and shows one main form, made fresh the first time
// only: harnesses whose command runs on a shown window share it.
void shownMainForm();

// The shown main form of shownMainForm() taken back to the state a fresh
// form has before its first show (every member of the form's state as the
// constructor left it), or to the state its first show left; the store
// empty again either way (only the entries in use are written). A reader
// of the first show then runs on it as on a fresh form, without building
// and showing a window for each input.
void formBeforeFirstShow();
void formAfterFirstShow();

// What the first show of the main window does with config.txt: reads it and
// puts the settings in force (machine kind, lathe values, work area and its
// menu ticks, units), without the window's layout and first repaint.
void settingsInForce();

// Writes the input to `name` in the private folder and returns the path.
std::string writeInput(const uint8_t* data, size_t size, const std::string& name);

// The service answering boxes and dialogs, emptied for the next input.
ScriptedUi& freshUi();

// A small routed drawing of every kind in the store, for the repaint.
void sampleDrawing();

// The full repaint the window makes after an open.
void repaint();

// A background picture in a file called `name`, loaded through File > Load
// Background .BMP, placed, repainted and cleared again.
void loadBackgroundPicture(const uint8_t* data, size_t size, const std::string& name);

}  // namespace fuzzing
