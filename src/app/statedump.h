#pragma once
// The state dump: once switched on (key T), the mode flags and the click
// engine's 63 click conditions are written to small text files before and
// after every click and key, so that a misbehaving command can be followed
// step by step.
#include <cstdint>
#include <string>

constexpr int CLICKCONDITIONS = 63;

struct ClickState {
  uint8_t conditions[CLICKCONDITIONS] = {};  // in the dump order of clickConditionName
  std::string dumpfile;                      // the file the next dump writes
};

extern uint8_t trackon;          // the state dump is switched on
extern uint8_t dumpfileschosen;  // the four dump file names have been asked for
extern ClickState clickstate;
extern std::string escbeginfile, escendfile, trackbeginfile, trackendfile;

// The name of click condition i (0..62) as the dump writes it.
const char* clickConditionName(int i);

class ExecuterClass {
 public:
  // Writes the dump of the main form's mode flags and the record's
  // conditions to the record's file; nothing when it cannot be created.
  void Assign(const ClickState& state);
};
extern ExecuterClass executer;
