/*
 * Turns a button into a two-state switch for one saved volume, with an icon that shows the stored
 * state.
 */
#include "game/settings/ToviVolumeData.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/ToviBackend.h"

using Tovimont::ToviBackend;

void ToviVolumeData::ShowIcon(float value) {
  engine::Transform* t = transform();
  if (t->childCount() == 0) return;
  ToviBackend::ChangeSpriteModeFromFloat(ActiveIcon, InactiveIcon,
                                         t->GetChild(0)->gameObject()->GetComponent<engine::Image>(), value);
}

void ToviVolumeData::Start() {
  ModeTake = ToviBackend::GetVolume(Mode);
  ShowIcon(ModeTake);
  if (subscribed_) return;
  subscribed_ = true;
  auto* button = GetComponent<engine::Button>();
  if (!button) button = gameObject()->AddComponent<engine::Button>();
  const engine::Ref<ToviVolumeData> me(this);
  button->onClick.AddListener([me] {
    if (me) me->TakeAction();
  });
}

void ToviVolumeData::TakeAction() {
  // The switch works only from exactly 0 or 1; a stored 0.5, say, leaves both the preference and
  // the icon as they are.
  float next;
  if (ModeTake == 0.f)
    next = 1.f;
  else if (ModeTake == 1.f)
    next = 0.f;
  else
    return;
  // Saved before the icon is drawn, because the icon is chosen from the value read back.
  ToviBackend::SetVolume(next, Mode);
  ShowIcon(ToviBackend::GetVolume(Mode));
  ModeTake = next;
}
