#pragma once
// Where the program's files live on a Linux desktop, answered in one place.
// The install folder holds the shipped defaults, pictures, library and help,
// and is read-only to the user. The user's own copies of the settings files
// live in $XDG_CONFIG_HOME/quorvik (default ~/.config/quorvik); the files the
// program writes on its own (state and trace dumps, reports) in
// $XDG_STATE_HOME/quorvik (default ~/.local/state/quorvik).
#include <string>

std::string userConfigFolder();
std::string userStateFolder();

// The settings store (the install folder and the companion-program link),
// quorvik.ini in the user's configuration folder beside config.txt. A file
// left by earlier builds in ~/.config/Quorvik is taken over the first time.
std::string settingsStoreFile();

// A settings file the user keeps a copy of (config.txt, cost.txt), to read:
// the user's copy when it exists, else the one shipped in the install folder.
std::string settingsFileToRead(const std::string& installFolder, const std::string& name);
// The same file shipped in the install folder.
std::string shippedFile(const std::string& installFolder, const std::string& name);
// Where the user's copy is saved. The folder is made when missing; empty
// when it cannot be made.
std::string settingsFileToWrite(const std::string& name);
// The folder offered for the files the program writes on its own, made when
// missing; empty when it cannot be made.
std::string stateFolderMade();

class TFileDialog;
// Runs the dialog for a file the program writes on its own: it starts in
// the state folder, and its own starting folder is left as it was for the
// other files it serves. True when confirmed, as Execute.
bool executeInStateFolder(TFileDialog& dialog);
