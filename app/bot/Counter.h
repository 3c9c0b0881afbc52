#pragma once
// The bot behind the cash counter: stepping in, scanning what the customer at the head of the
// queue lays down, taking the card (the due typed on the terminal) or the cash (the change counted
// out of the drawer, largest pieces first), and stepping out again.
#include <string>

#include "app/bot/Eyes.h"
#include "app/bot/Hands.h"

namespace bot {

class Counter {
 public:
  Counter(Eyes& eyes, Hands& hands) : eyes_(eyes), hands_(hands) {}

  static bool Behind(const Json& game);
  bool StepBehind(std::string* error);
  // Leaves by the counter's button (END THE DAY once the shop has closed); a customer already
  // laying out goods is served first, as the button only shows on the walking view.
  bool Leave(std::string* error);

  // Serves the customer at the head of the queue, waiting up to `seconds` for one to come.
  // `*served` tells whether someone paid; nobody coming, or a customer who walked off before
  // paying, is not an error.
  bool ServeOne(double seconds, bool* served, std::string* error);

  int served() const { return served_; }
  double takings() const { return takings_; }

 private:
  bool Scan(const std::string& serving, bool* gone, std::string* error);
  bool PayByCard(const Json& reg, std::string* error);
  bool PayInCash(const Json& reg, std::string* error);
  bool WaitPaid(const std::string& serving, std::string* error);
  void CountOutChange(double change);

  Eyes& eyes_;
  Hands& hands_;
  int served_ = 0;
  double takings_ = 0;
};

}  // namespace bot
