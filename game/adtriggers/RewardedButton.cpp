/*
 * Ties a button to a rewarded advertisement and records the unlock in the preferences. OnEnable
 * hooks the press and reads the stored state, ShowRewardAd requests the advertisement, and
 * UnlockItem is its first callback.
 */
#include "game/adtriggers/RewardedButton.h"

#include "engine/prefs/PreferenceStore.h"
#include "game/ads/AdsManager.h"

void RewardedButton::OnEnable() {
  if (!isItemUnlocked) {
    itemButton = GetComponent<engine::Button>();
    // One handler however often the button reappears: a second one would ask for a second
    // advertisement on the same press.
    if (itemButton && !listening_) {
      listening_ = true;
      const engine::Ref<RewardedButton> me(this);
      itemButton->onClick.AddListener([me] {
        if (me) me->ShowRewardAd();
      });
    }
    // A missing preference reads as 0, which means locked; any value above 0 hides the button
    // below.
    if (engine::PreferenceStore::Instance().GetInt(prefName, 0) > 0) isItemUnlocked = true;
  }
  if (isItemUnlocked) gameObject()->SetActive(false);
}

void RewardedButton::ShowRewardAd() {
  const engine::Ref<RewardedButton> me(this);
  if (AdsManager* ads = AdsManager::Instance.get())
    ads->ShowRewardAd(
        [me](const std::string& s) {
          if (me) me->UnlockItem(s);
        },
        nullptr, nullptr, "RewardedUnlock");
}

void RewardedButton::UnlockItem(const std::string&) {
  // Stored before hiding, so the next OnEnable of a fresh instance finds the unlock.
  engine::PreferenceStore::Instance().SetInt(prefName, 1);
  isItemUnlocked = true;
  gameObject()->SetActive(false);
}
