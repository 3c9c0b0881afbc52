#pragma once
// A real `tovimart` process driven over its standard input and output, one JSON line each way.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace testing_game {

class GameProcess {
 public:
  // With `ordinaryUser`, a process run by root drops to user "nobody" (root writes through any file mode).
  explicit GameProcess(const std::vector<std::string>& args, bool ordinaryUser = false) {
    int in[2], out[2];
    EXPECT_EQ(pipe(in), 0);
    EXPECT_EQ(pipe(out), 0);
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      close(in[1]);
      close(out[0]);
      if (ordinaryUser && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(126);
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    to_ = fdopen(in[1], "w");
    from_ = fdopen(out[0], "r");
  }
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;
  ~GameProcess() {
    if (to_) fclose(to_);
    if (from_) fclose(from_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }

  // Sends one line as it stands (every byte, NUL included) and reads one reply, however long.
  nlohmann::json Call(const std::string& line) {
    fwrite(line.data(), 1, line.size(), to_);
    fputc('\n', to_);
    fflush(to_);
    std::string reply;
    char buf[1 << 16];
    while (fgets(buf, sizeof buf, from_)) {
      reply += buf;
      if (reply.back() == '\n') break;
    }
    if (reply.empty()) return nullptr;
    return nlohmann::json::parse(reply);
  }
  nlohmann::json Call(const char* line) { return Call(std::string(line)); }
  nlohmann::json Call(const nlohmann::json& request) { return Call(request.dump()); }

  // Closes the game's input and returns its exit status (-1 when it did not exit normally).
  int Wait() {
    fclose(to_);
    to_ = nullptr;
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  FILE* to_ = nullptr;
  FILE* from_ = nullptr;
};

}  // namespace testing_game
