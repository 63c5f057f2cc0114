/*
 * Shows the inside of a font manager in a dialog: its states, its three caches and the fonts,
 * glyphs and atlases they hold. The constructor lays out the widgets, and BuildHierarchy then
 * fills a tree whose nodes carry the address and kind of the live object they stand for.
 * SelectionChanged turns these back into a pointer, sends the cache figures to UpdateCache and
 * collects glyph bitmaps that RenderAlphaMaps draws. Labels, grids and bars are not kept in fields
 * but found again by object name. The constructor pushes a state on each cache and the destructor
 * pops it, so the manager must outlive the form.
 */
#include "ui/font_manager_form.h"

#include "engine/application.h"
#include "engine/cache.h"
#include "engine/context.h"
#include "engine/control.h"
#include "engine/font_manager.h"
#include "engine/immediate_2d.h"
#include "engine/qt/polyra_control.h"
#include "engine/state.h"
#include "engine/state_stack.h"
#include "engine/surface.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QFormLayout>
#include <QMenuBar>
#include <QProgressBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

using namespace polyra;

namespace vialtro {

namespace {

// The kind stored beside an address tells SelectionChanged which type to cast it to, so a node
// marked with the wrong kind would be read as the wrong type. ntCacheWay covers a cache's whole
// storage as well as a single font or row within it.
enum TNodeType { ntCacheWay, ntCache, ntCharacter, ntCharacterCell, ntCharacterSurface, ntFont };

// Node stores its image number under UserRole + 2, so a further role has to start at UserRole + 3.
constexpr int DataRole = Qt::UserRole;
constexpr int TypeRole = Qt::UserRole + 1;

QString Bool(bool V) { return V ? "True" : "False"; }
QString Num(int64_t V) { return QString::number(V); }
// Two decimals: a gamma of 1 / 2.4 reads "0.42".
QString Gamma(double V) { return QString::asprintf("%1.2f", V); }
QString Vector(const vcTVector2i& V) { return QString::asprintf("<%d, %d>", V.X, V.Y); }
QString Vector(const vcTVector2& V) { return QString::asprintf("<%f, %f>", V.X, V.Y); }
QString Matrix(const vcTMatrix2& M)
{
    return QString::asprintf("[%f, %f, %f, %f]", M[0][0], M[0][1], M[1][0], M[1][1]);
}
// A capacity of 0 is shown as a dash; UpdateCache likewise hides the bar of such a capacity.
QString Capacity(int32_t V) { return V == 0 ? QString("-") : Num(V); }
// Taking doubles keeps integer counters from being divided as integers: 1 and 3 give "0.33", not
// 0. A zero divisor gives a dash, so callers need no check of their own for it.
QString Ratio(double A, double B) { return B == 0 ? QString("-") : QString::asprintf("%3.2f", A / B); }

// The enum value is the index into the texts, here and in Replacement, Antialiasing and Format,
// with no range check. The texts must stay in enum order, and a value added to an enum needs its
// text at the same position. The tree shows the doubled ampersands of these texts as they stand.
QString OnMiss(vcTCacheOperationOnMiss V)
{
    static const char* const texts[] = {"Return nil", "Compose && Store", "Compose && Discard"};
    return texts[V];
}
// Anything other than vcmpFirstMatch reads as "Best match", so a third policy would need its own
// case.
QString Matching(vcTCacheMatchingPolicy V) { return V == vcmpFirstMatch ? "First match" : "Best match"; }
QString Replacement(vcTCacheReplacementPolicy V)
{
    static const char* const texts[] = {"Replace LRU", "Replace LRU (Pseudo)", "Replace Prioritized LRU",
                                        "Replace Prioritized LRU (Pseudo)"};
    return texts[V];
}
// Bold and italics together give "[vcfsBold, vcfsItalics]"; an empty set gives "[]".
QString Styles(vcTFontStyles S)
{
    QStringList names;
    if (S.Contains(vcfsBold))
        names << "vcfsBold";
    if (S.Contains(vcfsItalics))
        names << "vcfsItalics";
    return "[" + names.join(", ") + "]";
}
QString Antialiasing(vcTFontAntialiasing A)
{
    static const char* const texts[] = {"vcfaNone", "vcfaSuperSampling2x2", "vcfaSuperSampling4x4",
                                        "vcfaSuperSampling8x8"};
    return texts[A];
}
QString Format(vcTCharacterFormat F)
{
    static const char* const texts[] = {"vccfAlpha1", "vccfAlpha8", "vccfAlpha8Color24"};
    return texts[F];
}

// The new item belongs to Parent and is deleted with it. It is enabled but not selectable until
// SetData attaches an object. The image number is only stored as item data, and a negative one
// leaves that role unset.
QTreeWidgetItem* Node(QTreeWidgetItem* Parent, const QString& Text, int Image = -1)
{
    auto* item = new QTreeWidgetItem(Parent, {Text});
    item->setFlags(Qt::ItemIsEnabled);
    if (Image >= 0)
        item->setData(0, Qt::UserRole + 2, Image);
    return item;
}

QTreeWidgetItem* Leaf(QTreeWidgetItem* Parent, const QString& Name, const QString& Value, int Image = 6)
{
    return Node(Parent, Name + ": " + Value, Image);
}

// The address is kept as an integer because a QVariant holds that directly; SelectionChanged casts
// it back. The node does not own the object, so the object has to live as long as the node can be
// selected. Setting the flags anew is what makes the node selectable.
void SetData(QTreeWidgetItem* Item, TNodeType Type, const void* Object)
{
    Item->setData(0, DataRole, QVariant::fromValue(reinterpret_cast<quintptr>(Object)));
    Item->setData(0, TypeRole, int(Type));
    Item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
}

void EntityLeaves(QTreeWidgetItem* Parent, const vcTCacheEntity& E)
{
    Leaf(Parent, "Created", Num(E.Created), 7);
    Leaf(Parent, "Accessed", Num(E.Accessed), 7);
    Leaf(Parent, "Bytes", Num(E.Bytes), 7);
    Leaf(Parent, "Priority", Num(E.Priority), 7);
}

QString FontLine(int Index, const vcTFont& F)
{
    // The byte arrays made by toUtf8 live until the whole call has ended, so their pointers stay
    // valid while the line is formatted; asprintf reads %s as UTF-8. Index 0 with a bold "Sans" of
    // size 12 and no antialiasing gives "Font 0: Sans, [vcfsBold], 12, vcfaNone".
    return QString::asprintf("Font %d: %s, %s, %d, %s", Index, F.Key.Name.c_str(),
                             Styles(F.Key.Styles).toUtf8().constData(), F.Key.Size,
                             Antialiasing(F.Key.Antialiasing).toUtf8().constData());
}

// A font is a cached entity itself, so its leaves begin with the entity's figures. Used for the
// fonts in the font cache and for the font of each manager state.
void FontLeaves(QTreeWidgetItem* Parent, const vcTFont& F)
{
    EntityLeaves(Parent, F);
    Leaf(Parent, "Name", QString::fromStdString(F.Key.Name));
    Leaf(Parent, "Styles", Styles(F.Key.Styles));
    Leaf(Parent, "Size", Num(F.Key.Size));
    Leaf(Parent, "Antialiasing", Antialiasing(F.Key.Antialiasing));
}

void SizeLeaves(QTreeWidgetItem* Parent, const vcTCacheSize& S)
{
    Leaf(Parent, "Bytes", Num(S.Bytes));
    Leaf(Parent, "Entities", Num(S.Entities));
}

// Min and Max are shown as stored even when Count is 0, whereas the performance grid filled by
// UpdateCache shows dashes then.
void LatencyLeaves(QTreeWidgetItem* Parent, const vcTCachePerformanceCounter& C)
{
    Leaf(Parent, "Count", Num(C.Count));
    QTreeWidgetItem* latency = Node(Parent, "Latency");
    Leaf(latency, "Min", Num(C.Latency.Min));
    Leaf(latency, "Max", Num(C.Latency.Max));
    Leaf(latency, "Total", Num(C.Latency.Total));
}

// The figures are copied as text when the tree is built. UpdateCache reads the live profile again
// at each selection, so the pages can show newer numbers than the tree.
void ProfileSubtree(QTreeWidgetItem* Parent, const vcTCacheProfile& P)
{
    QTreeWidgetItem* profile = Node(Parent, "Profile");
    Leaf(profile, "Accessed", Num(P.Accessed));
    SizeLeaves(Node(profile, "Size"), P.Size);
    QTreeWidgetItem* counters = Node(profile, "Counters");
    Leaf(counters, "Reads", Num(P.Counters.Reads));
    Leaf(counters, "Writes", Num(P.Counters.Writes));
    QTreeWidgetItem* evictions = Node(counters, "Evictions");
    SizeLeaves(Node(evictions, "Write"), P.Counters.Evictions.Write);
    SizeLeaves(Node(evictions, "Capacity"), P.Counters.Evictions.Capacity);
    SizeLeaves(Node(evictions, "Invalidate"), P.Counters.Evictions.Invalidate);
    QTreeWidgetItem* performance = Node(counters, "Performance");
    LatencyLeaves(Node(performance, "Hits"), P.Counters.Performance.Hits);
    LatencyLeaves(Node(performance, "Misses"), P.Counters.Performance.Misses);
}

void CacheStateNode(QTreeWidgetItem* Parent, const QString& Name, const vcTCacheState& S)
{
    QTreeWidgetItem* state = Node(Parent, Name);
    QTreeWidgetItem* operation = Node(state, "Operation");
    Leaf(operation, "LookUp", Bool(S.Operation.LookUp), 7);
    Leaf(operation, "OnMiss", OnMiss(S.Operation.OnMiss), 7);
    QTreeWidgetItem* policies = Node(state, "Policies");
    Leaf(policies, "Matching", Matching(S.Policies.Matching), 7);
    Leaf(policies, "Replacement", Replacement(S.Policies.Replacement), 7);
    Leaf(state, "UpdateCounters", Bool(S.UpdateCounters), 7);
}

// States (current first, then the saved ones newest first) and capacity.
void CacheSubtree(QTreeWidgetItem* Parent, const vcTCache& C)
{
    QTreeWidgetItem* states = Node(Parent, "States");
    CacheStateNode(states, "State 0", C.State);
    // The newest saved state is at the end of the stack, so it is read backwards: with three
    // saved, State 1 is element 2 and State 3 is element 0. As the constructor pushes before the
    // tree is built, State 0 is the one set for this form and State 1 the one that was in force
    // before it. An empty stack skips the loop, so the subtraction never runs below zero.
    for (size_t i = 0; i < C.StateStack.size(); ++i)
        CacheStateNode(states, "State " + Num(int64_t(i) + 1), C.StateStack[C.StateStack.size() - 1 - i]);
    QTreeWidgetItem* capacity = Node(Parent, "Capacity");
    Leaf(capacity, "Bytes", Num(C.Capacity.Bytes));
    Leaf(capacity, "Entities", Num(C.Capacity.Entities));
}

void ManagerStateNode(QTreeWidgetItem* Parent, const QString& Name, const vcTFontManagerState& S)
{
    QTreeWidgetItem* state = Node(Parent, Name);
    QTreeWidgetItem* font = Node(state, "Font", 27);
    // A state may have no font selected; its Font node then stays without leaves.
    if (S.Font)
        FontLeaves(font, *S.Font);
    Leaf(state, "Character Format", Format(S.CharacterFormat));
    Leaf(state, "Character Gamma", Gamma(S.CharacterGamma));
    Leaf(state, "Character MaxSize", Vector(S.CharacterMaxSize));
    Leaf(state, "Tolerance", QString::number(S.Tolerance));
}

// Takes the values one by one so that characters and atlas cells, which are separate types, can
// share it.
void GlyphLeaves(QTreeWidgetItem* Parent, bool Printable, bool HasAlphaMap, const vcTVector2i& BlackBox,
                 const vcTVector2i& Origin, const vcTVector2& CellInc)
{
    Leaf(Parent, "Printable", Bool(Printable));
    Leaf(Parent, "HasAlphaMap", Bool(HasAlphaMap));
    Leaf(Parent, "BlackBox", Vector(BlackBox));
    Leaf(Parent, "Origin", Vector(Origin));
    Leaf(Parent, "CellInc", Vector(CellInc));
}

// The row's index is used as a character code, so 65 gives "Row 65: A". The cast keeps 16 bits,
// which is enough because BuildHierarchy passes only rows up to 255.
QString RowLine(int32_t Code)
{
    return QString::asprintf("Row %d: ", Code) + QString(QChar(char16_t(Code)));
}

// The label is named "lb" plus Name, which is how Field finds it later, so Name must be unique
// within the form while Caption may repeat. Plain text keeps a value with angle brackets from
// being taken for markup.
QLabel* AddField(QFormLayout* Form, const QString& Caption, const QString& Name)
{
    auto* value = new QLabel("-");
    value->setObjectName("lb" + Name);
    value->setTextFormat(Qt::PlainText);
    Form->addRow(Caption, value);
    return value;
}

// Each cell gets an item at once, because QTableWidget::item returns null for a cell that was
// never set and SetCell uses the result unchecked. FirstWidth fixes the width of the row captions;
// a value of 0 or less leaves it to the header.
QTableWidget* AddGrid(QWidget* Parent, const QString& Name, const QStringList& Rows, const QStringList& Columns,
                      int FirstWidth = -1)
{
    auto* grid = new QTableWidget(int(Rows.size()), int(Columns.size()), Parent);
    grid->setObjectName(Name);
    grid->setVerticalHeaderLabels(Rows);
    grid->setHorizontalHeaderLabels(Columns);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    if (FirstWidth > 0)
        grid->verticalHeader()->setFixedWidth(FirstWidth);
    for (int r = 0; r < Rows.size(); ++r)
        for (int c = 0; c < Columns.size(); ++c) {
            auto* cell = new QTableWidgetItem("-");
            cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->setItem(r, c, cell);
        }
    return grid;
}

void SetCell(QTableWidget* Grid, int Row, int Column, const QString& Text) { Grid->item(Row, Column)->setText(Text); }

}  // namespace

// One glyph bitmap for the preview, with the place of its corner in preview pixels. It owns its
// surface, which may be null; RenderAlphaMaps skips it then.
struct TFontManagerForm::TCachedObject {
    vcTVector2i Position;
    std::unique_ptr<vcTSurface> Surface;
};

// A null Manager means the application's own font manager. The pointer is borrowed and used again
// in the destructor.
TFontManagerForm::TFontManagerForm(vcTFontManager* Manager, QWidget* Parent)
    : QDialog(Parent), FManager(Manager ? Manager : vcGetApplication().FontManager.get())
{
    setObjectName("FontManagerForm");
    setWindowTitle("FontManagerForm");
    resize(760, 585);
    // The tree points at live entities: no miss may store (and so evict)
    // while the form is open.
    for (vcTCache* cache : {static_cast<vcTCache*>(FManager->FontCache.get()),
                            static_cast<vcTCache*>(FManager->CharacterCache.get()),
                            static_cast<vcTCache*>(FManager->CharacterSurfaceCache.get())}) {
        // The push has to come before the change, so that the PopState in the destructor brings
        // back the former OnMiss.
        cache->PushState();
        cache->State.Operation.OnMiss = vcomComposeAndDiscard;
    }

    auto* menus = new QMenuBar(this);
    QMenu* manager = menus->addMenu("Font Manager");
    manager->addAction("Set State");
    QMenu* cacheMenu = menus->addMenu("Cache");
    QMenu* setState = cacheMenu->addMenu("Set State");
    setState->addAction("Enabled");
    setState->addAction("Read Only");
    setState->addAction("Disabled");
    cacheMenu->addAction("Set Capacity");
    cacheMenu->addAction("Set Size");
    cacheMenu->addAction("Reset Counters");
    cacheMenu->addAction("Touch");
    QMenu* evictLocal = cacheMenu->addMenu("Evict Local");
    evictLocal->addAction("All");
    evictLocal->addAction("Least Recenty Used");
    QMenu* evictChildren = cacheMenu->addMenu("Evict Children");
    evictChildren->addAction("All");
    evictChildren->addAction("Least Recenty Used");
    QMenu* entity = menus->addMenu("Entity");
    for (const char* text : {"New", "Evict", "Lock", "Touch", "Save As Bitmap"})
        entity->addAction(text);

    auto* layout = new QHBoxLayout(this);
    layout->setMenuBar(menus);
    auto* hierarchy = new QGroupBox("Hierarchy");
    auto* hierarchyLayout = new QVBoxLayout(hierarchy);
    FTree = new QTreeWidget;
    FTree->setObjectName("tvHierarchy");
    FTree->setHeaderHidden(true);
    hierarchyLayout->addWidget(FTree);
    layout->addWidget(hierarchy, 1);

    auto* right = new QVBoxLayout;
    layout->addLayout(right, 1);
    auto* properties = new QTabWidget;
    properties->setObjectName("pgProperties");
    right->addWidget(properties);

    auto* caches = new QWidget;
    auto* cachesLayout = new QVBoxLayout(caches);
    auto* cacheGroup = new QGroupBox("Cache");
    auto* cachePages = new QTabWidget(cacheGroup);
    (new QVBoxLayout(cacheGroup))->addWidget(cachePages);
    auto* statePage = new QWidget;
    auto* stateForm = new QFormLayout(statePage);
    AddField(stateForm, "LookUp", "LookUp");
    AddField(stateForm, "OnMiss", "OnMiss");
    AddField(stateForm, "Matching", "Matching");
    AddField(stateForm, "Replacement", "Replacement");
    AddField(stateForm, "UpdateCounters", "UpdateCounters");
    cachePages->addTab(statePage, "State");
    auto* capacityPage = new QWidget;
    auto* capacityForm = new QFormLayout(capacityPage);
    // The caption "Bytes" appears again on the Size page, so the object names differ:
    // CapacityBytes here, SizeBytes there. UpdateCache looks both up by these names.
    AddField(capacityForm, "Bytes", "CapacityBytes");
    auto* capBytes = new QProgressBar;
    // Bar puts "pb" before the name it is given, so the bar and the label of one figure share the
    // rest of their names.
    capBytes->setObjectName("pbCapacityBytes");
    capacityForm->addRow(capBytes);
    AddField(capacityForm, "Entities", "CapacityEntities");
    auto* capEntities = new QProgressBar;
    capEntities->setObjectName("pbCapacityEntities");
    capacityForm->addRow(capEntities);
    cachePages->addTab(capacityPage, "Capacity");
    cachesLayout->addWidget(cacheGroup);

    auto* profileGroup = new QGroupBox("Cache Profile");
    auto* profilePages = new QTabWidget(profileGroup);
    (new QVBoxLayout(profileGroup))->addWidget(profilePages);
    auto* general = new QWidget;
    auto* generalForm = new QFormLayout(general);
    AddField(generalForm, "Accessed", "Accessed");
    AddField(generalForm, "Reads", "Reads");
    AddField(generalForm, "Writes", "Writes");
    AddField(generalForm, "Writes : Reads", "WritesReads");
    profilePages->addTab(general, "General");
    auto* size = new QWidget;
    auto* sizeForm = new QFormLayout(size);
    AddField(sizeForm, "Bytes", "SizeBytes");
    auto* sizeBytes = new QProgressBar;
    sizeBytes->setObjectName("pbSizeBytes");
    sizeForm->addRow(sizeBytes);
    AddField(sizeForm, "Entities", "SizeEntities");
    auto* sizeEntities = new QProgressBar;
    sizeEntities->setObjectName("pbSizeEntities");
    sizeForm->addRow(sizeEntities);
    // UpdateCache writes into this and the other grids by row and column number, so moving a
    // caption means changing the indices there as well.
    sizeForm->addRow(AddGrid(size, "sgSizeRatios", {"Used : Capacity", "Used : Parent Used"},
                             {"Bytes", "Entities"}, 161));
    profilePages->addTab(size, "Size");
    auto* evictions = new QWidget;
    auto* evictionsLayout = new QVBoxLayout(evictions);
    // The rows follow the order of the reasons array in UpdateCache.
    evictionsLayout->addWidget(
        AddGrid(evictions, "sgEvictions", {"Write", "Capacity", "Invalidate"}, {"Bytes", "Entities"}));
    evictionsLayout->addWidget(
        AddGrid(evictions, "sgEvictionRatios", {"Write : Reads", "Write : Writes"}, {"Bytes", "Entities"}));
    profilePages->addTab(evictions, "Evictions");
    auto* performance = new QWidget;
    auto* performanceForm = new QFormLayout(performance);
    // The column lambda in UpdateCache fills these five rows from top to bottom; the Latency row
    // takes the total, and the Average is worked out there.
    performanceForm->addRow(AddGrid(performance, "sgPerformance", {"Count", "Latency", "  Min", "  Max", "  Average"},
                                    {"Hits", "Misses", "Combined"}));
    AddField(performanceForm, "Hits : Reads", "HitsReads");
    AddField(performanceForm, "Hit Latency : Total Latency", "HitLatencyTotal");
    AddField(performanceForm, "Hit Latency : Miss Latency", "HitLatencyMiss");
    profilePages->addTab(performance, "Performance");
    profilePages->addTab(new QWidget, "Graphs");
    cachesLayout->addWidget(profileGroup);
    properties->addTab(caches, "Caches");

    auto* entities = new QWidget;
    auto* entitiesLayout = new QVBoxLayout(entities);
    auto* common = new QGroupBox("Common");
    auto* commonForm = new QFormLayout(common);
    for (const char* caption : {"Created", "Accessed", "Size", "Priority", "References"})
        commonForm->addRow(caption, new QLabel);
    entitiesLayout->addWidget(common);
    auto* specific = new QGroupBox("Class Specific");
    auto* specificPages = new QTabWidget(specific);
    (new QVBoxLayout(specific))->addWidget(specificPages);
    for (const char* page : {"Font", "Character", "Character Surface", "Character Cell"})
        specificPages->addTab(new QWidget, page);
    entitiesLayout->addWidget(specific);
    properties->addTab(entities, "Entities");

    // The glyph preview, hidden: nothing shows the group again.
    auto* alphaMaps = new QGroupBox("Alpha Maps");
    FPaintBox = new TPolyraControl(alphaMaps);
    FPaintBox->setObjectName("PaintBox1");
    FPaintBox->resize(256, 256);
    right->addWidget(alphaMaps);
    alphaMaps->hide();
    // This must follow the assembly of the pages, since findChildren reaches only widgets that
    // already sit below the dialog. The bars stay hidden until UpdateCache has a capacity to
    // measure against.
    for (QProgressBar* bar : findChildren<QProgressBar*>())
        bar->hide();
    // The preview draws into the paint box's host, so the paint box has to exist first, and the
    // destructor releases the preview while that widget is still there. The paint handler is
    // attached last, once there is something to draw into.
    FPreview = std::make_unique<vcTControl>(FPaintBox->Host());
    FPreview->SetGamma(1 / 2.4);
    FPreview->Resize();
    FPaintBox->OnPaint = [this](TPolyraControl*) { RenderAlphaMaps(); };

    properties->setCurrentIndex(0);
    cachePages->setCurrentIndex(0);
    profilePages->setCurrentIndex(0);

    BuildHierarchy();
    // Connected after the tree is filled, so that building it cannot trigger SelectionChanged.
    connect(FTree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* Item, QTreeWidgetItem*) { SelectionChanged(Item); });
}

TFontManagerForm::~TFontManagerForm()
{
    // The paint box is a child widget and is deleted only after this destructor's body, when the
    // members are already gone. Its handler captures this form, so it is detached before anything
    // is released.
    FPaintBox->OnPaint = nullptr;
    FCachedObjects.clear();
    FPreview.reset();
    // One pop for each push in the constructor; a missing or extra one would leave that cache in
    // the wrong state for the rest of the program.
    FManager->FontCache->PopState();
    FManager->CharacterCache->PopState();
    FManager->CharacterSurfaceCache->PopState();
}

// These three return null for a name no widget has, and UpdateCache uses the results unchecked.
// Renaming a widget in the constructor therefore means renaming it there too.
QLabel* TFontManagerForm::Field(const QString& Name) const { return findChild<QLabel*>("lb" + Name); }
QTableWidget* TFontManagerForm::Grid(const QString& Name) const { return findChild<QTableWidget*>(Name); }
QProgressBar* TFontManagerForm::Bar(const QString& Name) const { return findChild<QProgressBar*>("pb" + Name); }

// Walks the manager from its states through the three caches, which nest to different depths: the
// font cache holds fonts directly, the character cache goes from font to row to glyph, and the
// surface cache from font to atlas to cell. The static casts rely on this nesting. Clearing first
// drops the old nodes together with the addresses in them.
void TFontManagerForm::BuildHierarchy()
{
    FTree->clear();
    auto* root = new QTreeWidgetItem(FTree, {"Font Manager"});
    root->setFlags(Qt::ItemIsEnabled);
    QTreeWidgetItem* states = Node(root, "States");
    ManagerStateNode(states, "State 0", FManager->State);
    for (size_t i = 0; i < FManager->StateStack.size(); ++i)
        ManagerStateNode(states, "State " + Num(int64_t(i) + 1),
                         FManager->StateStack[FManager->StateStack.size() - 1 - i]);

    // Fonts.
    vcTFontCache& fonts = *FManager->FontCache;
    QTreeWidgetItem* fontCache = Node(root, "Font Cache", 2);
    SetData(fontCache, ntCache, &fonts);
    CacheSubtree(fontCache, fonts);
    QTreeWidgetItem* fontWays = Node(fontCache, "Fonts", 9);
    // The storage is the outermost way of the cache. Selecting this node or the cache node above
    // it leads UpdateCache to the same profile.
    SetData(fontWays, ntCacheWay, fonts.Storage.get());
    ProfileSubtree(fontWays, *fonts.Storage->Profile);
    for (int32_t i = 0; i < fonts.Storage->Count(); ++i) {
        const auto& font = static_cast<const vcTFont&>(*fonts.Storage->GetEntity(i));
        QTreeWidgetItem* node = Node(fontWays, FontLine(i, font), 27);
        SetData(node, ntFont, &font);
        FontLeaves(node, font);
    }

    // Glyphs.
    vcTCharacterCache& characters = *FManager->CharacterCache;
    QTreeWidgetItem* characterCache = Node(root, "Character Cache", 2);
    SetData(characterCache, ntCache, &characters);
    CacheSubtree(characterCache, characters);
    QTreeWidgetItem* characterWays = Node(characterCache, "Fonts", 9);
    SetData(characterWays, ntCacheWay, characters.Storage.get());
    ProfileSubtree(characterWays, *characters.Storage->Profile);
    for (int32_t i = 0; i < characters.Storage->Count(); ++i) {
        auto& way = static_cast<vcTCharacterFont&>(*characters.Storage->GetWay(i));
        QTreeWidgetItem* node = Node(characterWays, FontLine(i, *way.Font), 9);
        SetData(node, ntCacheWay, &way);
        ProfileSubtree(node, *way.Profile);
        QTreeWidgetItem* rows = Node(node, "Rows", 9);
        for (int32_t r = 0; r < way.Count(); ++r) {
            const auto& row = static_cast<const vcTCharacterRow&>(*way.GetWay(r));
            // Rows above code 255 and empty rows get no node. A row with index 300 is thus missing
            // here, although ImportCharacterFont still puts its glyphs into the preview when the
            // whole font is selected.
            if (row.Index > 255 || row.Count() == 0)
                continue;
            QTreeWidgetItem* rowNode = Node(rows, RowLine(row.Index), 9);
            SetData(rowNode, ntCacheWay, &row);
            ProfileSubtree(rowNode, *row.Profile);
            QTreeWidgetItem* glyphs = Node(rowNode, "Characters", 9);
            for (int32_t g = 0; g < row.Count(); ++g) {
                const auto& c = static_cast<const vcTCharacter&>(*row.GetEntity(g));
                QTreeWidgetItem* glyph = Node(glyphs, "Character " + Num(g), 28);
                SetData(glyph, ntCharacter, &c);
                EntityLeaves(glyph, c);
                GlyphLeaves(glyph, c.Printable, c.HasAlphaMap, c.BlackBox, c.Origin, c.CellInc);
                Leaf(glyph, "Transform", Matrix(c.Key.Transform));
                Leaf(glyph, "Format", Format(c.Key.Format));
                Leaf(glyph, "Gamma", Gamma(c.Key.Gamma));
            }
        }
    }

    // Glyph atlases.
    vcTCharacterSurfaceCache& surfaces = *FManager->CharacterSurfaceCache;
    QTreeWidgetItem* surfaceCache = Node(root, "Character Surface Cache", 2);
    SetData(surfaceCache, ntCache, &surfaces);
    CacheSubtree(surfaceCache, surfaces);
    QTreeWidgetItem* surfaceWays = Node(surfaceCache, "Fonts", 9);
    SetData(surfaceWays, ntCacheWay, surfaces.Storage.get());
    ProfileSubtree(surfaceWays, *surfaces.Storage->Profile);
    for (int32_t i = 0; i < surfaces.Storage->Count(); ++i) {
        auto& way = static_cast<vcTCharacterSurfaceFont&>(*surfaces.Storage->GetWay(i));
        QTreeWidgetItem* node = Node(surfaceWays, FontLine(i, *way.Font), 9);
        SetData(node, ntCacheWay, &way);
        ProfileSubtree(node, *way.Profile);
        QTreeWidgetItem* atlases = Node(node, "Character Surfaces", 9);
        for (int32_t a = 0; a < way.Count(); ++a) {
            const auto& s = static_cast<const vcTCharacterSurface&>(*way.GetEntity(a));
            QTreeWidgetItem* atlas = Node(atlases, "Character Surface " + Num(a), 29);
            SetData(atlas, ntCharacterSurface, &s);
            EntityLeaves(atlas, s);
            Node(atlas, "Character Set", 6);
            Leaf(atlas, "Dimensions", QString::asprintf("<%d, %d>", s.Width, s.Height));
            Leaf(atlas, "Format", Format(s.Key.Format));
            Leaf(atlas, "Gamma", Gamma(s.Key.Gamma));
            Leaf(atlas, "Transform", Matrix(s.Key.Transform));
            QTreeWidgetItem* cells = Node(atlas, "Character Cells");
            for (int32_t code = 0; code <= 255; ++code) {
                // Null means the atlas has no cell for this code, so only the codes present get a
                // node.
                const vcTCharacterCell* cell = s.CharacterCells(code);
                if (!cell)
                    continue;
                QTreeWidgetItem* cellNode = Node(cells, "Cell " + Num(code), 6);
                SetData(cellNode, ntCharacterCell, cell);
                GlyphLeaves(cellNode, cell->Printable, cell->HasAlphaMap, cell->BlackBox, cell->Origin,
                            cell->CellInc);
                Leaf(cellNode, "Position", Vector(cell->Position));
                Leaf(cellNode, "Size", Vector(cell->Size));
            }
        }
    }
    root->setExpanded(true);
}

// Acts on the node that became current. A storage, font or row fills the Caches page from its own
// profile, while a cache node uses the profile of its storage; fonts and rows of the character
// cache also replace the glyphs in the preview.
void TFontManagerForm::SelectionChanged(QTreeWidgetItem* Item)
{
    // The item is null when the tree loses its current one. Plain nodes and leaves can become
    // current although they are not selectable, and they carry no address.
    if (!Item || !Item->data(0, DataRole).isValid())
        return;
    const auto type = TNodeType(Item->data(0, TypeRole).toInt());
    void* object = reinterpret_cast<void*>(Item->data(0, DataRole).value<quintptr>());
    switch (type) {
    case ntCacheWay: {
        auto* way = static_cast<vcTCacheWay*>(object);
        UpdateCache(*way->Owner, *way->Profile);
        // The kind alone does not tell the ways apart, so the dynamic type decides. A storage or a
        // font of the surface cache matches neither test and changes only the figures.
        if (auto* row = dynamic_cast<vcTCharacterRow*>(way)) {
            // ImportCharacterRow only appends, so the former glyphs are dropped here;
            // ImportCharacterFont clears them itself.
            FCachedObjects.clear();
            ImportCharacterRow(0, 0, *row);
            RenderAlphaMaps();
        } else if (auto* font = dynamic_cast<vcTCharacterFont*>(way)) {
            ImportCharacterFont(*font);
            RenderAlphaMaps();
        }
        break;
    }
    case ntCache: {
        auto* cache = static_cast<vcTCache*>(object);
        UpdateCache(*cache, *cache->Storage->Profile);
        break;
    }
    case ntCharacterSurface: RenderAlphaMaps(); break;
    case ntCharacter:
    case ntCharacterCell:
    case ntFont: break;
    }
}

// State and capacity come from the cache, the usage from Profile, which may belong to a single
// font or row. The capacity ratios then compare that part with the whole cache: a row of 2048
// bytes in a cache of 65536 reads "0.03".
void TFontManagerForm::UpdateCache(const vcTCache& Cache, const vcTCacheProfile& Profile)
{
    const vcTCacheState& s = Cache.State;
    Field("LookUp")->setText(Bool(s.Operation.LookUp));
    // A label shows the doubled ampersand as one.
    Field("OnMiss")->setText(OnMiss(s.Operation.OnMiss).replace("&&", "&"));
    Field("Matching")->setText(Matching(s.Policies.Matching));
    Field("Replacement")->setText(Replacement(s.Policies.Replacement));
    Field("UpdateCounters")->setText(Bool(s.UpdateCounters));

    const vcTCacheSize& cap = Cache.Capacity;
    const vcTCacheSize& used = Profile.Size;
    Field("CapacityBytes")->setText(Capacity(cap.Bytes));
    Field("CapacityEntities")->setText(Capacity(cap.Entities));
    // Without a capacity there is no scale, so the bar is hidden. The maximum is set before the
    // value, and the value is capped, because QProgressBar ignores a value outside its range: 130
    // used of 100 shows a full bar.
    const auto bar = [this](const QString& Name, int32_t Maximum, int32_t Value) {
        QProgressBar* b = Bar(Name);
        b->setVisible(Maximum >= 1);
        if (Maximum >= 1) {
            b->setMaximum(Maximum);
            b->setValue(std::min(Value, Maximum));
        }
    };
    bar("CapacityBytes", cap.Bytes, used.Bytes);
    bar("CapacityEntities", cap.Entities, used.Entities);

    const vcTCacheCounters& c = Profile.Counters;
    Field("Accessed")->setText(Num(Profile.Accessed));
    Field("Reads")->setText(Num(c.Reads));
    Field("Writes")->setText(Num(c.Writes));
    Field("WritesReads")->setText(Ratio(c.Writes, c.Reads));

    Field("SizeBytes")->setText(Num(used.Bytes));
    Field("SizeEntities")->setText(Num(used.Entities));
    bar("SizeBytes", cap.Bytes, used.Bytes);
    bar("SizeEntities", cap.Entities, used.Entities);
    QTableWidget* ratios = Grid("sgSizeRatios");
    SetCell(ratios, 0, 0, Ratio(used.Bytes, cap.Bytes));
    SetCell(ratios, 0, 1, Ratio(used.Entities, cap.Entities));
    // The outermost profile has no parent, and its share of the parent's use is then a dash.
    const vcTCacheProfile* parent = Profile.Parent;
    SetCell(ratios, 1, 0, parent ? Ratio(used.Bytes, parent->Size.Bytes) : QString("-"));
    SetCell(ratios, 1, 1, parent ? Ratio(used.Entities, parent->Size.Entities) : QString("-"));

    QTableWidget* evictions = Grid("sgEvictions");
    const vcTCacheSize* reasons[3] = {&c.Evictions.Write, &c.Evictions.Capacity, &c.Evictions.Invalidate};
    for (int r = 0; r < 3; ++r) {
        SetCell(evictions, r, 0, Num(reasons[r]->Bytes));
        SetCell(evictions, r, 1, Num(reasons[r]->Entities));
    }
    QTableWidget* evictionRatios = Grid("sgEvictionRatios");
    const bool reads = c.Reads != 0;
    SetCell(evictionRatios, 0, 0, reads ? Ratio(c.Evictions.Write.Bytes, c.Reads) : QString("-"));
    SetCell(evictionRatios, 0, 1, reads ? Ratio(c.Evictions.Write.Entities, c.Reads) : QString("-"));
    SetCell(evictionRatios, 1, 0, reads ? Ratio(c.Evictions.Write.Bytes, c.Writes) : QString("-"));
    SetCell(evictionRatios, 1, 1, reads ? Ratio(c.Evictions.Write.Entities, c.Writes) : QString("-"));

    QTableWidget* performance = Grid("sgPerformance");
    const vcTCachePerformanceCounter& hits = c.Performance.Hits;
    const vcTCachePerformanceCounter& misses = c.Performance.Misses;
    // Fills one column of the performance grid. With nothing counted, the latencies are dashes and
    // the average is not divided by zero. The average is rounded to the nearest whole number,
    // halves upwards: a total of 10 over 4 counts is 2.5 and shows 3.
    const auto column = [performance](int Column, int32_t Count, int64_t Total, int64_t Min, int64_t Max) {
        SetCell(performance, 0, Column, Num(Count));
        const bool any = Count != 0;
        SetCell(performance, 1, Column, any ? Num(Total) : QString("-"));
        SetCell(performance, 2, Column, any ? Num(Min) : QString("-"));
        SetCell(performance, 3, Column, any ? Num(Max) : QString("-"));
        SetCell(performance, 4, Column, any ? Num(std::llround(double(Total) / Count)) : QString("-"));
    };
    column(0, hits.Count, hits.Latency.Total, hits.Latency.Min, hits.Latency.Max);
    column(1, misses.Count, misses.Latency.Total, misses.Latency.Min, misses.Latency.Max);
    // Combined: the extremes only of the sides that counted something.
    int64_t min = 0, max = 0;
    // The first side that counted sets both extremes, so the initial zeros never take part. Hits
    // from 4 to 9 and misses from 2 to 7 give 2 and 9; with no hits the result is 2 and 7, not 0
    // and 7.
    bool first = true;
    for (const vcTCachePerformanceCounter* side : {&hits, &misses}) {
        if (side->Count == 0)
            continue;
        min = first ? side->Latency.Min : std::min(min, side->Latency.Min);
        max = first ? side->Latency.Max : std::max(max, side->Latency.Max);
        first = false;
    }
    column(2, hits.Count + misses.Count, hits.Latency.Total + misses.Latency.Total, min, max);
    // The reads are taken as hits plus misses, not from the Reads counter: 3 hits and 1 miss give
    // "0.75". Adding as doubles avoids an integer overflow.
    Field("HitsReads")->setText(Ratio(hits.Count, double(hits.Count) + misses.Count));
    const double totals = double(hits.Latency.Total) + double(misses.Latency.Total);
    // Without hits both latency ratios are dashes rather than "0.00". With hits but no miss
    // latency, Ratio itself gives the dash for the second one.
    Field("HitLatencyTotal")->setText(hits.Count ? Ratio(double(hits.Latency.Total), totals) : QString("-"));
    Field("HitLatencyMiss")->setText(hits.Count ? Ratio(double(hits.Latency.Total), double(misses.Latency.Total))
                                                : QString("-"));
}

// Places the row's glyphs side by side from X, each followed by a gap of 8: widths 10 and 6
// starting at 0 are put at 0 and 18, and a third would go to 32. Glyphs without an alpha map take
// no room. Row must hold vcTCharacter entities, as the cast does not check it.
void TFontManagerForm::ImportCharacterRow(int X, int Y, const vcTCacheWay& Row)
{
    for (int32_t g = 0; g < Row.Count(); ++g) {
        const auto& c = static_cast<const vcTCharacter&>(*Row.GetEntity(g));
        if (!c.HasAlphaMap)
            continue;
        auto object = std::make_unique<TCachedObject>();
        object->Position = vcVector2i(X, Y);
        object->Surface = c.GetSurface();
        X += c.BlackBox.X + 8;
        FCachedObjects.push_back(std::move(object));
    }
}

// Stacks the rows of one font below each other, each starting again at X 0. Font must be a font of
// the character cache, whose ways are character rows.
void TFontManagerForm::ImportCharacterFont(const vcTCacheWay& Font)
{
    FCachedObjects.clear();
    // The rows that hold glyphs, in code order.
    std::vector<const vcTCharacterRow*> rows;
    for (int32_t r = 0; r < Font.Count(); ++r) {
        const auto* row = static_cast<const vcTCharacterRow*>(Font.GetWay(r));
        if (row->Count() > 0)
            rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end(), [](auto* A, auto* B) { return A->Index < B->Index; });
    int y = 0;
    for (const vcTCharacterRow* row : rows) {
        ImportCharacterRow(0, y, *row);
        // ImportCharacterRow does not report a height, so the tallest drawn glyph is found in a
        // second pass. Heights of 12 and 20 put the next row 36 lower; a row without alpha maps
        // still moves on by the gap of 16.
        int32_t height = 0;
        for (int32_t g = 0; g < row->Count(); ++g) {
            const auto& c = static_cast<const vcTCharacter&>(*row->GetEntity(g));
            if (c.HasAlphaMap)
                height = std::max(height, c.BlackBox.Y);
        }
        y += height + 16;
    }
}

// Runs both when the paint box asks for it and straight after a selection, redrawing the collected
// glyphs from scratch each time.
void TFontManagerForm::RenderAlphaMaps()
{
    if (!FPreview)
        return;
    // The context is switched only between this push and the pop at the end, so the caller gets
    // its own back. The early return stands before the push to keep the two paired.
    vcPushState(vcsmContext);
    vcSetContext(FPreview.get());
    const QColor face = QApplication::palette().color(QPalette::Button);
    // Raises a colour channel to 2.4, the reciprocal of the exponent given to SetGamma in the
    // constructor, so the background can match the button colour around it. A channel of 128
    // becomes about 0.19.
    const auto linear = [](int C) { return float(std::pow(C / 255.0, 2.4)); };
    vcSetClearColor4f(linear(face.red()), linear(face.green()), linear(face.blue()), 1.0f);
    vcClear();
    for (const auto& object : FCachedObjects)
        if (object->Surface)
            object->Surface->CopyTo(*FPreview->Surface, object->Position.X, object->Position.Y);
    vcUpdate(0);
    vcPopState();
}

}  // namespace vialtro
