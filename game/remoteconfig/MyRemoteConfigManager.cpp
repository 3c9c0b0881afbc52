/*
 * Mirrors remote configuration values into plain members so that other code can read a switch
 * without asking the client. Awake claims the shared Instance, Start subscribes to the loaded
 * event of RemoteConfigManager, and each time that event is raised Load copies one value per key.
 * OnDestroy ends the subscription. Until a load with a non-null client arrives, the members keep
 * the defaults from the class, which are false and 0.
 */
#include "game/remoteconfig/MyRemoteConfigManager.h"

#include "engine/core/GameObject.h"
#include "game/remoteconfig/RemoteConfigManager.h"

// The keys have to match the names in the remote configuration exactly. They follow no single
// pattern ("welcomeCloseStaticInterAd" beside "boxDestroyInterstitialAd"), so none can be derived
// from its member's name.
MyRemoteConfigManager::MyRemoteConfigManager()
    : welcomeScreenCloseRemoteKey("welcomeCloseStaticInterAd"),
      objectiveScreenCloseRemoteKey("objectiveCloseStaticInterAd"),
      boxDestroyInDustbeenRemoteKey("boxDestroyInterstitialAd"),
      ChangePriceOkBtnRemoteKey("ChangePriceOkInterstitialAd"),
      OpenShopRemoteKey("OpenShopInterstitialAd"),
      EnterCashCounterRemoteKey("EnterCashCounterInterstitialAd"),
      MyShopUiOpenRemoteKey("MyShopUiOpenInterstitialAd"),
      SettingCloseBtnRemoteKey("SettingCloseBtnInterstitialAd"),
      DayEndBtnRemoteKey("DayEndBtnInterstitialAd"),
      idleStateRemoteKey("idleStateInterstitialAd"),
      idleTimeRemoteKey("idleStateTime") {}

// A copy carries the keys and values but is not subscribed to anything.
MyRemoteConfigManager::MyRemoteConfigManager(const MyRemoteConfigManager& o)
    : engine::Behaviour(o),
      welcomeScreenCloseRemoteKey(o.welcomeScreenCloseRemoteKey),
      welcomeScreenCloseValue(o.welcomeScreenCloseValue),
      objectiveScreenCloseRemoteKey(o.objectiveScreenCloseRemoteKey),
      objectiveScreenCloseValue(o.objectiveScreenCloseValue),
      boxDestroyInDustbeenRemoteKey(o.boxDestroyInDustbeenRemoteKey),
      boxDestroyInDustbeenValue(o.boxDestroyInDustbeenValue),
      ChangePriceOkBtnRemoteKey(o.ChangePriceOkBtnRemoteKey),
      ChangePriceOkBtnValue(o.ChangePriceOkBtnValue),
      OpenShopRemoteKey(o.OpenShopRemoteKey),
      OpenShopValue(o.OpenShopValue),
      EnterCashCounterRemoteKey(o.EnterCashCounterRemoteKey),
      EnterCashCounterValue(o.EnterCashCounterValue),
      MyShopUiOpenRemoteKey(o.MyShopUiOpenRemoteKey),
      MyShopUiOpenValue(o.MyShopUiOpenValue),
      SettingCloseBtnRemoteKey(o.SettingCloseBtnRemoteKey),
      SettingCloseBtnValue(o.SettingCloseBtnValue),
      DayEndBtnRemoteKey(o.DayEndBtnRemoteKey),
      DayEndBtnValue(o.DayEndBtnValue),
      idleStateRemoteKey(o.idleStateRemoteKey),
      idleStateValue(o.idleStateValue),
      idleTimeRemoteKey(o.idleTimeRemoteKey),
      idleStateTimeValue(o.idleStateTimeValue) {}

// The first live component becomes Instance and is kept across scene loads. A later one returns
// early, so it neither replaces Instance nor outlives its scene.
void MyRemoteConfigManager::Awake() {
  if (Instance && Instance.get() != this) return;
  Instance = this;
  engine::DontDestroyOnLoad(gameObject());
}

void MyRemoteConfigManager::Start() {
  // The listener holds a Ref rather than a bare this, and tests it before the call, because the
  // event is static and can be raised when this component is already gone.
  engine::Ref<MyRemoteConfigManager> self(this);
  loadToken_ = RemoteConfigManager::FirebaseRemoteConfigLoadedEvent.AddListener([self](engine::RemoteConfigClient* c) {
    if (self) self->Load(c);
  });
  // Marks loadToken_ as valid. OnDestroy relies on this flag because a component destroyed before
  // Start has no listener to remove.
  subscribed_ = true;
}

void MyRemoteConfigManager::OnDestroy() {
  if (subscribed_) RemoteConfigManager::FirebaseRemoteConfigLoadedEvent.RemoveListener(loadToken_);
  subscribed_ = false;
}

void MyRemoteConfigManager::Load(engine::RemoteConfigClient* client) {
  // The pointer is stored even when it is null, so _remoteConfig shows what the latest load
  // delivered.
  _remoteConfig = client;
  // Null means that no values are available. Returning here leaves the earlier values in place
  // instead of resetting them to false.
  if (!client) return;
  // Looks up by the key member, not by a literal, so a key changed before the load is the one that
  // is read.
  auto b = [&](const std::string& key) { return client->GetValue(key).BooleanValue(); };
  welcomeScreenCloseValue = b(welcomeScreenCloseRemoteKey);
  objectiveScreenCloseValue = b(objectiveScreenCloseRemoteKey);
  boxDestroyInDustbeenValue = b(boxDestroyInDustbeenRemoteKey);
  ChangePriceOkBtnValue = b(ChangePriceOkBtnRemoteKey);
  OpenShopValue = b(OpenShopRemoteKey);
  EnterCashCounterValue = b(EnterCashCounterRemoteKey);
  MyShopUiOpenValue = b(MyShopUiOpenRemoteKey);
  SettingCloseBtnValue = b(SettingCloseBtnRemoteKey);
  DayEndBtnValue = b(DayEndBtnRemoteKey);
  idleStateValue = b(idleStateRemoteKey);
  // The one numeric value, read as a long into an int64_t; the helper above handles booleans only.
  idleStateTimeValue = client->GetValue(idleTimeRemoteKey).LongValue();
}

// Lists the keys and values under their member names after the base fields. A new switch needs a
// line here, one in the copy constructor and one in Load, or it is left out of that step.
void MyRemoteConfigManager::Fields(engine::FieldVisitor& v) {
  engine::Behaviour::Fields(v);
  v("welcomeScreenCloseRemoteKey", welcomeScreenCloseRemoteKey);
  v("welcomeScreenCloseValue", welcomeScreenCloseValue);
  v("objectiveScreenCloseRemoteKey", objectiveScreenCloseRemoteKey);
  v("objectiveScreenCloseValue", objectiveScreenCloseValue);
  v("boxDestroyInDustbeenRemoteKey", boxDestroyInDustbeenRemoteKey);
  v("boxDestroyInDustbeenValue", boxDestroyInDustbeenValue);
  v("ChangePriceOkBtnRemoteKey", ChangePriceOkBtnRemoteKey);
  v("ChangePriceOkBtnValue", ChangePriceOkBtnValue);
  v("OpenShopRemoteKey", OpenShopRemoteKey);
  v("OpenShopValue", OpenShopValue);
  v("EnterCashCounterRemoteKey", EnterCashCounterRemoteKey);
  v("EnterCashCounterValue", EnterCashCounterValue);
  v("MyShopUiOpenRemoteKey", MyShopUiOpenRemoteKey);
  v("MyShopUiOpenValue", MyShopUiOpenValue);
  v("SettingCloseBtnRemoteKey", SettingCloseBtnRemoteKey);
  v("SettingCloseBtnValue", SettingCloseBtnValue);
  v("DayEndBtnRemoteKey", DayEndBtnRemoteKey);
  v("DayEndBtnValue", DayEndBtnValue);
  v("idleStateRemoteKey", idleStateRemoteKey);
  v("idleStateValue", idleStateValue);
  v("idleTimeRemoteKey", idleTimeRemoteKey);
  v("idleStateTimeValue", idleStateTimeValue);
}
