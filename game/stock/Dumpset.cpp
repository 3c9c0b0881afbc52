/*
 * Plays the bin lids' open and close states from a coroutine that waits for the end of the frame;
 * a close request cancels an opening that is still waiting.
 */
#include "game/stock/Dumpset.h"

#include "engine/anim/Animator.h"

void Dumpset::Start() {
  ClosedRotation.clear();
  for (const auto& lid : BodyCap)
    if (lid) ClosedRotation.push_back(lid->transform()->localEulerAngles());
}

void Dumpset::OpenBox(bool Status) {
  if (Status) {
    // An opening already under way is not started twice.
    if (IsBussy) return;
    IsBussy = true;
    pending_ = StartCoroutine(LidSequence(true));
    return;
  }
  if (IsBussy && pending_) StopCoroutine(pending_);
  IsBussy = true;
  pending_ = StartCoroutine(LidSequence(false));
}

engine::Coroutine Dumpset::LidSequence(bool open) {
  co_await engine::EndOfFrame();
  for (const auto& lid : BodyCap)
    if (lid) lid->Play(open ? "OpenLid" : "CloseLid01");
  IsBussy = false;
  pending_ = 0;
}
