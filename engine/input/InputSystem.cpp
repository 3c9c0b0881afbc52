/*
 * Runs the scene's input for one frame: the queued events go to the UI in the order they came,
 * then the touch pads' drags are added up into virtual axes. Pads join and leave the list through
 * Register and Unregister. Their travel is collected after the events, so that a drag can count in
 * the frame in which it arrives.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <map>

#include "engine/input/Input.h"
#include "engine/input/TouchPad.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// Returns false and leaves out untouched for a key with no editing role; both enter keys give the
// same edit key.
bool EditKeyOf(Key k, UiEditKey& out) {
  switch (k) {
    case Key::Backspace: out = UiEditKey::Backspace; return true;
    case Key::Delete: out = UiEditKey::Delete; return true;
    case Key::Left: out = UiEditKey::Left; return true;
    case Key::Right: out = UiEditKey::Right; return true;
    case Key::Home: out = UiEditKey::Home; return true;
    case Key::End: out = UiEditKey::End; return true;
    case Key::Return:
    case Key::KeypadEnter: out = UiEditKey::Enter; return true;
    case Key::Escape: out = UiEditKey::Escape; return true;
    default: return false;
  }
}

}  // namespace

void InputSystem::Register(TouchPad* pad) {
  for (auto& p : pads_)
    if (p.get() == pad) return;
  pads_.emplace_back(pad);
}

void InputSystem::Unregister(TouchPad* pad) {
  // References that have gone empty are dropped along with the pad.
  pads_.erase(std::remove_if(pads_.begin(), pads_.end(), [pad](const Ref<TouchPad>& p) { return !p || p.get() == pad; }),
              pads_.end());
}

void InputSystem::BeginFrame() {
  const std::vector<InputEvent> events = Input::BeginFrame();
  UiSystem* ui = scene_.GetSystem<UiSystem>();
  using T = InputEvent::Type;
  for (const InputEvent& e : events) {
    switch (e.type) {
      case T::PointerDown: ui->PointerDown(e.pointerId, e.position); break;
      case T::PointerMove: ui->PointerMove(e.pointerId, e.position); break;
      case T::PointerUp: ui->PointerUp(e.pointerId, e.position); break;
      case T::PointerCancel: ui->PointerCancel(e.pointerId); break;
      case T::Wheel: ui->Scroll(Input::mousePosition(), e.wheel); break;
      case T::Text: ui->TypeText(e.text); break;
      case T::KeyDown: {
        UiEditKey k;
        if (ui->wantsTextInput() && EditKeyOf(e.key, k)) ui->EditKey(k);
        break;
      }
      case T::KeyUp: break;
    }
  }
  // Set once the events are handled, so that it reflects any change they made to the UI.
  Input::SetKeyboardCaptured(ui->wantsTextInput());

  std::map<std::string, float> axes;
  // Last frame's names start at 0, so an axis whose pad went away is reset rather than left
  // deflected. Pads that share a name add up: 0.2 and 0.3 give 0.5.
  for (const std::string& name : published_) axes[name] = 0.f;
  pads_.erase(std::remove_if(pads_.begin(), pads_.end(), [](const Ref<TouchPad>& p) { return !p; }), pads_.end());
  for (auto& ref : pads_) {
    TouchPad* pad = ref.get();
    const glm::vec2 v = pad->TakeFrameAxes();
    axes[pad->horizontalAxisName] += v.x;
    axes[pad->verticalAxisName] += v.y;
  }
  published_.clear();
  for (auto& [name, value] : axes) {
    Input::SetVirtualAxis(name, value);
    published_.push_back(name);
  }
}

}  // namespace engine
