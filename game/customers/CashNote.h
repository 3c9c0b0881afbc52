#pragma once
// What a cash customer hands over for an amount due: one note drawn among those worth more than
// the amount; when even the largest is not, as few of the largest as pay more than the amount.
// The draw always ends, and the change stays below the largest note, so it can be counted out.
#include <vector>

struct CashNote {
  float value = 0.f;  // what the customer hands over
  int count = 0;      // how many notes of `note`
  int note = 0;
};

CashNote DrawCustomerNote(float due, const std::vector<int>& notes);
