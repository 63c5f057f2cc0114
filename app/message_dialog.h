#pragma once
// The window behind ShowMessageBox and its kin in the program.
#include "core/message_box.h"

namespace vialtro {

// Shows the request modally and returns the result of the button that closed
// it (the cancel result when the window is closed from its title bar).
int ShowMessageDialog(const TMessageRequest& request);

}  // namespace vialtro
