#pragma once
// Callbacks for individual pointer events on one object (UI element or world object). They run
// whether or not a control on the same object is interactable.
#include <array>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

enum class EventTriggerType : uint8_t { PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag, Scroll };

class EventTrigger final : public Component,
                           public IPointerDownHandler,
                           public IPointerUpHandler,
                           public IPointerClickHandler,
                           public IDragHandler,
                           public IScrollHandler {
  TOVI_COMPONENT(EventTrigger)
 public:
  using Callback = std::function<void(PointerEventData&)>;
  // Tokens are unique across the event types of one trigger.
  ListenerToken AddListener(EventTriggerType type, Callback fn);
  bool RemoveListener(ListenerToken token);
  void RemoveAllListeners(EventTriggerType type);
  void RemoveAllListeners();
  std::size_t listenerCount(EventTriggerType type) const;

  void OnPointerDown(PointerEventData& e) override { Fire(EventTriggerType::PointerDown, e); }
  void OnPointerUp(PointerEventData& e) override { Fire(EventTriggerType::PointerUp, e); }
  void OnPointerClick(PointerEventData& e) override { Fire(EventTriggerType::PointerClick, e); }
  void OnBeginDrag(PointerEventData& e) override { Fire(EventTriggerType::BeginDrag, e); }
  void OnDrag(PointerEventData& e) override { Fire(EventTriggerType::Drag, e); }
  void OnEndDrag(PointerEventData& e) override { Fire(EventTriggerType::EndDrag, e); }
  void OnScroll(PointerEventData& e) override { Fire(EventTriggerType::Scroll, e); }
  // Without drag listeners the trigger leaves drags to its ancestors (a scroll view keeps scrolling).
  bool WantsDrag() const override;

 private:
  static constexpr std::size_t kTypes = 7;
  void Fire(EventTriggerType type, PointerEventData& e);
  std::array<Event<PointerEventData&>, kTypes> events_;
};

}  // namespace engine
