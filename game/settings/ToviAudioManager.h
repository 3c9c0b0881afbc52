#pragma once
// Holder of the game's sound sources, reached through Instance. Only the sources the controller
// plays so far are here; the settings and audio work adds the rest and the random-variant
// helpers.
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"

class ToviAudioManager : public engine::Behaviour {
  TOVI_COMPONENT(ToviAudioManager)

 public:
  static inline engine::Ref<ToviAudioManager> Instance;

  engine::Ref<engine::AudioSource> clickSoundNew;
  engine::Ref<engine::AudioSource> dayCompleteAudioSource;
  engine::Ref<engine::AudioSource> objectiverOpenSoundAudioSource;
  engine::Ref<engine::AudioSource> pickUpAudioSource;
  engine::Ref<engine::AudioSource> boxOpenAudioSource;
  engine::Ref<engine::AudioSource> droppingBoxAudioSource;
  engine::Ref<engine::AudioSource> itemPlaceInRackAudioSource;
  engine::Ref<engine::AudioSource> noMoreProductsAudioSource;
  engine::Ref<engine::AudioSource> bigBoxAudioSource;
  engine::Ref<engine::AudioSource> sliderAudioSource;
  engine::Ref<engine::AudioSource> shopOpenCloseAudioSource;
  engine::Ref<engine::AudioSource> paymentCompleteAudioSource;
  engine::Ref<engine::AudioSource> ProductArrivalAudioSource;

  void Awake() override {
    if (!Instance) Instance = this;
  }
  // Plays one of the sources above when the manager and the source exist.
  static void Play(engine::Ref<engine::AudioSource> ToviAudioManager::*source) {
    if (ToviAudioManager* m = Instance.get())
      if (engine::AudioSource* s = (m->*source).get()) s->Play();
  }

  void Fields(engine::FieldVisitor& v) override {
    engine::Behaviour::Fields(v);
    v("clickSoundNew", clickSoundNew);
    v("dayCompleteAudioSource", dayCompleteAudioSource);
    v("objectiverOpenSoundAudioSource", objectiverOpenSoundAudioSource);
    v("pickUpAudioSource", pickUpAudioSource);
    v("boxOpenAudioSource", boxOpenAudioSource);
    v("droppingBoxAudioSource", droppingBoxAudioSource);
    v("itemPlaceInRackAudioSource", itemPlaceInRackAudioSource);
    v("noMoreProductsAudioSource", noMoreProductsAudioSource);
    v("bigBoxAudioSource", bigBoxAudioSource);
    v("sliderAudioSource", sliderAudioSource);
    v("shopOpenCloseAudioSource", shopOpenCloseAudioSource);
    v("paymentCompleteAudioSource", paymentCompleteAudioSource);
    v("ProductArrivalAudioSource", ProductArrivalAudioSource);
  }
};
