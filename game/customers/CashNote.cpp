/*
 * Draws a random note strictly above the amount due, or falls back to a stack of the largest note.
 */
#include "game/customers/CashNote.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"

CashNote DrawCustomerNote(float due, const std::vector<int>& notes) {
  std::vector<int> covering;
  for (int n : notes)
    if (static_cast<float>(n) > due) covering.push_back(n);
  CashNote out;
  if (!covering.empty()) {
    out.note = covering[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(covering.size())))];
    out.count = 1;
  } else {
    const int largest = notes.empty() ? 100 : std::max(1, *std::max_element(notes.begin(), notes.end()));
    out.note = largest;
    // A NaN or infinite due also lands here; it counts as 0, giving one note.
    const float safeDue = std::isfinite(due) ? std::max(due, 0.f) : 0.f;
    // With 100 due and 50 the largest, floor(2) + 1 makes 3 notes, worth 150.
    out.count = static_cast<int>(std::floor(safeDue / static_cast<float>(largest))) + 1;
    // Float rounding may leave the product just equal to the amount.
    while (static_cast<float>(out.count * largest) <= safeDue) ++out.count;
  }
  out.value = static_cast<float>(out.count * out.note);
  return out;
}
