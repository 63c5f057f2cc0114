// The plan window's insertion tool bars: the icon lists of the state and
// insertion bars, and the vertical bars of new drawing items, terrain
// elements, print pages and road parts at the two sides of the view.
#include "plan/ui/oriz_form.h"
#include "plan/ui/oriz_tool_bars.h"

#include "core/translate.h"
#include "engine/qt/polyra_control.h"
#include "terrain/terrain_line.h"
#include "ui/icons/image_manager.h"
#include "ui/workwindow/command_replay.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace vialtro {

namespace {

// TranslateText works on std::string while Qt wants QString. fromStdString reads the bytes as
// UTF-8, which the Greek captions depend on.
QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

// The icon of a list pair's picture: the normal one, grey when disabled.
QIcon PairIcon(const TOrizIconListPair& Pair, int Index)
{
    // An index past the end gives a null icon, so a button whose list stayed empty works without a
    // picture. Only the upper end is tested: the caller must pass 0 or more.
    if (Index >= Pair.Normal.Count())
        return {};
    QIcon icon(QPixmap::fromImage(Pair.Normal.Image(Index)));
    // The grey list is tested against its own count. When it has no picture at this index, the
    // icon holds the normal pixmap alone and Qt derives the disabled look from it.
    if (Index < Pair.Disabled.Count())
        icon.addPixmap(QPixmap::fromImage(Pair.Disabled.Image(Index)), QIcon::Disabled);
    return icon;
}

// A linear search by the Kind text. The pointer returned points into the vector, so it holds only
// until the vector is assigned again or grows; an unknown kind gives nullptr, which the callers
// test.
const TOrizIconListPair* PairOf(const std::vector<TOrizIconListPair>& Lists, const char* Kind)
{
    for (const TOrizIconListPair& p : Lists)
        if (p.Kind == Kind)
            return &p;
    return nullptr;
}

}  // namespace

// Makes the two picture lists for square pictures of Size by Size. The constructor only stores the
// names; BuildOrizIconLists adds the pictures for them afterwards.
TOrizIconListPair::TOrizIconListPair(std::string AKind, std::vector<std::string> AIcons, int Size)
    : Kind(std::move(AKind)), Icons(std::move(AIcons)), Normal(NewImageList(Size, Size)),
      Disabled(NewImageList(Size, Size))
{
}

// The place of a name in its list is the picture index that the buttons pass, so a name inserted
// in the middle shifts the pictures of the buttons after it. New names go at the end of a list
// unless the indexes in BuildVerticalToolBars are changed with them.
std::vector<TOrizIconListPair> BuildOrizIconLists()
{
    std::vector<TOrizIconListPair> lists;
    // These four must stay in the order in which BuildVerticalToolBars walks the state actions:
    // drawing, terrain, road, print. There the pictures are handed out by counting, not by name.
    lists.emplace_back("Selectable",
                       std::vector<std::string>{"IconSelectableDrawing", "IconSelectableTerrain", "IconSelectableRoad",
                                                "IconSelectablePrinting"},
                       22);
    lists.emplace_back("Drawing",
                       std::vector<std::string>{"IconNewDrawingLine", "IconNewDrawingCircularArc", "IconNewDrawingCircle",
                                                "IconNewDrawingEllipticalArc", "IconNewDrawingEllipse",
                                                "IconNewDrawingText", "IconNewDrawingImage"},
                       32);
    lists.emplace_back("Terrain",
                       std::vector<std::string>{"IconNewTerrainPoint", "IconNewTerrainTriangle",
                                                "IconNewTerrainBreakline", "IconNewTerrainPerimeter",
                                                "IconNewTerrainOasis"},
                       32);
    lists.emplace_back("Road",
                       std::vector<std::string>{"IconNewRoad", "IconNewRoadCSection", "IconNewRoadWidening",
                                                "IconNewRoadIntersection", "IconNewRoadDivergence1",
                                                "IconNewRoadDivergence2", "IconNewRoadStructure",
                                                "IconNewRoadSweptPath", "IconNewRoadConnected"},
                       32);
    lists.emplace_back("Cadastre", std::vector<std::string>{"IconNewCadastreProperty", "IconNewCadastreZone"}, 32);
    lists.emplace_back("Print", std::vector<std::string>{"IconNewPrintPage", "IconNewPrintPageSnapped"}, 32);
    // Without an image manager the pairs still come back with their kinds and names. PairOf then
    // finds them, and PairIcon answers with empty icons.
    if (!ImageManager)
        return lists;
    for (TOrizIconListPair& pair : lists)
        for (const std::string& name : pair.Icons) {
            // Both pictures of a name are added in the same pass because PairIcon reads Normal and
            // Disabled with one and the same index.
            AddSurfaceToImageList(pair.Normal, ImageManager->Get(name + "[]"));
            AddSurfaceToImageList(pair.Disabled, ImageManager->Get(name + "[Disabled]"));
        }
    return lists;
}

// The steps build on each other: the icon lists first, then the bars with their buttons, then the
// menu entries that borrow the buttons' icons, and last the panels, whose width is measured on
// finished buttons. The bars and panels are created here, so a second call on the same window
// would make them twice.
void TOrizForm::BuildVerticalToolBars()
{
    // Filled before the first PairOf, since the pointers used below point into this member.
    // Assigning it again later in the method would leave them dangling.
    IconLists = BuildOrizIconLists();
    // The state buttons show their kinds' icons (their captions in their
    // hints); the other buttons of the bar keep their captions.
    if (const TOrizIconListPair* states = PairOf(IconLists, "Selectable")) {
        tbSelectable->setIconSize(QSize(22, 22));
        int i = 0, width = 0;
        for (QAction* a : {bStateDrawing, bStateEdafos, bStateXaraji, bStatePrint}) {
            a->setIcon(PairIcon(*states, i++));
            // The caption goes into the hint before the button turns icon-only, otherwise it would
            // be seen nowhere. The text is put in front of the present hint, so repeating this
            // line would put it there twice.
            a->setToolTip(a->text() + ": " + a->toolTip());
            // widgetForAction gives null for an action that is not on this bar; such an action
            // adds nothing to the width.
            if (auto* b = qobject_cast<QToolButton*>(tbSelectable->widgetForAction(a))) {
                b->setToolButtonStyle(Qt::ToolButtonIconOnly);
                // Measured after the style is set, since a button with its text beside the icon
                // would report a larger size.
                width += b->sizeHint().width();
            }
        }
        // The four state buttons stay in sight on a narrow window: the bar
        // gives way only down to them and its extension button.
        const QStyle* style = tbSelectable->style();
        // For example, four buttons of 30 pixels give 120; with an extension of 12, a separator of
        // 6, a handle of 8 and 2 * (1 + 1 + 1) for frame, margin and spacing, the minimum becomes
        // 152. The real numbers come from the style in use, so they are asked for and not written
        // down.
        width += style->pixelMetric(QStyle::PM_ToolBarExtensionExtent, nullptr, tbSelectable) +
                 style->pixelMetric(QStyle::PM_ToolBarSeparatorExtent, nullptr, tbSelectable) +
                 style->pixelMetric(QStyle::PM_ToolBarHandleExtent, nullptr, tbSelectable) +
                 2 * (style->pixelMetric(QStyle::PM_ToolBarFrameWidth, nullptr, tbSelectable) +
                      style->pixelMetric(QStyle::PM_ToolBarItemMargin, nullptr, tbSelectable) +
                      style->pixelMetric(QStyle::PM_ToolBarItemSpacing, nullptr, tbSelectable));
        tbSelectable->setMinimumWidth(width);
    }
    // Makes one empty vertical bar. The form is its parent at first; a bar placed in a panel's
    // layout further down becomes that panel's child.
    const auto bar = [this](const char* name) {
        auto* t = new QToolBar(this);
        t->setObjectName(name);
        t->setOrientation(Qt::Vertical);
        t->setMovable(false);
        t->setFloatable(false);
        t->setToolButtonStyle(Qt::ToolButtonIconOnly);
        // The same 32 pixels as the lists these bars draw from, so the pictures are not scaled.
        t->setIconSize(QSize(32, 32));
        // The buttons fill the bar's width: the panel is as wide as they are.
        t->setContentsMargins(0, 0, 0, 0);
        t->setStyleSheet("QToolBar { border: 0px; padding: 0px; spacing: 0px; }");
        return t;
    };
    // Each button remembers its command for the replay; its hint is its
    // caption.
    const auto button = [this](QToolBar* t, const char* kind, int icon, const char* name, const char* hint,
                               std::function<void()> onClick) {
        // The bar owns the action. Its object name must stay unique among the bars, because the
        // table of menu entries below finds the button by it.
        QAction* a = t->addAction(Tr(hint));
        a->setObjectName(name);
        a->setToolTip(Tr(hint));
        // A kind without a list leaves the button without a picture, but its command is still
        // connected.
        if (const TOrizIconListPair* pair = PairOf(IconLists, kind))
            a->setIcon(PairIcon(*pair, icon));
        ConnectToolButtonCommand(*t, *a, std::move(onClick));
        return a;
    };
    // The command is looked up at the click, not when the button is built, so the menu item's
    // state at that moment counts: a missing or disabled item makes the click do nothing. The name
    // is kept as a bare pointer, so it must be a string literal or live as long as the button.
    const auto menuCommand = [this](const char* name) {
        return [this, name] {
            if (QAction* a = Command(name); a && a->isEnabled())
                a->trigger();
        };
    };
    tbVerticalDrawing = bar("tbVerticalDrawing");
    button(tbVerticalDrawing, "Drawing", 0, "btnNewLine", "Νέα γραμμή", [this] { mi_NewLineClick(); });
    button(tbVerticalDrawing, "Drawing", 1, "btnNewArc", "Νέο κυκλικό τόξο", [this] { mi_NewArc1Click(); });
    button(tbVerticalDrawing, "Drawing", 2, "btnNewCircle", "Νέος κύκλος", [this] { mi_NewCircleClick(); });
    button(tbVerticalDrawing, "Drawing", 3, "btnNewEllipseArc", "Νέο τόξο έλλειψης",
           [this] { mi_NewEllipseArcClick(); });
    button(tbVerticalDrawing, "Drawing", 4, "btnNewEllipse", "Νέα έλλειψη", [this] { mi_NewEllipse1Click(); });
    button(tbVerticalDrawing, "Drawing", 5, "btnNewText", "Νέο κείμενο", [this] { mi_NewTextClick(); });
    button(tbVerticalDrawing, "Drawing", 6, "btnNewImage", "Νέα εικόνα", [this] { mi_NewImageClick(); });

    tbVerticalTerrain = bar("tbVerticalTerrain");
    // The triangles button starts the independent points; its arrow offers
    // the three ways of the menu "Νέα Τρίγωνα".
    QAction* triangles = button(tbVerticalTerrain, "Terrain", 1, "btnNewTriangles", "Νέα Τρίγωνα",
                                [this] { mi_NewTrianglesClick(0); });
    // The menu is found by object name, so it must already exist when this runs; otherwise the
    // button stays without an arrow. MenuButtonPopup keeps the two apart: a click on the button
    // runs its command, and the arrow opens the menu.
    if (auto* menu = findChild<QMenu*>("mi_NewTriangles")) {
        triangles->setMenu(menu);
        if (auto* b = qobject_cast<QToolButton*>(tbVerticalTerrain->widgetForAction(triangles)))
            b->setPopupMode(QToolButton::MenuButtonPopup);
    }
    button(tbVerticalTerrain, "Terrain", 2, "btnNewTerrainLine", "Νέα Γραμμή Αλλαγής Κλίσης",
           [this] { mi_NewTerrainLineClick(pobBreakline); });
    button(tbVerticalTerrain, "Terrain", 3, "btnNewPerimeter", "Νέα Περίμετρος",
           [this] { mi_NewTerrainLineClick(pobPerimeter); });
    button(tbVerticalTerrain, "Terrain", 4, "btnNewOasis", "Νέα Όαση", [this] { mi_NewTerrainLineClick(pobOasis); });

    tbVerticalPrint = bar("tbVerticalPrint");
    button(tbVerticalPrint, "Print", 0, "btnNewPage", "Νέα σελίδα", [this] { mi_NewPageClick(0); });
    button(tbVerticalPrint, "Print", 1, "btnNewConnectedPage", "Νέα συνδεδεμένη σελίδα",
           [this] { mi_NewPageClick(2); });

    tbVerticalRoad = bar("tbVerticalRoad");
    button(tbVerticalRoad, "Road", 0, "btnNewRoad", "Νέος Δρόμος", [this] { mi_NewRoadClick(); });
    button(tbVerticalRoad, "Road", 1, "btnNewDiaplace", "Νέα διατομή",
           [this] { StartDiaplaceTool(0, "Νέα Διατομή"); });
    button(tbVerticalRoad, "Road", 2, "btnNewDiaplat", "Νέα διαπλάτυνση",
           [this] { NewDiaplatClick(51, "Νέα διαπλάτυνση"); });
    button(tbVerticalRoad, "Road", 3, "btnNewIntersection", "Νέος ισόπεδος κόμβος",
           [this] { mi_NewIntersectionClick(false); });
    // Picture 8, the last of the "Road" list, although the button stands fifth on the bar: the
    // index follows the list and not the button's place.
    button(tbVerticalRoad, "Road", 8, "btnNewConnectedRoad", "Νέα πρόσβαση κυκλικού κόμβου",
           [this] { mi_NewIntersectionClick(true); });
    button(tbVerticalRoad, "Road", 4, "btnNewDivergeLeft", "Νέος Δρόμος με Μερισμό Αριστερά/Συμβολή Δεξιά",
           [this] { mi_NewInterchangeClick(false); });
    button(tbVerticalRoad, "Road", 5, "btnNewDivergeRight", "Νέος Δρόμος με Μερισμό Δεξιά/Συμβολή Αριστερά",
           [this] { mi_NewInterchangeClick(true); });
    button(tbVerticalRoad, "Road", 6, "btnNewStructure", "Νέο τεχνικό", [this] { mi_NewTexnikoClick(); });
    // The vehicle's placement needs the vehicle window of the program.
    QAction* vehicle = button(tbVerticalRoad, "Road", 7, "btnNewSweptVehicle", "Γραφική Τοποθέτηση Οχήματος",
                              [this] {
                                  if (VehicleWindowCommand)
                                      BeginVehiclePlacement();
                              });
    // Decided once, while the bar is built: setting the command later does not bring the button
    // into view. The click tests the command again for itself.
    vehicle->setVisible(static_cast<bool>(VehicleWindowCommand));

    // The parcels bar: its buttons run the parcels menu's new items.
    tbVerticalCadastre = bar("tbVerticalCadastre");
    button(tbVerticalCadastre, "Cadastre", 0, "btnNewKthma", "Νέο Κτήμα", menuCommand("mi_NewKthma"));
    button(tbVerticalCadastre, "Cadastre", 1, "btnNewApal", "Νέα Ζώνη Απαλλοτρίωσης", menuCommand("mi_NewApal"));
    // This bar is given to neither panel below and so stays a direct child of the form, hidden
    // here. Its buttons still lend their icons to the parcels menu entries.
    tbVerticalCadastre->hide();

    // The panels, each a column of its bars: a bar placed below others
    // makes the last one keep its height, the last bar takes the rest.
    const auto panel = [this](const char* name, std::initializer_list<QToolBar*> bars) {
        auto* p = new QWidget(this);
        p->setObjectName(name);
        p->setAutoFillBackground(false);
        auto* column = new QVBoxLayout(p);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        QToolBar* first = nullptr;
        for (QToolBar* t : bars) {
            // Adding the bar to the layout also makes the panel its parent. Stretch 0 and the top
            // alignment keep a bar at its own height, and the stretch added after the loop takes
            // what is left of the column.
            column->addWidget(t, 0, Qt::AlignTop);
            if (!first)
                first = t;
        }
        column->addStretch(1);
        int width = 0;
        // The first button of the first bar sets the width for the whole column: if its size hint
        // is 38, the panel and its bars are all fixed at 38. A first bar without buttons gives a
        // panel of width 0.
        if (first && !first->actions().isEmpty())
            if (QWidget* b = first->widgetForAction(first->actions().front()))
                width = b->sizeHint().width();
        p->setFixedWidth(width);
        for (QToolBar* t : bars)
            t->setFixedWidth(width);
        return p;
    };
    // The menu entries of the buttons' commands show the buttons' pictures.
    static const std::pair<const char*, const char*> entries[] = {
        {"mi_NewTriangles", "btnNewTriangles"},      {"mi_NewBreakline", "btnNewTerrainLine"},
        {"mi_NewPerimeter", "btnNewPerimeter"},      {"mi_NewOasis", "btnNewOasis"},
        {"mi_NewPage", "btnNewPage"},                {"mi_NewConnectedPage", "btnNewConnectedPage"},
        {"mi_NewRoad", "btnNewRoad"},                {"mi_NewDiaplace", "btnNewDiaplace"},
        {"mi_NewDiaplat", "btnNewDiaplat"},          {"mi_NewIntersection", "btnNewIntersection"},
        {"mi_NewConnectedRoad", "btnNewConnectedRoad"}, {"mi_NewDivergeLeft", "btnNewDivergeLeft"},
        {"mi_NewDivergeRight", "btnNewDivergeRight"}, {"btnNewTexniko", "btnNewStructure"},
        {"mi_SweptCar", "btnNewSweptVehicle"},       {"mi_NewKthma", "btnNewKthma"},
        {"mi_NewApal", "btnNewApal"},
    };
    // The first name of a pair is the menu entry, the second the button whose icon it takes. The
    // drawing bar is not searched because no pair names one of its buttons. A pair whose button is
    // not found leaves its menu entry as it was.
    for (const auto& [entry, name] : entries) {
        QAction* button = nullptr;
        for (QToolBar* t : {tbVerticalTerrain, tbVerticalPrint, tbVerticalRoad, tbVerticalCadastre})
            for (QAction* a : t->actions())
                if (a->objectName() == name)
                    button = a;
        if (!button)
            continue;
        // findChildren returns every action of that name at any depth, so several menus may be
        // served at once. Actions whose parent is a tool bar are passed over and keep their own
        // icons.
        for (QAction* a : findChildren<QAction*>(entry))
            if (!qobject_cast<QToolBar*>(a->parent()) && a != button)
                a->setIcon(button->icon());
    }
    // No button on the bars carries picture 0 of this list, so the entry takes it straight from
    // the list.
    if (const TOrizIconListPair* terrain = PairOf(IconLists, "Terrain"))
        if (auto* points = findChild<QAction*>("mi_NewTrianglePoints"))
            points->setIcon(PairIcon(*terrain, 0));

    pnVerticalLeft = panel("pnVerticalLeft", {tbVerticalDrawing, tbVerticalTerrain, tbVerticalPrint});
    pnVerticalRight = panel("pnVerticalRight", {tbVerticalRoad});
    // The view between the two panels.
    if (auto* box = qobject_cast<QVBoxLayout*>(layout())) {
        // The view's place is noted before it is taken out, so that the row of panel, view and
        // panel goes in at the same index. removeWidget only takes the view out of the layout; it
        // neither deletes it nor changes its parent.
        const int at = box->indexOf(PolyraControl);
        if (at >= 0) {
            box->removeWidget(PolyraControl);
            auto* middle = new QHBoxLayout;
            middle->setContentsMargins(0, 0, 0, 0);
            middle->setSpacing(0);
            middle->addWidget(pnVerticalLeft);
            // Stretch 1 here and for the row itself gives the spare width and height to the view,
            // while the panels keep their fixed width.
            middle->addWidget(PolyraControl, 1);
            middle->addWidget(pnVerticalRight);
            box->insertLayout(at, middle, 1);
        }
    }
}

}  // namespace vialtro
