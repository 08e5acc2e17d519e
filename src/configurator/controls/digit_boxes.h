#pragma once
// The number boxes that take digits only and start empty when the focus enters them (the correction
// window's span and the autotuning intervals and idle limits). MaskEditDeltaEnter serves them all;
// the page that owns a box handles its keys and tells the user why a key was refused.

#include <QString>

#include <functional>

class QLineEdit;

// Binds MaskEditDeltaEnter and the page's key handler to the box.
void BindDigitBox(QLineEdit* edit, std::function<void(char32_t& key)> keyPress);
void MaskEditDeltaEnter(QLineEdit* sender);
// Drops a key the box's filter refused (sets it to 0); returns the text that tells the user why, the
// same for both kinds of number box.
QString RefuseKey(char32_t& key);
