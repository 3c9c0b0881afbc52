#pragma once
// What a kept value may hold and how one that fails is set aside: used by the start's check of the
// whole save and by the features that read their own keys.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {
class PreferenceStore;
}

namespace savecheck {

// The bounds a save's values are checked against (what play can reach, with a wide margin).
inline constexpr float kMaxMoney = 1.0e9f;
inline constexpr float kMinMoney = -1.0e9f;
inline constexpr int kMaxEnergy = 10'000'000;
inline constexpr int kMaxDays = 1'000'000;
inline constexpr float kMaxLevel = 100'000.f;
inline constexpr float kMaxLevelPoints = 1000.f;
inline constexpr int kMaxBoxUnits = 64;          // units a box record may hold (a box has 8 to 12 slots)
inline constexpr float kMaxCoordinate = 1000.f;  // metres from the origin; the shop spans a few dozen
inline constexpr float kMaxAngle = 3600.f;       // degrees
inline constexpr std::size_t kMaxPending = 500;  // deliveries on the way (a basket makes at most 25)
inline constexpr float kMaxWait = 86400.f;       // seconds one delivery may still take
inline constexpr int kMaxSkipPrice = 1'000'000;  // energy
// Older games wrote the first deliveries after a start with these (the delivery counter began
// below zero); they read as 0.
inline constexpr float kOldestWait = -30.f;
inline constexpr int kOldestSkipPrice = -2;

// Copies `key`'s value, whatever its kind, to the first free "<key>Broken…" key and logs why;
// the name of that key. The value under `key` itself is left for the caller to replace.
std::string SetAside(engine::PreferenceStore& store, std::string_view key, std::string_view why);

// Whether a world record's fields 3 to 6 are values the game writes: used 0 or 1, a count from 0
// to kMaxBoxUnits for a small box (any whole number from 0 for the rest), a pose within bounds.
bool SoundWorldRecord(std::string_view record);

}  // namespace savecheck
