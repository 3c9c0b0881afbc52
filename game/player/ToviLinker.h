#pragma once
// The twenty action buttons of the heads-up display. The targeting decision shows, hides,
// enables and re-binds them every frame; these helpers are the vocabulary it uses.
#include <functional>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"

class ToviLinker : public engine::Component {
  TOVI_COMPONENT(ToviLinker)

 public:
  engine::Ref<engine::Button> BtnInteract;
  engine::Ref<engine::Button> TurnOff;
  engine::Ref<engine::Button> Shop;
  engine::Ref<engine::Button> Customization;
  engine::Ref<engine::Button> LeaveCash;
  engine::Ref<engine::Button> SettingBtn;
  engine::Ref<engine::Button> TutorialBtn;
  engine::Ref<engine::Button> ActiveEraser;
  engine::Ref<engine::Button> EmptyHand;
  engine::Ref<engine::Button> SoundBtn;
  engine::Ref<engine::Button> PickUp;
  engine::Ref<engine::Button> DataPrompt;
  engine::Ref<engine::Button> DropBtn;
  engine::Ref<engine::Button> UnpackItem;
  engine::Ref<engine::Button> RotateLeft;
  engine::Ref<engine::Button> RotateRight;
  engine::Ref<engine::Button> PlaceBtn;
  engine::Ref<engine::Button> MoveBtn;
  engine::Ref<engine::Button> FillShelfBtn;
  engine::Ref<engine::Button> ChangePriceBtn;

  void Fields(engine::FieldVisitor& v) override;

  // Every button with its name, in the order above (null references included).
  void ForEachButton(const std::function<void(std::string_view, engine::Button*)>& f) const;

  // Shown: the button's object is active. Pressable: it accepts presses.
  static bool IsShown(const engine::Button* b);
  static void Show(engine::Button* b, bool on);
  static bool IsPressable(const engine::Button* b);
  static void SetPressable(engine::Button* b, bool on);
  // Removes every press handler, then adds this one.
  static void BindSolely(engine::Button* b, std::function<void()> handler);
  static void ClearHandlers(engine::Button* b);
  // The tutorial decorations: child 1 of BtnInteract, FillShelfBtn and ChangePriceBtn is a hint
  // marker; DropBtn's hint marker is child 2 and its lock overlay child 3.
  static engine::GameObject* HintMarker(const engine::Button* b, int childIndex = 1);
  static void ShowHint(const engine::Button* b, bool on, int childIndex = 1);
  // A switch's "State" badge (the eraser in hand, the sound off).
  static void ShowBadge(engine::Button* b, bool on);
  engine::GameObject* DropHint() const { return HintMarker(DropBtn, 2); }
  engine::GameObject* DropLock() const { return HintMarker(DropBtn, 3); }
};
