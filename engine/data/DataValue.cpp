/*
 * Converts between JSON text and a tree of DataValue nodes, and reads typed fields out of such
 * trees while collecting errors. Text passes a nesting scan, then the JSON library, then FromJson,
 * which copies it into the tree; Dump goes the other way through ToJson. DataReader's accessors go
 * through Field, which checks presence and type and records a problem under the field's path.
 * Failed reads return a fallback so that reading continues, and the caller looks at the collected
 * errors at the end. The recorded paths also let CheckRange stay quiet about a field that has
 * already failed.
 */
#include "engine/data/DataValue.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace engine {
namespace {
// Shared results for accessors that return references but have nothing of the right type to refer
// to.
const std::string kEmptyString;
const DataValue::Array kEmptyArray;
const DataValue::Object kEmptyObject;
const DataValue kNull;

// Recurses once per nesting level, so Parse limits the depth beforehand. Whole numbers also end up
// as doubles, so those beyond 2^53 may lose their last digits.
DataValue FromJson(const nlohmann::ordered_json& j) {
  switch (j.type()) {
    case nlohmann::json::value_t::boolean: return DataValue(j.get<bool>());
    case nlohmann::json::value_t::number_integer: return DataValue(j.get<long long>());
    case nlohmann::json::value_t::number_unsigned: return DataValue(j.get<unsigned long long>());
    case nlohmann::json::value_t::number_float: return DataValue(j.get<double>());
    case nlohmann::json::value_t::string: return DataValue(j.get<std::string>());
    case nlohmann::json::value_t::array: {
      DataValue a = DataValue::MakeArray();
      for (auto& e : j) a.Push(FromJson(e));
      return a;
    }
    case nlohmann::json::value_t::object: {
      DataValue o = DataValue::MakeObject();
      for (auto it = j.begin(); it != j.end(); ++it) o.Set(it.key(), FromJson(it.value()));
      return o;
    }
    default: return DataValue();
  }
}

nlohmann::ordered_json ToJson(const DataValue& v) {
  switch (v.type()) {
    case DataValue::Type::Bool: return v.AsBool();
    case DataValue::Type::Number: {
      const double d = v.AsNumber();
      // Writes a whole number as 5 rather than 5.0. The bound lies just below 2^53, where doubles
      // still hold every whole number exactly and the cast cannot overflow; larger ones are
      // written as doubles.
      if (v.IsIntegral() && std::abs(d) < 9.0e15) return static_cast<long long>(d);
      if (!std::isfinite(d)) return nullptr;  // JSON has no NaN or infinity
      return d;
    }
    case DataValue::Type::String: return v.AsString();
    case DataValue::Type::Array: {
      auto a = nlohmann::ordered_json::array();
      for (auto& e : v.AsArray()) a.push_back(ToJson(e));
      return a;
    }
    case DataValue::Type::Object: {
      auto o = nlohmann::ordered_json::object();
      for (auto& [k, e] : v.AsObject()) o[k] = ToJson(e);
      return o;
    }
    default: return nullptr;
  }
}
}  // namespace

DataValue DataValue::MakeArray(Array a) {
  DataValue v;
  v.type_ = Type::Array;
  v.array_ = std::move(a);
  return v;
}
DataValue DataValue::MakeObject(Object o) {
  DataValue v;
  v.type_ = Type::Object;
  v.object_ = std::move(o);
  return v;
}

// Plain words for the messages built in DataReader::Field, such as "expected a list, found text".
const char* DataValue::TypeName(Type t) {
  switch (t) {
    case Type::Null: return "null";
    case Type::Bool: return "boolean";
    case Type::Number: return "number";
    case Type::String: return "text";
    case Type::Array: return "list";
    case Type::Object: return "object";
  }
  return "?";
}

const std::string& DataValue::AsString() const { return IsString() ? string_ : kEmptyString; }
const DataValue::Array& DataValue::AsArray() const { return IsArray() ? array_ : kEmptyArray; }
const DataValue::Object& DataValue::AsObject() const { return IsObject() ? object_ : kEmptyObject; }
// A value of another type is replaced by an empty list and its old content is lost. Push goes
// through here, so it does the same.
DataValue::Array& DataValue::MutableArray() {
  if (!IsArray()) *this = MakeArray();
  return array_;
}

// Searches linearly and returns the first match. The pointer refers into this value's member
// vector, so adding a member can invalidate it.
const DataValue* DataValue::Find(std::string_view key) const {
  if (!IsObject()) return nullptr;
  for (auto& m : object_)
    if (m.first == key) return &m.second;
  return nullptr;
}

// Anything that is not an object is replaced by an empty one, not just null. The returned
// reference is good only until another member is added, since the vector may move its elements.
DataValue& DataValue::operator[](std::string_view key) {
  if (!IsObject()) *this = MakeObject();
  for (auto& m : object_)
    if (m.first == key) return m.second;
  object_.emplace_back(std::string(key), DataValue());
  return object_.back().second;
}

void DataValue::Push(DataValue v) { MutableArray().push_back(std::move(v)); }

// Counts elements or members; a text gives 0, not its length.
std::size_t DataValue::size() const {
  if (IsArray()) return array_.size();
  if (IsObject()) return object_.size();
  return 0;
}

// With a limit of 2, "[[1],[2]]" passes because depth peaks at 2, while "[[[" stops at the third
// bracket. It does not check that brackets match; malformed text is left to the parser.
bool DataValue::NestedDeeperThan(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // Skips the escaped character, so an escaped quote does not end the text and expose the
      // brackets after it.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return true;
    } else if (c == ']' || c == '}') {
      // Stays at 0 on stray closing brackets, so they cannot offset later opening ones.
      if (depth > 0) --depth;
    }
  }
  return false;
}

std::string DataValue::TooDeepError(int limit) {
  return "nested deeper than " + std::to_string(limit) + " levels";
}

std::optional<DataValue> DataValue::Parse(std::string_view text, std::string* error) {
  // Must come before parsing, because FromJson and later ToJson recurse through the tree.
  if (NestedDeeperThan(text)) {
    if (error) *error = TooDeepError();
    return std::nullopt;
  }
  try {
    auto j = nlohmann::ordered_json::parse(text.begin(), text.end());
    return FromJson(j);
  } catch (const nlohmann::json::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

std::string DataValue::Dump(int indent) const {
  // A negative indent gives one compact line. Invalid UTF-8 in a text is replaced by the
  // substitute character, where the library's default would throw.
  return ToJson(*this).dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

// ---- reader ----

std::optional<DataValue> DataReader::LoadFile(const std::string& path) {
  std::error_code ec;
  // Opening a folder as a stream succeeds on some platforms, so it is ruled out first. With the
  // error code the call does not throw, and a missing path falls through to the open below.
  if (std::filesystem::is_directory(path, ec)) {
    errors_.push_back(path + ": is a folder, not a content file");
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    errors_.push_back(path + ": cannot be opened");
    return std::nullopt;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  if (in.bad()) {
    errors_.push_back(path + ": cannot be read");
    return std::nullopt;
  }
  const std::string text = ss.str();
  // Parse makes the same check, but doing it here gives a message without the "not valid JSON"
  // prefix.
  if (DataValue::NestedDeeperThan(text)) {
    errors_.push_back(path + ": " + DataValue::TooDeepError());
    return std::nullopt;
  }
  std::string err;
  auto v = DataValue::Parse(text, &err);
  if (!v) errors_.push_back(path + ": not valid JSON: " + err);
  return v;
}

// Builds the paths used in messages and lookups: "ui" and "size" give "ui.size", and an empty path
// gives just the key.
std::string DataReader::Join(std::string_view path, std::string_view key) {
  if (path.empty()) return std::string(key);
  return std::string(path) + "." + std::string(key);
}

std::string DataReader::Index(std::string_view path, std::size_t i) {
  return std::string(path) + "[" + std::to_string(i) + "]";
}

// The path is kept apart from the message so that HasError can compare it exactly. Callers must
// therefore build paths the same way each time, with Join and Index.
void DataReader::Error(std::string_view path, std::string_view problem) {
  faultyPaths_.emplace_back(path);
  errors_.push_back(source_ + ": " + std::string(path.empty() ? "(top)" : path) + ": " + std::string(problem));
}

bool DataReader::HasError(std::string_view path) const {
  for (const auto& p : faultyPaths_)
    if (p == path) return true;
  return false;
}

// The character after the prefix must start a member or an index: "items[1]" and "items.name" lie
// within "items", but "items2" does not.
bool DataReader::HasErrorWithin(std::string_view path) const {
  for (const auto& p : faultyPaths_)
    if (p.size() >= path.size() && std::string_view(p).substr(0, path.size()) == path &&
        (p.size() == path.size() || p[path.size()] == '.' || p[path.size()] == '['))
      return true;
  return false;
}

std::string DataReader::ErrorText() const {
  std::string out;
  for (auto& e : errors_) out += e + "\n";
  return out;
}

// Returns a pointer into obj, or null when there is nothing usable. An absent optional field gives
// null without an error, but one present as JSON null has the wrong type and is reported. If obj
// itself is no object, the error goes to its own path, not the field's.
const DataValue* DataReader::Field(const DataValue& obj, std::string_view key, std::string_view path, bool required,
                                   DataValue::Type want, const char* wantName) {
  const std::string p = Join(path, key);
  if (!obj.IsObject()) {
    Error(path, "expected an object");
    return nullptr;
  }
  const DataValue* v = obj.Find(key);
  if (!v) {
    if (required) Error(p, "missing");
    return nullptr;
  }
  if (v->type() != want) {
    Error(p, std::string("expected ") + wantName + ", found " + DataValue::TypeName(v->type()));
    return nullptr;
  }
  // Values built in code can hold NaN or infinity, which the type check alone would let through.
  if (want == DataValue::Type::Number && !std::isfinite(v->AsNumber())) {
    Error(p, std::string("expected ") + wantName);
    return nullptr;
  }
  return v;
}

bool DataReader::CheckNumber(double v, std::string_view path) {
  if (std::isfinite(v) && std::abs(v) <= numberLimit_) return true;
  char limit[32];
  // Seventeen significant digits identify a double exactly, so the message states the very limit
  // used in the test.
  std::snprintf(limit, sizeof limit, "%.17g", numberLimit_);
  Error(path, std::string("expected a number from -") + limit + " to " + limit);
  return false;
}

std::string DataReader::String(const DataValue& o, std::string_view k, std::string_view p) {
  const DataValue* v = Field(o, k, p, true, DataValue::Type::String, "text");
  return v ? v->AsString() : std::string();
}
double DataReader::Number(const DataValue& o, std::string_view k, std::string_view p) {
  const DataValue* v = Field(o, k, p, true, DataValue::Type::Number, "a number");
  return v ? v->AsNumber() : 0.0;
}
int DataReader::Int(const DataValue& o, std::string_view k, std::string_view p) {
  const DataValue* v = Field(o, k, p, true, DataValue::Type::Number, "a whole number");
  if (!v) return 0;
  const double d = v->AsNumber();
  // Accepts 3.0 as 3 and refuses 2.5. The bound is a little under the largest 32-bit int, which
  // keeps the cast below in range.
  if (d != std::floor(d) || std::abs(d) > 2.0e9) {
    Error(Join(p, k), "expected a whole number");
    return 0;
  }
  return static_cast<int>(d);
}
bool DataReader::Bool(const DataValue& o, std::string_view k, std::string_view p) {
  const DataValue* v = Field(o, k, p, true, DataValue::Type::Bool, "true or false");
  return v ? v->AsBool() : false;
}
// The result refers into o, so o must outlive it. On failure it is the shared null value, whose
// AsArray() is empty, so a loop over it does nothing.
const DataValue& DataReader::Array(const DataValue& o, std::string_view k, std::string_view p) {
  const DataValue* v = Field(o, k, p, true, DataValue::Type::Array, "a list");
  return v ? *v : kNull;
}
const DataValue& DataReader::Object(const DataValue& o, std::string_view k, std::string_view p) {
  const DataValue* v = Field(o, k, p, true, DataValue::Type::Object, "an object");
  return v ? *v : kNull;
}
std::string DataReader::OptString(const DataValue& o, std::string_view k, std::string_view p, std::string def) {
  const DataValue* v = Field(o, k, p, false, DataValue::Type::String, "text");
  return v ? v->AsString() : def;
}
double DataReader::OptNumber(const DataValue& o, std::string_view k, std::string_view p, double def) {
  const DataValue* v = Field(o, k, p, false, DataValue::Type::Number, "a number");
  return v ? v->AsNumber() : def;
}
// Goes through Int to get the whole-number check as well; a field that is present but faulty
// therefore yields 0 rather than def.
int DataReader::OptInt(const DataValue& o, std::string_view k, std::string_view p, int def) {
  if (!o.IsObject() || !o.Has(k)) return def;
  return Int(o, k, p);
}
bool DataReader::OptBool(const DataValue& o, std::string_view k, std::string_view p, bool def) {
  const DataValue* v = Field(o, k, p, false, DataValue::Type::Bool, "true or false");
  return v ? v->AsBool() : def;
}
void DataReader::CheckRange(double v, double lo, double hi, std::string_view path) {
  // A value that could not be read is already reported; its fallback is no second fault.
  if (HasError(path)) return;
  // Both ends are allowed: 10 passes for 1 to 10. Written as a negation so that NaN, which fails
  // every comparison, counts as outside.
  if (!(v >= lo && v <= hi)) {
    std::ostringstream s;
    if (std::isinf(v))
      s << "is too large; it must be " << lo << " to " << hi;
    else
      s << "value " << v << " is outside " << lo << " to " << hi;
    Error(path, s.str());
  }
}

}  // namespace engine
