/*
 * Whenever the page is enabled, marks as owned each entry whose stored value is exactly "done";
 * entries and keys are paired by position, so the list must keep the order of the keys.
 */
#include "game/computer/ExpansionManager.h"

#include "game/computer/ToviCustomize.h"
#include "game/core/ToviBackend.h"
#include "game/core/ToviRef.h"

void ExpansionManager::OnEnable() {
  static constexpr std::string_view kKeys[8] = {
      ToviRef::ExpandBoxOne,  ToviRef::ExpandBoxTwo, ToviRef::ExpandBoxThree, ToviRef::ExpandBoxFour,
      ToviRef::ExpandBoxFive, ToviRef::ExpandBoxSix, ToviRef::ExpandBoxSeven, ToviRef::ExpandBoxEight};
  for (std::size_t k = 0; k < 8 && k < expansionsList.size(); ++k)
    if (expansionsList[k] && Tovimont::ToviBackend::GetValueFromString(kKeys[k]) == "done")
      expansionsList[k]->ShowOwned();
}
