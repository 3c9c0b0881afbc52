#pragma once
// One product licence as the content gives it: its number, cash price and the store level it
// needs.
namespace game {

struct LicenseData {
  int licenseId = 0;
  float licensePrice = 0.f;
  int licenseUnlockNumber = 1;
  bool isUnlocked = false;
};

}  // namespace game
