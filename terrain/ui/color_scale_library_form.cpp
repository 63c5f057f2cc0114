/*
 * Edits a colour scale library through a working copy held in ListOfColorsRoot, with three indices
 * naming the selected category, scale and colour. A grid selection moves these indices, and a
 * button handler changes the copy. Both then lead to Refresh, which refills the grids from the
 * copy and ends in UpdateButtons; picking a colour row needs only the latter. FRefreshing mutes
 * the grid signals during a refill. ImportLists loads the library into the copy and ExportLists
 * writes it back; neither is called from here, so the caller imports first and exports once the
 * dialog was accepted.
 */
#include "terrain/ui/color_scale_library_form.h"

#include "core/translate.h"
#include "terrain/scale_libraries.h"
#include "terrain/ui/scale_library_grids.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vialtro {

namespace {

QString Tx(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

// The clamp comes first so that a component outside 0..1 cannot spill into the neighbouring byte
// once SwatchRgb shifts it. Rounding is to nearest, halves upward: 0.5 * 255 = 127.5 gives 128.
uint32_t Channel(double V) { return static_cast<uint32_t>(std::lround(std::clamp(V, 0.0, 1.0) * 255)); }

}  // namespace

uint32_t SwatchRgb(const polyra::vcTColor3& Color)
{
    // The components {1, 0.5, 0} give 255, 128 and 0, packed as 0xFF8000; the top byte stays zero.
    return Channel(Color.R) << 16 | Channel(Color.G) << 8 | Channel(Color.B);
}

polyra::vcTColor3 SwatchColor(uint32_t Rgb)
{
    // Each byte survives the way back through SwatchRgb, as b / 255 * 255 rounds to b again. The
    // other direction is not exact: 0.5 is shown as 128 and would return as about 0.502.
    return polyra::vcTColor3{((Rgb >> 16) & 0xFF) / 255.0, ((Rgb >> 8) & 0xFF) / 255.0, (Rgb & 0xFF) / 255.0};
}

void TColorSwatchDelegate::paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const
{
    const bool selected = Option.state & QStyle::State_Selected;
    if (selected)
        Painter->fillRect(Option.rect, Option.palette.highlight());
    // The highlight is painted under the swatch, so a selected row keeps a thin frame of it around
    // a nearly full-width colour. A one-pixel outline from drawRect reaches one pixel beyond the
    // rectangle at the right and bottom, hence the extra 1 there: a cell 100 wide with Inset 16
    // gives a rectangle of 67, drawn 68 wide, with 16 free on both sides.
    const int side = selected ? 1 : Inset;
    const QRect r = Option.rect.adjusted(side, 1, -side - 1, -2);
    Painter->setPen(Qt::black);
    // fromRgb ignores the alpha byte, so the stored value without one still paints opaque.
    Painter->setBrush(QColor::fromRgb(Index.data(Qt::UserRole).toUInt()));
    Painter->drawRect(r);
}

void FillColorGrid(QTableWidget& Grid, const TListOfColors* List, int32_t Selected)
{
    // A null list counts as empty and clears the grid, which is how a selection without a scale is
    // shown.
    const int count = List ? List->Count() : 0;
    Grid.setRowCount(count);
    for (int i = 0; i < count; ++i) {
        // setItem hands the item to the grid, which deletes the one it replaces, so nothing is
        // freed here.
        auto* item = new QTableWidgetItem;
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        item->setData(Qt::UserRole, SwatchRgb(List->GetColor(i)));
        Grid.setItem(i, 0, item);
    }
    if (Selected >= 0 && Selected < count)
        Grid.selectRow(Selected);
    Grid.viewport()->update();
}

bool PickColorInDialog(QWidget* Parent, polyra::vcTColor3& Color)
{
    // An invalid colour is the dialog's sign of Cancel; Color is then left as the caller had it.
    const QColor c = QColorDialog::getColor(QColor(), Parent);
    if (!c.isValid())
        return false;
    Color = SwatchColor(c.rgb() & 0xFFFFFFu);
    return true;
}

TColorScaleLibraryForm::TColorScaleLibraryForm(QWidget* Parent)
    : QDialog(Parent)
{
    setObjectName("ColorScaleLibraryForm");
    setWindowTitle(Tx("Χρωματικές Κλίμακες"));
    sgListOfColorsGroups = ScaleLibraryGrid(this, "sgListOfColorsGroups", 1);
    sgListsOfColors = ScaleLibraryGrid(this, "sgListsOfColors", 1);
    dgListOfColors = ScaleLibraryGrid(this, "dgListOfColors", 1);
    dgListOfColors->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // setItemDelegate takes no ownership, so the grid is made the delegate's parent to have it
    // deleted along with it.
    dgListOfColors->setItemDelegate(new TColorSwatchDelegate(dgListOfColors));
    for (QTableWidget* g : {sgListOfColorsGroups, sgListsOfColors, dgListOfColors}) {
        g->horizontalHeader()->setStretchLastSection(true);
        g->setMinimumSize(136, 220);
    }
    bnNewGroup = ScaleLibraryTool(this, "bnNewGroup", "Νέα κατηγορία");
    bnCopyGroup = ScaleLibraryTool(this, "bnCopyGroup", "Αντιγραφή κατηγορίας");
    bnDeleteGroup = ScaleLibraryTool(this, "bnDeleteGroup", "Διαγραφή κατηγορίας");
    bnNewList = ScaleLibraryTool(this, "bnNewList", "Νέα κλίμακα");
    bnCopyList = ScaleLibraryTool(this, "bnCopyList", "Αντιγραφή κλίμακας");
    bnDeleteList = ScaleLibraryTool(this, "bnDeleteList", "Διαγραφή κλίμακας");
    bnInsertColor = ScaleLibraryTool(this, "bnInsertColor", "Εισαγωγή νέου χρώματος");
    bnDeleteColor = ScaleLibraryTool(this, "bnDeleteColor", "Διαγραφή χρώματος");
    bnMoveUp = ScaleLibraryTool(this, "bnMoveUp", "Μετακίνηση προς την αρχή");
    bnMoveDown = ScaleLibraryTool(this, "bnMoveDown", "Μετακίνηση προς το τέλος");
    bnReverse = ScaleLibraryTool(this, "bnReverse", "Αντιστροφή κλίμακας");
    // The stretch at the end takes the spare height, keeping the buttons of a column together at
    // its top.
    const auto column = [](std::initializer_list<QWidget*> Items) {
        auto* c = new QVBoxLayout;
        for (QWidget* w : Items)
            c->addWidget(w);
        c->addStretch(1);
        return c;
    };
    auto* grids = new QGridLayout;
    grids->addWidget(sgListOfColorsGroups, 0, 0);
    grids->addWidget(sgListsOfColors, 0, 1);
    grids->addWidget(dgListOfColors, 0, 2);
    grids->addLayout(column({bnNewGroup, bnCopyGroup, bnDeleteGroup}), 1, 0);
    grids->addLayout(column({bnNewList, bnCopyList, bnDeleteList}), 1, 1);
    grids->addLayout(column({bnInsertColor, bnDeleteColor, bnMoveUp, bnMoveDown, bnReverse}), 1, 2);
    bnOk = ScaleLibraryTool(this, "bnOk", "Εντάξει");
    bnCancel = ScaleLibraryTool(this, "bnCancel", "Άκυρο");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(bnOk);
    buttons->addWidget(bnCancel);
    auto* box = new QVBoxLayout(this);
    box->addLayout(grids, 1);
    box->addLayout(buttons);

    connect(bnNewGroup, &QPushButton::clicked, this, [this] { NewGroupClick(); });
    connect(bnCopyGroup, &QPushButton::clicked, this, [this] { CopyGroupClick(); });
    connect(bnDeleteGroup, &QPushButton::clicked, this, [this] { DeleteGroupClick(); });
    connect(bnNewList, &QPushButton::clicked, this, [this] { NewListClick(); });
    connect(bnCopyList, &QPushButton::clicked, this, [this] { CopyListClick(); });
    connect(bnDeleteList, &QPushButton::clicked, this, [this] { DeleteListClick(); });
    connect(bnInsertColor, &QPushButton::clicked, this, [this] { InsertColorClick(); });
    connect(bnDeleteColor, &QPushButton::clicked, this, [this] { DeleteColorClick(); });
    connect(bnMoveUp, &QPushButton::clicked, this, [this] { MoveColorClick(-1); });
    connect(bnMoveDown, &QPushButton::clicked, this, [this] { MoveColorClick(1); });
    connect(bnReverse, &QPushButton::clicked, this, [this] { ReverseClick(); });
    // The clicked cell is not passed on: ColorDoubleClick works on ColorIndex, which the selection
    // handler below keeps in step with the grid.
    connect(dgListOfColors, &QTableWidget::cellDoubleClicked, this, [this] { ColorDoubleClick(); });
    connect(bnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(bnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The old scale and colour indices belong to the category just left, so both restart at 0:
    // going from category 0, scale 3 to category 1 gives 1, 0, 0. An empty selection keeps the
    // indices as they are.
    connect(sgListOfColorsGroups, &QTableWidget::itemSelectionChanged, this, [this] {
        if (FRefreshing || sgListOfColorsGroups->selectedItems().isEmpty())
            return;
        ListOfColorsGroupIndex = sgListOfColorsGroups->selectedItems().front()->row();
        ListOfColorsIndex = ColorIndex = 0;
        Refresh();
    });
    connect(sgListsOfColors, &QTableWidget::itemSelectionChanged, this, [this] {
        if (FRefreshing || sgListsOfColors->selectedItems().isEmpty())
            return;
        ListOfColorsIndex = sgListsOfColors->selectedItems().front()->row();
        ColorIndex = 0;
        Refresh();
    });
    // No grid's contents depend on ColorIndex, so the buttons are updated without a refill.
    connect(dgListOfColors, &QTableWidget::itemSelectionChanged, this, [this] {
        if (FRefreshing || dgListOfColors->selectedItems().isEmpty())
            return;
        ColorIndex = dgListOfColors->selectedItems().front()->row();
        UpdateButtons();
    });
    // A changed name renames; an empty one leaves the name.
    connect(sgListOfColorsGroups, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* Item) {
        // itemChanged fires for changes made by code as well as by typing; without the FRefreshing
        // test a refill would be taken for renaming.
        if (FRefreshing || Item->text().isEmpty() || Item->row() >= ListOfColorsRoot->GroupCount())
            return;
        ListOfColorsRoot->GetGroup(Item->row()).Name = Item->text().toStdString();
    });
    connect(sgListsOfColors, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* Item) {
        TListOfColorsGroup* g = SelectedGroup();
        if (FRefreshing || !g || Item->text().isEmpty() || Item->row() >= g->ListCount())
            return;
        g->GetList(Item->row()).Name = Item->text().toStdString();
    });
    // Kept as a replaceable function so that a caller can supply a colour without opening the
    // dialog.
    PickColor = [this](polyra::vcTColor3& Color) { return PickColorInDialog(this, Color); };
    ListOfColorsRoot = std::make_unique<TListOfColorsGroup>();
    Refresh();
}

void TColorScaleLibraryForm::ImportLists()
{
    // A new root drops all earlier edits, and pointers taken from SelectedGroup or
    // GetSelectedScale before this call no longer hold. Without a library the new root stays as
    // constructed.
    ListOfColorsRoot = std::make_unique<TListOfColorsGroup>();
    if (ColorScaleLibrary)
        ListOfColorsRoot->CopyFrom(*ColorScaleLibrary, false);
    ListOfColorsGroupIndex = ListOfColorsIndex = ColorIndex = 0;
    Refresh();
}

void TColorScaleLibraryForm::ExportLists() const
{
    if (ListOfColorsRoot)
        ReplaceColorScaleLibrary(*ListOfColorsRoot);
}

TListOfColorsGroup* TColorScaleLibraryForm::SelectedGroup() const
{
    return Selection().Group();
}

TListOfColors* TColorScaleLibraryForm::GetSelectedScale() const
{
    return Selection().List();
}

TScaleLibrarySelection<TListOfColors> TColorScaleLibraryForm::Selection() const
{
    // The selection's operations may move the three indices, while this method is const so that
    // the const getters can use it; the cast gives them writable indices.
    auto* self = const_cast<TColorScaleLibraryForm*>(this);
    // The callback puts one white colour into the list it is given, in keeping with
    // DeleteColorClick, which never removes the last colour.
    return {ListOfColorsRoot.get(), self->ListOfColorsGroupIndex, self->ListOfColorsIndex, self->ColorIndex,
            [](TListOfColors& List) { List.Append(polyra::vcTColor3{1, 1, 1}); }};
}

void TColorScaleLibraryForm::NewGroupClick()
{
    // The category and scale handlers share this pattern: the selection object works on the copy,
    // and the grids are refilled only when it reports true.
    if (Selection().NewGroup(*sgListOfColorsGroups))
        Refresh();
}

void TColorScaleLibraryForm::CopyGroupClick()
{
    if (Selection().CopyGroup(*sgListOfColorsGroups))
        Refresh();
}

void TColorScaleLibraryForm::DeleteGroupClick()
{
    if (Selection().DeleteGroup())
        Refresh();
}

void TColorScaleLibraryForm::NewListClick()
{
    if (Selection().NewList(*sgListsOfColors))
        Refresh();
}

void TColorScaleLibraryForm::CopyListClick()
{
    if (Selection().CopyList(*sgListsOfColors))
        Refresh();
}

void TColorScaleLibraryForm::DeleteListClick()
{
    if (Selection().DeleteList())
        Refresh();
}

void TColorScaleLibraryForm::InsertColorClick()
{
    TListOfColors* list = GetSelectedScale();
    if (!list || list->System)
        return;
    // The grey goes to the end of the scale, not to the selected row, and ColorIndex stays where
    // it was.
    list->Append(polyra::vcTColor3{0.5, 0.5, 0.5});
    Refresh();
}

void TColorScaleLibraryForm::DeleteColorClick()
{
    TListOfColors* list = GetSelectedScale();
    // A scale keeps at least one colour, so deletion needs two or more.
    if (!list || list->System || list->Count() < 2 || ColorIndex < 0 || ColorIndex >= list->Count())
        return;
    list->Delete(ColorIndex);
    // Deleting the last of four colours moves index 3 to 2; deleting index 1 keeps 1, which now
    // names the colour that followed.
    ColorIndex = std::min(ColorIndex, list->Count() - 1);
    Refresh();
}

void TColorScaleLibraryForm::MoveColorClick(int Step)
{
    TListOfColors* list = GetSelectedScale();
    const int32_t to = ColorIndex + Step;
    // A move past either end is refused, not wrapped: index 0 with Step -1 gives -1 and nothing
    // happens.
    if (!list || list->System || ColorIndex < 0 || to < 0 || to >= list->Count())
        return;
    list->Exchange(ColorIndex, to);
    // The selection follows the moved colour, so repeated clicks carry the same one along.
    ColorIndex = to;
    Refresh();
}

void TColorScaleLibraryForm::ReverseClick()
{
    TListOfColors* list = GetSelectedScale();
    if (!list || list->System || list->Count() < 2)
        return;
    // Pairs are swapped from both ends inwards; of five colours 0 and 4, then 1 and 3 change
    // places, and 2 stays.
    for (int32_t i = 0, j = list->Count() - 1; i < j; ++i, --j)
        list->Exchange(i, j);
    // Keeps the same colour selected at its mirrored place: index 1 of five becomes 3.
    ColorIndex = list->Count() - 1 - ColorIndex;
    Refresh();
}

// Offered on built-in scales too: only the colour's value changes.
void TColorScaleLibraryForm::ColorDoubleClick()
{
    TListOfColors* list = GetSelectedScale();
    polyra::vcTColor3 c{};
    // PickColor stands last in the condition, so the dialog opens only when there is a colour to
    // replace, and a cancelled choice changes nothing.
    if (!list || ColorIndex < 0 || ColorIndex >= list->Count() || !PickColor || !PickColor(c))
        return;
    list->SetColor(ColorIndex, c);
    Refresh();
}

void TColorScaleLibraryForm::Refresh()
{
    // Filling and selecting rows raise the same signals as the user does. Without the flag a
    // selection set here would call Refresh again from within itself.
    FRefreshing = true;
    Selection().FillNames(*sgListOfColorsGroups, *sgListsOfColors);
    FillColorGrid(*dgListOfColors, GetSelectedScale(), ColorIndex);
    FRefreshing = false;
    UpdateButtons();
}

void TColorScaleLibraryForm::UpdateButtons()
{
    const TListOfColorsGroup* g = SelectedGroup();
    const TListOfColors* list = GetSelectedScale();
    const bool editable = list && !list->System;
    bnDeleteGroup->setEnabled(g && !g->System && ListOfColorsRoot->GroupCount() > 1);
    // g needs no test of its own, as a selected scale implies a selected category. The last scale,
    // like the last category above, cannot be deleted.
    bnDeleteList->setEnabled(list && !list->System && g->ListCount() > 1);
    bnInsertColor->setEnabled(editable);
    bnDeleteColor->setEnabled(editable && list->Count() > 1);
    bnMoveUp->setEnabled(editable && ColorIndex > 0);
    bnMoveDown->setEnabled(editable && ColorIndex < list->Count() - 1);
    bnReverse->setEnabled(editable && list->Count() > 1);
}

}  // namespace vialtro
