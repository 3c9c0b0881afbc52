/*
 * Copies the saved money and energy into the menu's texts once, at Start, and runs the exit
 * question: ExitGame opens the panel, and the two answers quit or close it.
 */
#include "game/core/MainMenuManager.h"

#include "engine/prefs/PreferenceStore.h"
#include "engine/services/Application.h"
#include "game/core/NumberFormat.h"
#include "game/core/ToviRef.h"

void MainMenuManager::Start() {
  // Before the first play scene nothing is saved yet; the menu shows these defaults meanwhile.
  auto& store = engine::PreferenceStore::Instance();
  // Reads the store directly because ToviBackend's getters fall back to 0 rather than to these
  // defaults.
  totalCash = store.GetFloat(ToviRef::CashValue, 10000.f);
  totalEnergy = store.GetInt(ToviRef::EnergyValue, 100);
  if (totalCashText) totalCashText->text = FormatF2(totalCash);
  if (totalEnergyText) totalEnergyText->text = FormatIntText(totalEnergy);
}

void MainMenuManager::ExitGame() {
  if (ExitPanel) ExitPanel->SetActive(true);
}

void MainMenuManager::ExitYesBtn() { engine::Application::Quit(); }

void MainMenuManager::ExitNoBtn() {
  if (ExitPanel) ExitPanel->SetActive(false);
}
