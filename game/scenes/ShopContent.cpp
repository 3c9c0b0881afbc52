/*
 * Runs four content loaders over one directory and merges their results and error texts.
 */
#include "game/scenes/ShopContent.h"

#include "game/kit/SceneLook.h"
#include "game/kit/ShopPlan.h"
#include "game/progress/ProgressContent.h"
#include "game/stock/Catalogue.h"

namespace game {

bool LoadShopContent(const std::string& contentDir, std::string* error) {
  std::string a, b, c, d;
  // Results are kept in variables because chaining the calls with && would skip later loaders
  // after a failure and lose their problems.
  const bool catalogueOk = Catalogue::Load(contentDir, &a);
  const bool planOk = ShopPlan::Load(contentDir, &b);
  const bool lookOk = SceneLook::Load(contentDir, &c);
  const bool progressOk = ProgressContent::Load(contentDir, &d);
  if (error) *error = a + b + c + d;
  return catalogueOk && planOk && lookOk && progressOk;
}

}  // namespace game
