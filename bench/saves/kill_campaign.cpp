// The kill campaign (`make kill-test`, docs/saves.md): the bot plays a real `tovimart` child over
// its pipes while the game is killed with SIGKILL again and again: a few frames after each kind of
// action that writes the save (unpacking furniture, filling a row, binning or dropping a box, an
// order, a delivery skipped with energy, a payment, a price change, the next day) and at random
// instants. After each kill the save file is checked, then the game is started again on it and the
// bot resumes from what the screen shows:
// - the file passes SQLite's integrity check;
// - every value the game held the moment it died is in the file (the game's own answer to
//   `pref_get` just before the kill against the file afterwards): no acknowledged write is lost;
// - money equals what the day's figures say (money at the start of the day + sales - purchases +
//   rewards);
// - units are conserved: bought = on shelves + in boxes + on their way + taken by customers +
//   thrown away, and furniture bought = furniture placed + in big boxes + on its way.
// Usage: kill_campaign GAME [--kills N] [--seed S] [--dir DIR]; prints the counts, exits 1 when a
// check failed.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/bot/Bot.h"
#include "app/bot/Link.h"

namespace fs = std::filesystem;
using bot::Json;

namespace {

enum Kind { kUnpack, kFill, kBox, kOrder, kSkip, kPay, kPrice, kNextDay, kRandom, kKinds };
constexpr const char* kKindNames[kKinds] = {
    "unpacking furniture", "filling a row", "binning or dropping a box", "an order", "a delivery skipped", "a payment",
    "a price change",      "the next day",  "a random instant"};
// The values compared between the dying game's memory and the file.
const std::vector<std::string> kWatchedKeys = {"CashValue",         "EnergyValue",        "LevelStore",  "LevelPicker",
                                               "DaysCounter",       "totalCheckOuts",     "DayToday",    "DayReports",
                                               "PendingDeliveries", "GamePlayContainers", "ToviLauncher"};

std::optional<Kind> Classify(const Json& request) {
  if (bot::Value(request, "cmd", "") != "press") return std::nullopt;
  const std::string target = bot::Value(request, "target", "");
  auto has = [&](const char* s) { return target.find(s) != std::string::npos; };
  if (has("UnpackItem")) return kUnpack;
  if (has("FillShelfBtn")) return kFill;
  if (has("DropBtn")) return kBox;
  if (has("OrderBtn")) return kOrder;
  if (has("SkipByEnergy")) return kSkip;
  if (has("KeyCheck") || has("CashOk")) return kPay;
  if (has("ConfirmPrice")) return kPrice;
  if (has("NextDay")) return kNextDay;
  return std::nullopt;
}

// What a plan asks: kill `delay` frames after the first action of `kind` (or, for kRandom, after
// `delay` frames of play); past `budget` frames without that action the kill comes anyway.
struct Plan {
  Kind kind = kRandom;
  long long delay = 0;
  long long budget = 0;
};

// A link that kills its game as planned, right after a request, once it has read the values the
// game holds. Between requests a headless game runs no frames, so what it held then is final.
class KillLink final : public bot::Link {
 public:
  KillLink(std::unique_ptr<bot::Link> inner, Plan plan) : inner_(std::move(inner)), plan_(plan) {
    if (plan_.kind == kRandom) armedAt_ = 0;
  }
  Json Call(Json request) override {
    if (killed_) return Json{{"error", "the game was killed"}};
    const std::optional<Kind> kind = Classify(request);
    // A step that would run past the planned instant runs only up to it.
    bool killAfter = false;
    if (bot::Value(request, "cmd", "") == "step") {
      long long frames = bot::Value(request, "frames", 1LL);
      if (request.contains("seconds"))
        frames = static_cast<long long>(std::ceil(bot::Value(request, "seconds", 0.0) * 60));
      const long long limit = Remaining();
      if (frames >= limit) {
        request.erase("seconds");
        request["frames"] = std::max(0LL, limit);
        frames = std::max(0LL, limit);
        killAfter = true;
      }
      frames_ += frames;
    } else if (frames_ >= plan_.budget) {
      killAfter = true;
    }
    Json reply = inner_->Call(std::move(request));
    if (kind && armedAt_ < 0 && *kind == plan_.kind) {
      armedAt_ = frames_;
      if (plan_.delay == 0) killAfter = true;
    }
    if (killAfter || Remaining() <= 0) Kill();
    return reply;
  }
  long processId() const override { return inner_->processId(); }

  bool killed() const { return killed_; }
  // The instant the kill came at: the planned kind, or a random one when it never came.
  Kind killedAt() const { return armedAt_ >= 0 ? plan_.kind : kRandom; }
  const std::map<std::string, Json>& held() const { return held_; }
  long long frames() const { return frames_; }

  // Kills the game now (also when the bot stopped for another reason).
  void Kill() {
    if (killed_) return;
    for (const std::string& key : kWatchedKeys) held_[key] = inner_->Call({{"cmd", "pref_get"}, {"key", key}});
    const long pid = inner_->processId();
    if (pid > 0) {
      ::kill(static_cast<pid_t>(pid), SIGKILL);
      waitpid(static_cast<pid_t>(pid), nullptr, 0);
    }
    killed_ = true;
  }

 private:
  long long Remaining() const {
    const long long byBudget = plan_.budget - frames_;
    if (armedAt_ < 0) return byBudget;
    return std::min(byBudget, armedAt_ + plan_.delay - frames_);
  }

  std::unique_ptr<bot::Link> inner_;
  Plan plan_;
  long long frames_ = 0;
  long long armedAt_ = -1;
  bool killed_ = false;
  std::map<std::string, Json> held_;
};

// The save file, read through a connection of its own after the game has gone.
class SaveFile {
 public:
  explicit SaveFile(const fs::path& file) {
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
      sqlite3_close(db_);
      db_ = nullptr;
    }
  }
  ~SaveFile() { sqlite3_close(db_); }
  bool open() const { return db_ != nullptr; }
  std::string Integrity() {
    std::string out;
    Each("PRAGMA integrity_check", [&](sqlite3_stmt* st) { out += Text(st, 0); });
    return out;
  }
  // key -> (kind, value)
  std::map<std::string, std::pair<int, std::string>> All() {
    std::map<std::string, std::pair<int, std::string>> out;
    Each("SELECT key, kind, value FROM prefs", [&](sqlite3_stmt* st) {
      out[Text(st, 0)] = {sqlite3_column_int(st, 1), Text(st, 2)};
    });
    return out;
  }

 private:
  static std::string Text(sqlite3_stmt* st, int i) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    return t ? std::string(t, static_cast<std::size_t>(sqlite3_column_bytes(st, i))) : std::string();
  }
  template <class F>
  void Each(const char* sql, F f) {
    if (!db_) return;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) == SQLITE_OK)
      while (sqlite3_step(st) == SQLITE_ROW) f(st);
    sqlite3_finalize(st);
  }
  sqlite3* db_ = nullptr;
};

std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == sep || (sep == '\n' && c == '\r')) {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  out.push_back(cur);
  return out;
}

struct Stock {
  long long unitsBought = 0, unitsTaken = 0, unitsBinned = 0, furnitureBought = 0;
  void Add(const Json& day) {
    const Json s = bot::Value(day, "stock", Json());
    unitsBought += bot::Value(s, "unitsBought", 0LL);
    unitsTaken += bot::Value(s, "unitsTaken", 0LL);
    unitsBinned += bot::Value(s, "unitsBinned", 0LL);
    furnitureBought += bot::Value(s, "furnitureBought", 0LL);
  }
};

// The checks of one kill; problems are appended, one a line.
void Check(const fs::path& file, const KillLink& link, std::vector<std::string>* problems, int* lostWrites) {
  SaveFile save(file);
  if (!save.open()) {
    problems->push_back("the save cannot be opened");
    return;
  }
  const std::string verdict = save.Integrity();
  if (verdict != "ok") problems->push_back("integrity check: " + verdict);
  const auto all = save.All();
  auto value = [&](const std::string& k) -> std::optional<std::pair<int, std::string>> {
    auto it = all.find(k);
    if (it == all.end()) return std::nullopt;
    return it->second;
  };
  // Every value the game held is in the file.
  for (const auto& [key, reply] : link.held()) {
    if (!reply.contains("kind")) continue;  // the game could not answer
    const std::string kind = bot::Value(reply, "kind", "");
    const auto onDisk = value(key);
    bool same = false;
    if (kind == "none") {
      same = !onDisk;
    } else if (onDisk) {
      const Json& v = reply["value"];
      if (kind == "text") same = onDisk->first == 1 && v.is_string() && v.get<std::string>() == onDisk->second;
      if (kind == "int")
        same = onDisk->first == 2 && v.is_number() && std::to_string(v.get<long long>()) == onDisk->second;
      if (kind == "float")
        same = onDisk->first == 3 && v.is_number() &&
               static_cast<float>(v.get<double>()) == std::strtof(onDisk->second.c_str(), nullptr);
    }
    if (!same) {
      ++*lostWrites;
      problems->push_back("\"" + key + "\" held " + reply.dump().substr(0, 120) + " but the file has " +
                          (onDisk ? onDisk->second.substr(0, 120) : std::string("nothing")));
    }
  }
  // Money and the day's figures.
  const auto money = value("CashValue");
  const auto today = value("DayToday");
  Json todayJson = today ? Json::parse(today->second, nullptr, false) : Json();
  if (money && todayJson.is_object()) {
    const double ledger = bot::Value(todayJson, "moneyStart", 0.0) + bot::Value(todayJson, "sales", 0.0) -
                          bot::Value(todayJson, "purchases", 0.0) + bot::Value(todayJson, "rewards", 0.0);
    const double m = std::strtod(money->second.c_str(), nullptr);
    if (std::abs(m - ledger) > 0.02)
      problems->push_back("money " + money->second + " against the day's figures' " + std::to_string(ledger));
  }
  // Stock.
  Stock stock;
  if (const auto past = value("DayReports")) {
    const Json days = Json::parse(past->second, nullptr, false);
    if (days.is_array())
      for (const Json& d : days) stock.Add(d);
  }
  if (todayJson.is_object()) stock.Add(todayJson);
  long long shelved = 0, inBoxes = 0, coming = 0, furniture = 0;
  std::set<std::string> pieces;
  for (const auto& [key, kv] : all) {
    if (kv.first != 1 || key.find('/') == std::string::npos || key.rfind("GamePlayContainers", 0) == 0) continue;
    const auto f = Split(kv.second, '/');
    if (f.size() >= 5 && f[3] == "active") ++shelved;
  }
  if (const auto world = value("GamePlayContainers")) {
    for (const std::string& r : Split(world->second, '\n')) {
      const auto f = Split(r, '/');
      if (f.size() < 7) continue;
      if (f[0] == "Interactive Box") {
        inBoxes += std::atoll(f[4].c_str());
      } else if (f[0] == "BigBox") {
        ++furniture;
      } else {
        const std::string id = f[0] + "/" + f[1] + "/" + f[2] + "/" + f[3] + "/" + f[4];
        if (!pieces.insert(id).second) problems->push_back("furniture recorded twice: " + id);
        ++furniture;
      }
    }
  }
  if (const auto pending = value("PendingDeliveries")) {
    const auto lines = Split(pending->second, '\n');
    for (std::size_t i = 1; i < lines.size(); ++i) {
      const auto f = Split(lines[i], '\t');
      if (f.size() != 8) continue;
      if (f[4] == "1")
        ++furniture;
      else
        coming += std::atoll(f[5].c_str());
    }
  }
  const long long held = shelved + inBoxes + coming + stock.unitsTaken + stock.unitsBinned;
  if (held != stock.unitsBought)
    problems->push_back("units: bought " + std::to_string(stock.unitsBought) + ", but shelved " +
                        std::to_string(shelved) + " + in boxes " + std::to_string(inBoxes) + " + coming " +
                        std::to_string(coming) + " + taken " + std::to_string(stock.unitsTaken) + " + binned " +
                        std::to_string(stock.unitsBinned) + " = " + std::to_string(held));
  if (furniture != stock.furnitureBought)
    problems->push_back("furniture: bought " + std::to_string(stock.furnitureBought) + ", but placed or coming " +
                        std::to_string(furniture));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s GAME [--kills N] [--seed S] [--dir DIR]\n", argv[0]);
    return 2;
  }
  const std::string game = argv[1];
  int kills = 300;
  unsigned seed = 1;
  fs::path base = fs::temp_directory_path() / ("tovi-kill-campaign-" + std::to_string(getpid()));
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--kills") kills = std::atoi(argv[i + 1]);
    if (flag == "--seed") seed = static_cast<unsigned>(std::atoi(argv[i + 1]));
    if (flag == "--dir") base = argv[i + 1];
  }
  std::mt19937 random(seed);
  std::error_code ec;
  fs::remove_all(base, ec);
  int shop = 0;
  fs::path dir = base / "shop0";
  fs::create_directories(dir);

  std::array<int, kKinds> killedAt{};
  int restarts = 0, lostWrites = 0, botTroubles = 0, failedKills = 0, shops = 1;
  std::vector<std::string> failures;
  const auto t0 = std::chrono::steady_clock::now();
  for (int k = 0; k < kills; ++k) {
    // Chosen instants in turn with random ones: every kind of action comes round, a random instant
    // every third kill. Unpacking and the bin belong to a new shop's first day: a fresh shop for
    // them once this one is past it.
    Plan plan;
    plan.kind = k % 3 == 2 ? kRandom : static_cast<Kind>((k - k / 3) % kRandom);
    plan.delay = plan.kind == kRandom ? std::uniform_int_distribution<long long>(1, 6000)(random)
                                      : std::uniform_int_distribution<long long>(0, 40)(random);
    plan.budget = 120000;
    if (plan.kind == kUnpack || plan.kind == kBox) {
      SaveFile s(dir / "prefs.db");
      const auto all = s.All();
      auto it = all.find("DaysCounter");
      if (it != all.end() && std::atoi(it->second.second.c_str()) > 1) {
        dir = base / ("shop" + std::to_string(++shop));
        fs::create_directories(dir);
        ++shops;
      }
    }
    const std::vector<std::string> args = {game,         "--headless", "--seed",       std::to_string(seed + k),
                                           "--data-dir", dir.string(), "--automation", "stdio"};
    std::string error;
    std::unique_ptr<bot::Link> child = bot::SpawnStdio(args, &error);
    if (!child) {
      failures.push_back("kill " + std::to_string(k) + ": cannot start the game: " + error);
      break;
    }
    ++restarts;
    KillLink link(std::move(child), plan);
    {
      bot::Bot player(link, bot::BotConfig{});
      bool ok = player.StartGame(&error);
      while (ok && !link.killed()) {
        const Json state = link.Call({{"cmd", "state"}});
        const Json g = bot::Value(state, "game", Json());
        ok = bot::Value(g, "day", 1) <= 1 ? player.FinishTutorial(&error) : player.PlayDay(&error);
      }
      if (!link.killed()) {
        ++botTroubles;
        std::printf("kill %d: the bot stopped before the kill: %s\n", k + 1, error.substr(0, 400).c_str());
        link.Kill();
      }
    }
    if (!link.killed()) ++failedKills;
    ++killedAt[link.killedAt()];
    std::vector<std::string> problems;
    Check(dir / "prefs.db", link, &problems, &lostWrites);
    for (const std::string& p : problems)
      failures.push_back("kill " + std::to_string(k) + " (" + kKindNames[link.killedAt()] + "): " + p);
    std::printf("kill %d/%d: %s after %lld frames%s\n", k + 1, kills, kKindNames[link.killedAt()], link.frames(),
                problems.empty() ? "" : ", CHECK FAILED");
    for (const std::string& p : problems) std::printf("  %s\n", p.c_str());
    std::fflush(stdout);
  }
  // The last shop starts once more after its last kill.
  {
    std::string error;
    std::unique_ptr<bot::Link> child =
        bot::SpawnStdio({game, "--headless", "--data-dir", dir.string(), "--automation", "stdio"}, &error);
    bot::Bot player(*child, bot::BotConfig{});
    if (!child || !player.StartGame(&error)) failures.push_back("the last shop does not start again: " + error);
  }
  const double minutes = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / 60;
  std::printf("Kill campaign: %d kills, %d restarts, %d shops, %.1f minutes\n", kills, restarts, shops, minutes);
  for (int i = 0; i < kKinds; ++i) std::printf("  %-28s %d\n", kKindNames[i], killedAt[static_cast<std::size_t>(i)]);
  std::printf("  lost writes: %d; bot stopped before a kill: %d; checks failed: %zu\n", lostWrites, botTroubles,
              failures.size());
  for (const std::string& f : failures) std::printf("  FAILED %s\n", f.c_str());
  fs::remove_all(base, ec);
  return failures.empty() ? 0 : 1;
}
