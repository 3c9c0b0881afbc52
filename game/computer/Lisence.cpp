/*
 * Setdata fills the entry's texts and keeps the id that a click later sends to LicenseManager;
 * ShowOwned then replaces the offer with the owned label.
 */
#include "game/computer/Lisence.h"

#include "game/computer/LicenseManager.h"
#include "game/core/NumberFormat.h"

void Lisence::Setdata(int lisenceUnlockNumber, float licensePrice, int id) {
  ID = id;
  if (liceneUnlockLevelText)
    liceneUnlockLevelText->text = "REQUIRED STORE LEVEL: " + FormatIntText(lisenceUnlockNumber);
  if (licensePriceText) licensePriceText->text = "$" + FormatFloatText(licensePrice);
}

void Lisence::onClick() {
  // The purchase is decided there; without a manager the click does nothing.
  if (LicenseManager* m = LicenseManager::instance.get()) m->PerformAction(ID);
}

void Lisence::ShowOwned() {
  if (button) button->gameObject()->SetActive(false);
  if (licensePriceText) licensePriceText->gameObject()->SetActive(false);
  if (liceneUnlockLevelText) liceneUnlockLevelText->gameObject()->SetActive(false);
  if (unlockedText) unlockedText->SetActive(true);
}
