/*
 * Holds pairs of a remote key and its last loaded value as public members, reached through a
 * static Instance. The private token and flag tie the component to the loaded event between Start
 * and OnDestroy.
 */
#pragma once
// The game's remote switches: one value per advertisement placement, copied from the remote
// configuration at every load. A placement whose value is false shows no advertisement.
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/services/RemoteConfigClient.h"

class MyRemoteConfigManager : public engine::Behaviour {
  TOVI_COMPONENT(MyRemoteConfigManager)

 public:
  // Set by the first component to awake; empty before that, so test it before use.
  static inline engine::Ref<MyRemoteConfigManager> Instance;

  // Not owned. It is the client passed to the latest Load, or null.
  engine::RemoteConfigClient* _remoteConfig = nullptr;

  std::string welcomeScreenCloseRemoteKey;
  // False until a load delivers something else, so a placement starts switched off.
  bool welcomeScreenCloseValue = false;
  std::string objectiveScreenCloseRemoteKey;
  bool objectiveScreenCloseValue = false;
  std::string boxDestroyInDustbeenRemoteKey;
  bool boxDestroyInDustbeenValue = false;
  std::string ChangePriceOkBtnRemoteKey;
  bool ChangePriceOkBtnValue = false;
  std::string OpenShopRemoteKey;
  bool OpenShopValue = false;
  std::string EnterCashCounterRemoteKey;
  bool EnterCashCounterValue = false;
  std::string MyShopUiOpenRemoteKey;
  bool MyShopUiOpenValue = false;
  std::string SettingCloseBtnRemoteKey;
  bool SettingCloseBtnValue = false;
  std::string DayEndBtnRemoteKey;
  bool DayEndBtnValue = false;
  std::string idleStateRemoteKey;
  bool idleStateValue = false;
  std::string idleTimeRemoteKey;
  int64_t idleStateTimeValue = 0;

  MyRemoteConfigManager();
  MyRemoteConfigManager(const MyRemoteConfigManager& o);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Load(engine::RemoteConfigClient* client);

  void Fields(engine::FieldVisitor& v) override;

 private:
  // Meaningful only while subscribed_ is true; 0 is just the initial value.
  engine::ListenerToken loadToken_ = 0;
  bool subscribed_ = false;
};
