#pragma once
// What the scale library dialogs share: their one-column name grids and
// tool buttons, the filling of a name grid, the unique names of new and
// copied entries and the delete confirmation.
#include "terrain/scale_lists.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QPushButton;
class QTableWidget;
class QWidget;

namespace vialtro {

// A grid without headers, one row selected at a time, 20-pixel rows.
QTableWidget* ScaleLibraryGrid(QWidget* Parent, const char* Name, int Columns);
QPushButton* ScaleLibraryTool(QWidget* Parent, const char* Name, const char* Caption);
// The grid's single column holds the texts; the row is selected.
void FillScaleLibraryNames(QTableWidget& Grid, const std::vector<std::string>& Names, int32_t Row, bool Editable);
// The base name, else it followed by " (1)", " (2)", ... until no row of the
// grid holds it (ASCII letters compared ignoring case).
std::string UniqueScaleLibraryName(const QTableWidget& Grid, const std::string& Base);
// "Επιβεβαίωση": the question (a translation key) with the quoted name;
// true for Yes.
bool ConfirmScaleLibraryDelete(const std::string& Question, const std::string& Name);
// The translation of a text.
std::string TranslateScaleLibraryText(const char* Text);

// The category and scale operations of a library dialog over its working
// copy Root, with the selection (category, scale, entry) they leave; each
// returns whether it changed anything. NewScale fills a new scale.
template <class TList>
struct TScaleLibrarySelection {
    using TGroup = TScaleListGroup<TList>;
    TGroup* Root = nullptr;
    int32_t& GroupIndex;
    int32_t& ListIndex;
    int32_t& ItemIndex;
    std::function<void(TList& List)> NewScale;

    TGroup* Group() const
    {
        return Root && GroupIndex >= 0 && GroupIndex < Root->GroupCount() ? &Root->GetGroup(GroupIndex) : nullptr;
    }
    TList* List() const
    {
        TGroup* g = Group();
        return g && ListIndex >= 0 && ListIndex < g->ListCount() ? &g->GetList(ListIndex) : nullptr;
    }
    void MakeScale(TGroup& G, const std::string& Name) const
    {
        TList& list = G.NewList();
        list.Name = Name;
        NewScale(list);
    }
    bool NewGroup(const QTableWidget& Groups)
    {
        TGroup& g = Root->NewGroup();
        g.Name = UniqueScaleLibraryName(Groups, TranslateScaleLibraryText("Νέα κατηγορία"));
        MakeScale(g, TranslateScaleLibraryText("Νέα κλίμακα"));
        GroupIndex = Root->GroupCount() - 1;
        ListIndex = ItemIndex = 0;
        return true;
    }
    bool CopyGroup(const QTableWidget& Groups)
    {
        if (!Group())
            return false;
        const std::string name = UniqueScaleLibraryName(Groups, Group()->Name);
        const int32_t from = GroupIndex;
        TGroup& g = Root->NewGroup();
        g.CopyFrom(Root->GetGroup(from), false);
        g.Name = name;
        g.SetSystemRecursively(false);
        GroupIndex = Root->GroupCount() - 1;
        ListIndex = ItemIndex = 0;
        return true;
    }
    bool DeleteGroup()
    {
        TGroup* g = Group();
        if (!g || g->System || Root->GroupCount() <= 1 || !ConfirmScaleLibraryDelete("Να διαγραφεί η κατηγορία", g->Name))
            return false;
        Root->DeleteGroup(GroupIndex);
        GroupIndex = std::min(GroupIndex, Root->GroupCount() - 1);
        ListIndex = ItemIndex = 0;
        return true;
    }
    bool NewList(const QTableWidget& Lists)
    {
        TGroup* g = Group();
        if (!g)
            return false;
        MakeScale(*g, UniqueScaleLibraryName(Lists, TranslateScaleLibraryText("Νέα κλίμακα")));
        ListIndex = g->ListCount() - 1;
        ItemIndex = 0;
        return true;
    }
    bool CopyList(const QTableWidget& Lists)
    {
        TGroup* g = Group();
        if (!g || !List())
            return false;
        const std::string name = UniqueScaleLibraryName(Lists, List()->Name);
        const int32_t from = ListIndex;
        TList& list = g->NewList();
        list.CopyFrom(g->GetList(from));
        list.Name = name;
        list.System = false;
        ListIndex = g->ListCount() - 1;
        ItemIndex = 0;
        return true;
    }
    bool DeleteList()
    {
        TGroup* g = Group();
        TList* list = List();
        if (!g || !list || list->System || g->ListCount() <= 1 ||
            !ConfirmScaleLibraryDelete("Να διαγραφεί η κλίμακα", list->Name))
            return false;
        g->DeleteList(ListIndex);
        ListIndex = std::min(ListIndex, g->ListCount() - 1);
        ItemIndex = 0;
        return true;
    }
    // The category and scale grids filled from Root.
    void FillNames(QTableWidget& Groups, QTableWidget& Lists) const
    {
        std::vector<std::string> names;
        for (int32_t i = 0; Root && i < Root->GroupCount(); ++i)
            names.push_back(Root->GetGroup(i).Name);
        FillScaleLibraryNames(Groups, names, GroupIndex, true);
        names.clear();
        if (TGroup* g = Group())
            for (int32_t i = 0; i < g->ListCount(); ++i)
                names.push_back(g->GetList(i).Name);
        FillScaleLibraryNames(Lists, names, ListIndex, true);
    }
};

}  // namespace vialtro
