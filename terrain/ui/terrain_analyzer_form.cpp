/*
 * Shows the findings of a terrain check in three trees, lets the user choose an action for each
 * item, and carries the actions out when the dialog is accepted. The findings and the chosen
 * actions live in the shared ValidationData records; the tree items only refer to them through
 * TNodeEvent entries kept in FNodes. SetGround has to come before the first showing, which fills
 * the trees. After that, selecting a node refreshes the controls of its tab, and each change of an
 * action goes into the record, then into the statistics and icons, then back into the controls.
 * Closing applies the repair first and only then drops the nodes, so the validation data must
 * outlive the dialog.
 */
#include "terrain/ui/terrain_analyzer_form.h"

#include "core/translate.h"
#include "graphics/grx.h"
#include "terrain/terrain.h"
#include "terrain/terrain_items.h"
#include "terrain/triangulation/triangulate_terrain.h"
#include "terrain/validation/terrain_progress_panel.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <map>
#include <set>

namespace vialtro {

namespace {

QString Tx(const char* Text) { return QString::fromStdString(TranslateText(Text)); }
QString Q(const std::string& S) { return QString::fromStdString(S); }

constexpr double ZoomStep = 1.4;

// The kind's slot in the node tables.
size_t Slot(int32_t Class)
{
    // The same order indexes the group headings, FNodesByList and the hint table in
    // UpdateActionMultiple, so a change here has to be made there too. Any class not named,
    // boundaries among them, falls into slot 4.
    switch (Class) {
    case icPoint: return 0;
    case icTriangle: return 1;
    case icEdge: return 2;
    case icBreakline: return 3;
    default: return 4;
    }
}

// The result of Analysis is followed without a test, so Class has to be one that has an analysis.
// Code that may meet other classes, such as FindItem, calls Analysis itself and tests for null.
tnTAnalysis& AnalysisOf(int32_t Class) { return *ValidationData().Analysis(Class); }

const std::vector<int64_t>& ListOf(int32_t Class, int32_t State)
{
    tnTAnalysis& a = AnalysisOf(Class);
    // Any state other than evInvalid and evExcepted gives the rejected list.
    return State == evInvalid ? a.Invalid : State == evExcepted ? a.Excepted : a.Rejected;
}

// The four state images: hint, warning, error, resolved.
const QIcon& StateImage(int32_t Image)
{
    // Drawn once, at the first call, because a QPixmap needs a running application and could not
    // be made during static initialization. Entry 0 stays an empty icon, so image 0 shows nothing.
    static const std::array<QIcon, 5> Images = [] {
        std::array<QIcon, 5> icons;
        const std::array<QColor, 5> colours{QColor(), QColor(0, 120, 215), QColor(230, 170, 0), QColor(200, 30, 30),
                                            QColor(30, 150, 60)};
        for (size_t k = 1; k < icons.size(); ++k) {
            QPixmap pm(16, 16);
            pm.fill(Qt::transparent);
            QPainter p(&pm);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(colours[k].darker(140));
            p.setBrush(colours[k]);
            if (k == 2) {
                p.drawPolygon(QPolygonF({QPointF(8, 2), QPointF(14.5, 14), QPointF(1.5, 14)}));
            } else {
                p.drawEllipse(QRectF(2, 2, 12, 12));
            }
            p.setPen(QPen(Qt::white, 2));
            if (k == 4) {
                p.drawPolyline(QPolygonF({QPointF(5, 8), QPointF(7.5, 10.5), QPointF(11, 5.5)}));
            } else if (k == 3) {
                p.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 10.5));
                p.drawLine(QPointF(10.5, 5.5), QPointF(5.5, 10.5));
            } else {
                p.drawLine(QPointF(8, 6), QPointF(8, 11));
            }
            icons[k] = QIcon(pm);
        }
        return icons;
    }();
    // Out-of-range image numbers are clamped: -1 gives the empty icon and 7 gives the resolved
    // one.
    return Images[static_cast<size_t>(std::clamp(Image, 0, 4))];
}

QToolButton* ToolButton(QWidget* Parent, const char* Name, QStyle::StandardPixmap Icon, const char* Hint)
{
    auto* b = new QToolButton(Parent);
    b->setObjectName(Name);
    b->setIcon(Parent->style()->standardIcon(Icon));
    b->setToolTip(Tx(Hint));
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// A text button of the all-items row: its hint is set by the item kind.
QToolButton* AllButton(QWidget* Parent, const char* Name, const char* Caption)
{
    auto* b = new QToolButton(Parent);
    b->setObjectName(Name);
    b->setText(Tx(Caption));
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setEnabled(false);
    return b;
}

}  // namespace

TAnalyzerForm::TAnalyzerForm(QWidget* Parent) : QDialog(Parent)
{
    setObjectName("AnalyzerForm");
    // Closed only through OK, Cancel or Escape.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(Tx("Έλεγχος Εδάφους"));
    setMinimumSize(592, 327);
    resize(640, 400);

    pcAnalysis = new QTabWidget(this);
    pcAnalysis->setObjectName("pcAnalysis");
    // The first argument is the index into FTabs and must equal the page's position in pcAnalysis,
    // because the code uses one number for both. It also fixes the state shown: tab 0 holds
    // invalid items, tab 1 excepted ones and tab 2 rejected ones, and the state number in the
    // records is the tab plus one.
    BuildTreeTab(0, "tsInvalid", "Δομή", "Στοιχεία Εδάφους#Terrain Elements#",
                 "Δεν βρέθηκαν λάθη στην δομή του εδάφους", false, false, false, "Επανασύνθεση",
                 "Επανασύνθεση δομής");
    BuildTreeTab(1, "tsExcepted", "Εξαιρούμενα", "Στοιχεία Εδάφους", "Δεν εξαιρέθηκαν σημεία", true, true, false,
                 nullptr, nullptr);
    BuildTreeTab(2, "tsRejected", "Γεωμετρία", "Στοιχεία Εδάφους", "Δεν βρέθηκαν λάθη στην γεωμετρία του εδάφους",
                 false, true, true, "Συγχώνευση", "Συγχώνευση σημείων");

    auto* actions = new QWidget;
    actions->setObjectName("tsActionList");
    auto* al = new QVBoxLayout(actions);
    lbActionList = new QLabel(Tx("Καμία ενέργεια δεν θα γίνει"), actions);
    lbActionList->setObjectName("lbActionList");
    lbActionList->setAlignment(Qt::AlignCenter);
    sgActionList = new QTableWidget(actions);
    sgActionList->setObjectName("sgActionList");
    sgActionList->setColumnCount(2);
    sgActionList->verticalHeader()->hide();
    sgActionList->verticalHeader()->setDefaultSectionSize(16);
    sgActionList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgActionList->setSelectionMode(QAbstractItemView::NoSelection);
    sgActionList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    sgActionList->horizontalHeader()->setStretchLastSection(true);
    sgActionList->setColumnWidth(0, 128);
    al->addWidget(lbActionList);
    al->addWidget(sgActionList);
    pcAnalysis->addTab(actions, Tx("Σύνολο Ενεργειών"));
    connect(pcAnalysis, &QTabWidget::currentChanged, this, [this](int index) {
        // Page 3 is the action list, added after the three trees. It is rebuilt at each visit, so
        // it reflects the actions chosen since. Before the trees are filled there is nothing to
        // list.
        if (index == 3 && Initialized)
            FillActionList();
    });

    bnOk = new QPushButton(Tx("ΟΚ"), this);
    bnOk->setObjectName("bnOk");
    bnCancel = new QPushButton(Tx("Άκυρο"), this);
    bnCancel->setObjectName("bnCancel");
    connect(bnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(bnCancel, &QPushButton::clicked, this, &QDialog::reject);
    pbImportAnalysis = new QProgressBar(this);
    pbImportAnalysis->setObjectName("pbImportAnalysis");
    pbImportAnalysis->setTextVisible(false);
    pbImportAnalysis->hide();

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(pbImportAnalysis, 1);
    bottom->addStretch();
    bottom->addWidget(bnOk);
    bottom->addWidget(bnCancel);
    auto* main = new QVBoxLayout(this);
    main->addWidget(pcAnalysis, 1);
    main->addLayout(bottom);

    // Every key press is previewed here before the focused control sees it.
    installEventFilter(this);
    // This has to stay last in the constructor: findChildren sees only widgets that already exist
    // and are parented. The pages qualify because addTab has reparented them. A control added
    // later would get its keys and wheel events unfiltered.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

TAnalyzerForm::~TAnalyzerForm() = default;

void TAnalyzerForm::BuildTreeTab(int Tab, const char* Name, const char* Caption, const char* GroupCaption,
                                 const char* EmptyText, bool Activate, bool Deactivate, bool WithViewEvent,
                                 const char* CheckCaption, const char* CheckHint)
{
    TTreeTab& t = FTabs[static_cast<size_t>(Tab)];
    t.Page = new QWidget;
    t.Page->setObjectName(Name);
    auto* grid = new QGridLayout(t.Page);

    t.Group1 = new QGroupBox(Tx(GroupCaption), t.Page);
    auto* g1 = new QVBoxLayout(t.Group1);
    t.Tree = new QTreeWidget(t.Group1);
    t.Tree->setHeaderHidden(true);
    t.Tree->setIndentation(24);
    t.Tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Qt emits itemEntered only while mouse tracking is on. Without it UpdateHint would not follow
    // the pointer unless a button is held.
    t.Tree->setMouseTracking(true);
    g1->addWidget(t.Tree);
    auto* tools = new QHBoxLayout;
    tools->setSpacing(1);
    t.Expand = ToolButton(t.Group1, "sbExpand", QStyle::SP_ToolBarVerticalExtensionButton, "Εμφάνιση όλων");
    t.Collapse = ToolButton(t.Group1, "sbCollapse", QStyle::SP_ToolBarHorizontalExtensionButton, "Απόκρυψη όλων");
    t.Search = ToolButton(t.Group1, "sbSearch", QStyle::SP_FileDialogContentsView, "Εύρεση στοιχείου");
    t.SearchBox = new QLineEdit(t.Group1);
    t.SearchBox->setReadOnly(true);
    t.SearchBox->setAlignment(Qt::AlignCenter);
    t.SearchBox->setToolTip(Tx("Επιλεγμένο στοιχείο"));
    t.SearchBox->setFocusPolicy(Qt::NoFocus);
    t.ZoomIn = ToolButton(t.Group1, "sbZoomIn", QStyle::SP_ArrowUp, "Μεγέθυνση#Zoom in#");
    t.ZoomOut = ToolButton(t.Group1, "sbZoomOut", QStyle::SP_ArrowDown, "Σμίκρυνση#Zoom out#");
    t.View = ToolButton(t.Group1, "sbView", QStyle::SP_DialogApplyButton, "Εμφάνιση στοιχείου");
    for (QWidget* w : {static_cast<QWidget*>(t.Expand), static_cast<QWidget*>(t.Collapse),
                       static_cast<QWidget*>(t.Search), static_cast<QWidget*>(t.SearchBox),
                       static_cast<QWidget*>(t.ZoomIn), static_cast<QWidget*>(t.ZoomOut),
                       static_cast<QWidget*>(t.View)})
        tools->addWidget(w, w == t.SearchBox ? 1 : 0);
    if (WithViewEvent) {
        t.ViewEvent = ToolButton(t.Group1, "sbViewEvent", QStyle::SP_DialogYesButton, "Εμφάνιση τομής");
        tools->addWidget(t.ViewEvent);
    }
    g1->addLayout(tools);
    t.Completed = new QProgressBar(t.Page);
    t.Completed->setRange(0, 100);
    t.Completed->setMaximumHeight(14);
    t.Completed->setTextVisible(false);
    g1->addWidget(t.Completed);

    t.Group2 = new QGroupBox(Tx("Ενέργεια"), t.Page);
    t.Group2->setMinimumWidth(160);
    auto* g2 = new QVBoxLayout(t.Group2);
    const std::array<const char*, 4> radios{"Καμία", "Διαγραφή", "Ενεργοποίηση", "Απενεργοποίηση"};
    // Which of the four actions the tab offers. The missing ones leave null entries in Radio and
    // All, so code that walks these arrays has to test each pointer.
    const std::array<bool, 4> has{true, true, Activate, Deactivate};
    for (size_t k = 0; k < 4; ++k) {
        if (!has[k])
            continue;
        t.Radio[k] = new QRadioButton(Tx(radios[k]), t.Group2);
        t.Radio[k]->setFocusPolicy(Qt::NoFocus);
        g2->addWidget(t.Radio[k]);
        // The position k is itself the action code: SetAction stores it in the record, and
        // UpdateControls checks the button whose position equals the stored value. Reordering the
        // captions would change what the buttons do.
        const auto action = static_cast<int32_t>(k);
        connect(t.Radio[k], &QRadioButton::clicked, this, [this, Tab, action] {
            if (!Updating)
                SetAction(Tab, action);
        });
    }
    g2->addStretch();
    t.Action = new QLabel(t.Group2);
    t.Action->setAlignment(Qt::AlignCenter);
    t.ActionArg = new QLabel(t.Group2);
    t.ActionArg->setAlignment(Qt::AlignCenter);
    t.ActionArg->setWordWrap(true);
    g2->addWidget(t.Action);
    g2->addWidget(t.ActionArg);
    g2->addStretch();

    auto* all = new QGridLayout;
    const std::array<const char*, 4> allCaptions{"Καμία ενέργεια", "Διαγραφή όλων", "Ενεργοποίηση όλων",
                                                 "Απενεργοποίηση όλων"};
    for (size_t k = 0; k < 4; ++k) {
        if (!has[k])
            continue;
        t.All[k] = AllButton(t.Page, "sbAll", allCaptions[k]);
        // Two buttons per row: action 3 goes to row 1, column 1. The places of actions the tab
        // does not offer stay empty.
        all->addWidget(t.All[k], static_cast<int>(k / 2), static_cast<int>(k % 2));
        const auto action = static_cast<int32_t>(k);
        connect(t.All[k], &QToolButton::clicked, this, [this, Tab, action] { SetActionMultiple(Tab, action); });
    }
    if (CheckCaption) {
        t.Check = new QCheckBox(Tx(CheckCaption), t.Page);
        t.Check->setToolTip(Tx(CheckHint));
        t.Check->setFocusPolicy(Qt::NoFocus);
        connect(t.Check, &QCheckBox::clicked, this, [this] { CheckBoxClicked(); });
    }

    t.Empty = new QLabel(Tx(EmptyText), t.Page);
    t.Empty->setAlignment(Qt::AlignCenter);
    t.Empty->hide();

    grid->addWidget(t.Group1, 0, 0, 3, 1);
    grid->addWidget(t.Group2, 0, 1);
    grid->addLayout(all, 1, 1);
    if (t.Check)
        grid->addWidget(t.Check, 2, 1);
    // The empty text covers the same cells as the tab's contents. ShowTabContents shows one or the
    // other, never both.
    grid->addWidget(t.Empty, 0, 0, 3, 2);
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(0, 1);
    // Everything collected here is shown and hidden together by ShowTabContents, so a new control
    // of the page belongs in this list as well.
    t.Contents = {t.Group1, t.Group2};
    for (QToolButton* b : t.All)
        if (b)
            t.Contents.push_back(b);
    if (t.Check)
        t.Contents.push_back(t.Check);

    connect(t.Expand, &QToolButton::clicked, t.Tree, &QTreeWidget::expandAll);
    connect(t.Collapse, &QToolButton::clicked, t.Tree, &QTreeWidget::collapseAll);
    connect(t.Search, &QToolButton::clicked, this, [this, Tab] { FindItem(Tab); });
    connect(t.ZoomIn, &QToolButton::clicked, this, [this] { ZoomWorld(ZoomStep); });
    connect(t.ZoomOut, &QToolButton::clicked, this, [this] { ZoomWorld(1 / ZoomStep); });
    connect(t.View, &QToolButton::clicked, this, [this, Tab] {
        if (TNodeEvent* n = FTabs[static_cast<size_t>(Tab)].Current)
            ViewItem(n->ItemIndex, n->ItemClass);
    });
    if (t.ViewEvent)
        connect(t.ViewEvent, &QToolButton::clicked, this, [this, Tab] { ViewEvent(Tab); });
    // The node shown is the tab's Current, not the item clicked. Double-clicking a group heading
    // therefore shows the last item selected, since SelectNode refuses headings and leaves Current
    // alone.
    connect(t.Tree, &QTreeWidget::itemDoubleClicked, this, [this, Tab] {
        if (TNodeEvent* n = FTabs[static_cast<size_t>(Tab)].Current)
            ViewItem(n->ItemIndex, n->ItemClass);
    });
    connect(t.Tree, &QTreeWidget::itemEntered, this, [this, Tab](QTreeWidgetItem* item) { UpdateHint(Tab, item); });
    // FillTrees blocks the tree's signals while it builds, so this runs only for later changes. A
    // null item comes when the current item is cleared, and then Current keeps its value.
    connect(t.Tree, &QTreeWidget::currentItemChanged, this, [this, Tab](QTreeWidgetItem* item) {
        if (item)
            SelectNode(Tab, item);
    });
    pcAnalysis->addTab(t.Page, Tx(Caption));
}

void TAnalyzerForm::SetGround(TTerrain& AGround)
{
    Ground = &AGround;
    // The repair object is bound to this terrain and is needed by FillTrees, which uses it without
    // a test.
    FRepair = std::make_unique<TValidationRepair>(AGround);
}

void TAnalyzerForm::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    // The trees are filled once per form, at the first showing, when the window is already visible
    // and can paint the progress bar. Without a ground the form stays empty, and done then skips
    // the repair.
    if (!Initialized && Ground) {
        FillTrees();
        Initialized = true;
    }
}

TNodeEvent* TAnalyzerForm::NodeOf(QTreeWidgetItem* Item) const
{
    if (!Item)
        return nullptr;
    // The item carries an index into FNodes, not a pointer. Group headings and general errors
    // carry none and give null, and so does an index left over after FNodes has been cleared.
    const QVariant v = Item->data(0, Qt::UserRole);
    if (!v.isValid())
        return nullptr;
    const auto i = v.toULongLong();
    return i < FNodes.size() ? FNodes[i].get() : nullptr;
}

QTreeWidgetItem* TAnalyzerForm::Group(int Tab, const char* Text)
{
    auto* g = new QTreeWidgetItem(FTabs[static_cast<size_t>(Tab)].Tree, QStringList{Tx(Text)});
    // Enabled without being selectable, as a heading has no record to act on.
    g->setFlags(Qt::ItemIsEnabled);
    return g;
}

void TAnalyzerForm::ResetTab(int Tab)
{
    TTreeTab& t = FTabs[static_cast<size_t>(Tab)];
    t.Tree->clear();
    // Current points into FNodes, which FillTrees has just emptied, so it must not survive the
    // reset.
    t.Current = nullptr;
    for (QRadioButton* r : t.Radio)
        if (r)
            r->hide();
    t.Action->hide();
    t.ActionArg->hide();
    for (QToolButton* b : {t.Search, t.ZoomIn, t.ZoomOut, t.View, t.ViewEvent})
        if (b)
            b->setEnabled(false);
    t.SearchBox->clear();
    t.SearchBox->setEnabled(false);
    for (QToolButton* b : t.All)
        if (b) {
            b->setEnabled(false);
            b->setToolTip({});
        }
}

QTreeWidgetItem* TAnalyzerForm::CreateNode(int32_t State, size_t ListIndex, int32_t ListClass,
                                           QTreeWidgetItem* Parent)
{
    TValidationData& d = ValidationData();
    // ListIndex is the position in the analysis list. The key found there is a plain item number
    // for points, triangles and edges, while for breaklines and boundaries it packs a record and a
    // segment, which UnpackLineItem separates.
    const int64_t key = ListOf(ListClass, State)[ListIndex];
    const tnTRecord* r = d.Record(key, ListClass);
    const bool line = ListClass == icBreakline || ListClass == icBoundary;
    int32_t rec = 0, seg = 0;
    if (line)
        UnpackLineItem(key, rec, seg);
    auto* node = new QTreeWidgetItem(Parent, QStringList{Q(FRepair->ItemText(key, ListClass))});
    auto n = std::make_unique<TNodeEvent>();
    n->Owner = node;
    n->State = State;
    n->ItemIndex = key;
    n->ItemClass = ListClass;
    // A line's place in the terrain comes from its record, -1 when there is none. For the other
    // kinds the key is already the index.
    n->GroundIndex = line ? (r ? r->Index : -1) : static_cast<int32_t>(key);
    n->GroundSegment = line ? seg : 0;
    // The size before push_back is the index the entry is about to get: with 10 entries stored,
    // the item carries 10 and the new entry becomes FNodes[10]. Swapping the two statements would
    // make each item refer to the following entry.
    node->setData(0, Qt::UserRole, QVariant::fromValue<qulonglong>(FNodes.size()));
    FNodes.push_back(std::move(n));
    if (!r)
        return node;
    for (const tnTEvent& e : r->Event) {
        // The event is set up with the item it is listed under before FindingText words it.
        FRepair->SetUpFinding(e, key, ListClass);
        auto* child = new QTreeWidgetItem(node, QStringList{Q(FRepair->FindingText(e))});
        auto c = std::make_unique<TNodeEvent>();
        c->Owner = child;
        c->State = State;
        // A finding refers to the item its event names, not to the item it is listed under.
        // Selecting it and choosing an action therefore changes the named item's record;
        // coincidences, handled below, are the exception.
        c->ItemIndex = e.ItemIndex;
        c->ItemClass = e.ItemClass;
        c->IsFinding = true;
        c->Event = e;
        if (Coincidence(e, ListClass)) {
            // Either point of a pair may be the wrong one: the finding acts
            // on the point it is listed under, and the other point is listed
            // with a finding of its own (MirrorCoincidences).
            c->ItemIndex = key;
            c->ItemClass = ListClass;
            c->GroundIndex = static_cast<int32_t>(key);
        } else if (e.ItemClass == icBreakline || e.ItemClass == icBoundary) {
            int32_t er = 0, es = 0;
            UnpackLineItem(e.ItemIndex, er, es);
            const tnTRecord* named = d.Record(e.ItemIndex, e.ItemClass);
            c->GroundIndex = named ? named->Index : -1;
            c->GroundSegment = es;
        } else {
            c->GroundIndex = static_cast<int32_t>(e.ItemIndex);
        }
        // A finding that names no item cannot be selected. SelectNode refuses class 0 as well, so
        // no action can be set through it.
        if (e.ItemClass == 0)
            child->setFlags(Qt::ItemIsEnabled);
        child->setData(0, Qt::UserRole, QVariant::fromValue<qulonglong>(FNodes.size()));
        FNodes.push_back(std::move(c));
        // Kept apart so that UpdateNodeStates can renew the finding icons without walking the
        // trees.
        FFindingNodes.push_back(child);
    }
    return node;
}

bool TAnalyzerForm::Coincidence(const tnTEvent& Event, int32_t ListClass)
{
    // Both the item listed and the item named have to be points, and only these two codes count.
    // Any other finding keeps acting on the item it names.
    return ListClass == icPoint && Event.ItemClass == icPoint &&
           (Event.EventSubClass == 318 || Event.EventSubClass == 200);
}

void TAnalyzerForm::MirrorCoincidences(int32_t State, QTreeWidgetItem* Group)
{
    // The check reports a pair on its lower point only; the higher one gets
    // a node of its own, its finding naming the lower, so that a user can
    // choose an action for either.
    TValidationData& d = ValidationData();
    const std::vector<int64_t>& list = ListOf(icPoint, State);
    // A point that has its own entry in the list already has a node, so it gets no mirrored one.
    const std::set<int64_t> listed(list.begin(), list.end());
    std::map<int64_t, std::vector<tnTEvent>> mirrored;
    for (int64_t key : list)
        if (const tnTRecord* r = d.Record(key, icPoint))
            for (const tnTEvent& e : r->Event)
                if (Coincidence(e, icPoint) && !listed.count(e.ItemIndex) && d.Record(e.ItemIndex, icPoint)) {
                    // For example, point 3 is listed with a finding that names point 7, and 7 is
                    // not listed. The copy filed under 7 names 3. If point 5 names 7 too, 7 gets
                    // one node with two findings.
                    tnTEvent m = e;
                    m.ItemIndex = key;
                    mirrored[e.ItemIndex].push_back(m);
                }
    // The map yields the points in ascending order, after the listed ones. These nodes are not
    // entered in FNodesByList, whose positions have to match the analysis lists.
    for (const auto& [key, events] : mirrored) {
        auto* node = new QTreeWidgetItem(Group, QStringList{Q(FRepair->ItemText(key, icPoint))});
        auto n = std::make_unique<TNodeEvent>();
        n->Owner = node;
        n->State = State;
        n->ItemIndex = key;
        n->ItemClass = icPoint;
        n->GroundIndex = static_cast<int32_t>(key);
        node->setData(0, Qt::UserRole, QVariant::fromValue<qulonglong>(FNodes.size()));
        FNodes.push_back(std::move(n));
        for (const tnTEvent& e : events) {
            auto* child = new QTreeWidgetItem(node, QStringList{Q(FRepair->FindingText(e))});
            auto c = std::make_unique<TNodeEvent>();
            c->Owner = child;
            c->State = State;
            // As in CreateNode, the finding acts on the point it is shown under, while the copied
            // event still names the other point of the pair.
            c->ItemIndex = key;
            c->ItemClass = icPoint;
            c->GroundIndex = static_cast<int32_t>(key);
            c->IsFinding = true;
            c->Event = e;
            child->setData(0, Qt::UserRole, QVariant::fromValue<qulonglong>(FNodes.size()));
            FNodes.push_back(std::move(c));
            FFindingNodes.push_back(child);
        }
    }
}

void TAnalyzerForm::FillTrees()
{
    TValidationData& d = ValidationData();
    // Clearing and filling would otherwise emit currentItemChanged and run SelectNode on
    // half-built trees. The signals return at the end, after the current item has been cleared.
    for (TTreeTab& t : FTabs) t.Tree->blockSignals(true);
    FNodes.clear();
    FFindingNodes.clear();
    for (auto& tree : FNodesByList)
        for (auto& v : tree) v.clear();

    // Only the kinds that the fill calls below put into each tab are counted: no points in tab 0,
    // and no edges in tab 2. A kind added to one of those calls has to be counted here too.
    NodeCounts[0] = d.EdgeAnalysis.Invalid.size() + d.TriangleAnalysis.Invalid.size() +
                    d.BreaklineAnalysis.Invalid.size() + d.BoundaryAnalysis.Invalid.size();
    NodeCounts[1] = d.PointAnalysis.Excepted.size();
    NodeCounts[2] = d.PointAnalysis.Rejected.size() + d.TriangleAnalysis.Rejected.size() +
                    d.BreaklineAnalysis.Rejected.size() + d.BoundaryAnalysis.Rejected.size();
    // General errors belong to no item, so they open tab 0 even when its count is zero.
    TabVisible = {NodeCounts[0] > 0 || d.GeneralError, NodeCounts[1] > 0, NodeCounts[2] > 0};
    ShowTabContents(false);
    const size_t total = NodeCounts[0] + NodeCounts[1] + NodeCounts[2];
    // The same limit as in ShowTabContents, which shows the progress bar above 511 items. Both
    // have to change together.
    const bool busy = total >= 512;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    size_t built = 0;
    auto progress = [&] {
        // Runs before each node but paints only at every 256th. With 1000 items, the 257th call
        // finds built at 256 and sets the bar to 26. No event loop runs meanwhile, so repaint
        // draws at once where update would wait until the trees are complete.
        if (built % 256 == 0 && total > 0) {
            pbImportAnalysis->setValue(static_cast<int>(std::lround(100.0 * static_cast<double>(built) / total)));
            repaint();
        }
        ++built;
    };
    FRepair->ProcessLists();

    int open = -1;
    auto fill = [&](int tab, int32_t state, std::initializer_list<std::pair<int32_t, const char*>> kinds) {
        // Comes before the visibility test, so a tab without items is emptied and disabled too.
        ResetTab(tab);
        if (!TabVisible[static_cast<size_t>(tab)])
            return;
        std::array<QTreeWidgetItem*, 5> groups{};
        // The headings are made in a pass of their own, and only for kinds with entries. An empty
        // kind leaves a null heading, which is harmless because the loop below then creates no
        // node for it.
        for (auto [cls, text] : kinds)
            if (!ListOf(cls, state).empty())
                groups[Slot(cls)] = Group(tab, text);
        for (auto [cls, text] : kinds) {
            const std::vector<int64_t>& list = ListOf(cls, state);
            auto& nodes = FNodesByList[static_cast<size_t>(tab)][Slot(cls)];
            // Kept parallel to the analysis list: entry i is the node of list[i]. FindItem relies
            // on this to get from an item to its node.
            nodes.assign(list.size(), nullptr);
            for (size_t i = 0; i < list.size(); ++i) {
                progress();
                nodes[i] = CreateNode(state, i, cls, groups[Slot(cls)]);
                if (cls == icBoundary) {
                    const int32_t kind = FRepair->LineKind(list[i], cls);
                    // A boundary of another kind loses its text but keeps its node, so the
                    // positions in nodes still match the list.
                    if (kind != pobOasis && kind != pobPerimeter)
                        nodes[i]->setText(0, {});
                }
            }
        }
        // The mirrored points go in once the listed ones stand under the heading. A tab without a
        // point heading has no pairs to mirror.
        if (groups[Slot(icPoint)])
            MirrorCoincidences(state, groups[Slot(icPoint)]);
    };
    fill(0, evInvalid,
         {{icEdge, "Πλευρές"}, {icTriangle, "Τρίγωνα"}, {icBreakline, "ΓΑΚ#Breaklines#"}, {icBoundary, "Όρια"}});
    if (TabVisible[0]) {
        if (d.GeneralError) {
            // These entries carry no node data, so NodeOf gives null for them and they cannot be
            // selected or acted on.
            QTreeWidgetItem* general = Group(0, "Γενικά");
            auto add = [&](const char* text) {
                auto* n = new QTreeWidgetItem(general, QStringList{Tx(text)});
                n->setFlags(Qt::ItemIsEnabled);
                n->setIcon(0, StateImage(3));
            };
            if (d.MixedOuterBoundaries)
                add("Ε1400 : Μικτά εξωτερικά όρια");
            if (d.WrongTriangleOrientation)
                add("Ε1401 : Λανθασμένος προσανατολισμός τριγώνων");
        }
        open = 0;
    }
    fill(1, evExcepted, {{icPoint, "Σημεία"}});
    if (TabVisible[1] && open < 0)
        open = 1;
    fill(2, evRejected, {{icPoint, "Σημεία"}, {icTriangle, "Τρίγωνα"}, {icBreakline, "ΓΑΚ"}, {icBoundary, "Όρια"}});
    // Tab 0 has priority, then tab 2, and tab 1 opens only when it alone has contents. With tabs 1
    // and 2 filled, open goes from 1 to 2.
    if (TabVisible[2] && (open < 0 || open == 1))
        open = 2;

    // The defaults have to be set before the boxes copy them. setChecked does not emit clicked, so
    // CheckBoxClicked does not run here. A required relink is shown checked as set but cannot be
    // altered by the user.
    FRepair->SetDefaultChecks();
    RelinkBox()->setChecked(FRepair->RelinkChecked);
    RelinkBox()->setEnabled(!FRepair->RelinkRequired);
    MergeBox()->setChecked(FRepair->MergeChecked);
    MergeBox()->setEnabled(FRepair->MergeSetUp);

    // Comes after the default checks, so that the statistics and icons are worked out with them in
    // place.
    UpdateNodeStates();
    for (TTreeTab& t : FTabs) {
        t.Tree->setToolTip({});
        // Done while signals are still blocked, so the window opens with no node selected and its
        // action buttons disabled.
        t.Tree->setCurrentItem(nullptr);
        t.Tree->clearSelection();
        t.Tree->blockSignals(false);
    }
    pcAnalysis->setCurrentIndex(open < 0 ? 0 : open);
    if (busy)
        QApplication::restoreOverrideCursor();
    ShowTabContents(true);
}

void TAnalyzerForm::ShowTabContents(bool Done)
{
    for (size_t k = 0; k < 3; ++k) {
        TTreeTab& t = FTabs[k];
        // While the trees are being built, neither the contents nor the empty text is visible, and
        // OK and Cancel are disabled so that the dialog cannot be closed by them halfway.
        const bool show = Done && TabVisible[k];
        for (QWidget* w : t.Contents) w->setVisible(show);
        t.Empty->setVisible(Done && !TabVisible[k]);
    }
    pbImportAnalysis->setVisible(!Done && NodeCounts[0] + NodeCounts[1] + NodeCounts[2] > 511);
    pbImportAnalysis->setValue(0);
    bnOk->setEnabled(Done);
    bnCancel->setEnabled(Done);
    // Both stay hidden until page 3 is visited, when FillActionList shows whichever applies.
    sgActionList->hide();
    lbActionList->hide();
    if (isVisible())
        repaint();
}

void TAnalyzerForm::UpdateNodeStates()
{
    TValidationData& d = ValidationData();
    // The Completed counts read below are brought up to date here, so this has to come first.
    FRepair->UpdateStatistics();
    auto bar = [](QProgressBar* b, size_t listed, int32_t closed) {
        // An empty list leaves the bar's value alone and avoids a division by zero. With 1 of 8
        // closed, 12.5 rounds to 12, because nearbyint takes halves to the even number in the
        // default rounding mode.
        if (listed > 0)
            b->setValue(static_cast<int>(std::nearbyint(100.0 * closed / static_cast<double>(listed))));
        b->setToolTip(QString::fromStdString(
            TranslateTextFmt("Στοιχεία %d (κλειστά %d)", {static_cast<int>(listed), closed})));
    };
    size_t listed = 0;
    int32_t closed = 0;
    for (tnTAnalysis* a : {&d.EdgeAnalysis, &d.TriangleAnalysis, &d.BreaklineAnalysis, &d.BoundaryAnalysis}) {
        listed += a->Invalid.size();
        // Completed is indexed by state: 1 for invalid, 2 for excepted and 3 for rejected items.
        // The kinds added up match those listed in the tab.
        closed += a->Completed[1];
    }
    bar(FTabs[0].Completed, listed, closed);
    bar(FTabs[1].Completed, d.PointAnalysis.Excepted.size(), d.PointAnalysis.Completed[2]);
    listed = 0;
    closed = 0;
    for (tnTAnalysis* a : {&d.PointAnalysis, &d.TriangleAnalysis, &d.BreaklineAnalysis, &d.BoundaryAnalysis}) {
        listed += a->Rejected.size();
        closed += a->Completed[3];
    }
    bar(FTabs[2].Completed, listed, closed);
    for (QTreeWidgetItem* n : FFindingNodes)
        if (const TNodeEvent* e = NodeOf(n)) {
            // A coincidence is resolved by an action on either point.
            const bool pair = Coincidence(e->Event, e->ItemClass) && FRepair->NamedHasAction(e->ItemIndex, icPoint);
            n->setIcon(0, StateImage(pair ? 4 : FRepair->FindingImage(e->Event)));
        }
}

bool TAnalyzerForm::SelectNode(int Tab, QTreeWidgetItem* Node)
{
    TNodeEvent* n = NodeOf(Node);
    // Headings, findings without an item and items without a record are refused. Current and the
    // controls then stay with the previous node.
    if (!n || n->ItemClass == 0 || !ValidationData().Record(n->ItemIndex, n->ItemClass))
        return false;
    TTreeTab& t = FTabs[static_cast<size_t>(Tab)];
    t.Current = n;
    // Called from the tree's own signal, the node is already current and nothing is set. Called
    // from FindItem, it is made current with signals blocked, as the change would otherwise call
    // SelectNode a second time.
    if (t.Tree->currentItem() != Node) {
        const QSignalBlocker block(t.Tree);
        t.Tree->setCurrentItem(Node);
    }
    UpdateControls(Tab);
    return true;
}

void TAnalyzerForm::UpdateActionMultiple(int Tab, int32_t Class)
{
    // The kind last selected in any tab; the all-items buttons act on it. They stay disabled in a
    // tab until a node there has been selected.
    FMultipleClass = Class;
    TTreeTab& t = FTabs[static_cast<size_t>(Tab)];
    static const std::array<std::pair<const char*, const char*>, 5> hints{
        std::pair{"Καμία ενέργεια για όλα τα σημεία", "Διαγραφή όλων των σημείων"},
        {"Καμία ενέργεια για όλα τα τρίγωνα", "Διαγραφή όλων των τριγώνων"},
        {"Καμία ενέργεια για όλες τις πλευρές", "Διαγραφή όλων των πλευρών"},
        {"Καμία ενέργεια για όλες τις ΓΑΚ", "Διαγραφή όλων των ΓΑΚ"},
        {"Καμία ενέργεια για όλα τα όρια", "Διαγραφή όλων των ορίων"}};
    // The hints stand in the order Slot gives: points, triangles, edges, breaklines, boundaries.
    const auto& h = hints[Slot(Class)];
    t.All[0]->setEnabled(true);
    t.All[0]->setToolTip(Tx(h.first));
    t.All[1]->setEnabled(true);
    t.All[1]->setToolTip(Tx(h.second));
    if (t.All[2]) {
        t.All[2]->setEnabled(true);
        t.All[2]->setToolTip(Tx("Ενεργοποίηση όλων των σημείων"));
    }
    if (t.All[3]) {
        // Only points can be disabled, so the button goes grey for other kinds, as in tab 2 with a
        // triangle selected. The enabling button needs no such test, since only the tab of
        // excepted points has one.
        const bool point = Tab == 1 || Class == icPoint;
        t.All[3]->setEnabled(point);
        t.All[3]->setToolTip(point ? Tx("Απενεργοποίηση όλων των σημείων") : QString());
    }
}

void TAnalyzerForm::ShowSystemAction(int Tab, int32_t ActionSys, int64_t Arg1, int32_t Arg2)
{
    TTreeTab& t = FTabs[static_cast<size_t>(Tab)];
    const auto acc = TPhraseForm::Accusative;
    QString action, arg;
    switch (ActionSys) {
    case sysErase: action = Tx("Διαγραφή"); break;
    case sysRemove:
        action = Tx("Απαλοιφή");
        arg = Tx("από") + " " + Q(FRepair->ClassString(Arg1, Arg2, acc));
        break;
    case sysMerge1:
    case sysMerge2:
        action = Tx("Συγχώνευση");
        // For sysMerge1 a second argument of 0 stands for several points and no single name is
        // given. Otherwise the first argument is worded as the point merged with.
        arg = ActionSys == sysMerge1 && Arg2 == 0 ? Tx("με πολλαπλά σημεία")
                                                  : Tx("με") + " " + Q(FRepair->ClassString(Arg1, icPoint, acc));
        break;
    default: break;
    }
    t.Action->setText(action);
    t.ActionArg->setText(arg);
    // An action set by the system replaces the user's choice: the radio buttons give way to its
    // text. A plain erase has no argument to show.
    const bool system = FRepair->HasActionSys(ActionSys);
    for (QRadioButton* r : t.Radio)
        if (r)
            r->setVisible(!system);
    t.Action->setVisible(system);
    t.ActionArg->setVisible(system && ActionSys != sysErase);
}

void TAnalyzerForm::UpdateControls(int Tab)
{
    TTreeTab& t = FTabs[static_cast<size_t>(Tab)];
    TNodeEvent* n = t.Current;
    tnTRecord* r = n ? ValidationData().Record(n->ItemIndex, n->ItemClass) : nullptr;
    // Without a record the controls keep what they showed.
    if (!r)
        return;
    Updating = true;
    // Shared by all tabs and tested by ViewItem, so it describes the node whose controls were
    // refreshed last.
    FViewFlag = r->View;
    const bool point = n->ItemClass == icPoint;
    // The cast to a point record is valid only for points, so the class has to be tested first.
    const bool enabled = point && static_cast<tnTPoint*>(r)->Enabled;
    UpdateActionMultiple(Tab, n->ItemClass);
    ShowSystemAction(Tab, r->ActionSys, r->ActionArg1, r->ActionArg2);
    for (size_t k = 0; k < 4; ++k)
        if (QRadioButton* b = t.Radio[k]) {
            // Qt will not uncheck the checked button of an exclusive group. Exclusiveness is
            // lifted for the change so that none is left checked when the record holds an action
            // this tab does not offer.
            b->setAutoExclusive(false);
            b->setChecked(static_cast<int32_t>(k) == r->Action);
            b->setAutoExclusive(true);
        }
    // Enabling is offered only for a disabled point, and disabling only for an enabled one.
    if (t.Radio[2])
        t.Radio[2]->setEnabled(point && !enabled);
    if (t.Radio[3])
        t.Radio[3]->setEnabled(point && enabled);
    t.View->setEnabled(FViewFlag);
    // A finding in tab 2 can be zoomed even when its item cannot be shown, because ViewEvent can
    // bring its position into view.
    const bool zoom = FViewFlag || (Tab == 2 && n->IsFinding);
    t.ZoomIn->setEnabled(zoom);
    t.ZoomOut->setEnabled(zoom);
    if (t.ViewEvent) {
        const int32_t code = n->Event.EventSubClass;
        t.ViewEvent->setEnabled(n->IsFinding && code != 200 && code != 201 && code != 202);
    }
    t.Search->setEnabled(true);
    t.SearchBox->setEnabled(true);
    t.SearchBox->setText(Q(FRepair->ItemText(n->ItemIndex, n->ItemClass)));
    // Drops the mark that ViewEvent set for an earlier finding. No redraw is requested here.
    if (Grx)
        Grx->MarkVisible = false;
    Updating = false;
}

void TAnalyzerForm::SetAction(int Tab, int32_t Action)
{
    TTreeTab& t = FTabs[static_cast<size_t>(Tab)];
    if (!t.Current)
        return;
    if (tnTRecord* r = ValidationData().Record(t.Current->ItemIndex, t.Current->ItemClass))
        r->Action = Action;
    // The records come first, then the statistics and icons, then the controls, which read the
    // system action back from the record.
    UpdateNodeStates();
    UpdateControls(Tab);
}

void TAnalyzerForm::SetActionMultiple(int Tab, int32_t Action)
{
    TValidationData& d = ValidationData();
    auto set = [&](auto& table) {
        for (auto& r : table)
            if (r.State == Tab + 1)
                r.Action = Action;
    };
    switch (FMultipleClass) {
    case icPoint:
        for (tnTPoint& p : d.Points) {
            if (p.State != Tab + 1)
                continue;
            // A point already in the wanted state is skipped and keeps the action it had. Enabling
            // all leaves an enabled point marked for deletion as it is.
            if ((Action == usrEnable && p.Enabled) || (Action == usrDisable && !p.Enabled))
                continue;
            p.Action = Action;
        }
        break;
    case icTriangle: set(d.Triangles); break;
    case icEdge: set(d.Edges); break;
    case icBreakline: set(d.Breaklines); break;
    case icBoundary: set(d.Boundaries); break;
    default: return;
    }
    UpdateNodeStates();
    if (FTabs[static_cast<size_t>(Tab)].Current)
        UpdateControls(Tab);
}

void TAnalyzerForm::CheckBoxClicked()
{
    // One handler serves both boxes, so both are read whichever was clicked.
    FRepair->RelinkChecked = RelinkBox()->isChecked();
    FRepair->MergeChecked = MergeBox()->isChecked();
    UpdateNodeStates();
    const int tab = pcAnalysis->currentIndex();
    // The test for 3 keeps the action list page, which has no entry in FTabs, from being used as
    // an index.
    if (tab >= 0 && tab < 3 && FTabs[static_cast<size_t>(tab)].Current)
        UpdateControls(tab);
}

void TAnalyzerForm::FindItem(int Tab)
{
    TNodeEvent* n = FTabs[static_cast<size_t>(Tab)].Current;
    if (!n)
        return;
    const tnTAnalysis* a = ValidationData().Analysis(n->ItemClass);
    if (!a)
        return;
    const size_t slot = Slot(n->ItemClass);
    auto look = [&](int tree, const std::vector<int64_t>& list) {
        // From a finding this leads to the named item's own node, possibly in another tab. The
        // position in the analysis list is also the position in FNodesByList.
        const int32_t i = IndexOfItemKey(list, n->ItemIndex, n->ItemClass);
        if (i < 0)
            return false;
        const auto& nodes = FNodesByList[static_cast<size_t>(tree)][slot];
        // The size test matters for kinds a tab does not show: edges, for instance, have no nodes
        // in tab 2, so their slot is empty there.
        if (static_cast<size_t>(i) >= nodes.size() || !nodes[static_cast<size_t>(i)])
            return false;
        pcAnalysis->setCurrentIndex(tree);
        SelectNode(tree, nodes[static_cast<size_t>(i)]);
        return true;
    };
    // Points are looked for among the excepted and then the rejected items, other kinds among the
    // invalid and then the rejected ones. The first match wins, and without one the selection
    // stays.
    if (n->ItemClass == icPoint) {
        if (!look(1, a->Excepted))
            look(2, a->Rejected);
    } else if (!look(0, a->Invalid)) {
        look(2, a->Rejected);
    }
}

void TAnalyzerForm::UpdateHint(int Tab, QTreeWidgetItem* Item)
{
    const TNodeEvent* n = NodeOf(Item);
    if (!n)
        return;
    QTreeWidget* tree = FTabs[static_cast<size_t>(Tab)].Tree;
    const tnTAnalysis* a = ValidationData().Analysis(n->ItemClass);
    const size_t entry = static_cast<size_t>(Tab + 1);
    // Points in tab 0 and edges in tab 2 are met only through findings that name them, as those
    // tabs do not list them. They get no hint, and the previous one is cleared.
    if (!a || (Tab == 0 && n->ItemClass == icPoint) || (Tab == 2 && n->ItemClass == icEdge)) {
        tree->setToolTip({});
        return;
    }
    tree->setToolTip(Q(Tab == 1 ? ValidationData().PointAnalysis.Text[2] : a->Text[entry]));
}

void TAnalyzerForm::FillActionList()
{
    const std::vector<TRepairActionRow> rows = FRepair->ActionList();
    sgActionList->clear();
    // Clearing the table also removes its header items, so the labels have to be set again each
    // time.
    sgActionList->setHorizontalHeaderLabels({Tx("Αντικείμενο"), Tx("Ενέργεια")});
    if (rows.empty()) {
        sgActionList->setRowCount(1);
        sgActionList->hide();
        lbActionList->show();
        return;
    }
    sgActionList->setRowCount(static_cast<int>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        const TRepairActionRow& r = rows[i];
        for (int c = 0; c < 2; ++c) {
            // A system action is indented by four spaces and grey, which sets it apart from the
            // actions the user chose.
            auto* cell = new QTableWidgetItem((r.System && c == 0 ? QString(4, ' ') : QString()) +
                                              Q(c == 0 ? r.Object : r.Action));
            cell->setForeground(r.System ? QColor(Qt::gray) : QColor(Qt::black));
            sgActionList->setItem(static_cast<int>(i), c, cell);
        }
    }
    sgActionList->setColumnWidth(0, 128);
    sgActionList->show();
    lbActionList->hide();
}

// ---- the plan view ----

void TAnalyzerForm::ViewItem(int64_t ItemIndex, int32_t ItemClass)
{
    if (!Grx || !Ground || !FViewFlag)
        return;
    TValidationData& d = ValidationData();
    const tnTRecord* r = d.Record(ItemIndex, ItemClass);
    if (!r)
        return;
    TTerrainElementKind kind = TTerrainElementKind::tePoint;
    int32_t index = static_cast<int32_t>(ItemIndex);
    switch (ItemClass) {
    case icTriangle: kind = TTerrainElementKind::teTriangle; break;
    case icEdge: kind = TTerrainElementKind::teEdge; break;
    case icBreakline:
    case icBoundary:
        kind = TTerrainElementKind::teLine;
        // The key of a line packs its segment as well, so the terrain index is taken from the
        // record. For the other kinds the key is the index.
        index = r->Index;
        break;
    default: break;
    }
    Grx->ClearSelected();
    TTerrainElementItem& item = Ground->ElementItem(kind, index);
    // The item is added by hand only when SelectItem failed and it is still unselected, so it does
    // not enter the selection twice. ZoomSelected needs it there to find its box.
    if (!item.SelectItem() && !item.GetSelected()) {
        item.SetSelected(true);
        Grx->SelectedItems.push_back(&item);
    }
    // Told after the new selection is complete, so listeners do not see the cleared state in
    // between.
    if (SelectionChanged)
        SelectionChanged();
    ZoomSelected();
}

namespace {

bool SelectionBox(TGrx& G, double& L, double& R, double& B, double& T)
{
    // The limits start inverted, so an empty selection ends with L above R and gives false. A
    // single point has L equal to R and still counts as a box.
    L = B = DBL_MAX;
    R = T = -DBL_MAX;
    for (TGrxItem* i : G.SelectedItems) {
        // The limits are recalculated before they are read.
        G.ReCalcLimits(*i);
        L = std::min(L, i->GetminX());
        R = std::max(R, i->GetmaxX());
        B = std::min(B, i->GetminY());
        T = std::max(T, i->GetmaxY());
    }
    return L <= R && B <= T;
}

}  // namespace

void TAnalyzerForm::ZoomSelected()
{
    double l, r, b, t;
    if (!SelectionBox(*Grx, l, r, b, t)) {
        Grx->ChangeWorld();
        return;
    }
    double wl, wr, wb, wt;
    Grx->GetExtents(wl, wr, wb, wt);
    // The view is narrowed by a tenth on each side, so an item at its very edge counts as out of
    // sight. In a view from 0 to 100 only 10 to 90 counts: an item from 95 to 98 is outside, and
    // the view moves to 79 to 114.
    const double dx = (wr - wl) * 0.1, dy = (wt - wb) * 0.1;
    wl += dx;
    wr -= dx;
    wb += dy;
    wt -= dy;
    // Any overlap is enough. An item larger than the view does not change the zoom, and the plan
    // is then only redrawn.
    const bool overlaps = l <= wr && r >= wl && b <= wt && t >= wb;
    if (!overlaps)
        Grx->SetExtents(l - 16, r + 16, b - 16, t + 16);
    Grx->ChangeWorld();
}

void TAnalyzerForm::ZoomWorld(double Factor)
{
    if (!Grx)
        return;
    double l, r, b, t;
    if (!SelectionBox(*Grx, l, r, b, t)) {
        Grx->ZoomWorld(Factor);
        Grx->ChangeWorld();
        return;
    }
    const double cx = (l + r) / 2, cy = (b + t) / 2;
    // Comes before Factor is used, so that the position and both scales work with the same value.
    TGrx::AdjustZoomFactor(Factor, Grx->ViewScaleX);
    // Keeps the centre of the selection in place on screen. With cx 100, ViewX 60 and Factor 2,
    // the new position is 100 - 40 / 2 = 80: the distance is halved while the scale doubles. The
    // old position has to be read before it is replaced.
    Grx->SetViewPosition(cx - (cx - Grx->ViewX) / Factor, cy - (cy - Grx->ViewY) / Factor);
    Grx->ViewScaleX *= Factor;
    Grx->ViewScaleY *= Factor;
    Grx->SetViewScale(Grx->ViewScaleX);
    Grx->ChangeWorld();
}

void TAnalyzerForm::ViewEvent(int Tab)
{
    const TNodeEvent* n = FTabs[static_cast<size_t>(Tab)].Current;
    if (!Grx || !n || !n->IsFinding)
        return;
    // With nothing selected, a following ZoomWorld takes the plan's own zoom instead of centring
    // on an item.
    Grx->ClearSelected();
    if (SelectionChanged)
        SelectionChanged();
    Grx->Mark.X = n->Event.EventX;
    Grx->Mark.Y = n->Event.EventY;
    Grx->MarkVisible = true;
    // A window of 32 by 32 world units around the finding: one at (100, 50) shows 84 to 116 across
    // and 34 to 66 up.
    Grx->SetExtents(n->Event.EventX - 16, n->Event.EventX + 16, n->Event.EventY - 16, n->Event.EventY + 16);
    Grx->ChangeWorld();
}

void TAnalyzerForm::ClearView()
{
    if (!Grx)
        return;
    Grx->ClearSelected();
    if (SelectionChanged)
        SelectionChanged();
    Grx->MarkVisible = false;
    Grx->ChangeWorld();
}

bool TAnalyzerForm::eventFilter(QObject* Watched, QEvent* Event)
{
    // Key presses are handled here whichever control has the focus. Since they are consumed, Enter
    // shows the selected item and does not press a button, and the arrows move the plan and not
    // the tree's selection.
    if (Event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(Event);
        const bool shift = k->modifiers() & Qt::ShiftModifier;
        const double step = shift ? 60 : 30;
        const int tab = pcAnalysis->currentIndex();
        auto pan = [&](double dx, double dy) {
            if (Grx) {
                Grx->MoveWorldPixels(dx, dy);
                Grx->ChangeWorld();
            }
        };
        switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (tab >= 0 && tab < 3)
                if (TNodeEvent* n = FTabs[static_cast<size_t>(tab)].Current)
                    ViewItem(n->ItemIndex, n->ItemClass);
            break;
        case Qt::Key_Escape: reject(); break;
        case Qt::Key_Left: pan(-step, 0); break;
        case Qt::Key_Right: pan(step, 0); break;
        case Qt::Key_Up: pan(0, -step); break;
        case Qt::Key_Down: pan(0, step); break;
        case Qt::Key_Plus:
            // Only the keypad's plus and minus zoom; those of the main keyboard are swallowed
            // without effect.
            if (k->modifiers() & Qt::KeypadModifier)
                ZoomWorld(ZoomStep);
            break;
        case Qt::Key_Minus:
            if (k->modifiers() & Qt::KeypadModifier)
                ZoomWorld(1 / ZoomStep);
            break;
        default: break;
        }
        return true;  // no key press reaches a control
    }
    if (Event->type() == QEvent::KeyRelease || Event->type() == QEvent::ShortcutOverride)
        return Watched != this;
    if (Event->type() == QEvent::Wheel) {
        auto* w = static_cast<QWheelEvent*>(Event);
        if (!(w->modifiers() & Qt::ShiftModifier))
            return false;
        // Shift turns a vertical wheel into a horizontal one on some
        // platforms: take whichever axis moved.
        const QPoint a = w->angleDelta();
        const int delta = a.y() != 0 ? a.y() : a.x();
        if (delta != 0)
            ZoomWorld(delta < 0 ? 1 / ZoomStep : ZoomStep);
        w->accept();
        return true;
    }
    return QDialog::eventFilter(Watched, Event);
}

void TAnalyzerForm::done(int Result)
{
    // OK, Cancel and Escape all end here. The repair runs only for an accepted, filled form, and
    // before the nodes are dropped.
    if (Result == QDialog::Accepted && FRepair && Initialized)
        FRepair->Repair();
    // The lists hold plain pointers into the trees and FNodes, so they are emptied before the
    // things they point to are deleted. Signals are blocked because clearing a tree can report a
    // change of the current item.
    FFindingNodes.clear();
    for (TTreeTab& t : FTabs) {
        t.Current = nullptr;
        const QSignalBlocker block(t.Tree);
        t.Tree->clear();
    }
    FNodes.clear();
    ClearView();
    QDialog::done(Result);
}

void TAnalyzerForm::DoAutomaticRepair()
{
    if (Initialized || !FRepair)
        return;
    // The trees are filled even though no window is shown, because FillTrees also processes the
    // lists, sets up the findings and sets the default checks that Repair works with. Setting
    // Initialized afterwards keeps a later showing from filling them again.
    FillTrees();
    Initialized = true;
    FRepair->Repair();
    if (Grx)
        Grx->ChangeWorld();
}

void RunTerrainValidation(TTerrain& Terrain, TGrx* Grx, QWidget* Owner, const std::function<void()>& SelectionChanged)
{
    // Without a plan the check runs with a null view, and the form's display functions return
    // early.
    TTerrainWorkView* view = nullptr;
    std::unique_ptr<TGrxTerrainWorkView> work;
    if (Grx) {
        work = std::make_unique<TGrxTerrainWorkView>(*Grx);
        view = work.get();
    }
    // The check holds the busy state: the hourglass shows while it runs.
    ValidateTerrain(Terrain, view, false);
    {
        // The inner block destroys the form before the validation data is freed, since its nodes
        // and repair object work on that data until the end.
        TAnalyzerForm form(Owner);
        form.Grx = Grx;
        form.SelectionChanged = SelectionChanged;
        form.SetGround(Terrain);
        form.exec();
    }
    FreeValidationData();
}

void RegisterTerrainValidationWindow()
{
    SetValidationWindowHook([](TTerrain& Terrain, TTerrainWorkView* View) {
        // The cast gives null for a missing view and for one of another type; the form then works
        // without a plan. Unlike RunTerrainValidation, this hook does not free the validation
        // data. It returns true only for OK.
        auto* work = dynamic_cast<TGrxTerrainWorkView*>(View);
        TAnalyzerForm form(QApplication::activeWindow());
        form.Grx = work ? &work->View() : nullptr;
        if (work)
            form.SelectionChanged = work->SelectionChanged;
        form.SetGround(Terrain);
        return form.exec() == QDialog::Accepted;
    });
}

}  // namespace vialtro
