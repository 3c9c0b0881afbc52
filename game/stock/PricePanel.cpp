/*
 * Lets the player reprice the product on one shelf row. Open reads the stored sale price and
 * market price, fills the labels, sets the slider's range and attaches the listeners. Each slider
 * change then runs SliderMoved, which keeps the pending price and its energy cost in the hub's
 * priceOpening until Confirm stores the price. The plus and minus keys work by moving the slider,
 * so they take the same path. The state lives in the hub; a PricePanel is a thin handle that the
 * callbacks create afresh each time.
 */
#include "game/stock/PricePanel.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/core/Interstitials.h"
#include "game/core/NumberFormat.h"
#include "game/core/ToviBackend.h"
#include "game/core/ToviController.h"
#include "game/core/ToviRef.h"
#include "game/core/ToviUI.h"
#include "game/progress/Energy.h"
#include "game/progress/TutorialManager.h"
#include "game/remoteconfig/MyRemoteConfigManager.h"
#include "game/settings/ToviAudioManager.h"
#include "game/stock/ItemInfo.h"
#include "game/stock/TriggerShelf.h"

using Tovimont::ToviBackend;

namespace {

// With a market price of 2.00 and a sale price of 2.20 the slider runs from 0.66 to 3.00.
constexpr float kMaxOverMarket = 1.5f;
constexpr float kMinOfSale = 0.3f;

std::string Dollars(float v) { return "$" + FormatF2(v); }

// The labels hang below the second child of the panel's first child, the place BuildPricePanel
// gives its "Content" node. Null when the panel has another shape, and SetLabel then does nothing.
engine::Transform* LabelRoot(engine::GameObject* panel) {
  if (!panel || panel->transform()->childCount() == 0) return nullptr;
  engine::Transform* first = panel->transform()->GetChild(0);
  return first->childCount() > 1 ? first->GetChild(1) : nullptr;
}

// The first object of that name below `root`, at any depth.
engine::Transform* Below(engine::Transform* root, std::string_view name) {
  engine::Transform* found = nullptr;
  if (root)
    root->gameObject()->ForEachInHierarchy([&](engine::GameObject* g) {
      if (g->transform() == root || g->name != name) return true;
      found = g->transform();
      return false;
    });
  return found;
}

engine::Text* LabelNamed(engine::Transform* root, std::string_view name) {
  engine::Transform* t = Below(root, name);
  return t ? t->gameObject()->GetComponent<engine::Text>() : nullptr;
}

void SetLabel(engine::Transform* root, std::string_view name, const std::string& text) {
  if (engine::Text* t = LabelNamed(root, name)) t->text = text;
}

}  // namespace

void PricePanel::Listen(engine::EventTrigger* trigger, engine::EventTriggerType type, std::function<void()> callback) {
  if (!trigger || !callback) return;
  trigger->AddListener(type, [callback](engine::PointerEventData&) { callback(); });
}

// Needs a row whose first unit carries an ItemInfo and a hub with a panel; otherwise it returns
// before anything is changed.
void PricePanel::Open(TriggerShelf* Shelf) {
  engine::GameObject* first = Shelf ? Shelf->FirstUnit() : nullptr;
  ItemInfo* unit = first ? first->GetComponent<ItemInfo>() : nullptr;
  if (!unit) return;
  ToviController& c = hub_;
  ToviUI* ui = c.UIController ? c.UIController.get() : c.gameObject()->GetComponent<ToviUI>();
  engine::GameObject* panel = ui ? ui->PanelPrices.get() : nullptr;
  if (!panel) return;

  ToviController::PriceOpening& o = c.priceOpening;
  // Starting from a fresh record drops the unit, tag and energy cost of the previous opening.
  o = ToviController::PriceOpening{};
  o.unit = unit;
  // Follows the child order BuildRow makes: child 4 is the price tag, its child 0 the canvas, and
  // the canvas's child 0 the text. Confirm writes the new price there.
  if (Shelf->transform()->childCount() > 4) {
    engine::Transform* tag = Shelf->transform()->GetChild(4);
    if (tag->childCount() > 0 && tag->GetChild(0)->childCount() > 0)
      o.tagText = tag->GetChild(0)->GetChild(0)->gameObject()->GetComponent<engine::Text>();
  }
  o.sale = ToviBackend::GetValueFromFloat(unit->ItemName);
  const float market = ToviBackend::GetValueFromFloat(ToviRef::MarketRateKey(unit->ItemName));
  o.startValue = market;

  panel->SetActive(true);
  // Takes the first button found below the panel, which is why BuildPricePanel puts the confirm
  // area at the front of the frame.
  engine::Button* confirm = panel->GetComponentInChildren<engine::Button>(true);
  if (confirm) confirm->onClick.RemoveAllListeners();

  engine::Transform* labels = LabelRoot(panel);
  SetLabel(labels, "Market Price", Dollars(market));
  SetLabel(labels, "Price", Dollars(o.sale));
  SetLabel(labels, "Cost Price", Dollars(unit->Priceitem));
  SetLabel(labels, "Profit Price", Dollars(o.sale - unit->Priceitem));
  if (engine::Transform* img = Below(labels, "Item Image"))
    if (auto* image = img->gameObject()->GetComponent<engine::Image>()) image->sprite = unit->IconItem;
  if (ui && ui->EnergyOfPrice) ui->EnergyOfPrice->text = "0";

  // The listeners outlive this PricePanel, so they hold a reference to the hub instead of `this`
  // and check it before use.
  const engine::Ref<ToviController> me(&c);
  if (engine::Slider* slider = c.priceChnageSlider.get()) {
    // Without this removal each opening would leave one more listener, and a single move would run
    // SliderMoved several times.
    if (c.priceSliderToken_) slider->onValueChanged.RemoveListener(c.priceSliderToken_);
    slider->SetMaxValue(kMaxOverMarket * market);
    slider->SetMinValue(kMinOfSale * o.sale);
    slider->SetValueWithoutNotify(o.sale);
    o.openingPrice = o.sale;
    // Halfway between the market price and the slider's top: for a market price of 2.00 that is
    // (2.00 + 3.00) / 2 = 2.50. SliderMoved changes the energy cost at this point.
    o.midValue = (market + slider->maxValue()) / 2.f;
    c.priceSliderToken_ = slider->onValueChanged.AddListener([me](float v) {
      if (me) PricePanel(*me).SliderMoved(v);
    });
  } else {
    o.openingPrice = o.sale;
  }

  if (engine::Button* plus = c.plusButton.get()) {
    plus->onClick.RemoveAllListeners();
    plus->onClick.AddListener([me] {
      if (me) PricePanel(*me).Clicked(true);
    });
  }
  if (engine::Button* minus = c.minusButton.get()) {
    minus->onClick.RemoveAllListeners();
    minus->onClick.AddListener([me] {
      if (me) PricePanel(*me).Clicked(false);
    });
  }
  // Press and release are registered once: every further opening would add another repeat.
  if (!c.priceHoldHandlersAdded_) {
    c.priceHoldHandlersAdded_ = true;
    auto hold = [me](engine::Button* b, bool plus) {
      if (!b) return;
      engine::EventTrigger* t = b->gameObject()->GetComponent<engine::EventTrigger>();
      if (!t) t = b->gameObject()->AddComponent<engine::EventTrigger>();
      Listen(t, engine::EventTriggerType::PointerDown, [me, plus] {
        if (me) PricePanel(*me).Pressed(plus);
      });
      Listen(t, engine::EventTriggerType::PointerUp, [me, plus] {
        if (me) PricePanel(*me).Released(plus);
      });
    };
    hold(c.plusButton.get(), true);
    hold(c.minusButton.get(), false);
  }
  if (confirm)
    confirm->onClick.AddListener([me] {
      if (me) PricePanel(*me).Confirm();
    });
}

void PricePanel::SliderMoved(float v) {
  ToviController& c = hub_;
  ToviAudioManager::Play(&ToviAudioManager::profitSliderAudioSource);
  c.sliderValueChange = true;
  if (c.priceChangeHand1) c.priceChangeHand1->SetActive(false);
  if (c.priceChangeHand2) c.priceChangeHand2->SetActive(true);
  ToviController::PriceOpening& o = c.priceOpening;
  // With a market price of 2.00 and a middle of 2.50, a price of 2.30 costs 2 energy, 2.80 costs 4
  // and 1.90 costs nothing.
  if (v > o.startValue && v < o.midValue)
    o.consumedEnergy = 2;
  else if (v > o.midValue)
    o.consumedEnergy = 4;
  else if (v < o.startValue)
    o.consumedEnergy = 0;
  ToviUI* ui = c.UIController ? c.UIController.get() : c.gameObject()->GetComponent<ToviUI>();
  if (ui && ui->EnergyOfPrice) ui->EnergyOfPrice->text = FormatIntText(o.consumedEnergy);
  o.sale = v;
  engine::Transform* labels = LabelRoot(ui ? ui->PanelPrices.get() : nullptr);
  SetLabel(labels, "Price", Dollars(v));
  const float d = v - o.openingPrice;
  SetLabel(labels, "Profit Price", Dollars(d));
  // The sign of the move from the opening price picks the colour: opened at 2.20, a slide to 2.50
  // is green and one to 2.00 red. No change counts as green.
  const glm::vec4 colour = d >= 0.f ? glm::vec4(0.f, 1.f, 0.f, 1.f) : glm::vec4(1.f, 0.f, 0.f, 1.f);
  for (const char* name : {"Profit Price", "ProfitPriceText"})
    if (engine::Text* t = LabelNamed(labels, name)) t->color = colour;
}

void PricePanel::Nudge(float amount) {
  // Uses the notifying setter, unlike Open, so that SliderMoved updates the pending price and the
  // labels.
  if (engine::Slider* s = hub_.priceChnageSlider.get()) s->SetValue(s->value() + amount);
}

void PricePanel::Clicked(bool plus) {
  ToviAudioManager::Play(&ToviAudioManager::profitSliderAudioSource);
  Nudge(plus ? hub_.valueChangeRate : -hub_.valueChangeRate);
}

void PricePanel::Pressed(bool plus) {
  (plus ? hub_.isHoldingPlus : hub_.isHoldingMinus) = true;
  hub_.StartCoroutine(Repeat(engine::Ref<ToviController>(&hub_), plus ? hub_.valueChangeRate : -hub_.valueChangeRate));
}

void PricePanel::Released(bool plus) { (plus ? hub_.isHoldingPlus : hub_.isHoldingMinus) = false; }

void PricePanel::Update() {
  if (hub_.isHoldingPlus) Nudge(hub_.valueChangeRate);
  if (hub_.isHoldingMinus) Nudge(-hub_.valueChangeRate);
}

engine::Coroutine PricePanel::Repeat(engine::Ref<ToviController> hub, float amount) {
  // The hub is checked again after each wait because it may have been destroyed meanwhile.
  // Releasing the held key clears its flag, and the loop ends once both flags are clear.
  while (hub && (hub->isHoldingPlus || hub->isHoldingMinus)) {
    PricePanel(*hub).Nudge(amount);
    co_await engine::Wait(hub->repeatRate);
  }
}

void PricePanel::Confirm() {
  ToviController& c = hub_;
  const MyRemoteConfigManager* remote = MyRemoteConfigManager::Instance.get();
  BreakInterstitial(remote && remote->ChangePriceOkBtnValue, "Interstitial_Show_ChangePriceOk");
  ToviAudioManager::Play(&ToviAudioManager::clickSoundNew);
  AnalyticsManager::TriggerFirebaseEvent("ItemsPriceUpdate");
  ToviController::PriceOpening& o = c.priceOpening;
  const int energy = ToviBackend::GetValueFromInt(ToviRef::EnergyValue);
  // With too little energy the stored price stays as it was, but the panel still closes below.
  if (o.unit && energy >= o.consumedEnergy) {
    if (TutorialFlag(TutorialState::SetPrice) == 0) {
      SetTutorialFlag(TutorialState::SetPrice, 1);
      if (TutorialManager* t = TutorialManager::instance.get()) t->ShowTutorial(TutorialState::OpenShop);
    }
    if (c.shelfTutorial) {
      engine::Transform* t = c.shelfTutorial->transform();
      for (int i = 0; i < 4 && i < t->childCount(); ++i)
        if (auto* row = t->GetChild(i)->gameObject()->GetComponent<TriggerShelf>()) row->UpdateArrow1();
    }
    // The product's name is the key Open reads the sale price by, so the new price holds for the
    // product and not just for this row.
    engine::PreferenceStore::Instance().SetFloat(o.unit->ItemName, o.sale);
    if (o.tagText) o.tagText->text = Dollars(o.sale);
    energy::Spend(o.consumedEnergy, energy, "a price change");
  }
  ToviUI* ui = c.UIController ? c.UIController.get() : c.gameObject()->GetComponent<ToviUI>();
  if (ui && ui->PanelPrices) ui->PanelPrices->SetActive(false);
}
