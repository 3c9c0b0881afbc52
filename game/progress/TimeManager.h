#pragma once
// The shop's opening hours: once the door opens, an in-game clock runs from 09:00 AM to 06:00 PM
// over `shopOpenDuration` real seconds; then the shop closes itself and the day number advances.
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

class ToviController;

class TimeManager : public engine::Behaviour {
  TOVI_COMPONENT(TimeManager)

 public:
  static inline engine::Ref<TimeManager> instance;
  // How the door feature swings its door shut at closing time (close it, let its next toggle open
  // the shop, outline it red). Without it only the shared closed flag is set.
  static inline std::function<void(engine::GameObject* door)> closeDoor;

  float shopOpenDuration = 720.f;
  float timer = 0.f;
  bool isTimerRunning = false;
  bool dayEnd = false;
  // Set when the shop closes and kept until the next day's scene: unlike `dayEnd`, which the
  // register clears once the evening screen shows, this tells that the evening has come.
  bool closedForEvening = false;
  engine::Ref<engine::GameObject> door;
  engine::Ref<ToviController> _toviController;

  void Awake() override;
  void Update() override;

  // The door opened the shop: the hours start, once.
  void StartShop();
  // The hours are over: close the door, count the day.
  void StopShop();

  // The clock text for `timer` seconds of open time over `duration`: "09:00 AM" to "06:00 PM".
  static std::string ClockText(float timer, float duration);

  void Fields(engine::FieldVisitor& v) override {
    engine::Behaviour::Fields(v);
    v("shopOpenDuration", shopOpenDuration);
    v("timer", timer);
    v("isTimerRunning", isTimerRunning);
    v("dayEnd", dayEnd);
    v("closedForEvening", closedForEvening);
    v("door", door);
    v("_toviController", _toviController);
  }
};
