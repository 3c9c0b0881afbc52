#include "game/settings/SliderMods.h"

#include <string>

#include "engine/core/Scene.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Slider.h"
#include "game/core/ToviRef.h"

void SliderMods::Init() {
  ++initCalls;
  std::string key;
  bool seeded = true;
  switch (Manager) {
    case Mode::Resolution: key = ToviRef::ValueResolution; break;
    case Mode::CashierLook: key = ToviRef::ValueCashier; break;
    case Mode::LookSensX: key = ToviRef::ValueLookX; break;
    case Mode::LookSensY: key = ToviRef::ValueLookY; break;
    case Mode::ColorR: key = ToviRef::ColorChannel('r'); seeded = false; break;
    case Mode::ColorG: key = ToviRef::ColorChannel('g'); seeded = false; break;
    case Mode::ColorB: key = ToviRef::ColorChannel('b'); seeded = false; break;
    default: return;
  }
  auto& store = engine::PreferenceStore::Instance();
  if (seeded && store.GetFloat(key, 0.f) == 0.f) store.SetFloat(key, 0.5f);
  if (auto* slider = GetComponent<engine::Slider>()) slider->SetValueWithoutNotify(store.GetFloat(key, 0.f));
}
