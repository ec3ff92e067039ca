#pragma once
// Entries of the message table that the start-up and the timer show.
enum StartMessage : int {
  MsgFileCorrupted = 92,
  MsgFileNotOpen = 212,
  MsgWarningCaption = 213,
  MsgCostNotFound = 261,
  MsgCostWarningCaption = 263,
  MsgPlastic = 327,
  MsgFirstColour = 339,  // "Dark Blue"; the twelve colours follow in index order
  MsgPlywood = 371,
  MsgCapacity90 = 413,
  MsgCapacity95 = 414,
  MsgCapacity99 = 415,
  MsgDrillCustomValue = 432,  // "Drill : Custom "
  MsgDepthCustomValue = 433,  // "Depth of Cut : Custom "
  MsgCustomWork = 462,        // "Custom : "
  MsgDrillCustom = 464,       // "<tool word> : Custom"
  MsgAluminum6061 = 490,
  MsgAluminum2024 = 491,
  MsgConfigNotFound = 501,
  MsgDepthOfSingleCut = 504,  // the depth caption's prefix
  MsgSettingsStoreUnread = 564,  // added: a settings store that is no file
  MsgConfigNotRead = 577,        // added: config.txt is no file to read
  MsgSettingsStoreReadFailed = 578,
  MsgSettingsStoreWriteFailed = 579,
  MsgLinkLoop = 580,  // added: a name that is a loop of links, left as it is
};
