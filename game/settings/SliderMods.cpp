/*
 * Loads a slider from its preference key when it starts and writes every later move straight back,
 * with the mode choosing the key.
 */
#include "game/settings/SliderMods.h"

#include <string>

#include "engine/core/Scene.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Slider.h"
#include "game/core/ToviRef.h"

namespace {

std::string KeyOf(SliderMods::Mode mode) {
  switch (mode) {
    case SliderMods::Mode::Resolution: return std::string(ToviRef::ValueResolution);
    case SliderMods::Mode::CashierLook: return std::string(ToviRef::ValueCashier);
    case SliderMods::Mode::LookSensX: return std::string(ToviRef::ValueLookX);
    case SliderMods::Mode::LookSensY: return std::string(ToviRef::ValueLookY);
    case SliderMods::Mode::ColorR: return ToviRef::ColorChannel('r');
    case SliderMods::Mode::ColorG: return ToviRef::ColorChannel('g');
    case SliderMods::Mode::ColorB: return ToviRef::ColorChannel('b');
    default: return {};
  }
}

}  // namespace

void SliderMods::Start() {
  // Init runs before the listener is added and sets the slider without notifying, so showing the
  // saved value does not save it again.
  Init();
  auto* slider = GetComponent<engine::Slider>();
  if (!slider || subscribed_) return;
  subscribed_ = true;
  const engine::Ref<SliderMods> me(this);
  slider->onValueChanged.AddListener([me](float value) {
    if (me) me->ValueMoved(value);
  });
}

void SliderMods::ValueMoved(float Value) {
  const std::string key = KeyOf(Manager);
  if (key.empty()) return;
  engine::PreferenceStore::Instance().SetFloat(key, Value);
  // A slider value of 0 to 1 becomes a scale of 0.5 to 1.5; the seeded 0.5 gives 1.
  if (Manager == Mode::Resolution) engine::RenderSettings::renderScale = Value + 0.5f;
}

// Seeding depends on the enum order: modes up to LookSensY (3) are seeded, ColorR (4) and later
// are not, so a new mode's number decides which group it joins.
void SliderMods::Init() {
  ++initCalls;
  const std::string key = KeyOf(Manager);
  if (key.empty()) return;
  // The colour channels are never seeded: an absent channel reads 0.
  const bool seeded = Manager <= Mode::LookSensY;
  auto& store = engine::PreferenceStore::Instance();
  if (seeded && store.GetFloat(key, 0.f) == 0.f) store.SetFloat(key, 0.5f);
  if (auto* slider = GetComponent<engine::Slider>()) slider->SetValueWithoutNotify(store.GetFloat(key, 0.f));
}
