#pragma once
// Files replaced whole: the bytes go to a file beside the target, which is then renamed over it,
// so a run stopped at any moment leaves either the previous file or the new one, never a torn one.
#include <filesystem>
#include <string>
#include <string_view>

namespace sim {

// False with a readable message in *error (when given) if the file cannot be written.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes, std::string* error);

}  // namespace sim
