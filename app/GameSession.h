#pragma once
// One run of the game: the save store, the frontend, the scenes, the services and the automation
// server, set up the way the executable starts them, and the frame loop. The executable runs it
// until it quits; the simulator drives the same session in its own process, frame by frame.
#include <csignal>
#include <memory>
#include <string>

#include "app/Options.h"

namespace engine {
class Scene;
}

namespace app {

class AutomationServer;
class Frontend;

class GameSession {
 public:
  // Null with a message and an exit status when the game cannot start. With `inProcessAutomation`
  // the automation server listens to nobody: requests are handed to it directly.
  static std::unique_ptr<GameSession> Open(const Options& options, bool inProcessAutomation, std::string* error,
                                           int* status);
  ~GameSession();

  // The executable's loop: frames until the window closes, the game quits, `stop` is raised or
  // --frames have run. Returns the exit status.
  int Run(const volatile std::sig_atomic_t* stop);
  // Runs one frame and tells the automation server about it.
  void Frame();
  // Whether the game asked to end (its quit, the window, the automation `quit`).
  bool Ended() const;

  engine::Scene& scene() { return *scene_; }
  AutomationServer* automation() { return automation_.get(); }
  long long framesRun() const { return framesRun_; }

 private:
  GameSession() = default;
  void NoticeSaving();
  int Finish();

  Options options_;
  std::unique_ptr<engine::Scene> scene_;
  std::unique_ptr<Frontend> frontend_;
  std::unique_ptr<AutomationServer> automation_;
  long long framesRun_ = 0;
  std::string savingProblemShown_;
  long long savingNoticeFrame_ = 0;
  bool finished_ = false;
};

}  // namespace app
