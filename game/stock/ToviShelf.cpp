/*
 * Links a shelf unit with its rows and price tags on waking, then lets selecting one row hide the
 * markers of the others.
 */
#include "game/stock/ToviShelf.h"

#include "game/stock/SetPrice.h"
#include "game/stock/TriggerShelf.h"

void ToviShelf::Awake() {
  for (const auto& row : Shelfs) {
    if (!row) continue;
    row->ShelfData = this;
    row->gameObject()->ForEachInHierarchy([&row](engine::GameObject* g) {
      if (g->name != "PriceTag") return true;
      SetPrice* tag = g->GetComponent<SetPrice>();
      if (!tag) tag = g->AddComponent<SetPrice>();
      tag->Shelf = row;
      return true;
    });
  }
}

void ToviShelf::ActivateTrigger(TriggerShelf* row) {
  for (const auto& other : Shelfs)
    if (other && other.get() != row && other->ToggleShelf && other->ToggleShelf->activeSelf())
      other->ToggleShelf->SetActive(false);
  // With a null `row` the loop above hides all markers and none is shown.
  if (row && row->ToggleShelf) row->ToggleShelf->SetActive(true);
}
