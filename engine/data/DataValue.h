#pragma once
// A JSON-shaped value tree the game can build and read without seeing the JSON library, and a
// reader that turns content files into typed values with errors naming file, field and problem.
#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class DataValue {
 public:
  enum class Type { Null, Bool, Number, String, Array, Object };
  using Array = std::vector<DataValue>;
  using Member = std::pair<std::string, DataValue>;
  using Object = std::vector<Member>;  // keeps the order of the file

  DataValue() = default;
  DataValue(std::nullptr_t) {}
  DataValue(bool b) : type_(Type::Bool), bool_(b) {}
  DataValue(int v) : type_(Type::Number), number_(v), integral_(true) {}
  DataValue(unsigned v) : type_(Type::Number), number_(v), integral_(true) {}
  DataValue(long v) : type_(Type::Number), number_(static_cast<double>(v)), integral_(true) {}
  DataValue(long long v) : type_(Type::Number), number_(static_cast<double>(v)), integral_(true) {}
  DataValue(unsigned long v) : type_(Type::Number), number_(static_cast<double>(v)), integral_(true) {}
  DataValue(unsigned long long v) : type_(Type::Number), number_(static_cast<double>(v)), integral_(true) {}
  DataValue(float v) : type_(Type::Number), number_(v) {}
  DataValue(double v) : type_(Type::Number), number_(v) {}
  DataValue(const char* s) : type_(Type::String), string_(s) {}
  DataValue(std::string s) : type_(Type::String), string_(std::move(s)) {}
  DataValue(std::string_view s) : type_(Type::String), string_(s) {}
  static DataValue MakeArray(Array a = {});
  static DataValue MakeObject(Object o = {});

  Type type() const { return type_; }
  bool IsNull() const { return type_ == Type::Null; }
  bool IsBool() const { return type_ == Type::Bool; }
  bool IsNumber() const { return type_ == Type::Number; }
  bool IsIntegral() const { return type_ == Type::Number && integral_; }
  bool IsString() const { return type_ == Type::String; }
  bool IsArray() const { return type_ == Type::Array; }
  bool IsObject() const { return type_ == Type::Object; }
  static const char* TypeName(Type t);

  bool AsBool(bool def = false) const { return IsBool() ? bool_ : def; }
  double AsNumber(double def = 0) const { return IsNumber() ? number_ : def; }
  const std::string& AsString() const;
  const Array& AsArray() const;
  const Object& AsObject() const;
  Array& MutableArray();

  // Objects
  const DataValue* Find(std::string_view key) const;
  bool Has(std::string_view key) const { return Find(key) != nullptr; }
  DataValue& operator[](std::string_view key);  // adds the member when absent (turns null into an object)
  void Set(std::string_view key, DataValue v) { (*this)[key] = std::move(v); }
  // Arrays
  void Push(DataValue v);
  std::size_t size() const;

  // JSON text. Parse returns nullopt and fills `error` with line/column and reason. Text nested
  // deeper than kMaxDepth is refused before it is parsed: every reader of the tree recurses.
  static constexpr int kMaxDepth = 64;
  static std::optional<DataValue> Parse(std::string_view text, std::string* error = nullptr);
  // Whether the arrays and objects of a JSON text nest deeper than `limit` (brackets inside texts
  // do not count). A cheap scan that never recurses, for every reader of outside JSON.
  static bool NestedDeeperThan(std::string_view text, int limit = kMaxDepth);
  // The error text for such input.
  static std::string TooDeepError(int limit = kMaxDepth);
  std::string Dump(int indent = -1) const;

 private:
  Type type_ = Type::Null;
  bool bool_ = false;
  double number_ = 0;
  bool integral_ = false;
  std::string string_;
  Array array_;
  Object object_;
};

// Reads a content document with typed accessors; every problem is recorded as
// "<source>: <path>: <problem>" and reading goes on, so one run reports every fault.
class DataReader {
 public:
  explicit DataReader(std::string source) : source_(std::move(source)) {}
  // Loads and parses a file; a missing or malformed file is recorded as an error.
  std::optional<DataValue> LoadFile(const std::string& path);

  // Required fields: a missing field or a wrong type is an error and yields the fallback.
  std::string String(const DataValue& obj, std::string_view key, std::string_view path);
  double Number(const DataValue& obj, std::string_view key, std::string_view path);
  int Int(const DataValue& obj, std::string_view key, std::string_view path);
  bool Bool(const DataValue& obj, std::string_view key, std::string_view path);
  const DataValue& Array(const DataValue& obj, std::string_view key, std::string_view path);
  const DataValue& Object(const DataValue& obj, std::string_view key, std::string_view path);
  // Optional fields: absent gives the default; present with a wrong type is an error.
  std::string OptString(const DataValue& obj, std::string_view key, std::string_view path, std::string def);
  double OptNumber(const DataValue& obj, std::string_view key, std::string_view path, double def);
  int OptInt(const DataValue& obj, std::string_view key, std::string_view path, int def);
  bool OptBool(const DataValue& obj, std::string_view key, std::string_view path, bool def);
  // Range checks on a value already read; skipped when reading it was already an error.
  void CheckRange(double v, double lo, double hi, std::string_view path);
  // The largest magnitude a number in a list of numbers (a point, a size) may have, checked by
  // CheckNumber; content files set one, so 1e308 is an error instead of an infinite float.
  // Single numbers have ranges of their own (CheckRange).
  void SetNumberLimit(double limit) { numberLimit_ = limit; }
  double numberLimit() const { return numberLimit_; }
  // Whether `v` is finite and within the limit; records the error at `path` when not.
  bool CheckNumber(double v, std::string_view path);

  void Error(std::string_view path, std::string_view problem);
  // Whether a problem was recorded under exactly this path.
  bool HasError(std::string_view path) const;
  // Whether a problem was recorded at `path` or anywhere inside it.
  bool HasErrorWithin(std::string_view path) const;
  bool ok() const { return errors_.empty(); }
  const std::vector<std::string>& errors() const { return errors_; }
  std::string ErrorText() const;  // all errors, one a line
  const std::string& source() const { return source_; }
  void SetSource(std::string s) { source_ = std::move(s); }

  static std::string Join(std::string_view path, std::string_view key);
  static std::string Index(std::string_view path, std::size_t i);

 private:
  const DataValue* Field(const DataValue& obj, std::string_view key, std::string_view path, bool required,
                         DataValue::Type want, const char* wantName);
  std::string source_;
  std::vector<std::string> errors_;
  std::vector<std::string> faultyPaths_;
  double numberLimit_ = 1.0e300;
};

}  // namespace engine
