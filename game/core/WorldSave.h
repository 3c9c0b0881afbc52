#pragma once
// The world save text: one record a line for every box lying in the shop and every placed piece
// of furniture, "name/title/icon/used/count/(x, y, z)/(ex, ey, ez)". The controller's save
// operations are thin wrappers that read the stored text, edit it here and write it back.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace worldsave {

inline constexpr int kFieldCount = 7;
// Two vectors are the same pose when the squared length of their difference is below this.
inline constexpr float kSamePoseSqr = 9.9999994e-11f;

// Records split on CR and LF, empty lines dropped.
std::vector<std::string> SplitRecords(std::string_view text);
// Joined with a single LF, no trailing separator.
std::string JoinRecords(const std::vector<std::string>& records);
// Fields split on '/'.
std::vector<std::string_view> SplitFields(std::string_view record);
// "name/title/icon/used/count" of a record with all seven fields; nullopt otherwise.
std::optional<std::string_view> Identity(std::string_view record);

// "(x, y, z)" with two decimals each and a point separator, whatever the user's locale.
std::string FormatVector3(const glm::vec3& v);
// The three components of a vector text, or nullopt when it is not three finite numbers.
std::optional<glm::vec3> TryParseVector3(std::string_view text);
// The same, but a text that is not a vector logs "Invalid Vector3 string: " and the text without
// its parentheses, and reads as (0, 0, 0).
glm::vec3 StringToVector3(std::string_view text);

// A record text from its fields.
std::string MakeRecord(std::string_view objectName, std::string_view itemTitle, std::string_view iconName, int used,
                       int count, const glm::vec3& position, const glm::vec3& eulerAngles);

// The same record with its count (field 4) replaced; nullopt when it has fewer than seven fields.
std::optional<std::string> WithCount(std::string_view record, int count);

// The edits. Each returns the new text to store, or nullopt when nothing is to be written.
// Several objects may share an identity (two boxes of one product and count), so the editors aim
// at the caller's own record text when the save holds it exactly and fall back to the first record
// of the same identity otherwise.

// Appends `id` unless a record of the same identity stands at the same position already.
std::optional<std::string> AddRecord(std::string_view save, std::string_view id);
struct MoveKey {
  std::string_view objectName;
  std::string_view iconName;
  std::string_view itemTitle;
  int count = 0;
};
// Rewrites the pose of one record matching `key` (the used flag is not compared): the one equal to
// `own` if there is such, else the first. `moved`, when given, receives that record's text after
// the edit, or "" when no record matched.
std::string MoveRecord(std::string_view save, const MoveKey& key, const glm::vec3& position,
                       const glm::vec3& eulerAngles, std::string_view own = {}, std::string* moved = nullptr);
// Removes the record equal to `id` if there is one, else the first of the same identity.
std::optional<std::string> RemoveRecord(std::string_view save, std::string_view id);

// Rebuilding a save takes bounded memory and time whatever its text holds: at most this many
// records are rebuilt (play makes a few hundred), and boxes recorded inside one another are set
// apart first, so the physics world never holds a pile of bodies all touching each other.
inline constexpr std::size_t kMaxRebuiltRecords = 5000;
// Boxes whose centres are closer than this lie inside one another (a small box is 0.36 m high).
inline constexpr float kPileDistance = 0.3f;

struct RebuildReport {
  std::size_t leftOut = 0;    // records past the limit, or boxes with no free place near theirs
  std::size_t setApart = 0;   // boxes moved out of another box
  std::size_t unmatched = 0;  // records that name nothing in the catalogue
  std::size_t twins = 0;      // furniture repeating an earlier piece's identity or standing in its place
};
// Why a record's name and icon match nothing the game can rebuild, or nullopt when they do.
using RecordMatcher =
    std::function<std::optional<std::string>(std::string_view objectName, std::string_view title, std::string_view icon)>;
// The records to rebuild, in order, the stored text left as it is:
// - a record that matches nothing is dropped with a log line, each distinct reason once;
// - a piece of furniture is rebuilt once per identity (its shelf rows are keyed by it, so a
//   second would show the same units again), and not when it stands within kPileDistance of an
//   earlier piece (a pile of furniture holds every trigger inside every other);
// - at most kMaxRebuiltRecords of the rest are kept (records with too few fields among them, for
//   the rebuild to report);
// - a box record ("Interactive Box", "BigBox") within kPileDistance of an earlier box is moved
//   to the nearest free place of a lattice beside and above it.
// `stored`, when given, receives for each record to rebuild the text the save holds for it (the
// same, unless the box was set apart): the record a rebuilt box's first save must edit, or the
// box would be recorded a second time.
std::vector<std::string> PrepareRebuild(std::vector<std::string> records, const RecordMatcher& unmatched,
                                        RebuildReport* report, std::vector<std::string>* stored = nullptr);
// Logs what was left out or set apart and tells the player on screen; nothing when all went well.
void AnnounceRebuild(const RebuildReport& report);

}  // namespace worldsave
