#pragma once
// What the interchange engine's files share: the notes an interchange's
// calculation leaves in its messages.
#include <string>

namespace vialtro {

class TInterchange;

// "The calculation of the diverge/merge <name> failed." to the
// interchange's messages, as an error.
void NoteInterchangeFailure(TInterchange& inter);
// A warning line, "[Προειδοποίηση] " before the text, to the messages.
void NoteInterchangeWarning(TInterchange& inter, const std::string& text);

}  // namespace vialtro
