/*
 * Clears a digit box whenever focus enters it and passes its typed keys to the page's handler.
 */
#include "digit_boxes.h"

#include "digit_filter.h"
#include "edit_events.h"
#include "path_text.h"

#include <QLineEdit>

#include <utility>

void BindDigitBox(QLineEdit* edit, std::function<void(char32_t& key)> keyPress) {
    auto* events = new TEditEvents(edit);
    events->OnEnter = [edit] { MaskEditDeltaEnter(edit); };
    events->OnKeyPress = std::move(keyPress);
}

void MaskEditDeltaEnter(QLineEdit* sender) {
    sender->clear();
}

// A zero key makes TEditEvents swallow the key press.
QString RefuseKey(char32_t& key) {
    key = 0;
    return FromUtf8(kNotDigitMessage);
}
