/*
 * Keeps one table from number to cursor for the whole program. Loading fills it with drawn
 * pictures, setting replaces single entries, and a lookup that finds no entry answers with a
 * system shape instead. Lookups therefore work before anything is loaded.
 */
#include "ui/cursors.h"

#include "engine/surface.h"
#include "ui/icons/cursors32.h"
#include "ui/image_list.h"

#include <QPixmap>

#include <map>
#include <string>
#include <utility>

namespace vialtro {

namespace {

// Kept for the life of the program: pixmap cursors must not outlive the
// application object at exit, so the table is never destroyed.
std::map<int32_t, QCursor>& Table()
{
    static auto* table = new std::map<int32_t, QCursor>;
    return *table;
}

Qt::CursorShape SystemShape(int32_t Index)
{
    switch (Index) {
    case 2:
    case 4:
    case 5: return Qt::CrossCursor;
    case 3: return Qt::ClosedHandCursor;
    case 6:
    case 7: return Qt::PointingHandCursor;
    case 8:
    case 9:
    case 10: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
    }
}

}  // namespace

// Needs the application object to exist, because it builds pixmaps. A later call overwrites
// entries set in between for numbers 1 to 10.
void LoadResourceCursors()
{
    static const std::pair<int32_t, const char*> entries[] = {
        {1, "RES_NORMAL"},        {2, "RES_ZOOM"},       {3, "RES_PAN"},        {4, "RES_INSERT"},
        {5, "RES_ZOOM"},          {6, "RES_SELECTOBJECT"}, {7, "RES_ONITEMSMALL"}, {8, "RES_ROTATE"},
        {9, "RES_ROTATEPHI"},     {10, "RES_ROTATETHETA"}};
    TCursors32 cursors;
    // Pictures are kept by name during the load, so numbers 2 and 5 share one drawing of
    // "RES_ZOOM".
    std::map<std::string, QCursor> drawn;
    for (const auto& [index, name] : entries) {
        auto it = drawn.find(name);
        if (it == drawn.end()) {
            const TCursorPicture picture = cursors.Draw(name);
            it = drawn.emplace(name, QCursor(QPixmap::fromImage(SurfaceImage(*picture.Image)), picture.HotX,
                                             picture.HotY))
                     .first;
        }
        SetScreenCursor(index, it->second);
    }
}

QCursor ScreenCursor(int32_t Index)
{
    const auto& table = Table();
    const auto it = table.find(Index);
    // Looks up with find, since indexing would insert an entry and make ScreenCursorSet report it
    // as set.
    return it != table.end() ? it->second : QCursor(SystemShape(Index));
}

void SetScreenCursor(int32_t Index, const QCursor& Cursor) { Table()[Index] = Cursor; }

bool ScreenCursorSet(int32_t Index) { return Table().count(Index) != 0; }

}  // namespace vialtro
