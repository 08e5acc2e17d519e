#pragma once
// How a text for the user is shown, for the classes that report it without showing it themselves.

// The program's message box (the text exactly as given, one OK button), or the toolkit's standard
// error box for a failure that no handler expected.
enum class MessageKind { Message, ErrorBox };
