#pragma once
// The projects whose changes a thread held (THeldProjectChanges): work done
// on other threads than a project's own holds the changes it makes, and
// tells each project changed on the project's thread once it is done, for
// the views a change tells are windows of that thread.
#include <cstddef>
#include <vector>

namespace vialtro {

class TProject;

// Where this thread's list of held changes stands now.
size_t HeldProjectChangesMark();
// The projects whose change came on this thread while its changes were
// held, since Mark, each once. The list ends with the thread's last hold.
std::vector<TProject*> HeldProjectChangesSince(size_t Mark);

}  // namespace vialtro
