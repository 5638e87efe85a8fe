#pragma once
// Opening data files for reading. Only regular files (or links to them) are
// opened: a FIFO, a device or a folder in place of a data file could block
// a read for ever or feed it without end.
#include <cstdio>
#include <string>

namespace bz::platform {

// Why `path` cannot be read as a data file: "" when it is a regular file,
// else a short reason ("it does not exist", "it is not a regular file").
// Any thread.
std::string regularFileProblem(const std::string& path);

// Opens `path` for reading raw bytes when it is a regular file; nullptr
// otherwise (then `problem`, if given, says why). Any thread.
std::FILE* openRegularFile(const std::string& path, std::string* problem = nullptr);

} // namespace bz::platform
