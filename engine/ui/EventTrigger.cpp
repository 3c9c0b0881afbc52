/*
 * Keeps one listener list per pointer event type and packs the type into each token, so removal by
 * token finds the right list.
 */
#include "engine/ui/EventTrigger.h"

namespace engine {
namespace {
constexpr int kTypeShift = 56;
}

ListenerToken EventTrigger::AddListener(EventTriggerType type, Callback fn) {
  const auto i = static_cast<std::size_t>(type);
  if (i >= kTypes) return 0;
  // PointerClick, index 2, puts 3 in the bits from 56 up; the added 1 keeps a token of zero free
  // to mean failure.
  return (static_cast<ListenerToken>(i + 1) << kTypeShift) | events_[i].AddListener(std::move(fn));
}

bool EventTrigger::RemoveListener(ListenerToken token) {
  const auto i = static_cast<std::size_t>(token >> kTypeShift);
  if (i == 0 || i > kTypes) return false;
  // Strips the type so the list gets back the token it issued.
  return events_[i - 1].RemoveListener(token & ((ListenerToken(1) << kTypeShift) - 1));
}

void EventTrigger::RemoveAllListeners(EventTriggerType type) {
  const auto i = static_cast<std::size_t>(type);
  if (i < kTypes) events_[i].RemoveAllListeners();
}

void EventTrigger::RemoveAllListeners() {
  for (auto& e : events_) e.RemoveAllListeners();
}

std::size_t EventTrigger::listenerCount(EventTriggerType type) const {
  const auto i = static_cast<std::size_t>(type);
  return i < kTypes ? events_[i].listenerCount() : 0;
}

bool EventTrigger::WantsDrag() const {
  return listenerCount(EventTriggerType::BeginDrag) + listenerCount(EventTriggerType::Drag) +
             listenerCount(EventTriggerType::EndDrag) >
         0;
}

void EventTrigger::Fire(EventTriggerType type, PointerEventData& e) {
  // Events that reach an inactive or disabled trigger are dropped here.
  if (isActiveAndEnabled()) events_[static_cast<std::size_t>(type)].Invoke(e);
}

}  // namespace engine
