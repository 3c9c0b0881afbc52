#pragma once
// Log lines with sequence numbers. Lines go to standard error and into a ring buffer that tests
// and the automation protocol can read back.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

struct LogLine {
  uint64_t seq;
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }
  static void Write(LogLevel level, std::string_view text);

  // Lines with a sequence number greater than `since`, oldest first.
  static std::vector<LogLine> Since(uint64_t since);
  static uint64_t lastSeq();
  static bool Contains(std::string_view text, uint64_t since = 0);
  // Lines below this level are kept in the buffer but not echoed to standard error.
  static void SetEchoLevel(LogLevel level);
  static void SetEcho(bool on);
  // Where echoed lines go (standard error unless told; null puts it back).
  static void SetEchoFile(std::FILE* file);
};

}  // namespace engine
