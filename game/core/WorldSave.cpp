/*
 * Reads and edits the world save, a text of one record per line with fields parted by slashes:
 * object name, title, icon, used flag, count, position, rotation. Adding, moving and removing each
 * take the whole save, cut it into views and return a new text; none of them stores it. The first
 * five fields form a record's identity, which several objects may share, so a position or the
 * exact record text tells them apart. Before a rebuild the records are filtered and crowded boxes
 * spread out, and the resulting counts are then reported to the log and the player.
 */
#include "game/core/WorldSave.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include <glm/gtx/norm.hpp>

#include "engine/core/Log.h"
#include "engine/prefs/NumberText.h"
#include "engine/ui/Toast.h"
#include "game/core/ToviBackend.h"

namespace worldsave {
namespace {

// std::to_chars ignores the locale, so the decimal mark is a point and cannot be mistaken for the
// commas between components. The longest float takes 43 characters here, which fits the buffer.
void AppendFixed2(std::string& out, float v) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
  if (ec != std::errc{}) {
    out += "0.00";
    return;
  }
  std::string_view s(buf, static_cast<std::size_t>(end - buf));
  // A tiny negative value rounds to "-0.00"; it is the same position as "0.00".
  if (s == "-0.00") s = "0.00";
  out += s;
}

bool IsFinite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The record with fields 5 and 6 replaced.
std::string WithPose(const std::array<std::string_view, kFieldCount>& f, std::string_view pos, std::string_view rot) {
  // The result has exactly seven fields; text after a seventh separator is not carried over, while
  // WithCount keeps it.
  std::string out;
  for (int i = 0; i < 5; ++i) {
    out.append(f[i]);
    out += '/';
  }
  out.append(pos);
  out += '/';
  out.append(rot);
  return out;
}

}  // namespace

namespace {

// Records as views into the text: split on CR and LF, empty lines dropped.
std::vector<std::string_view> RecordViews(std::string_view text) {
  // The views point into the caller's text, which must outlive them.
  std::vector<std::string_view> out;
  while (!text.empty()) {
    const std::size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
    // A CR alone also ends a record.
    for (;;) {
      // For a line ending in CR LF, "a\r" first yields "a", then an empty rest that is not pushed,
      // so the pair ends one record and not two.
      const std::size_t cr = line.find('\r');
      if (cr != 0 && !line.empty()) out.push_back(line.substr(0, cr));
      if (cr == std::string_view::npos) break;
      line.remove_prefix(cr + 1);
    }
  }
  return out;
}

// The line break goes before a record, so the text never ends in one. An empty out is taken to
// mean that no record was written yet.
void AppendRecord(std::string& out, std::string_view record) {
  if (!out.empty()) out += '\n';
  out.append(record);
}

std::string JoinViews(const std::vector<std::string_view>& records, std::size_t extra = 0) {
  std::size_t n = extra;
  for (auto r : records) n += r.size() + 1;
  std::string out;
  out.reserve(n);
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (i) out += '\n';
    out.append(records[i]);
  }
  return out;
}

// The first seven fields of a record (the last one runs to the next '/' or the end); the number
// of fields found, at most 7.
std::size_t FirstFields(std::string_view record, std::array<std::string_view, kFieldCount>& f) {
  // Entries of f past the returned number keep their old content, so callers compare the result
  // with f.size() before reading the later fields.
  std::size_t n = 0;
  for (;;) {
    const std::size_t slash = record.find('/');
    f[n++] = record.substr(0, slash);
    if (slash == std::string_view::npos || n == f.size()) return n;
    record.remove_prefix(slash + 1);
  }
}

}  // namespace

std::vector<std::string> SplitRecords(std::string_view text) {
  std::vector<std::string> out;
  for (auto r : RecordViews(text)) out.emplace_back(r);
  return out;
}

std::string JoinRecords(const std::vector<std::string>& records) {
  std::size_t n = 0;
  for (const auto& r : records) n += r.size() + 1;
  std::string out;
  out.reserve(n);
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (i) out += '\n';
    out += records[i];
  }
  return out;
}

// The loop runs one step past the last character to emit the final field. Empty fields are kept,
// so "a//b" gives three fields and an empty record gives one.
std::vector<std::string_view> SplitFields(std::string_view record) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= record.size(); ++i) {
    if (i == record.size() || record[i] == '/') {
      out.push_back(record.substr(start, i - start));
      start = i + 1;
    }
  }
  return out;
}

std::optional<std::string_view> Identity(std::string_view record) {
  // The identity ends just before the fifth separator; seven fields need a sixth one after it.
  std::size_t at = std::string_view::npos;
  // npos + 1 wraps to 0, so the first search starts at the beginning. "Box/Milk/m/1/6/(..)/(..)"
  // has the identity "Box/Milk/m/1/6".
  for (int i = 0; i < 5; ++i) {
    at = record.find('/', at + 1);
    if (at == std::string_view::npos) return std::nullopt;
  }
  if (record.find('/', at + 1) == std::string_view::npos) return std::nullopt;
  return record.substr(0, at);
}

// (1, 0.5, -2) becomes "(1.00, 0.50, -2.00)". The rounding can shift each component by 0.005, so
// saved poses are compared by distance and not for equality.
std::string FormatVector3(const glm::vec3& v) {
  std::string out;
  out.reserve(24);
  out += '(';
  AppendFixed2(out, v.x);
  out += ", ";
  AppendFixed2(out, v.y);
  out += ", ";
  AppendFixed2(out, v.z);
  out += ')';
  return out;
}

std::optional<glm::vec3> TryParseVector3(std::string_view text) {
  std::string cleaned;
  cleaned.reserve(text.size());
  for (char c : text)
    if (c != '(' && c != ')') cleaned += c;
  std::string_view rest = cleaned;
  glm::vec3 v(0.f);
  for (int i = 0; i < 3; ++i) {
    const std::size_t comma = rest.find(',');
    const bool last = i == 2;
    // "1,2" fails at the second part, which has no comma after it, and "1,2,3,4" fails at the
    // third, which still has one.
    if (last != (comma == std::string_view::npos)) return std::nullopt;  // not exactly three parts
    auto f = engine::ParseFloat(rest.substr(0, comma), /*allowNonFinite=*/false);
    if (!f) return std::nullopt;
    v[i] = *f;
    if (!last) rest.remove_prefix(comma + 1);
  }
  return v;
}

// Text that does not parse becomes the origin with an error in the log; callers that must tell the
// two apart use TryParseVector3.
glm::vec3 StringToVector3(std::string_view text) {
  if (auto v = TryParseVector3(text)) return *v;
  std::string cleaned;
  for (char c : text)
    if (c != '(' && c != ')') cleaned += c;
  engine::Log::Error("Invalid Vector3 string: " + cleaned);
  return glm::vec3(0.f);
}

// Names go in as they are, so none may hold a slash or a line break: either would shift or cut the
// fields that follow.
std::string MakeRecord(std::string_view objectName, std::string_view itemTitle, std::string_view iconName, int used,
                       int count, const glm::vec3& position, const glm::vec3& eulerAngles) {
  std::string out;
  out.append(objectName).append("/").append(itemTitle).append("/").append(iconName).append("/");
  out += engine::FormatInt(used);
  out += '/';
  out += engine::FormatInt(count);
  out += '/';
  out += FormatVector3(position);
  out += '/';
  out += FormatVector3(eulerAngles);
  return out;
}

std::optional<std::string> WithCount(std::string_view record, int count) {
  std::array<std::string_view, kFieldCount> f;
  if (FirstFields(record, f) < f.size()) return std::nullopt;
  std::string out;
  out.reserve(record.size() + 8);
  for (int i = 0; i < 4; ++i) out.append(f[i]).append("/");
  // f[5] is a view into record, so its offset less one is the slash before the position. Copying
  // from there leaves the pose text untouched and brings the separator along.
  out += engine::FormatInt(count);
  // Fields 5 and 6 as they stand, and anything after them.
  out.append(record.substr(static_cast<std::size_t>(f[5].data() - record.data()) - 1));
  return out;
}

namespace {

// Field 5 of two seven-field records read as the same position (the texts, when one does not parse).
bool SamePosition(std::string_view a, std::string_view b) {
  std::array<std::string_view, kFieldCount> fa, fb;
  if (FirstFields(a, fa) < fa.size() || FirstFields(b, fb) < fb.size()) return false;
  const auto pa = TryParseVector3(fa[5]);
  const auto pb = TryParseVector3(fb[5]);
  // Equal unreadable texts still count as one place, so such a record is not added twice.
  if (!pa || !pb) return fa[5] == fb[5];
  return glm::length2(*pa - *pb) < kSamePoseSqr;
}

// The used flag is not part of the key, so a record matches whatever its flag says. The count is
// compared as a number.
bool MatchesKey(const std::array<std::string_view, kFieldCount>& f, const MoveKey& key) {
  if (f[0] != key.objectName || f[2] != key.iconName || f[1] != key.itemTitle) return false;
  const auto count = engine::ParseInt(f[4]);
  return count && *count == key.count;
}

// The record a removal is meant for: the one equal to `id`, else the first of its identity.
std::optional<std::size_t> RemovalTarget(const std::vector<std::string_view>& records, std::string_view id) {
  // The exact text goes first, so that among boxes of one identity the one meant is removed and
  // not merely the earliest.
  for (std::size_t i = 0; i < records.size(); ++i)
    if (records[i] == id) return i;
  // RemoveRecord has checked that id has seven fields, so key holds a value. An empty key would
  // equal that of the first incomplete record.
  const auto key = Identity(id);
  for (std::size_t i = 0; i < records.size(); ++i)
    if (Identity(records[i]) == key) return i;
  return std::nullopt;
}

}  // namespace

std::optional<std::string> AddRecord(std::string_view save, std::string_view id) {
  const std::vector<std::string_view> records = RecordViews(save);
  // An empty save takes id as it stands, ahead of the checks below.
  if (records.empty()) return std::string(id);
  if (id.empty()) return std::nullopt;
  std::array<std::string_view, kFieldCount> f;
  if (FirstFields(id, f) < f.size() || f[0].empty()) return std::nullopt;
  // Same identity at the same place means the object is already recorded, so adding it again
  // changes no record. Equal boxes lying in different places each keep a record.
  const auto key = Identity(id);
  for (auto r : records)
    if (Identity(r) == key && SamePosition(r, id)) return JoinViews(records);
  std::string out = JoinViews(records, id.size() + 1);
  AppendRecord(out, id);
  return out;
}

std::string MoveRecord(std::string_view save, const MoveKey& key, const glm::vec3& position,
                       const glm::vec3& eulerAngles, std::string_view own, std::string* moved) {
  const std::vector<std::string_view> records = RecordViews(save);
  std::array<std::string_view, kFieldCount> f;
  std::optional<std::size_t> target;
  // An object's own text picks its record among several with the same key, provided that record
  // still matches the key. When own is empty or out of date, the next loop settles for the first
  // record with that key.
  for (std::size_t i = 0; i < records.size() && !target; ++i)
    if (!own.empty() && records[i] == own && FirstFields(records[i], f) == f.size() && MatchesKey(f, key)) target = i;
  for (std::size_t i = 0; i < records.size() && !target; ++i)
    if (FirstFields(records[i], f) == f.size() && MatchesKey(f, key)) target = i;
  // Cleared only after the search, the last use of own, so own may view the very string that moved
  // points to. It stays empty when no record matched.
  if (moved) moved->clear();

  std::string out;
  out.reserve(save.size() + 32);
  const bool finite = IsFinite(position) && IsFinite(eulerAngles);
  for (std::size_t i = 0; i < records.size(); ++i) {
    const std::string_view r = records[i];
    // Incomplete records are not copied, so a move drops them from the save; adding and removing
    // leave them in.
    if (FirstFields(r, f) < f.size()) continue;
    // An empty target is unequal to every index, so without a match all complete records are
    // copied unchanged.
    if (i != target) {
      AppendRecord(out, r);
      continue;
    }
    const glm::vec3 savedPos = StringToVector3(f[5]);
    const glm::vec3 savedRot = StringToVector3(f[6]);
    // Comparisons with NaN are false, so a broken pose counts as changed and reaches the finite
    // test below.
    const bool samePos = glm::length2(savedPos - position) < kSamePoseSqr;
    const bool sameRot = glm::length2(savedRot - eulerAngles) < kSamePoseSqr;
    std::string edited(r);
    if (!samePos || !sameRot) {
      if (finite) {
        // The half of the pose that stayed within tolerance keeps its saved text, so a box that
        // only turned does not have its position rewritten.
        const std::string pos = samePos ? std::string(f[5]) : FormatVector3(position);
        const std::string rot = sameRot ? std::string(f[6]) : FormatVector3(eulerAngles);
        edited = WithPose(f, pos, rot);
      } else {
        // A broken pose must not overwrite the last good one.
        engine::Log::Error("World save: ignoring a non-finite pose for " + edited);
      }
    }
    // The append has to come first, since the next statement moves the text away.
    AppendRecord(out, edited);
    if (moved) *moved = std::move(edited);
  }
  return out;
}

std::optional<std::string> RemoveRecord(std::string_view save, std::string_view id) {
  const std::vector<std::string_view> records = RecordViews(save);
  if (records.empty()) return std::nullopt;
  if (id.empty()) return std::nullopt;
  std::array<std::string_view, kFieldCount> f;
  // No value means that nothing can be removed for this id. An id that merely matches no record
  // returns the records as they were, and removing the last one returns an empty text.
  if (FirstFields(id, f) < f.size() || f[0].empty()) return std::nullopt;
  const std::optional<std::size_t> target = RemovalTarget(records, id);
  std::string out;
  out.reserve(save.size());
  for (std::size_t i = 0; i < records.size(); ++i)
    if (i != target) AppendRecord(out, records[i]);
  return out;
}

namespace {

// Box centres already placed, hashed by cells of kPileDistance.
class Occupancy {
 public:
  // A cell is kPileDistance wide, so a centre closer than that lies in the same cell or one next
  // to it; the 27 cells searched cannot miss one.
  bool Near(const glm::vec3& p) const {
    const glm::ivec3 c = Cell(p);
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        for (int dz = -1; dz <= 1; ++dz) {
          auto it = cells_.find(Key(c + glm::ivec3(dx, dy, dz)));
          if (it == cells_.end()) continue;
          for (const glm::vec3& q : it->second)
            if (glm::length2(q - p) < kPileDistance * kPileDistance) return true;
        }
    return false;
  }
  void Add(const glm::vec3& p) { cells_[Key(Cell(p))].push_back(p); }
  // Rounding with floor puts half a cell below zero into cell -1. A plain cast would put it into
  // cell 0 and make that cell twice as wide.
  static glm::ivec3 Cell(const glm::vec3& p) {
    // Clamped, so a far position cannot overflow the cell index.
    auto axis = [](float v) { return static_cast<int>(std::floor(std::clamp(v, -1.0e5f, 1.0e5f) / kPileDistance)); };
    return {axis(p.x), axis(p.y), axis(p.z)};
  }
  // Packs 21 bits per axis at bits 0, 21 and 42; -1 becomes 0x1fffff. Cells that share a key only
  // cost Near extra tests, because it compares true distances.
  static uint64_t Key(const glm::ivec3& c) {
    auto u = [](int v) { return static_cast<uint64_t>(static_cast<uint32_t>(v) & 0x1fffffu); };
    return u(c.x) | (u(c.y) << 21) | (u(c.z) << 42);
  }

 private:
  std::unordered_map<uint64_t, std::vector<glm::vec3>> cells_;
};

// Places beside and above a spot, nearest first: 0.7 m apart across (a small box is 0.62 by
// 0.44 m), 0.4 m apart upward, never below the spot (it may be the floor).
const std::vector<glm::vec3>& SpreadOffsets() {
  // Built once: 25 by 13 by 25 places less the spot itself, 8124 in all, reaching 8.4 m across and
  // 4.8 m up. The nearest is 0.4 m straight up. The stable sort keeps loop order among equal
  // distances, so the same save is spread the same way each time.
  static const std::vector<glm::vec3> offsets = [] {
    constexpr int kAcross = 12, kUp = 12;
    std::vector<glm::vec3> out;
    for (int i = -kAcross; i <= kAcross; ++i)
      for (int j = 0; j <= kUp; ++j)
        for (int k = -kAcross; k <= kAcross; ++k)
          if (i || j || k) out.emplace_back(0.7f * i, 0.4f * j, 0.7f * k);
    std::stable_sort(out.begin(), out.end(),
                     [](const glm::vec3& a, const glm::vec3& b) { return glm::length2(a) < glm::length2(b); });
    return out;
  }();
  return offsets;
}

// WorldRebuild tests the same two names to choose how a record is rebuilt. The tests must agree,
// or a box would be screened here as furniture.
bool IsBoxRecord(std::string_view name) { return name == "Interactive Box" || name == "BigBox"; }

// Groups digits by threes: for 12345 a comma is due at index 2, where three digits remain, giving
// "12,345".
std::string Count(std::size_t n) {
  std::string digits = std::to_string(n), out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

}  // namespace

// Passes each record through the catalogue match, the check for repeated furniture, the size limit
// and, for boxes, the search for a free place. The result and stored grow together, one entry each
// per kept record, because Rebuild pairs them by index.
std::vector<std::string> PrepareRebuild(std::vector<std::string> records, const RecordMatcher& unmatched,
                                        RebuildReport* report, std::vector<std::string>* stored) {
  if (stored) stored->clear();
  constexpr std::size_t kDistinctSkipLines = 50;
  RebuildReport r;
  std::vector<std::string> out;
  out.reserve(std::min(records.size(), kMaxRebuiltRecords));
  Occupancy placed;
  // Where the search for a free place around a crowded spot goes on, so a pile of thousands of
  // boxes at one spot costs one pass over the offsets, not one per box.
  std::unordered_map<uint64_t, std::size_t> nextOffset;
  std::unordered_set<std::string> reasonsLogged;
  std::unordered_set<std::string> furniture;
  Occupancy furnitureAt;
  const std::vector<glm::vec3>& offsets = SpreadOffsets();
  std::array<std::string_view, kFieldCount> f;
  for (std::string& record : records) {
    // f views the record's own text, so the record may be moved from only once its fields are no
    // longer needed.
    const bool complete = FirstFields(record, f) == f.size();
    if (complete && unmatched) {
      if (auto why = unmatched(f[0], f[1], f[2])) {
        ++r.unmatched;
        // Each distinct reason is logged once, up to the limit. Three records failing for one
        // reason give a single line, and the total after the loop follows because 3 exceeds 1.
        if (reasonsLogged.size() < kDistinctSkipLines && reasonsLogged.insert(*why).second)
          engine::Log::Warning("World save: skipping the record \"" + record.substr(0, 160) + "\": " + *why);
        continue;
      }
    }
    if (complete && !IsBoxRecord(f[0])) {
      const auto id = Identity(record);
      // Furniture repeats an earlier piece when its identity was seen before, wherever it stands,
      // or when it stands within kPileDistance of one. Boxes are tracked in a separate Occupancy,
      // so a box close to furniture is not affected.
      const glm::vec3 at = TryParseVector3(f[5]).value_or(glm::vec3(0.f));
      if ((id && !furniture.emplace(*id).second) || furnitureAt.Near(at)) {
        ++r.twins;
        continue;
      }
      furnitureAt.Add(at);
    }
    if (out.size() >= kMaxRebuiltRecords) {
      // The loop goes on past the limit so that the report can give the full number left out.
      ++r.leftOut;
      continue;
    }
    // Incomplete records pass through unchanged; ParseRecord later logs and skips them.
    if (!complete || !IsBoxRecord(f[0])) {
      if (stored) stored->push_back(record);
      out.push_back(std::move(record));
      continue;
    }
    const glm::vec3 at = TryParseVector3(f[5]).value_or(glm::vec3(0.f));
    if (!placed.Near(at)) {
      placed.Add(at);
      if (stored) stored->push_back(record);
      out.push_back(std::move(record));
      continue;
    }
    // The position is kept per cell: offsets already passed for an earlier box there are not tried
    // again for the next one.
    std::size_t& next = nextOffset[Occupancy::Key(Occupancy::Cell(at))];
    while (next < offsets.size() && placed.Near(at + offsets[next])) ++next;
    if (next == offsets.size()) {
      ++r.leftOut;
      continue;
    }
    const glm::vec3 spot = at + offsets[next++];
    placed.Add(spot);
    ++r.setApart;
    // The box is built at its new place, while stored keeps the text the save still holds. That
    // text becomes the box's WorldRecord, by which its record can be found.
    out.push_back(WithPose(f, FormatVector3(spot), f[6]));
    if (stored) stored->push_back(record);
  }
  if (r.unmatched > reasonsLogged.size())
    engine::Log::Warning("World save: skipped " + std::to_string(r.unmatched) +
                         " record(s) that match nothing in the catalogue in all");
  if (report) *report = r;
  return out;
}

// Records that match nothing in the catalogue are not mentioned here, as PrepareRebuild has logged
// them. The other three counts each add a sentence to one toast, and none appears when all three
// are zero.
void AnnounceRebuild(const RebuildReport& report) {
  std::string text;
  if (report.leftOut) {
    engine::Log::Warning("World save: left out " + std::to_string(report.leftOut) + " record(s) past the first " +
                         std::to_string(kMaxRebuiltRecords) + " or without a free place near their own");
    text = "Your saved shop holds more than the game can rebuild: " + Count(report.leftOut) +
           " saved objects were left out.";
  }
  if (report.twins) {
    engine::Log::Warning("World save: left out " + std::to_string(report.twins) +
                         " furniture record(s) repeating an earlier piece or standing in its place");
    if (!text.empty()) text += ' ';
    text += Count(report.twins) + " repeated saved furniture piece(s) were left out.";
  }
  if (report.setApart) {
    engine::Log::Warning("World save: set apart " + std::to_string(report.setApart) +
                         " box(es) saved inside another box");
    if (!text.empty()) text += ' ';
    text += Count(report.setApart) + (report.setApart == 1 ? " box saved inside another was" : " boxes saved inside others were") +
            " set beside them.";
  }
  if (!text.empty()) engine::Toast::Show(text, 8.f);
}

}  // namespace worldsave

glm::vec3 Tovimont::ToviBackend::StringToVector3(std::string_view s) { return worldsave::StringToVector3(s); }
