#pragma once
// Paying for the customer at the counter as the player does: its card taken and the amount typed
// on the terminal, or its note taken and the change laid down from the drawer, largest first;
// then the terminal's check key or the drawer's OK.
#include <cstdio>
#include <string>

#include "game/customers/NPC.h"
#include "game/player/ToviCharacter.h"

namespace gametest {

inline void TakePayment(ToviCharacter* player, NPC* npc, double due) {
  if (npc->Mode == ModePayement::MasterCard) {
    player->InteractWithCard(npc->Bankcard->gameObject());
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", due);
    for (const char* c = text; *c; ++c) player->Input(std::string(1, *c));
  } else {
    player->InteractWithCash(npc->CashHandy->gameObject());
    float change = player->changeGivebackToCustomer;
    for (float d : {50.f, 20.f, 10.f, 5.f, 1.f, 0.5f, 0.25f, 0.1f, 0.05f, 0.01f})
      while (change >= d - 0.004f) {
        player->AddValue(d);
        change -= d;
      }
  }
}

inline void ConfirmPayment(ToviCharacter* player, NPC* npc) {
  if (npc->Mode == ModePayement::MasterCard)
    player->CheckCardAmount();
  else
    player->OkBtnPressed();
}

inline void PayAtTheCounter(ToviCharacter* player, NPC* npc, double due) {
  TakePayment(player, npc, due);
  ConfirmPayment(player, npc);
}

}  // namespace gametest
