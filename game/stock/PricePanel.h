#pragma once
// The price panel of a shelf row: market price, current price, unit cost and margin, a slider
// with plus and minus keys (a held key repeats), and a confirmation whose energy price depends
// on how far above the market price the new price lies. The hub keeps the panel's parts and the
// state of its opening under the names the rest of the game reads (ToviController's price-panel
// fields, filled by WirePricePanel); this is what they do. The hub's price-panel operations are
// one line each into here.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"

class ToviController;
class TriggerShelf;
namespace engine {
class EventTrigger;
enum class EventTriggerType : uint8_t;
}  // namespace engine

class PricePanel {
 public:
  explicit PricePanel(ToviController& hub) : hub_(hub) {}

  // Opens the panel for a shelf row holding at least one unit.
  void Open(TriggerShelf* shelf);
  // The new price is taken when there is energy enough for it, then the panel closes.
  void Confirm();
  // Moves the slider by `amount`, clamped to its range.
  void Nudge(float amount);
  void Clicked(bool plus);
  void Pressed(bool plus);
  void Released(bool plus);
  // Every frame: a held key moves the slider.
  void Update();
  // Calls `callback` on each pointer event of `type` on `trigger`.
  static void Listen(engine::EventTrigger* trigger, engine::EventTriggerType type, std::function<void()> callback);

 private:
  void SliderMoved(float v);
  static engine::Coroutine Repeat(engine::Ref<ToviController> hub, float amount);
  ToviController& hub_;
};
