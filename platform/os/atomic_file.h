#pragma once
// Whole-file writes: the bytes go to a temporary file beside the target, which is then renamed
// over it, so a reader never sees half a file. Every write and the close are checked (a full
// disk fails the call and leaves the old file as it was). The target's folder must exist.
#include <filesystem>
#include <string>
#include <string_view>

namespace zv {

// Returns an empty string on success, otherwise what failed, naming the file. `sync` also
// waits for the bytes to reach the disk, where a full disk may only show up.
std::string WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                                bool sync = false);

}  // namespace zv
