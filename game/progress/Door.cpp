/*
 * Turns a door by a fixed yaw with a sound, and for the entrance also sets the shop's closed flag.
 * The swing direction comes from the object's name, read once, because CheckDoor later overwrites
 * that name to remember the door's state. LoadingDoor turns relative to the current yaw, so
 * openings and closings have to alternate.
 */
#include "game/progress/Door.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/core/BooleanManager.h"
#include "game/settings/ToviAudioManager.h"

namespace {
constexpr float kHoldSeconds = 0.7f;
}

void Door::Awake() { SetSwing(); }
void Door::Start() { SetSwing(); }

void Door::SetSwing() {
  if (swingSet_) return;
  swingSet_ = true;
  std::string lower = gameObject()->name;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  // A plus sign in the name picks +90, otherwise -90; "DoorOpener" then replaces either with 180.
  TargetRotation = lower.find('+') != std::string::npos ? 90.f : -90.f;
  if (gameObject()->name == "DoorOpener") TargetRotation = 180.f;
}

engine::Coroutine Door::LoadingDoor(bool Status) {
  SetSwing();
  glm::vec3 end = transform()->localEulerAngles();
  // From yaw 30 with a swing of 90, opening ends at 120 and closing from there returns to 30.
  end.y += Status ? TargetRotation : -TargetRotation;
  engine::Transform* t = transform();
  if (t->childCount() > 0 && t->GetChild(0)->gameObject()->name == "CloseStatus") {
    ToviAudioManager::Play(&ToviAudioManager::shopOpenCloseAudioSource);
    if (auto* flags = engine::GameObject::FindObjectOfType<BooleanManager>(true)) flags->IsClosed = !Status;
  } else if (t->childCount() > 0) {
    if (engine::GameObject* g = engine::GameObject::Find(Status ? "openDoorSound" : "doorCloseSound"))
      if (auto* a = g->GetComponent<engine::AudioSource>()) a->Play();
  }
  float elapsed = 0.f;
  // The first pass already puts the door in its end pose; the remaining frames only hold it there.
  while (elapsed < kHoldSeconds) {
    transform()->SetLocalEulerAngles(end);
    elapsed += engine::Time::deltaTime;
    co_await engine::NextFrame();
  }
  transform()->SetLocalEulerAngles(end);
}

void Door::CheckDoor() {
  if (gameObject()->name != "dooropen") {
    StartCoroutine(LoadingDoor(true));
    gameObject()->name = "dooropen";
  } else {
    StartCoroutine(LoadingDoor(false));
    gameObject()->name = "doorclose";
  }
}
