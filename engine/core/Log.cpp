/*
 * Keeps recent log lines in memory and echoes them to a stream. One mutex guards the buffer, the
 * counter and the echo settings, so calls from several threads are serialised and echoed lines
 * come out in sequence order.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <deque>
#include <mutex>

namespace engine {
namespace {
constexpr std::size_t kKeep = 20000;
std::mutex g_mutex;
std::deque<LogLine> g_lines;
uint64_t g_seq = 0;
LogLevel g_echoLevel = LogLevel::Info;
bool g_echo = true;
std::FILE* g_echoFile = nullptr;  // standard error

const char* Prefix(LogLevel l) {
  switch (l) {
    case LogLevel::Warning: return "[warn] ";
    case LogLevel::Error: return "[error] ";
    default: return "";
  }
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  std::lock_guard lock(g_mutex);
  // The first line gets number 1, so passing 0 as since matches every line still held.
  g_lines.push_back({++g_seq, level, std::string(text)});
  // Once 20000 lines are held, each new one pushes out the oldest; sequence numbers keep rising.
  if (g_lines.size() > kKeep) g_lines.pop_front();
  if (g_echo && level >= g_echoLevel) {
    // The explicit length is needed because a string_view need not end in a null character.
    std::fprintf(g_echoFile ? g_echoFile : stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
  }
}

std::vector<LogLine> Log::Since(uint64_t since) {
  std::lock_guard lock(g_mutex);
  std::vector<LogLine> out;
  for (auto& l : g_lines)
    if (l.seq > since) out.push_back(l);
  return out;
}

uint64_t Log::lastSeq() {
  std::lock_guard lock(g_mutex);
  return g_seq;
}

bool Log::Contains(std::string_view text, uint64_t since) {
  std::lock_guard lock(g_mutex);
  for (auto& l : g_lines)
    if (l.seq > since && l.text.find(text) != std::string::npos) return true;
  return false;
}

void Log::SetEchoLevel(LogLevel level) {
  std::lock_guard lock(g_mutex);
  g_echoLevel = level;
}

void Log::SetEchoFile(std::FILE* file) {
  std::lock_guard lock(g_mutex);
  g_echoFile = file;
}

void Log::SetEcho(bool on) {
  std::lock_guard lock(g_mutex);
  g_echo = on;
}

}  // namespace engine
