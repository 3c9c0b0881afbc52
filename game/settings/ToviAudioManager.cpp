/*
 * Plays a random variant from one of four lists and names the sources for the field visitor. The
 * four play methods share PlayOneOf and differ only in the list they hand over; BuildSounds fills
 * each of those lists with two sources when the scene is built.
 */
#include "game/settings/ToviAudioManager.h"

#include "engine/core/Random.h"

namespace {

void PlayOneOf(const std::vector<ToviAudioManager::Source>& variants) {
  // Tested first because an empty list has no valid index to draw; the request then passes in
  // silence.
  if (variants.empty()) return;
  // The index stays in bounds only if Range leaves out its upper bound: two variants must give 0
  // or 1.
  const auto& s = variants[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(variants.size())))];
  if (s) s->Play();
}

}  // namespace

void ToviAudioManager::StartCash() { PlayOneOf(SoundCash); }
void ToviAudioManager::EarnCash() { PlayOneOf(SoundEarn); }
void ToviAudioManager::StartItemPut() { PlayOneOf(SoundItemPut); }
void ToviAudioManager::StartBigBox() { PlayOneOf(SoundBigBox); }

// The base fields go first, then each source under a string equal to its member name. A source
// left out here can still play but stays unknown to the visitor, so keep this list in step with
// the tables in BuildSounds.
void ToviAudioManager::Fields(engine::FieldVisitor& v) {
  engine::Behaviour::Fields(v);
  v("SoundCash", SoundCash);
  v("SoundEarn", SoundEarn);
  v("SoundItemPut", SoundItemPut);
  v("SoundBigBox", SoundBigBox);
  v("ClickSound", ClickSound);
  v("boxOpenAudioSource", boxOpenAudioSource);
  v("cardUiBtnAudioSource", cardUiBtnAudioSource);
  v("cashCentAudioSource", cashCentAudioSource);
  v("cashRegisterAudioSource", cashRegisterAudioSource);
  v("clickSoundNew", clickSoundNew);
  v("customerCounterAudioSource", customerCounterAudioSource);
  v("customerEnterAudioSource", customerEnterAudioSource);
  v("dayCompleteAudioSource", dayCompleteAudioSource);
  v("droppingBoxAudioSource", droppingBoxAudioSource);
  v("errorWrongValueAudioSource", errorWrongValueAudioSource);
  v("footStepAudioSource", footStepAudioSource);
  v("itemPlaceInRackAudioSource", itemPlaceInRackAudioSource);
  v("moneyEarnAudioSource", moneyEarnAudioSource);
  v("moneyPaperAudioSource", moneyPaperAudioSource);
  v("noMoreProductsAudioSource", noMoreProductsAudioSource);
  v("objectiverOpenSoundAudioSource", objectiverOpenSoundAudioSource);
  v("paymentCompleteAudioSource", paymentCompleteAudioSource);
  v("pickUpBoxAudioSource", pickUpBoxAudioSource);
  v("profitSliderAudioSource", profitSliderAudioSource);
  v("scanningItemAudioSource", scanningItemAudioSource);
  v("shopOpenCloseAudioSource", shopOpenCloseAudioSource);
  v("ProductArrivalAudioSource", ProductArrivalAudioSource);
  v("maleSayNoAudioSource", maleSayNoAudioSource);
  v("maleHeadYesAudioSource", maleHeadYesAudioSource);
  v("femaleHeadYesAudioSource", femaleHeadYesAudioSource);
  v("femaleSayNoAudioSource", femaleSayNoAudioSource);
  v("NotFoundMenAudioSource", NotFoundMenAudioSource);
  v("NotFoundWomenAudioSource", NotFoundWomenAudioSource);
  v("ComeBackLaterMenAudioSource", ComeBackLaterMenAudioSource);
  v("ComeBackLaterWoMenAudioSource", ComeBackLaterWoMenAudioSource);
  v("ShopIsEmptyMenComeBackLaterAudioSource", ShopIsEmptyMenComeBackLaterAudioSource);
  v("ShopIsEmptyWomenComeBackLaterAudioSource", ShopIsEmptyWomenComeBackLaterAudioSource);
  v("PopUpItemOnCashierTable", PopUpItemOnCashierTable);
}
