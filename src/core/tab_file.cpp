/*
 * Turns the bytes of a .tab file into a full table image and writes an image back out, along with
 * the file's name rules and error messages. decodeTabFile does the work for readTabFile, which
 * hands it at most TabFileMaxSize bytes of the file. saveTabFile first settles the name with
 * withTabExtension, then writes the 512 low bytes.
 */
#include "tab_file.h"

#include "file_error_message.h"
#include "file_io.h"
#include "table_parameters.h"

#include <algorithm>

namespace fs = std::filesystem;

TabFileContent decodeTabFile(std::span<const std::uint8_t> bytes) {
    TabFileContent content;
    // A 300-byte file gives present = 300: bytes 0..299 are copied, then Tab2 is rebuilt from
    // Tab1, which overwrites the file's bytes at 264..299, and the parameters stay as read.
    const std::size_t present = std::min(bytes.size(), TabFileImageSize);
    std::copy_n(bytes.begin(), present, content.image.begin());
    if (present < TabFileImageSize)
        CopyRegion(CopyMode::Tab1ToTab2, content.image, content.image);
    if (present <= static_cast<std::size_t>(ParameterBlockStart))
        SetDefaultParameters(content.image);
    // The learned block needs the whole 768 bytes; a 700-byte file gives an image but no learned
    // values.
    if (bytes.size() >= TabFileMaxSize) {
        MafValues learned{};
        std::copy_n(bytes.begin() + TabFileImageSize, TabFileLearnedSize, learned.begin());
        content.learnedValues = learned;
    }
    return content;
}

TabFileContent readTabFile(const fs::path& name) {
    return decodeTabFile(readFilePrefix(name, TabFileMaxSize));
}

fs::path withTabExtension(const fs::path& name) {
    // Compares native strings so the check works with the platform's own character type; an exact,
    // case-sensitive suffix match is required.
    const fs::path::string_type extension = fs::path(".tab").native();
    const fs::path::string_type& text = name.native();
    if (text.size() >= extension.size() &&
        text.compare(text.size() - extension.size(), extension.size(), extension) == 0)
        return name;
    // Appends rather than replacing an extension, so "a.txt" becomes "a.txt.tab".
    return fs::path(text + extension);
}

fs::path saveTabFile(const fs::path& name, const TableImage& image) {
    const fs::path target = withTabExtension(name);
    const TableImageBytes bytes = imageBytes(image);
    saveFileReplacing(target, bytes);
    return target;
}

std::string_view tabFileErrorMessage(FileError::Reason reason) {
    return fileErrorMessage(reason, {TabFileLoadErrorMessage, TabFileSaveErrorMessage});
}

std::string defaultTabFileName(std::string_view dateTimeText) {
    std::string name = "D";
    for (const char c : dateTimeText) {
        if (c == ':' || c == '.' || c == '/' || c == '\\')
            name += '_';
        else if (c == ' ')
            name += "_T";
        else
            name += c;
    }
    return name;
}
