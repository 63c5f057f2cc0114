/*
 * Renames a road's structures in bulk. Both entry points walk a list sorted by station and pass
 * each new name to a scope object. That object skips names that would not change, adds the undo
 * action before the name is written, and in its destructor closes the undo block it opened and
 * marks the project changed. Running numbers therefore follow the station, not the order in
 * Road.Texnika.
 */
#include "road/texniko_naming.h"

#include "core/translate.h"
#include "document/project.h"
#include "document/undo.h"
#include "road/road.h"
#include "road/texniko.h"

#include <algorithm>

namespace vialtro {

// The pointers are borrowed from Road.Texnika, which keeps ownership, so the list must not be used
// after a structure is removed from the road.
std::vector<TOrzTexniko*> TexnikaInStationOrder(const TRoad& Road)
{
    std::vector<TOrzTexniko*> list;
    for (const auto& t : Road.Texnika)
        if (t)
            list.push_back(t.get());
    // Structures at one station are all named, in list order.
    std::stable_sort(list.begin(), list.end(),
                     [](const TOrzTexniko* a, const TOrzTexniko* b) { return a->KmPos() < b->KmPos(); });
    return list;
}

namespace {

// One undo block over the renamed structures (inside the caller's when one
// is open), and the project marked changed when any name changed.
class TNamingScope {
public:
    explicit TNamingScope(TRoad& Road) : FProject(Road.Project())
    {
        FUndo = FProject ? FProject->OrizUndo.get() : nullptr;
        // A block that is already open is joined and left open for whoever started it; the
        // destructor closes only a block started here.
        FOwnBlock = FUndo && !FUndo->StartedBlock();
        if (FOwnBlock)
            FUndo->NewBlock(TranslateText("Μαζική Ονομασία Τεχνικών"));
    }
    ~TNamingScope()
    {
        if (FOwnBlock)
            FUndo->BlockDone();
        if (FChanged && FProject)
            FProject->Change();
    }
    TNamingScope(const TNamingScope&) = delete;
    TNamingScope& operator=(const TNamingScope&) = delete;
    void Rename(TOrzTexniko& t, const std::string& name)
    {
        if (t.Name() == name)
            return;
        // Added before SetName runs, while the structure still carries its old name.
        if (FUndo && FUndo->StartedBlock() && t.Undoable())
            FUndo->AddAction(atModified, &t);
        t.Calculator().SetName(name);
        FChanged = true;
    }

private:
    TProject* FProject;
    TUndo* FUndo = nullptr;
    bool FOwnBlock = false;
    bool FChanged = false;
};

}  // namespace

void MazTexnikaNaming(TRoad& Road, int TexnikoType, const std::string& BaseName, int BaseNumber, bool Numbering)
{
    TNamingScope scope(Road);
    for (TOrzTexniko* t : TexnikaInStationOrder(Road)) {
        if (t->TexType() != TexnikoType)
            continue;
        // The number advances only for structures of the wanted kind: "K" from 5 over box, pipe,
        // box names the boxes "K 5" and "K 6".
        scope.Rename(*t, Numbering ? BaseName + " " + std::to_string(BaseNumber++) : BaseName);
    }
}

void NameAllTexCommonNumbering(TRoad& Road, const std::string& RectName, const std::string& CircName,
                               int BaseNumber, bool Numbering)
{
    TNamingScope scope(Road);
    for (TOrzTexniko* t : TexnikaInStationOrder(Road)) {
        // A structure of another kind also uses up a number, which is appended to its own name.
        std::string name = t->TexType() == 0 ? RectName : t->TexType() == 1 ? CircName : t->Name();
        if (Numbering)
            name += " " + std::to_string(BaseNumber++);
        scope.Rename(*t, name);
    }
}

}  // namespace vialtro
