/*
 * A file-local flag guards building and freeing two icon tables, so freeing twice or before
 * building does nothing.
 */
#include "visuals/view_icons.h"

#include "visuals/gui2_icons.h"
#include "visuals/gui3_icons.h"

namespace vialtro {

namespace {
bool Initialized = false;
}

void InitializeViewIcons()
{
    if (Initialized)
        return;
    BuildGui2Icons();
    BuildGui3Icons();
    // Set last, so after a build that throws the next call starts over.
    Initialized = true;
}

void FinalizeViewIcons()
{
    if (!Initialized)
        return;
    FreeGui3Icons();
    FreeGui2Icons();
    Initialized = false;
}

bool ViewIconsInitialized() { return Initialized; }

}  // namespace vialtro
