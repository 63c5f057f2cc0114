/*
 * Holds the bound state in one global pointer used as a flag, and reads page positions through
 * output parameters, passing the library's status to HaruResult.
 */
#include "graphics/pdf/hpdf.h"

#include "graphics/pdf/haru_error.h"

#include <cstdlib>

namespace vialtro {

namespace {
// What the handle points at while the library is bound.
int BoundMarker = 0;
}  // namespace

void* HaruLibraryHandle = nullptr;

bool HaruLoadLibrary()
{
    if (HaruLibraryHandle)
        return true;
    const char* version = HPDF_GetVersion();
    // Only the first two characters count: "2.3.0" binds, while "3.0" or "20.1" leaves the handle
    // null.
    if (version && version[0] == '2' && version[1] == '.')
        HaruLibraryHandle = &BoundMarker;
    return HaruLibraryHandle != nullptr;
}

bool HaruLibraryLoaded() { return HaruLibraryHandle != nullptr; }

void HaruUnloadLibrary() { HaruLibraryHandle = nullptr; }

HPDF_Point HaruGetCurrentPos(HPDF_Page Page)
{
    HPDF_Point p{0, 0};
    HaruResult(HPDF_Page_GetCurrentPos2(Page, &p));
    return p;
}

HPDF_Point HaruGetCurrentTextPos(HPDF_Page Page)
{
    HPDF_Point p{0, 0};
    HaruResult(HPDF_Page_GetCurrentTextPos2(Page, &p));
    return p;
}

}  // namespace vialtro
