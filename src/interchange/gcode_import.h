#pragma once
// Reading a G-code program back into drawing objects and rout elements. Each
// line is read word by word as a controller reads it (a letter in either case
// and its number, blanks anywhere, comments in parentheses or after a
// semicolon); a motion needs its own G00-G03 on the line, and distances are
// incremental millimetres until the program says otherwise. Every cutting
// move becomes a routed Line, Point or Arc with its depth; an exact repeat
// raises the depth of the earlier element instead. Only a letter with its
// value is a word: a line of text, a message or a command whose letters have
// no values is left out. The program runs as a controller runs it: a called
// subroutine is read at its call, each time, and reading ends at the
// program's end (M2, M30, or an M99 that returns from no program the file
// calls, without a P or with one that loops back) or the closing % line,
// wherever the main program stands among the programs of the file; the
// programs of the file after the end (after the closing % too) that nothing
// called are counted. Polar words (@ distance, ^ angle) move in the
// plane as LinuxCNC moves.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// What became of one line (the import report prints these).
enum GcodeLineMark : int32_t {
  MarkNothing = 0,
  MarkLinear = 1,
  MarkArcCW = 2,
  MarkArcCCW = 3,
  MarkDuplicateLinear = -1,
  MarkDuplicateArcCW = -2,
  MarkDuplicateArcCCW = -3,
};

// The most lines (pieces) of one program the import keeps.
constexpr size_t GCODEMAXLINES = 1000000;

// Why a line that asked for a move made nothing.
enum GcodeLeftOut : int {
  LeftArcByRadius = 0,   // G02/G03 with R and without both I and J
  LeftArcIncomplete,     // G02/G03 without a centre (I or J) or radius
  LeftModalMove,         // coordinates without a G00-G03 of their own
  LeftOtherMotion,       // coordinates with another G code (cycles, probing, homing)
  LeftProgramFlow,       // subroutines, parameters, expressions
  LeftKinds
};

// Lines the box names, each once however often the program reads it: the
// first GCODENAMEDLINES of them in the file's order, and how many in all.
constexpr size_t GCODENAMEDLINES = 10;
struct GcodeNamedLines {
  std::vector<int64_t> lines;
  int32_t count = 0;
};

struct GcodeImportOutcome {
  std::vector<std::string> lines;  // every piece as read, with its "\n" when it ends a line
  std::vector<int32_t> marks;      // one per piece
  bool storefull = false;          // elements were left out at the store's capacity
  bool truncated = false;          // the file has more lines than the import keeps
  // What was made: lines, points (plunges), arcs, and repeats merged into
  // an earlier element; and the lines left out, by reason.
  int32_t madelines = 0, madepoints = 0, madearcs = 0, repeats = 0;
  int32_t leftout[LeftKinds] = {};
  // Lines, points and arcs left out because the drawing was full.
  int32_t fullleft[3] = {};
  // The program moves without ever saying G90 or G91: its moves were read
  // as incremental.
  bool nodistancemode = false;
  // Lines (counted once however many pieces they come in, and however often
  // they are read) of text (two letters in a row: a word, a name, a keyword,
  // another dialect's command), messages (M117, M118), or commands whose
  // letters have no values and no coordinate or centre word with one. They
  // are left out; the first of them, counted from 1 (0 when there is none).
  int32_t unreadlines = 0;
  int64_t firstunread = 0;
  // The programs of the file (numbered programs, subroutines) that are not
  // read, being neither the main program nor called: they stand after the
  // program's end, or after the closing %. How many, their lines in all, and
  // the first one's line.
  int32_t unreadprograms = 0, unreadprogramlines = 0;
  int64_t firstunreadprogram = 0;
  // The first line (counted from 1) of a move that holds a word without its
  // value, and that word's letter; 0 when there is none. Such a file is
  // damaged: its reading stops there and the store is left empty.
  int64_t novalueline = 0;
  char novalueword = 0;
  // The file ends inside this line (counted from 1), which holds words,
  // without a program end (M2, M30, a main program's M99 or the closing %)
  // before or in it, or, where an M99 ended the program, without an end
  // word in it: it may be cut short, and the store is left empty. 0 when it
  // is whole.
  int64_t cutshortline = 0;
  // The file ends (at `cutshortline`) inside a body the program calls, or
  // inside a line or a body (so that a body it calls may be cut off) where
  // a call finds no body: the line of that call. 0 otherwise. A file whose
  // every body is closed and that ends at a line end is whole: a call to a
  // body it does not hold is named (`missingcalls`), not cut short.
  int64_t cutshortcall = 0;
  // The first line from which the program's path hangs on values this
  // reader does not work out (a loop, a condition, a jump, a count or call
  // arguments from parameters): such lines are read once, where they stand.
  // 0 when there is none. M99 P is named on its own (`jumps`).
  int64_t unworkedline = 0;
  // The first line whose call was not followed because the reading had
  // reached its bound (GCODEMAXLINES lines read, or GCODEMAXCALLDEPTH calls
  // one inside another); 0 when every call was followed.
  int64_t boundline = 0;
  // The lines that call a body the file does not hold: each call is passed
  // over and the reading goes on.
  GcodeNamedLines missingcalls;
  // The lines that call a body the file holds without its end (M99 or
  // endsub), in a file closed by its % line: each call is passed over and
  // the reading goes on.
  GcodeNamedLines unendedcalls;
  // The lines of M99 P the program reads: a return to, or a jump to, a
  // numbered line that the reading does not follow (it goes on as after a
  // plain M99, or after the line in the main program). One that loops back
  // to a line of the main program before it ends that program, as a plain
  // M99 does, and is not named.
  GcodeNamedLines jumps;
};

// How deep calls and repeats may stand one inside another.
constexpr int GCODEMAXCALLDEPTH = 1000;

// Reads the open file and appends its elements to the (emptied) store.
GcodeImportOutcome readGcodeFile(std::FILE* f);
// The same over lines already read.
void interpretGcodeLines(GcodeImportOutcome& out);

// The prefix of a report line for each mark.
const char* gcodeMarkPrefix(int32_t mark);
// The whole report text.
std::string gcodeImportReport(const std::string& sourcepath, const GcodeImportOutcome& out);
