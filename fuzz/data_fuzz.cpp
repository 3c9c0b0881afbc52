// Content and payload JSON: parse, dump, parse again must agree and never crash.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/data/DataValue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::string err;
  auto v = engine::DataValue::Parse(text, &err);
  if (!v) return 0;
  const std::string once = v->Dump();
  auto again = engine::DataValue::Parse(once, &err);
  if (!again || again->Dump() != once) std::abort();
  engine::DataReader r("fuzz");
  r.OptString(*v, "name", "", "");
  r.OptInt(*v, "level", "", 0);
  r.OptNumber(*v, "price", "", 0);
  return 0;
}
