/*
 * Builds a throwaway copy of the install folder and points a fresh main form at it, so tests can
 * rewrite settings without touching the shipped files. Destroying the object deletes the folder
 * and restores metric units.
 */
#include "startup_support.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/form.h"
#include "geometry/convcl.h"
#include "platform/system.h"
#include "support/fixtures.h"

namespace fs = std::filesystem;

StartFolder::StartFolder() {
  static int n = 0;
  // The process id keeps parallel runs apart, and the counter keeps apart the folders made within
  // one run.
  dir_ = (fs::temp_directory_path() / ("quorvik-start-" + std::to_string(getpid()) + "-" + std::to_string(++n))).string();
  fs::create_directories(dir_);
  for (const auto& e : fs::directory_iterator(defaultInstallFolder()))
    if (e.is_regular_file()) fs::copy_file(e.path(), fs::path(dir_) / e.path().filename());
}

StartFolder::~StartFolder() {
  fs::remove_all(dir_);
  conv.metric = 1;
  conv.imperial = 0;
}

void StartFolder::writeConfig(const std::map<int, std::string>& values, int lines) {
  std::ifstream in(fs::path(defaultInstallFolder()) / "config.txt");
  std::vector<std::string> all;
  for (std::string l; std::getline(in, l);) all.push_back(l);
  std::ofstream out(fs::path(dir_) / "config.txt", std::ios::trunc);
  for (int k = 1; k <= lines && k <= static_cast<int>(all.size()); ++k) {
    std::string l = all[k - 1];
    auto it = values.find(k);
    // Keeps the line from its first blank on, so the spacing and the comment survive and just the
    // value before them changes.
    if (it != values.end()) l = it->second + l.substr(l.find(' '));
    out << l << "\n";
  }
}

void StartFolder::writeCost(const std::string& text) {
  std::ofstream out(fs::path(dir_) / "cost.txt", std::ios::trunc);
  out << text;
}

void StartFolder::remove(const std::string& name) { fs::remove(fs::path(dir_) / name); }

void StartFolder::useIt() {
  freshMainForm();
  conv.metric = 1;
  conv.imperial = 0;
  Form_Quorvik->installfolder = dir_;
}
