#pragma once
// Sells the product licences: licence n can be bought once the store level reaches its
// requirement and the cash covers its price; the cards of its products unlock at once.
// Licence 0 is always owned.
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/computer/LicenseData.h"

class Lisence;
class ComputerController;

class LicenseManager : public engine::Behaviour {
  TOVI_COMPONENT(LicenseManager)

 public:
  static inline engine::Ref<LicenseManager> instance;

  std::vector<engine::Ref<Lisence>> licenses;
  std::vector<game::LicenseData> licenseDatas;
  engine::Ref<ComputerController> computerController;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  bool OnInvoke(std::string_view method) override;

  void PerformAction(int id);
  void ToastOff();

  void Fields(engine::FieldVisitor& v) override {
    engine::Behaviour::Fields(v);
    v("licenses", licenses);
    v("computerController", computerController);
  }

 private:
  engine::Ref<engine::GameObject> toastShown_;
};
