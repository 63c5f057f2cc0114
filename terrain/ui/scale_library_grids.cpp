/*
 * Builds the name grids and tool buttons shared by the scale library dialogs, fills a grid with
 * names, finds a free name for a new entry and asks before deleting one. Names are read back from
 * the grid's cells, so the grid has to be filled before a unique name is looked for.
 */
#include "terrain/ui/scale_library_grids.h"

#include "core/message_box.h"
#include "core/translate.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

namespace vialtro {

namespace {

std::string AsciiLower(std::string Text)
{
    // Only the bytes A to Z change. Greek letters are multi-byte in UTF-8 and stay as they are, so
    // names differing only in Greek case count as different.
    for (char& c : Text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return Text;
}

}  // namespace

QTableWidget* ScaleLibraryGrid(QWidget* Parent, const char* Name, int Columns)
{
    auto* g = new QTableWidget(0, Columns, Parent);
    g->setObjectName(Name);
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->verticalHeader()->setDefaultSectionSize(20);
    return g;
}

QPushButton* ScaleLibraryTool(QWidget* Parent, const char* Name, const char* Caption)
{
    auto* b = new QPushButton(QString::fromStdString(TranslateText(Caption)), Parent);
    b->setObjectName(Name);
    return b;
}

void FillScaleLibraryNames(QTableWidget& G, const std::vector<std::string>& Names, int32_t Row, bool Editable)
{
    G.setRowCount(static_cast<int>(Names.size()));
    for (int i = 0; i < static_cast<int>(Names.size()); ++i) {
        auto* item = new QTableWidgetItem(QString::fromStdString(Names[static_cast<size_t>(i)]));
        if (!Editable)
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        G.setItem(i, 0, item);
    }
    // A row outside the grid, such as -1 for no selection, selects nothing here.
    if (Row >= 0 && Row < G.rowCount())
        G.selectRow(Row);
}

std::string UniqueScaleLibraryName(const QTableWidget& Grid, const std::string& Base)
{
    const auto taken = [&Grid](const std::string& Name) {
        for (int r = 0; r < Grid.rowCount(); ++r)
            if (const QTableWidgetItem* item = Grid.item(r, 0);
                item && AsciiLower(item->text().toStdString()) == AsciiLower(Name))
                return true;
        return false;
    };
    std::string name = Base;
    // With "Road" and "road (1)" in the grid, the base "road" is taken, then "road (1)" too, and
    // "road (2)" is returned.
    for (int n = 1; taken(name); ++n)
        name = Base + " (" + std::to_string(n) + ")";
    return name;
}

std::string TranslateScaleLibraryText(const char* Text) { return TranslateText(Text); }

bool ConfirmScaleLibraryDelete(const std::string& Question, const std::string& Name)
{
    return ShowCustomDialog(TranslateText("Επιβεβαίωση"), TranslateText(Question.c_str()) + " '" + Name + "'" +
                                                               TranslateText(";"),
                            TMsgKind::Confirmation, MsgButtons({TMsgButton::Yes, TMsgButton::No})) == mrYes;
}

}  // namespace vialtro
