#pragma once
// Where the UI font files are (internal to the renderer).
#include <string>
#include <vector>

namespace engine {

// Full path of a font file such as "DejaVuSans.ttf", or "" when none of the places has it:
// $TOVI_FONT_DIR, beside the executable (and its fonts/ folder, and the build's fonts/ folder),
// the folder the build copied them to, the system's DejaVu folder.
std::string FindFontFile(const std::string& file);
// The whole file, or empty.
std::vector<unsigned char> ReadFontFile(const std::string& file);

}  // namespace engine
