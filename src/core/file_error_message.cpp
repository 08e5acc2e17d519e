/*
 * Picks a file failure's user text: load text for reads, the shared text for replacing, save text
 * for creating.
 */
#include "file_error_message.h"

std::string_view fileErrorMessage(FileError::Reason reason, const FileErrorTexts& texts) {
    switch (reason) {
    case FileError::Reason::CannotRead:
        return texts.load;
    case FileError::Reason::CannotReplace:
        return CantDeleteBeforeSavingMessage;
    case FileError::Reason::CannotCreate:
        break;
    }
    return texts.save;
}
