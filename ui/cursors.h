#pragma once
// The application's cursor table: numbered mouse cursors that the work
// windows show by number. LoadResourceCursors fills it from the program's
// cursor resources (ui/icons/cursors32.h): 1 "RES_NORMAL", 2 "RES_ZOOM",
// 3 "RES_PAN", 4 "RES_INSERT", 5 "RES_ZOOM", 6 "RES_SELECTOBJECT",
// 7 "RES_ONITEMSMALL", 8 "RES_ROTATE", 9 "RES_ROTATEPHI",
// 10 "RES_ROTATETHETA". Until then, and for numbers it does not set, an
// entry is the system's cursor of the same use.
#include <QCursor>

#include <cstdint>

namespace vialtro {

void LoadResourceCursors();
QCursor ScreenCursor(int32_t Index);
void SetScreenCursor(int32_t Index, const QCursor& Cursor);
// Whether the entry was set (by LoadResourceCursors or SetScreenCursor).
bool ScreenCursorSet(int32_t Index);

}  // namespace vialtro
