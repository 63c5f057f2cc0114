/*
 * Runs a settings panel made of two trees, where the selection on the left decides what the right
 * one is filled with. UpdateControls refills the left tree, restores its selection and then goes
 * through TreeViewChange to rebuild the right tree. Each node's state index lives in its tree item
 * and serves as both picture and value, so ToggleNode changes the states first and then reads them
 * back to hand them to the derived panel. FInChange mutes TreeViewChange while the code itself
 * alters the trees, and FTreesAttached does the same between the docking and dragging hooks.
 */
#include "ui/quicksettings/quick_settings_form.h"

#include "core/my_ini_file.h"
#include "core/translate.h"
#include "ui/docking/dockable_window_manager.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace vialtro {

namespace {

// Both roles sit on column 0 of an item: StateRole holds the state index, ObjectRole the address
// of the node's TQuickSettingsObject as an integer. An item where neither was set reads as 0 and
// null.
constexpr int StateRole = Qt::UserRole;
constexpr int ObjectRole = Qt::UserRole + 1;

// Indexes 9 to 16 fold back onto looks 1 to 8 and only lose the enabled flag: 12 is drawn as look
// 4, a checked box, in the disabled colours. Index 0 leaves a plain square in the base colour.
QPixmap DrawStateImage(int32_t Index)
{
    QPixmap pm(16, 16);
    const QPalette pal = QApplication::palette();
    pm.fill(pal.color(QPalette::Base));
    QPainter p(&pm);
    const int32_t look = Index > 8 ? Index - 8 : Index;
    const bool enabled = Index <= 8;
    if (look == 1 || look == 2) {
        p.fillRect(QRect(5, 5, 6, 6), look == 1 ? QColor(0xC0, 0xC0, 0xC0) : QColor(0x00, 0x80, 0x00));
    } else if (look >= 3) {
        QStyleOptionButton o;
        o.rect = QRect(0, 0, 16, 16);
        o.palette = pal;
        o.state = enabled ? QStyle::State_Enabled : QStyle::State_None;
        if (!enabled)
            o.palette.setCurrentColorGroup(QPalette::Disabled);
        const bool radio = look >= 6;
        // Look 4 gives 4 - 3 = 1, a checked box; look 8 gives 8 - 6 = 2, a mixed radio. The style
        // flag for mixed is set for check boxes alone, so a mixed radio is drawn as not selected.
        const int32_t v = radio ? look - 6 : look - 3;  // 0 off, 1 on, 2 mixed
        if (v == 1)
            o.state |= QStyle::State_On;
        else if (v == 2 && !radio)
            o.state |= QStyle::State_NoChange;
        else
            o.state |= QStyle::State_Off;
        QApplication::style()->drawPrimitive(radio ? QStyle::PE_IndicatorRadioButton : QStyle::PE_IndicatorCheckBox, &o,
                                             &p);
    }
    return pm;
}

// Draws the extra words after a node's caption and passes the end of an
// edit to the form instead of the model.
class TQuickSettingsDelegate : public QStyledItemDelegate {
public:
    // The tree becomes the delegate's parent and deletes it. The tree in turn sits below the form,
    // so both references hold as long as the delegate is in use.
    TQuickSettingsDelegate(TQuickSettingsTreeView& Tree, TQuickSettingsForm& Form)
        : QStyledItemDelegate(&Tree), FTree(Tree), FForm(Form)
    {
    }

    // The caption's size and the coloured words drawn after it.
    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(Option, Index);
        const TQuickSettingsObject* o = FTree.ObjectOf(FTree.itemFromIndex(Index));
        if (!o || o->NodeType == ntHeading || o->ExtraText.empty())
            return s;
        const QFontMetrics fm(Option.font);
        // Starts with the same 3 pixel gap that paint leaves after the caption. The two methods
        // must split and measure the words alike, or ContentWidth, which rests on this size, comes
        // out wrong and the last words are cut off.
        int extra = 3;
        for (QString word : QString::fromStdString(o->ExtraText).split(' ', Qt::SkipEmptyParts)) {
            // A colour code takes eight characters, the two of "\c" and six hex digits, and isn't
            // drawn: "\c0000FFnew" is measured as "new". A shorter word starting with "\c" counts
            // as ordinary text.
            if (word.startsWith("\\c") && word.size() >= 8)
                word = word.mid(8);
            extra += fm.horizontalAdvance(word + ' ');
        }
        s.setWidth(s.width() + extra);
        return s;
    }

    void paint(QPainter* P, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        QStyledItemDelegate::paint(P, Option, Index);
        const TQuickSettingsObject* o = FTree.ObjectOf(FTree.itemFromIndex(Index));
        if (!o || o->NodeType == ntHeading || o->ExtraText.empty())
            return;
        QStyleOptionViewItem opt = Option;
        // The option handed to paint doesn't carry the caption yet; initStyleOption fills in the
        // text and font that the position of the extra words is worked out from.
        initStyleOption(&opt, Index);
        const QRect text = QApplication::style()->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget);
        const QFontMetrics fm(opt.font);
        int x = text.left() + fm.horizontalAdvance(opt.text) + 3;
        QColor color = opt.palette.color(QPalette::Text);
        // The painter is shared with the view, so the font and pen set here have to be undone
        // before it draws the next item.
        P->save();
        P->setFont(opt.font);
        const QString extra = QString::fromStdString(o->ExtraText);
        for (QString word : extra.split(' ', Qt::SkipEmptyParts)) {
            if (word.startsWith("\\c") && word.size() >= 8) {
                bool ok = false;
                // The digits run blue, green, red, so the lowest byte is red: "0000FF" gives
                // QColor(255, 0, 0). Digits that don't parse leave the colour as it was, though
                // the code is still cut off. A colour stays in force for the following words until
                // another code replaces it.
                const uint bgr = word.mid(2, 6).toUInt(&ok, 16);
                if (ok)
                    color = QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
                word = word.mid(8);
            }
            P->setPen(color);
            const QString w = " " + word;
            P->drawText(QRect(x, text.top(), 10000, text.height()), Qt::AlignLeft | Qt::AlignVCenter, w);
            x += fm.horizontalAdvance(w);
        }
        P->restore();
    }

    // The base version isn't called, so the item's text changes only if EditDone accepts the
    // input.
    void setModelData(QWidget* Editor, QAbstractItemModel*, const QModelIndex& Index) const override
    {
        if (auto* edit = qobject_cast<QLineEdit*>(Editor))
            FForm.EditDone(FTree.itemFromIndex(Index), edit->text());
    }

private:
    TQuickSettingsTreeView& FTree;
    TQuickSettingsForm& FForm;
};

bool IsToggleable(const TQuickSettingsObject* O) { return O && (O->NodeType == ntCheck || O->NodeType == ntRadio); }

}  // namespace

const std::vector<QPixmap>& QuickSettingsStateImages()
{
    // Drawn once, on the first call, which therefore needs a running QApplication. The images keep
    // the palette and style of that moment. The position in the vector is the state index, 0 to
    // 16.
    static const std::vector<QPixmap> images = [] {
        std::vector<QPixmap> v;
        for (int32_t i = 0; i <= 16; ++i)
            v.push_back(DrawStateImage(i));
        return v;
    }();
    return images;
}

// ---------------------------------------------------------------------------

TQuickSettingsObject& TQuickSettingsObject::NewHeading(const std::string& Caption, int32_t AId, int32_t AIndex,
                                                       int32_t ASubIndex)
{
    return TreeView->Add(this, Caption, ntHeading, AId, AIndex, ASubIndex);
}

TQuickSettingsObject& TQuickSettingsObject::NewCheck(const std::string& Caption, int32_t AId, int32_t AIndex,
                                                     int32_t ASubIndex)
{
    return TreeView->Add(this, Caption, ntCheck, AId, AIndex, ASubIndex);
}

TQuickSettingsObject& TQuickSettingsObject::NewRadio(const std::string& Caption, int32_t AId, int32_t AIndex,
                                                     int32_t ASubIndex)
{
    // Radios are numbered from 0 in the order they are added under one parent, so three in a row
    // get GroupIndex 0, 1 and 2. That number is what RadioStateImage compares with the stored
    // value, so the order of creation matters.
    TQuickSettingsObject& o = TreeView->Add(this, Caption, ntRadio, AId, AIndex, ASubIndex);
    o.GroupIndex = GroupCount++;
    return o;
}

TQuickSettingsObject& TQuickSettingsObject::NewEdit(const std::string& Caption, int32_t AId, int32_t AIndex,
                                                    int32_t ASubIndex)
{
    return TreeView->Add(this, Caption, ntEdit, AId, AIndex, ASubIndex);
}

void TQuickSettingsObject::SetGroupIndex(int32_t AGroupIndex)
{
    if (NodeType != ntRadio)
        throw EVialtroError("Not a radio button");
    GroupIndex = AGroupIndex;
    GroupCount = AGroupIndex + 1;
}

// ---------------------------------------------------------------------------

TQuickSettingsTreeView::TQuickSettingsTreeView(QWidget* Parent) : QTreeWidget(Parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setFrameShape(QFrame::NoFrame);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setIconSize(QSize(16, 16));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setIndentation(static_cast<int>(std::lround(16.0 * logicalDpiX() / 96.0)));
    // Rebuilds SelectionOrder in two steps: nodes that are still selected keep their places, then
    // newly selected ones follow in tree order. With C and A chosen in that order, a range that
    // adds B and D gives C, A, B, D.
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] {
        std::vector<QTreeWidgetItem*> order;
        for (QTreeWidgetItem* n : SelectionOrder)
            if (IsNodeSelected(n))
                order.push_back(n);
        for (QTreeWidgetItem* n : Nodes())
            if (IsNodeSelected(n) && std::find(order.begin(), order.end(), n) == order.end())
                order.push_back(n);
        SelectionOrder = std::move(order);
    });
}

void TQuickSettingsTreeView::Clear()
{
    // The order list goes first because clear() can trigger the selection handler, which walks
    // that list and must not meet pointers to deleted items. It is emptied again in case the
    // handler refilled it meanwhile. The objects go last, since the items hold their addresses.
    SelectionOrder.clear();
    clear();
    SelectionOrder.clear();
    Objects.clear();
}

// The pointer stays valid until Clear, which destroys the objects; code that needs a node's
// numbers beyond that has to copy them first.
TQuickSettingsObject* TQuickSettingsTreeView::ObjectOf(const QTreeWidgetItem* Item) const
{
    return Item ? reinterpret_cast<TQuickSettingsObject*>(Item->data(0, ObjectRole).value<quintptr>()) : nullptr;
}

// Creates the object and its tree item as a pair that point at each other. The tree's Objects list
// owns the object, and since each one is allocated separately, the returned reference survives
// later additions. A null Owner makes a top-level node.
TQuickSettingsObject& TQuickSettingsTreeView::Add(TQuickSettingsObject* Owner, const std::string& Caption, int32_t Type,
                                                  int32_t Id, int32_t Index, int32_t SubIndex)
{
    auto o = std::make_unique<TQuickSettingsObject>();
    o->Owner = Owner;
    o->TreeView = this;
    o->Id = Id;
    o->Index = Index;
    o->SubIndex = SubIndex;
    o->NodeType = Type;
    auto* item = Owner ? new QTreeWidgetItem(Owner->Node) : new QTreeWidgetItem(this);
    item->setText(0, QString::fromStdString(Caption));
    item->setData(0, ObjectRole, QVariant::fromValue(reinterpret_cast<quintptr>(o.get())));
    // Edit triggers are switched off for the whole tree, so a field opens only through editItem;
    // that call still needs this flag on the item.
    if (Type == ntEdit)
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    o->Node = item;
    Objects.push_back(std::move(o));
    return *Objects.back();
}

int32_t TQuickSettingsTreeView::StateIndex(const QTreeWidgetItem* Item)
{
    return Item ? Item->data(0, StateRole).toInt() : 0;
}

void TQuickSettingsTreeView::SetStateIndex(QTreeWidgetItem* Item, int32_t State)
{
    if (!Item)
        return;
    // The number is stored even when it lies outside 0 to 16; such a state just gets an empty
    // icon.
    Item->setData(0, StateRole, State);
    const auto& images = QuickSettingsStateImages();
    QIcon icon;
    if (State >= 0 && State < static_cast<int32_t>(images.size())) {
        icon.addPixmap(images[static_cast<size_t>(State)], QIcon::Normal);
        // Without a pixmap for the selected mode, the icon would derive a tinted one and the box
        // would change its look on selection.
        icon.addPixmap(images[static_cast<size_t>(State)], QIcon::Selected);
    }
    Item->setIcon(0, icon);
}

bool TQuickSettingsTreeView::IsNodeSelected(const QTreeWidgetItem* Item) const
{
    // The selection model decides: an item's own flag can lag behind it.
    return Item && selectionModel()->isSelected(indexFromItem(Item));
}

std::vector<QTreeWidgetItem*> TQuickSettingsTreeView::Nodes() const
{
    std::vector<QTreeWidgetItem*> nodes;
    // The iterator takes a non-const tree only; nothing is changed through it here.
    for (QTreeWidgetItemIterator it(const_cast<TQuickSettingsTreeView*>(this)); *it; ++it)
        nodes.push_back(*it);
    return nodes;
}

bool TQuickSettingsTreeView::OnStateImage(const QTreeWidgetItem* Item, const QPoint& P) const
{
    const QRect r = visualItemRect(Item);
    // The hit area is the icon plus 6 pixels: with a 16 pixel icon and a node starting at x = 40,
    // points from 40 to 61 count. The height is that of the whole row.
    return r.contains(P) && P.x() < r.left() + iconSize().width() + 6;
}

void TQuickSettingsTreeView::mousePressEvent(QMouseEvent* E)
{
    // The tree handles the press first, so the selection and the current item are already up to
    // date when OnMouseDown runs, and a rebuild of the right side caused by the press has been
    // done.
    QTreeWidget::mousePressEvent(E);
    if (OnMouseDown)
        OnMouseDown(E);
}

void TQuickSettingsTreeView::keyPressEvent(QKeyEvent* E)
{
    // A handler that returns true consumes the key; otherwise the tree treats it as usual.
    if (OnKeyPress && OnKeyPress(E))
        return;
    QTreeWidget::keyPressEvent(E);
}

// ---------------------------------------------------------------------------

TQuickSettingsForm::TQuickSettingsForm(QWidget* Parent) : TDockableForm(Parent)
{
    setObjectName("QuickSettingsForm");
    setWindowTitle("QuickSettingsForm");
    DockGroup = 2;
    DockGroupSet = {2};
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Splitter = new QSplitter(Qt::Horizontal, this);
    Splitter->setHandleWidth(static_cast<int>(std::lround(4.0 * logicalDpiX() / 96.0)));
    Splitter->setOpaqueResize(true);
    Splitter->setChildrenCollapsible(false);
    const auto makeTree = [&](const char* name) {
        auto* tree = new TQuickSettingsTreeView(Splitter);
        tree->setObjectName(name);
        tree->setItemDelegate(new TQuickSettingsDelegate(*tree, *this));
        // Qt calls slots in the order they were connected. The tree's constructor connected its
        // own handler earlier, so SelectionOrder is current by the time TreeViewChange reads it.
        connect(tree, &QTreeWidget::itemSelectionChanged, this, [this, tree] { TreeViewChange(*tree); });
        connect(tree, &QTreeWidget::itemDoubleClicked, this, [this, tree](QTreeWidgetItem* item) {
            const TQuickSettingsObject* o = tree->ObjectOf(item);
            if (o && o->NodeType != ntHeading)
                NodeActivated(o->Id, o->Index, o->SubIndex, o->GroupIndex);
        });
        tree->OnMouseDown = [this, tree](QMouseEvent* e) { TreeMouseDown(*tree, e); };
        return tree;
    };
    TreeViewL = makeTree("TreeViewL");
    TreeViewL->resize(249, TreeViewL->height());
    TreeViewR = makeTree("TreeViewR");
    TreeViewR->OnKeyPress = [this](QKeyEvent* e) {
        if (e->key() != Qt::Key_Space)
            return false;
        // The current node can be unselected, for instance after a Ctrl click; the space key then
        // does nothing. The key is consumed either way, so the tree doesn't apply its own meaning
        // of it.
        if (QTreeWidgetItem* item = TreeViewR->currentItem(); item && TreeViewR->IsNodeSelected(item))
            ToggleNode(*TreeViewR, item);
        return true;
    };
    Splitter->setSizes({249, 200});
    // Extra width goes to the right tree when the panel grows.
    Splitter->setStretchFactor(1, 1);
    layout->addWidget(Splitter);
    pnBlank = new QLabel(QString::fromStdString("<" + TranslateText("Χωρίς σύνδεση") + ">"), this);
    pnBlank->setAlignment(Qt::AlignCenter);
    layout->addWidget(pnBlank);
    // No settings are bound at first, so the placeholder shows until UpdateControls finds some.
    Splitter->hide();
}

TQuickSettingsForm::~TQuickSettingsForm() = default;

std::string TQuickSettingsForm::DataToText(int32_t, int32_t, int32_t, int32_t) { return {}; }

void TQuickSettingsForm::NodeActivated(int32_t, int32_t, int32_t, int32_t) {}

void TQuickSettingsForm::SettingsChanged()
{
    if (OnSettingsChanged)
        OnSettingsChanged(*this);
}

TQuickSettingsObject& TQuickSettingsForm::NewRootHeading(const std::string& Caption, int32_t Id, int32_t Index,
                                                         int32_t SubIndex)
{
    // CurrentTreeView must be set: the two regenerate methods point it at their tree just before
    // they call the derived panel's builder, which is where root nodes are meant to be added.
    return CurrentTreeView->Add(nullptr, Caption, ntHeading, Id, Index, SubIndex);
}

TQuickSettingsObject& TQuickSettingsForm::NewRootCheck(const std::string& Caption, int32_t Id, int32_t Index,
                                                       int32_t SubIndex)
{
    return CurrentTreeView->Add(nullptr, Caption, ntCheck, Id, Index, SubIndex);
}

void TQuickSettingsForm::UpdateControls()
{
    if (Settings) {
        pnBlank->hide();
        Splitter->show();
        RegenerateLeftSide();
    } else {
        Splitter->hide();
        pnBlank->show();
    }
}

// The result is in tree order, not in the order of selection, so its front is the topmost selected
// node.
std::vector<QTreeWidgetItem*> TQuickSettingsForm::SelectedLeft() const
{
    std::vector<QTreeWidgetItem*> sel;
    for (QTreeWidgetItem* n : TreeViewL->Nodes())
        if (TreeViewL->IsNodeSelected(n) && TreeViewL->ObjectOf(n))
            sel.push_back(n);
    return sel;
}

void TQuickSettingsForm::RegenerateLeftSide()
{
    CurrentTreeView = TreeViewL;
    // Copies of the numbers, because Clear destroys the objects they come from. The rebuilt nodes
    // are then matched to them by Id and Index.
    std::vector<TQuickSettingsObjectInfo> remembered;
    for (QTreeWidgetItem* n : SelectedLeft()) {
        const TQuickSettingsObject* o = TreeViewL->ObjectOf(n);
        remembered.push_back({o->Id, o->Index, o->SubIndex});
    }
    std::vector<QTreeWidgetItem*> reselect;
    {
        // The old value is put back rather than false, so a call made inside another muted stretch
        // doesn't end the muting early.
        const bool was = FInChange;
        FInChange = true;
        TreeViewL->Clear();
        DoRegenerateLeftSide();
        TreeViewL->expandAll();
        for (QTreeWidgetItem* n : TreeViewL->Nodes()) {
            const TQuickSettingsObject* o = TreeViewL->ObjectOf(n);
            for (const auto& r : remembered)
                if (r.Id == o->Id && r.Index == o->Index) {
                    reselect.push_back(n);
                    break;
                }
            TreeViewL->SetStateIndex(n, o->NodeType == ntHeading ? 1
                                        : o->NodeType == ntEdit  ? 2
                                                                 : DataToState(o->Id, o->Index, o->SubIndex, o->GroupIndex));
        }
        EnablingPass(*TreeViewL);
        FInChange = was;
    }
    // Falls back to the first category when none of the earlier ones exists any more, so that the
    // right side has something to show.
    if (reselect.empty() && TreeViewL->topLevelItemCount() > 0)
        reselect.push_back(TreeViewL->topLevelItem(0));
    {
        const bool was = FInChange;
        FInChange = true;
        for (size_t i = 0; i < reselect.size(); ++i) {
            // The first node replaces the selection and becomes current; the others are added to
            // it. All this is muted, so the right side is rebuilt once, by the call at the end,
            // and not for each node.
            if (i == 0)
                TreeViewL->setCurrentItem(reselect[i], 0, QItemSelectionModel::ClearAndSelect);
            else
                reselect[i]->setSelected(true);
        }
        FInChange = was;
    }
    TreeViewChange(*TreeViewL);
}

void TQuickSettingsForm::RegenerateRightSide()
{
    const std::vector<QTreeWidgetItem*> sel = SelectedLeft();
    // With nothing selected on the left, the right tree keeps its present nodes.
    if (sel.empty())
        return;
    QTreeWidgetItem* focused = TreeViewL->currentItem();
    // The nodes are built for one category even when several are selected: the current one if it
    // is selected, else the topmost. RefreshRightStates then merges the values of all selected
    // categories into those nodes.
    if (!focused || !TreeViewL->IsNodeSelected(focused) || !TreeViewL->ObjectOf(focused))
        focused = sel.front();
    const TQuickSettingsObject* f = TreeViewL->ObjectOf(focused);
    const bool was = FInChange;
    FInChange = true;
    CurrentTreeView = TreeViewR;
    // Set before the builder runs, so that a derived panel can consult it while adding nodes.
    MultipleItemsSelected = sel.size() > 1;
    TreeViewR->Clear();
    DoRegenerateRightSide(f->Id, f->Index);
    TreeViewR->expandAll();
    RefreshRightStates();
    FInChange = was;
    // The window is widened first, so that the splitter then divides the width that was gained.
    FitWindowToContents();
    FitSplitterToContents();
}

void TQuickSettingsForm::resizeEvent(QResizeEvent* E)
{
    TDockableForm::resizeEvent(E);
    FitSplitterToContents();
}

namespace {

// The width a tree needs to show its widest node.
int NeededTreeWidth(const TQuickSettingsTreeView& Tree)
{
    if (Tree.topLevelItemCount() == 0)
        return 0;
    // The content's width lays the nodes out, which sets the scroll range;
    // the bar itself shows only later.
    const int content = Tree.ContentWidth();
    const QScrollBar* bar = Tree.verticalScrollBar();
    const bool barShows = bar->isVisible() || bar->maximum() > bar->minimum();
    return content + 2 * Tree.frameWidth() + (barShows ? bar->sizeHint().width() : 0) + 4;
}

}  // namespace

int TQuickSettingsForm::ContentsWidth() const
{
    // The left column counts at least ten handle widths, even when empty. With a handle of 4, a
    // left need of 150 and a right need of 220, the sum is 150 + 4 + 220 = 374.
    return std::max(NeededTreeWidth(*TreeViewL), Splitter->handleWidth() * 10) + Splitter->handleWidth() +
           NeededTreeWidth(*TreeViewR);
}

void TQuickSettingsForm::FitWindowToContents()
{
    auto* floating = dynamic_cast<TDockableForm*>(window());
    if (!floating || !floating->Floating() || !floating->isVisible())
        return;
    // Adds what the window has around the panel: contents of 374 in a window of 300 whose panel is
    // 290 wide ask for 374 + 300 - 290 = 384. The window is only ever widened here, not narrowed.
    const int want = ContentsWidth() + floating->width() - width();
    if (floating->width() >= want)
        return;
    QRect frame = floating->geometry();
    frame.setWidth(want);
    floating->setGeometry(ClampFrameToScreens(frame));
}

void TQuickSettingsForm::FitSplitterToContents()
{
    if (!Splitter->isVisible())
        return;
    QList<int> sizes = Splitter->sizes();
    if (sizes.size() != 2 || sizes[0] <= 0)
        return;
    const auto need = [](const TQuickSettingsTreeView& tree) { return NeededTreeWidth(tree); };
    // Moves only as much as the right lacks and the left can spare. With sizes 249 and 200 and
    // needs of 210 and 260, the right lacks 60 but the left spares 39, so the result is 210 and
    // 239.
    const int shortR = need(*TreeViewR) - sizes[1];
    if (shortR <= 0)
        return;
    const int spareL = sizes[0] - std::max(need(*TreeViewL), Splitter->handleWidth() * 10);
    const int give = std::min(shortR, spareL);
    if (give <= 0)
        return;
    Splitter->setSizes({sizes[0] - give, sizes[1] + give});
}

void TQuickSettingsForm::RefreshRightStates()
{
    const std::vector<QTreeWidgetItem*> sel = SelectedLeft();
    for (QTreeWidgetItem* n : TreeViewR->Nodes()) {
        const TQuickSettingsObject* o = TreeViewR->ObjectOf(n);
        int32_t state = 0;
        if (o->NodeType == ntHeading) {
            state = 1;
        } else if (o->NodeType == ntEdit) {
            state = 2;
        } else if (sel.size() < 2) {
            state = DataToState(o->Id, o->Index, o->SubIndex, o->GroupIndex);
        } else {
            // With several categories selected, the node's own Index gives way to that of each
            // category in turn, so the same option is read once per category.
            state = DataToState(o->Id, TreeViewL->ObjectOf(sel[0])->Index, o->SubIndex, o->GroupIndex);
            for (size_t k = 1; k < sel.size(); ++k) {
                const int32_t s = DataToState(o->Id, TreeViewL->ObjectOf(sel[k])->Index, o->SubIndex, o->GroupIndex);
                if (s != state) {
                    // One difference settles it: check boxes reading 4, 4, 3 become 5, and radios
                    // that differ become 8. Other kinds of state keep the first value.
                    state = state == 3 || state == 4 ? 5 : state == 6 || state == 7 ? 8 : state;
                    break;
                }
            }
        }
        TreeViewR->SetStateIndex(n, state);
        if (o->NodeType != ntHeading)
            n->setToolTip(0, QString::fromStdString(DataToText(o->Id, o->Index, o->SubIndex, o->GroupIndex)));
    }
    EnablingPass(*TreeViewR);
}

// Makes each child usable or not according to its parent. A heading, a checked box or a selected
// radio enables its children; everything else, mixed states included, disables them. Adding or
// taking away 8 keeps the value, so a checked child goes from 4 to 12 and back to 4.
void TQuickSettingsForm::EnablingPass(TQuickSettingsTreeView& Tree)
{
    // Parents come before their children, so one pass reaches all depths: below an unchecked box a
    // checked child becomes 12, and as 12 isn't an enabling state, its own children are disabled
    // too.
    for (QTreeWidgetItem* n : Tree.Nodes()) {
        QTreeWidgetItem* parent = n->parent();
        if (!parent)
            continue;
        const int32_t ps = TQuickSettingsTreeView::StateIndex(parent);
        const int32_t s = TQuickSettingsTreeView::StateIndex(n);
        if (ps == 1 || ps == 4 || ps == 7) {
            if (s > 8)
                Tree.SetStateIndex(n, s - 8);
        } else if (s <= 8) {
            Tree.SetStateIndex(n, s + 8);
        }
    }
    Tree.viewport()->update();
}

void TQuickSettingsForm::TreeViewChange(TQuickSettingsTreeView& Tree)
{
    if (FInChange || !FTreesAttached)
        return;
    FInChange = true;
    // A multiple selection holds nodes of one kind only.
    const std::vector<QTreeWidgetItem*> sel = Tree.SelectionOrder;
    if (sel.size() > 1)
        if (const TQuickSettingsObject* first = Tree.ObjectOf(sel.front()))
            for (QTreeWidgetItem* n : sel)
                if (const TQuickSettingsObject* o = Tree.ObjectOf(n); o && o->Id != first->Id)
                    n->setSelected(false);
    FInChange = false;
    if (&Tree == TreeViewL)
        RegenerateRightSide();
}

void TQuickSettingsForm::ToggleNode(TQuickSettingsTreeView& Tree, QTreeWidgetItem* Item)
{
    if (!Item)
        return;
    // A Ctrl click on the state image may just have deselected the node; it is selected again so
    // that the toggle applies to it.
    if (!Tree.IsNodeSelected(Item)) {
        Tree.setCurrentItem(Item);
    }
    const int32_t s = TQuickSettingsTreeView::StateIndex(Item);
    std::vector<QTreeWidgetItem*> selected;
    for (QTreeWidgetItem* n : Tree.Nodes())
        if (Tree.IsNodeSelected(n))
            selected.push_back(n);
    // The clicked node decides the new state for the whole selection: unchecked or mixed goes to
    // 4, checked to 3, an unselected or mixed radio to 7. A radio already at 7 leaves the states
    // alone but is still written and reported. Headings, edit fields and disabled nodes end the
    // call.
    int32_t to = -1;
    if (s == 3 || s == 5)
        to = 4;
    else if (s == 4)
        to = 3;
    else if (s == 6 || s == 8)
        to = 7;
    else if (s != 7)
        return;
    if (to >= 0) {
        for (QTreeWidgetItem* n : selected)
            Tree.SetStateIndex(n, to);
        EnablingPass(Tree);
    }
    const std::vector<QTreeWidgetItem*> left = SelectedLeft();
    for (QTreeWidgetItem* n : selected) {
        const TQuickSettingsObject* o = Tree.ObjectOf(n);
        if (!IsToggleable(o))
            continue;
        const int32_t state = TQuickSettingsTreeView::StateIndex(n);
        // A toggle on the right with several categories selected is written to each of them: one
        // node and three categories make three StateToData calls, each with that category's Index.
        if (&Tree == TreeViewR && left.size() > 1) {
            for (QTreeWidgetItem* l : left)
                StateToData(o->Id, state, TreeViewL->ObjectOf(l)->Index, o->SubIndex, o->GroupIndex);
        } else {
            StateToData(o->Id, state, o->Index, o->SubIndex, o->GroupIndex);
        }
    }
    const bool was = FInChange;
    FInChange = true;
    // Reads the states back from the settings. Until then the radio chosen before still shows 7
    // beside the new one, and nodes that depend on the change show old values.
    RefreshRightStates();
    FInChange = was;
    SettingsChanged();
}

void TQuickSettingsForm::EditDone(QTreeWidgetItem* Item, const QString& Text)
{
    const TQuickSettingsObject* o = TreeViewR->ObjectOf(Item);
    if (!o || o->NodeType != ntEdit)
        return;
    // from_chars skips no leading blanks, hence the trimming. It also ignores the locale: "2.5" is
    // taken, while "2,5" stops at the comma and is refused because the whole text must be used up.
    // "inf" parses but fails the finite check.
    const std::string t = Text.trimmed().toStdString();
    double v = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v))
        return;  // the node keeps its text
    // The node shows the same normalised text that goes to the settings, not what was typed.
    const std::string text = IniRealText(v);
    Item->setText(0, QString::fromStdString(text));
    TextToData(o->Id, o->Index, o->SubIndex, o->GroupIndex, text);
    SettingsChanged();
}

void TQuickSettingsForm::TreeMouseDown(TQuickSettingsTreeView& Tree, QMouseEvent* E)
{
    const QPoint p = E->pos();
    QTreeWidgetItem* item = Tree.itemAt(p);
    if (!item) {
        Tree.clearSelection();
        return;
    }
    // Comes before the other cases, so a click on the box of a multiple selection toggles all its
    // nodes instead of reducing the selection to one.
    if (Tree.OnStateImage(item, p)) {
        ToggleNode(Tree, item);
        return;
    }
    const TQuickSettingsObject* o = Tree.ObjectOf(item);
    if (&Tree == TreeViewR && o && o->NodeType == ntEdit) {
        Tree.editItem(item, 0);
        return;
    }
    // A plain press on a node that is already selected can leave the others selected; this reduces
    // the selection to the pressed node. With Shift or Ctrl held the selection stays as the tree
    // made it.
    if (Tree.selectedItems().size() > 1 && !(E->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))) {
        QTreeWidgetItem* focused = Tree.currentItem();
        Tree.setCurrentItem(focused, 0, QItemSelectionModel::ClearAndSelect);
    }
}

void TQuickSettingsForm::keyPressEvent(QKeyEvent* E)
{
    // Escape closes the panel's own floating window (the host a work
    // window's panel shows in, or the panel itself when it floats alone).
    if (E->key() == Qt::Key_Escape) {
        // In a docked panel the test fails and Escape goes on to the base class.
        if (auto* floating = dynamic_cast<TDockableForm*>(window()); floating && floating->Floating()) {
            floating->close();
            // No window manager hands the keyboard on: the window the panel
            // came from takes it, so that its keys (F2 again) work at once.
            if (QWidget* back = ReturnFocusTo) {
                // The window is activated first, because a widget gets the keyboard only in the
                // active window. ReturnFocusTo reads null once its widget has been destroyed, and
                // this step is then left out.
                back->window()->activateWindow();
                back->setFocus(Qt::OtherFocusReason);
            }
            return;
        }
    }
    TDockableForm::keyPressEvent(E);
}

}  // namespace vialtro
