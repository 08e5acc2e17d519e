#include "file_extension.h"

namespace fs = std::filesystem;

fs::path withExtension(const fs::path& name, std::string_view extension) {
    // In the path's own characters, so a name the narrow encoding cannot hold stays whole on Windows.
    const fs::path::string_type ending = fs::path(extension).native();
    const fs::path::string_type& text = name.native();
    if (text.size() >= ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0)
        return name;
    return fs::path(text + ending);
}
