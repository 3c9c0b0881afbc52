#pragma once
// What the player is busy with that a full-screen advertisement must not interrupt: scanning at
// the register, paying, moving furniture. The features keep the shared flags these are read from.
#include <string>

struct PlayerActivity {
  bool scanning = false;
  bool paying = false;
  bool movingFurniture = false;
  bool busy() const { return scanning || paying || movingFurniture; }
  // "scanning", "paying", "moving furniture", or "" when idle.
  std::string Describe() const;
};

// Read from the player's shared flag record; all false when there is none.
PlayerActivity CurrentPlayerActivity();
