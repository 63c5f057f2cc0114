/*
 * Lists the scene's objects in a table and lets the user rename, rebuild or remove the selected
 * one. The selection lives in T3dObjectIndex, and UpdateControls refills the rows and button
 * states from the scene after selections, renames, rebuilds and removals. A rename runs through
 * the name column's delegate: BeginRename stores the row and old name, CommitRename writes the new
 * one, and a StoredT3dObjectIndex of -1 means that no rename is open. Accepted changes pass
 * through ProjectChanged, which sets ForceSave; a rebuild or removal then also calls ChangeWorld
 * on the 3D view, if one is set.
 */
#include "view3d/dialogs/t3d_object_form.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "document/project.h"
#include "road/horiz.h"
#include "road/road.h"
#include "terrain/terrain.h"
#include "ui/workwindow/common_form.h"
#include "view3d/dialogs/t3d_update_form.h"
#include "view3d/scene/grx3d.h"
#include "view3d/scene/scene_objects.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace vialtro {

namespace {

QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }
QString Q(const std::string& S) { return QString::fromStdString(S); }

bool Blank(const QString& S) { return S.trimmed().isEmpty(); }

// The object at Index; none outside the list.
TT3dObject* ObjectAt(const TVialtro3d* Scene, int32_t Index)
{
    // Accepts a null scene and a stale or negative index, so callers have only the returned
    // pointer to test.
    return Scene && Index >= 0 && Index < Scene->Count() ? Scene->GetT3dObject(Index) : nullptr;
}

// The name column's editor tells the dialog when an edit starts and hands
// it the text when the edit is committed; the dialog decides the name.
class TNameDelegate final : public QStyledItemDelegate {
public:
    explicit TNameDelegate(TT3dObjectForm& AForm) : QStyledItemDelegate(&AForm), Form(AForm) {}
    QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        // Called before the editor exists, so Renaming() is already true for anything that
        // refreshes the table while the edit is open.
        Form.BeginRename(Index.row());
        return QStyledItemDelegate::createEditor(Parent, Option, Index);
    }
    void setModelData(QWidget* Editor, QAbstractItemModel* Model, const QModelIndex& Index) const override
    {
        auto* edit = qobject_cast<QLineEdit*>(Editor);
        // Without an open rename there is no stored row to write to, so a repeated commit is
        // ignored.
        if (!edit || !Form.Renaming())
            return;
        Form.CommitRename(edit->text());
        // CommitRename leaves either the accepted name or the one from before the edit in
        // StoredT3dObjectName, so blank text is replaced in the cell by the old name.
        Model->setData(Index, Q(Form.StoredT3dObjectName));
    }
    void destroyEditor(QWidget* Editor, const QModelIndex& Index) const override
    {
        QStyledItemDelegate::destroyEditor(Editor, Index);
        if (Form.Renaming()) {  // closed without a commit (Esc)
            // Cleared before UpdateControls, which leaves the buttons disabled and the current
            // cell alone for as long as Renaming() is true.
            Form.StoredT3dObjectIndex = -1;
            Form.UpdateControls();
        }
    }
    TT3dObjectForm& Form;
};

}  // namespace

TT3dObjectForm::TT3dObjectForm(QWidget* Owner) : QDialog(Owner)
{
    setObjectName("T3dObjectForm");
    setWindowTitle(Tr("Διαχείριση Αντικειμένων"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setSizeGripEnabled(true);
    ToolBar = new QToolBar(this);
    ToolBar->setObjectName("tbT3dObjects");
    ToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tbUpdate = ToolBar->addAction(style()->standardIcon(QStyle::SP_BrowserReload), Tr("Ενημέρωση"));
    tbUpdate->setObjectName("tbUpdate");
    tbDelete = ToolBar->addAction(style()->standardIcon(QStyle::SP_TrashIcon), Tr("Διαγραφή"));
    tbDelete->setObjectName("tbDelete");
    connect(tbUpdate, &QAction::triggered, this, [this] { tbUpdateClick(); });
    connect(tbDelete, &QAction::triggered, this, [this] { tbDeleteClick(); });

    sgT3dObjects = new QTableWidget(0, 4, this);
    sgT3dObjects->setObjectName("sgT3dObjects");
    sgT3dObjects->verticalHeader()->hide();
    sgT3dObjects->setHorizontalHeaderLabels({QString(), Tr("Όνομα"), Tr("Έδαφος"), Tr("Δρόμος")});
    sgT3dObjects->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    sgT3dObjects->horizontalHeader()->setStretchLastSection(true);
    sgT3dObjects->setWordWrap(false);
    sgT3dObjects->setColumnWidth(0, 32);
    sgT3dObjects->setColumnWidth(1, 240);
    sgT3dObjects->setColumnWidth(2, 160);
    sgT3dObjects->setSelectionMode(QAbstractItemView::SingleSelection);
    sgT3dObjects->setSelectionBehavior(QAbstractItemView::SelectItems);
    sgT3dObjects->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                  QAbstractItemView::AnyKeyPressed);
    // A view does not take ownership of its delegate; the dialog is the parent and deletes it.
    sgT3dObjects->setItemDelegateForColumn(1, new TNameDelegate(*this));
    // This signal also fires when code moves the current cell, which is why UpdateControls sets
    // FFilling and SelectCell blocks signals.
    connect(sgT3dObjects, &QTableWidget::currentCellChanged, this,
            [this](int Row, int Column, int, int) { SelectCell(Row, Column); });

    auto* all = new QVBoxLayout(this);
    all->setContentsMargins(0, 0, 0, 0);
    all->setSpacing(0);
    all->addWidget(ToolBar);
    all->addWidget(sgT3dObjects, 1);
    resize(720, 260);
}

TT3dObjectForm::~TT3dObjectForm()
{
    // An edit still open is dropped while the dialog is whole.
    StoredT3dObjectIndex = -1;
    // The delegate refers back to this dialog, so the table goes before the base classes delete
    // the remaining children. With the index at -1, destroyEditor has no reason to call
    // UpdateControls on a dialog being destroyed.
    delete sgT3dObjects;
}

TVialtro3d* TT3dObjectForm::Scene() const
{
    // Null without a project, and also when the project's scene is absent or of another class.
    return Project ? dynamic_cast<TVialtro3d*>(Project->Vialtro3d.get()) : nullptr;
}

std::string TT3dObjectForm::RoadNames(int32_t Index) const
{
    const TVialtro3d* scene = Scene();
    const TT3dObject* object = ObjectAt(scene, Index);
    if (!object || !object->CSectionListSet)
        return {};
    // Project is not null here, because an object was found and Scene() gives none without a
    // project. A missing plan turns every name into the placeholder.
    const auto* plan = dynamic_cast<const THoriz*>(Project->Horiz.get());
    std::string names;
    for (const auto& model : object->CSectionListSet->CSectionLists) {
        if (!names.empty())
            names += ", ";
        const TRoad* road = plan ? plan->RoadByRoadSetID(model->RoadSetId()) : nullptr;
        names += road ? road->Name() : "<?\?>";
    }
    return names;
}

void TT3dObjectForm::UpdateControls()
{
    const TVialtro3d* scene = Scene();
    const int32_t count = scene ? scene->Count() : 0;
    // Changing the row count or the current cell can emit currentCellChanged. With this flag on,
    // SelectCell ignores it and neither overwrites T3dObjectIndex nor calls back into this method.
    FFilling = true;
    sgT3dObjects->setRowCount(count);
    for (int32_t i = 0; i < count; ++i) {
        const TT3dObject* object = scene->GetT3dObject(i);
        const QString texts[4] = {QString::number(i + 1), Q(object->Name),
                                  object->Terrain ? Q(object->Terrain->Name) : QString(), Q(RoadNames(i))};
        for (int c = 0; c < 4; ++c) {
            // Rows that were already there keep their items and get new text; items are made only
            // for empty cells, and the table then owns them.
            QTableWidgetItem* item = sgT3dObjects->item(i, c);
            if (!item) {
                item = new QTableWidgetItem;
                sgT3dObjects->setItem(i, c, item);
            }
            item->setText(texts[c]);
            item->setFlags(c == 1 ? (Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable) : Qt::ItemIsEnabled);
        }
    }
    // Skipped during a rename, because moving the current cell can close the open editor.
    if (count > 0 && T3dObjectIndex >= 0 && T3dObjectIndex < count && !Renaming())
        sgT3dObjects->setCurrentCell(T3dObjectIndex, 1);
    FFilling = false;
    const TT3dObject* selected = ObjectAt(scene, T3dObjectIndex);
    // Both buttons need an object with roads, so one that has only a terrain can be renamed but
    // not rebuilt or removed here.
    const bool roads = selected && selected->HasRoads() && !Renaming();
    tbUpdate->setEnabled(roads);
    tbDelete->setEnabled(roads);
}

void TT3dObjectForm::SelectCell(int Row, int Column)
{
    if (FFilling || Row < 0)
        return;
    // The clicked row is not taken over: with object 1 selected, a click on the terrain cell of
    // row 3 returns to the name cell of row 1.
    if (Column != 1) {
        // Only the names can be selected.
        const QSignalBlocker quiet(sgT3dObjects);
        sgT3dObjects->setCurrentCell(T3dObjectIndex, 1);
        return;
    }
    // Set first, since UpdateControls places the current cell and chooses the button states from
    // this index.
    T3dObjectIndex = Row;
    UpdateControls();
}

void TT3dObjectForm::BeginRename(int Row)
{
    const TVialtro3d* scene = Scene();
    const TT3dObject* object = ObjectAt(scene, Row);
    if (!object)
        return;
    StoredT3dObjectName = object->Name;
    StoredT3dObjectIndex = Row;
    // The rename remembers its object by row, so a removal or rebuild must not shift the rows
    // before the commit.
    tbUpdate->setEnabled(false);
    tbDelete->setEnabled(false);
}

void TT3dObjectForm::CommitRename(const QString& Text)
{
    const int32_t index = StoredT3dObjectIndex;
    // Cleared before anything else, so that UpdateControls below enables the buttons again and the
    // delegate's destroyEditor finds no rename to cancel.
    StoredT3dObjectIndex = -1;
    TVialtro3d* scene = Scene();
    TT3dObject* object = ObjectAt(scene, index);
    // Unchanged text does not mark the project changed. Blankness is tested on trimmed text, but
    // the name is stored as typed, with any outer spaces.
    if (object && !Blank(Text) && Text.toStdString() != object->Name) {
        object->Name = Text.toStdString();
        StoredT3dObjectName = object->Name;
        // The project is marked in any case; the 3D window's controls are refreshed only if it
        // shows the renamed object.
        ProjectChanged(Grx && Grx->CurrentT3dObject() == object);
    }
    UpdateControls();
}

void TT3dObjectForm::ProjectChanged(bool WindowControls)
{
    if (Project)
        Project->ForceSave = true;
    if (WindowControls && ParentForm) {
        ParentForm->UpdateControls();
        if (ParentForm->Host)
            ParentForm->Host->UpdateMainMenu();
    }
}

void TT3dObjectForm::tbUpdateClick()
{
    TVialtro3d* scene = Scene();
    TT3dObject* object = ObjectAt(scene, T3dObjectIndex);
    if (!object || !object->HasRoads())
        return;
    // The ids are copied out before the update runs, and the object pointer is not used after it.
    // Only the road set of the first section list is passed on.
    const int32_t terrainId = object->TerrainId;
    const TRoadSetIds ids{object->CSectionListSet->GetCSectionList(0).RoadSetId()};
    std::string message;
    // A failed check shows its message and a false result from RunT3dUpdate shows nothing here;
    // both leave the project unmarked and the view as it was.
    if (!scene->ValidateRoads(ids, message)) {
        ShowMessageBoxEx(message, TMsgKind::Error, MsgButtons({TMsgButton::OK}));
    } else if (RunT3dUpdate(this, *scene, terrainId, ids)) {
        ProjectChanged(true);
        if (Grx)
            Grx->ChangeWorld();
    }
    UpdateControls();
}

void TT3dObjectForm::tbDeleteClick()
{
    TVialtro3d* scene = Scene();
    TT3dObject* object = ObjectAt(scene, T3dObjectIndex);
    if (!object)
        return;
    // The pointer is not used past this call. Removing index 2 of three objects leaves a count of
    // 2, so the index becomes 1; with an empty list the inner max keeps the upper bound at 0 and
    // the index becomes 0.
    scene->RemoveT3dObject(object);
    // The selection stays where it was, on the last object when the last
    // one went.
    T3dObjectIndex = std::clamp(T3dObjectIndex, 0, std::max(scene->Count() - 1, 0));
    ProjectChanged(true);
    UpdateControls();
    if (Grx)
        Grx->ChangeWorld();
}

}  // namespace vialtro
