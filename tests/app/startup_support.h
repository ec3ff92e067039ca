#pragma once
// A private install folder for the start-up tests: the shipped files, with
// config.txt and cost.txt written by the test.
#include <map>
#include <string>

class StartFolder {
 public:
  StartFolder();
  ~StartFolder();
  const std::string& path() const { return dir_; }
  // The shipped config.txt with some lines replaced (line number -> value);
  // `lines` cuts the file after that many lines.
  void writeConfig(const std::map<int, std::string>& values, int lines = 56);
  void writeCost(const std::string& text);
  void remove(const std::string& name);
  // A fresh main form reading from this folder.
  void useIt();

 private:
  std::string dir_;
};
