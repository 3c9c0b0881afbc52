#pragma once
// The expansion entries of the customisation page (entry k is expansion k + 1). Whenever the
// page is shown, the bought ones are marked as owned.
#include <vector>

#include "engine/core/Behaviour.h"

class ToviCustomize;

class ExpansionManager : public engine::Behaviour {
  TOVI_COMPONENT(ExpansionManager)

 public:
  static inline engine::Ref<ExpansionManager> Instance;
  std::vector<engine::Ref<ToviCustomize>> expansionsList;

  void Awake() override {
    if (!Instance) Instance = this;
  }
  void OnDestroy() override {
    if (Instance.get() == this) Instance = nullptr;
  }
  void OnEnable() override;

  void Fields(engine::FieldVisitor& v) override {
    engine::Behaviour::Fields(v);
    v("expansionsList", expansionsList);
  }
};
