/*
 * Runs the shop's day: StartShop resets and starts the timer, Update advances it and refreshes the
 * clock text, and StopShop ends the day once the duration is reached. `isTimerRunning` guards all
 * three, so a repeated start cannot set the clock back and a repeated stop cannot count the day
 * twice.
 */
#include "game/progress/TimeManager.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "game/core/BooleanManager.h"
#include "game/hub/ToviController.h"

namespace {
constexpr long long kOpeningSecond = 9 * 3600;  // 09:00 in in-game seconds since midnight
constexpr long long kOpenSeconds = 9 * 3600;    // nine in-game hours
}  // namespace

void TimeManager::Awake() {
  if (!instance) instance = this;
}

std::string TimeManager::ClockText(float timer, float duration) {
  // A duration of zero or less would divide by zero; such a day is over at once.
  const double share = duration > 0.f ? static_cast<double>(timer) / duration : 1.0;
  // Halfway through, 360 of 720 s gives 16200 + 32400 = 48600, shown as 01:30 PM.
  const long long s = static_cast<long long>(std::floor(share * kOpenSeconds + kOpeningSecond));
  const long long hour24 = (s / 3600) % 24;
  const long long minutes = (s % 3600) / 60;
  long long hour12 = hour24 % 12;
  if (hour12 == 0) hour12 = 12;
  char text[16];
  std::snprintf(text, sizeof text, "%02lld:%02lld %s", hour12, minutes, hour24 > 11 ? "PM" : "AM");
  return text;
}

void TimeManager::Update() {
  if (!isTimerRunning) return;
  timer += engine::Time::deltaTime;
  ToviController* controller = _toviController ? _toviController.get() : ToviController::instance.get();
  if (controller && controller->timeShop) controller->timeShop->text = ClockText(timer, shopOpenDuration);
  if (timer >= shopOpenDuration) StopShop();
}

void TimeManager::StartShop() {
  if (isTimerRunning) return;
  timer = 0.f;
  isTimerRunning = true;
  engine::Log::Info("Shop is now open.");
}

void TimeManager::StopShop() {
  if (!isTimerRunning) return;
  // Cleared before the door callback, so a StopShop call from within it returns at once.
  isTimerRunning = false;
  dayEnd = true;
  closedForEvening = true;
  auto& store = engine::PreferenceStore::Instance();
  // A missing counter means day 1, so the first closing stores 2.
  store.SetInt("DaysCounter", store.GetInt("DaysCounter", 1) + 1);
  if (closeDoor) closeDoor(door.get());
  if (auto* flags = engine::GameObject::FindObjectOfType<BooleanManager>(true)) flags->IsClosed = true;
  engine::Log::Info("Shop is now closed.");
}
