#pragma once
// Holder of the game's sound sources, reached through Instance; every feature plays its sounds
// from here by name.
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"

class ToviAudioManager : public engine::Behaviour {
  TOVI_COMPONENT(ToviAudioManager)

 public:
  using Source = engine::Ref<engine::AudioSource>;
  static inline engine::Ref<ToviAudioManager> Instance;

  // Variants, one picked at random each time.
  std::vector<Source> SoundCash, SoundEarn, SoundItemPut, SoundBigBox;

  Source ClickSound;
  Source boxOpenAudioSource;
  Source cardUiBtnAudioSource;
  Source cashCentAudioSource;
  Source cashRegisterAudioSource;
  Source clickSoundNew;
  Source customerCounterAudioSource;
  Source customerEnterAudioSource;
  Source dayCompleteAudioSource;
  Source droppingBoxAudioSource;
  Source errorWrongValueAudioSource;
  Source footStepAudioSource;
  Source itemPlaceInRackAudioSource;
  Source moneyEarnAudioSource;
  Source moneyPaperAudioSource;
  Source noMoreProductsAudioSource;
  Source objectiverOpenSoundAudioSource;
  Source paymentCompleteAudioSource;
  Source pickUpBoxAudioSource;
  Source profitSliderAudioSource;
  Source scanningItemAudioSource;
  Source shopOpenCloseAudioSource;
  Source ProductArrivalAudioSource;
  Source maleSayNoAudioSource;
  Source maleHeadYesAudioSource;
  Source femaleHeadYesAudioSource;
  Source femaleSayNoAudioSource;
  Source NotFoundMenAudioSource;
  Source NotFoundWomenAudioSource;
  Source ComeBackLaterMenAudioSource;
  Source ComeBackLaterWoMenAudioSource;
  Source ShopIsEmptyMenComeBackLaterAudioSource;
  Source ShopIsEmptyWomenComeBackLaterAudioSource;
  Source PopUpItemOnCashierTable;

  void Awake() override {
    if (!Instance) Instance = this;
  }
  // Plays one of the sources above when the manager and the source exist.
  static void Play(Source ToviAudioManager::*source) {
    if (ToviAudioManager* m = Instance.get())
      if (engine::AudioSource* s = (m->*source).get()) s->Play();
  }

  // One variant each, chosen uniformly at random.
  void StartCash();
  void EarnCash();
  void StartItemPut();
  void StartBigBox();
  void BtnClickNewSound() {}

  void Fields(engine::FieldVisitor& v) override;
};
