#pragma once
// The history guard of the test programs (core/command_guard.h switches it
// on). Before the outermost command a window dispatches it takes, of each
// project of the main thread, the blocks Save would write (the project's
// data, and apart from them its views), the place of each of its undo
// histories, the file's state and the change mark; once the command has
// ended with no command under way (no history's block open, no work window
// of the project in a mouse function, an insertion or a drag), it takes
// them again and tells HistoryGuardFinding, naming the command, when
//   - the data changed and no history moved (a change no Undo finds);
//   - a history moved and neither the data nor a view changed (a step of
//     nothing);
//   - the project shows no change mark, and its data are not what they
//     were when it was last seen with none (before this command, or after
//     an earlier one): an Undo back to the saved step that does not give
//     back what Save wrote there;
//   - nothing changed (data, views, histories, the file) and the project
//     is marked changed.
// A command that ends with a command under way (New Road after its first
// click) is compared, with the commands that follow it, once none is.
namespace vialtro {

// Puts the guard in place (CommandGuard); the work windows' library does
// so as it loads. Nothing runs through it until HistoryGuardOn.
void InstallHistoryGuard();

}  // namespace vialtro
