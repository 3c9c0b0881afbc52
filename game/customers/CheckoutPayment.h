#pragma once
// The payment at the main register, as the player takes it: the card terminal (type the amount
// due, check it), the cash drawer (count out the change in notes and coins, undo, OK), and the
// sale credited once the customer nods. The register shows the amount due as "12.50$" in
// `PriceTotal`; that text is the one the payment reads. The player (ToviCharacter) keeps the
// payment's fields under the names the game reads them by; its payment operations are one line
// each into here.
#include <string_view>

#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"

class ToviCharacter;

class CheckoutPayment {
 public:
  explicit CheckoutPayment(ToviCharacter& player) : p_(player) {}

  // The customer's card or note was tapped: the terminal or the drawer opens.
  void CardTapped(engine::GameObject* card);
  void CashTapped(engine::GameObject* cash);
  void OpenTerminal();
  void OpenDrawer();

  // Card terminal keys: a digit or ".", the delete key, the check key.
  void Key(std::string_view value);
  void Delete();
  void Check();

  // Cash drawer keys: a denomination, undo, OK.
  void Give(float value);
  void Undo();
  void Ok();
  void HideWrongValue();

  // The camera's flight to the payment view, and back once the payment is over.
  void ToPaymentView();
  void Close();

 private:
  void RefreshGiven();
  void ShowWrongValue();
  static engine::Coroutine CardAccepted(engine::Ref<ToviCharacter> player, float due);
  static engine::Coroutine CashAccepted(engine::Ref<ToviCharacter> player);
  static engine::Coroutine HideWrongValueLater(engine::Ref<ToviCharacter> player);
  ToviCharacter& p_;
};
