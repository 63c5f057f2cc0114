#include "plan/ui/quick_search_form.h"

#include "core/case_fold.h"
#include "core/message_box.h"
#include "core/translate.h"
#include "document/project.h"
#include "graphics/grx.h"
#include "terrain/terrain.h"
#include "terrain/terrain_point.h"
#include "terrain/terrain_set.h"
#include "ui/docking/dockable_window_manager.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <charconv>
#include <cmath>

namespace vialtro {

namespace {

// Not "tr": inside the window's members that name is QObject::tr, which
// leaves the text as it is.
QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

// A chainage as typed: a plain finite number with "." as the separator.
std::optional<double> ReadChainage(const std::string& Text)
{
    size_t b = Text.find_first_not_of(" \t"), e = Text.find_last_not_of(" \t");
    if (b == std::string::npos)
        return std::nullopt;
    const char* first = Text.data() + b;
    const char* last = Text.data() + e + 1;
    if (*first == '+')
        ++first;
    double v = 0;
    const auto r = std::from_chars(first, last, v, std::chars_format::fixed);
    if (r.ec != std::errc() || r.ptr != last || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// The keys that hide the window: Esc, and Ctrl+F4 that closes a window.
bool IsHideKey(const QKeyEvent& E)
{
    const Qt::KeyboardModifiers mods = E.modifiers() & ~Qt::KeypadModifier;
    return (E.key() == Qt::Key_Escape && mods == Qt::NoModifier) ||
           (E.key() == Qt::Key_F4 && mods == Qt::ControlModifier);
}

}  // namespace

std::optional<TFoundGroundPoint> SearchForGroundPoint(const TTerrainSet& Set, const std::string& Name,
                                                      const std::optional<TFoundGroundPoint>& Last)
{
    int32_t startTerrain = 0, startIndex = 0, pass = 0;
    bool lastHeld = false;
    if (Last && Last->Terrain)
        for (int32_t t = 0; t < Set.Count(); ++t)
            if (Set.GetTerrain(t) == Last->Terrain && Last->Index >= 0 && Last->Index < Last->Terrain->PointCount()) {
                startTerrain = t;
                startIndex = Last->Index;
                pass = 1;
                lastHeld = true;
            }
    for (int32_t t = startTerrain; t < Set.Count(); ++t) {
        TTerrain* terrain = Set.GetTerrain(t);
        for (int32_t i = t == startTerrain ? startIndex : 0; i < terrain->PointCount(); ++i)
            if (SameTextIgnoringCase(terrain->GetPoint(i).FName, Name)) {
                if (pass > 0) {
                    --pass;
                    continue;
                }
                return TFoundGroundPoint{terrain, i};
            }
    }
    if (lastHeld)
        for (int32_t t = 0; t < Set.Count(); ++t) {
            TTerrain* terrain = Set.GetTerrain(t);
            for (int32_t i = 0; i < terrain->PointCount(); ++i)
                if (SameTextIgnoringCase(terrain->GetPoint(i).FName, Name))
                    return TFoundGroundPoint{terrain, i};
        }
    return std::nullopt;
}

TQuickSearchForm::TQuickSearchForm(QWidget* Parent) : QWidget(Parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName("QuickSearchForm");
    setWindowTitle(Tr("Εύρεση"));
    auto* grid = new QGridLayout(this);
    const std::array<QString, 5> captions{Tr("Κείμενο"), Tr("Σημείο"), Tr("Κορυφή"), Tr("Διατομή#HOR#"),
                                          Tr("Χιλιομ. θέση")};
    const std::array<const char*, 5> names{"edString", "edGroundPoint", "edRoadKor", "edRoadDia", "edRoadXth"};
    for (int i = 0; i < 5; ++i) {
        FLabels[i] = new QLabel(captions[i], this);
        FBoxes[i] = new QLineEdit(this);
        FBoxes[i]->setObjectName(names[i]);
        FBoxes[i]->installEventFilter(this);
        FLabels[i]->setBuddy(FBoxes[i]);
        grid->addWidget(FLabels[i], i, 0);
        grid->addWidget(FBoxes[i], i, 1);
        connect(FBoxes[i], &QLineEdit::textChanged, this, [this, i] { SetFocused(i); });
        connect(FBoxes[i], &QLineEdit::returnPressed, this, [this] { Search(); });
    }
    auto* find = new QPushButton(Tr("Εύρεση"), this);
    find->setObjectName("btnSearch");
    find->setDefault(true);
    connect(find, &QPushButton::clicked, this, [this] { Search(); });
    grid->addWidget(find, 5, 1);
}

bool TQuickSearchForm::eventFilter(QObject* O, QEvent* E)
{
    if (E->type() == QEvent::FocusIn)
        for (int i = 0; i < 5; ++i)
            if (O == FBoxes[i])
                SetFocused(i);
    return QWidget::eventFilter(O, E);
}

bool TQuickSearchForm::event(QEvent* E)
{
    // Kept from the shortcuts of the main window, whose Ctrl+F4 would
    // close the file and whose Esc would cancel the plan's command.
    if (E->type() == QEvent::ShortcutOverride && IsHideKey(*static_cast<QKeyEvent*>(E))) {
        E->accept();
        return true;
    }
    return QWidget::event(E);
}

void TQuickSearchForm::keyPressEvent(QKeyEvent* E)
{
    if (IsHideKey(*E)) {
        hide();
        E->accept();
        return;
    }
    QWidget::keyPressEvent(E);
}

void TQuickSearchForm::ShowOn(const QWidget* Window)
{
    if (!FPlaced && Window && Window->isVisible()) {
        CentreWindowOn(*this, Window);
        FPlaced = true;
    }
    show();
    raise();
    activateWindow();
    QLineEdit* box = Focused >= 0 ? FBoxes[Focused] : nullptr;
    for (int i = 0; i < 5 && !(box && box->isEnabled()); ++i)
        box = FBoxes[i];
    if (box && box->isEnabled())
        box->setFocus();
}

void TQuickSearchForm::SetFocused(int32_t Index)
{
    for (int i = 0; i < 5; ++i)
        FLabels[i]->setStyleSheet(i == Index ? "color: blue;" : QString());
    Focused = Index;
}

void TQuickSearchForm::ClearLastFound()
{
    LastPointFound.reset();
    LastItemFound = nullptr;
}

bool TQuickSearchForm::Search()
{
    if (Focused < 0 || Focused > 4)
        return false;
    const std::string text = FBoxes[Focused]->text().toStdString();
    if (text.empty())
        return false;
    double x = 0, y = 0;
    if (Focused == bxGroundPoint) {
        auto* set = Ergo ? dynamic_cast<TTerrainSet*>(Ergo->TerrainSet.get()) : nullptr;
        if (!set)
            return false;
        const std::optional<TFoundGroundPoint> found =
            SearchForGroundPoint(*set, text, LastItemFound ? std::nullopt : LastPointFound);
        if (!found)
            return false;
        LastPointFound = found;
        LastItemFound = nullptr;
        x = found->Terrain->GetPoint(found->Index).X();
        y = found->Terrain->GetPoint(found->Index).Y();
    } else {
        if (Focused == bxRoadXth && !ReadChainage(text)) {
            ShowMessageBox(TranslateText("Μη αποδεκτή χιλιομετρική θέση."), TMsgKind::Error);
            return false;
        }
        if (!Link)
            return false;
        static constexpr std::array<TOrizSearch, 5> kinds{TOrizSearch::String, TOrizSearch::String,
                                                          TOrizSearch::RoadKor, TOrizSearch::RoadDia,
                                                          TOrizSearch::RoadXth};
        const std::optional<TOrizFound> found = Link->SearchFor(kinds[Focused], text, LastItemFound);
        if (!found)
            return false;
        LastItemFound = found->Item;
        LastPointFound.reset();
        x = found->X;
        y = found->Y;
    }
    if (Grx) {
        Grx->MoveWorldAbsolute(x, y);
        Grx->ChangeWorld();
    }
    return true;
}

}  // namespace vialtro
