/*
 * Builds the saved keys by joining a fixed text and a variable part. The result is the key itself,
 * so a caller must pass exactly the same name when writing and reading.
 */
#include "game/core/ToviRef.h"

namespace {
std::string Join(std::string_view a, std::string_view b) {
  std::string out;
  out.reserve(a.size() + b.size());
  out.append(a).append(b);
  return out;
}
}  // namespace

std::string ToviRef::TutorialFlag(std::string_view stateName) { return Join("Screen", stateName); }

std::string ToviRef::ObjectiveFlag(std::string_view stateName) { return Join("ObjectiveScreen", stateName); }

std::string ToviRef::LicenseFlag(int number) { return Join("LicenseNumber", std::to_string(number)); }

// Views the single char in place; 'r' gives "_Colorr".
std::string ToviRef::ColorChannel(char channel) { return Join(ColorMode, std::string_view(&channel, 1)); }

std::string ToviRef::PriceKey(std::string_view productName) { return std::string(productName); }

std::string ToviRef::MarketRateKey(std::string_view productName) { return Join(productName, "MarketRate"); }
