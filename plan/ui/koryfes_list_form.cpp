// The vertex list editor: the rows of a road's vertices, their editing,
// the commit to the road and the exports.
#include "engine/qt/save_file_dialog.h"
#include "road/road.h"
#include "road/road_pi.h"

#include "plan/ui/koryfes_list_form.h"

#include "core/file_error_text.h"
#include "core/message_box.h"
#include "core/outside_programs.h"
#include "core/translate.h"
#include "document/prefs.h"
#include "document/project.h"
#include "document/undo.h"
#include "geometry/clothoid.h"
#include "geometry/cycle_element.h"
#include "geometry/kloth_element.h"
#include "geometry/kor_element.h"
#include "graphics/grx.h"
#include "platform/atomic_file.h"
#include "road/horiz.h"
#include "road/road_services.h"
#include "ui/workwindow/menu_tools.h"

#include <xlsxwriter.h>

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <charconv>
#include <cmath>
#include <numbers>

namespace vialtro {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// std::to_chars ignores the locale, so the decimal mark is a point, the form SetCellText reads
// back with from_chars. A number too long for the 64 characters gives an empty text instead of a
// cut one.
std::string Fixed3(double v)
{
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 3);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string();
}

// Elements 0 and 2 of a vertex are read as its entry and exit clothoid and element 1 as its arc.
// The cast gives null where the element is of another kind, so callers test the result before they
// use it.
TTransitionFields* Transition(TRoadPI& PI, int i) { return dynamic_cast<TTransitionFields*>(PI.Element(i)); }
TCycleElement* Arc(TRoadPI& PI) { return dynamic_cast<TCycleElement*>(PI.Element(1)); }

// The clothoid columns of a side: A, L, e.
constexpr std::array<int, 3> EntryColumns{6, 7, 8};
// Same order as the entry side: position 0, 1 or 2 in either array is also the value of
// KlothEditType that makes that column the typed one.
constexpr std::array<int, 3> ExitColumns{10, 11, 12};
// These numbers index Values, IsFilled, IsReadOnly and IsModified, where column 0 is the vertex
// name. The grid shows the name as a row header, so its own column numbers are one lower.
constexpr int RadiusColumn = 9;

bool Near(double a, double b) { return std::fabs(a - b) < 1e-4; }

}  // namespace

// Degrees from the positive X axis towards positive Y, between -180 and 180. A dx under 1e-4
// counts as vertical and gives 90 or -90 by the sign of dy, and two equal points give 0 instead of
// an error. A step of (1, 1) gives 45.
double SegmentBearing(double dx, double dy)
{
    if (std::fabs(dx) < 1e-4) {
        if (dy > 0)
            return 90;
        if (dy < 0)
            return -90;
        return 0;
    }
    return std::atan2(dy, dx) * 180 / std::numbers::pi;
}

// The signed turn at the middle point, positive from X towards Y: (0,0), (10,0), (10,10) gives 90
// - 0 = 90.
double Deflection(double x0, double y0, double x1, double y1, double x2, double y2)
{
    double d = SegmentBearing(x2 - x1, y2 - y1) - SegmentBearing(x1 - x0, y1 - y0);
    // The difference of two bearings can pass half a turn and is brought back by one full turn:
    // from bearing 170 to bearing -170 the raw difference is -340, and the turn is 20.
    if (d < -180)
        d += 360;
    if (d > 180)
        d -= 360;
    return d;
}

// The order of this list is the column numbering used throughout the editor, so a header can't
// move without its data column. The mark #13 stands for a line break: the grid turns it into a new
// line, ExportTable into a space.
std::vector<std::string> VertexColumnHeaders()
{
    const auto t = [](const char* s) { return TranslateText(s); };
    return {t("Όνομα"),
            t("Χ.Θ.") + "(m)",
            t("X Κορυφής #13") + "(m)",
            t("Y Κορυφής #13") + "(m)",
            t("Απόσταση από#13προηγούμενη#13κορυφή (m)"),
            t("Γωνία ως προς#13προηγούμενο#13τμήμα (°)"),
            t("Παράμετρος#13κλωθοειδούς"),
            t("Μήκος#13κλωθοειδούς#13(m)"),
            t("Εκτροπή#13#13(m)"),
            t("Ακτίνα #13  κύκλου  #13(m)"),
            t("Παράμετρος#13κλωθοειδούς"),
            t("Μήκος#13κλωθοειδούς#13(m)"),
            t("Εκτροπή#13#13(m)"),
            t("Γωνία β"),
            t("Γωνία γ"),
            t("Μήκος συναρμογής#Curve group#"),
            t("Μήκος ΚΔ")};
}

// Builds a row from a vertex, or a row without one when Vertex is null. Index and Count tell where
// the vertex stands in the road, because the ends have no curve and the first two vertices lack
// the segments that distance and angle are measured from.
TKoryfhData::TKoryfhData(int KlothEditType, TRoadPI* Vertex, int Index, int Count)
{
    // Cells start as filled and the branches below clear those without a value. For a new row the
    // callers clear them with SetAllUnFilled.
    IsFilled.fill(true);
    // The two clothoid values the user does not type, on both sides.
    for (const auto& side : {EntryColumns, ExitColumns})
        for (int k = 0; k < 3; ++k)
            if (k != KlothEditType)
                IsReadOnly[static_cast<size_t>(side[static_cast<size_t>(k)])] = true;
    // The station and the four curve values are the calculation's, on a
    // new row as on a vertex's: the commit computes them.
    IsReadOnly[1] = true;
    // Beta, gamma and the two lengths are read from the vertex below and have no counterpart in
    // SaveToErgo, so a typed value would be lost.
    for (int c = 13; c <= 16; ++c)
        IsReadOnly[static_cast<size_t>(c)] = true;
    if (!Vertex)
        return;
    // This link is what marks a row as an existing vertex: SaveToErgo changes the vertex behind
    // it, and creates one where the link is null.
    Koryfh = Vertex;
    IsClassic = Vertex->KorType == KorClassic;
    Values[2] = Vertex->X;
    Values[3] = Vertex->Y;
    if (Index > 0) {
        // The distance is the road's own: computed again below from the rows.
    } else {
        IsFilled[4] = false;
        IsReadOnly[4] = true;
    }
    // An angle needs two vertices before this one. The second vertex does show its distance, but
    // with no earlier segment there is no direction to move it along, so that cell can't be typed
    // either.
    if (Index <= 1) {
        IsFilled[5] = false;
        IsReadOnly[5] = true;
        IsReadOnly[4] = true;
    }
    const bool inner = Index > 0 && Index < Count - 1;
    TTransitionFields *in = Transition(*Vertex, 0), *out = Transition(*Vertex, 2);
    TCycleElement* arc = Arc(*Vertex);
    // Curve values are shown for an inner classic vertex whose three elements have the expected
    // kinds. In a road of three vertices that can be the middle one alone; other rows get these
    // cells blank and locked.
    if (inner && IsClassic && in && out && arc) {
        Values[6] = in->A;
        Values[7] = in->L;
        Values[8] = in->e;
        Values[9] = arc->R;
        Values[10] = out->A;
        Values[11] = out->L;
        Values[12] = out->e;
        Values[13] = Vertex->Beta;
        Values[14] = Vertex->GetGamma();
        Values[15] = Vertex->GetAATLength();
        Values[16] = Vertex->GetKDLength();
    } else {
        for (int c = 6; c <= 12; ++c) {
            IsFilled[static_cast<size_t>(c)] = false;
            IsReadOnly[static_cast<size_t>(c)] = true;
        }
        for (int c = 13; c <= 16; ++c)
            IsFilled[static_cast<size_t>(c)] = false;
    }
    // The station as the road counts it, from its start station: that of the
    // vertex's own point on its curve. A road that did not calculate has
    // neither stations nor curve values (what its refused calculation left
    // in them is the start of a curve, or a curve shorter than its
    // clothoids).
    Values[1] = Vertex->InfoKKiloPos();
    if (const TRoad* road = Vertex->Road(); !road || !road->Calculated) {
        IsFilled[1] = false;
        for (int c = 13; c <= 16; ++c)
            IsFilled[static_cast<size_t>(c)] = false;
    }
}

TfrmKoryfesList::TfrmKoryfesList(QWidget* Parent) : QDialog(Parent)
{
    setObjectName("frmKoryfesList");
    setWindowTitle(Q(TranslateText("Κορυφές δρόμου")));
    auto* outer = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const auto tool = [&](const char* name, const char* text, auto onClick) {
        QAction* a = bar->addAction(Q(TranslateText(text)));
        a->setObjectName(name);
        a->setToolTip(Q(TranslateText(text)));
        ConnectMenuCommand(*a, onClick);
    };
    // currentRow is -1 while no cell is current, and the new row then goes to the front. The
    // append button passes -1 on, which InsertRowAfter takes as the end of the list.
    tool("tbInsert", "Νέα κορυφή", [this] { InsertRowBefore(std::max(Grid->currentRow(), 0)); });
    tool("tbAppend", "Νέα κορυφή (μετά την τρέχουσα)", [this] { InsertRowAfter(Grid->currentRow()); });
    tool("tbDelete", "Διαγραφή κορυφής", [this] { DeleteRow(Grid->currentRow()); });
    bar->addSeparator();
    tool("tbExportCsv", "Αρχεία CSV", [this] { ExportClick(false); });
    tool("tbExportXlsx", "Αρχεία Excel", [this] { ExportClick(true); });
    outer->addWidget(bar);
    Grid = new QTableWidget(this);
    Grid->setObjectName("Grid");
    // One column fewer than the data has, since the vertex name goes into the vertical header.
    // Data column c is grid column c - 1 here, in RefreshGrid and in CellChanged.
    Grid->setColumnCount(KoryfhColumns - 1);
    QStringList headers;
    const std::vector<std::string> h = VertexColumnHeaders();
    for (int c = 1; c < KoryfhColumns; ++c)
        headers << Q(h[static_cast<size_t>(c)]).replace("#13", "\n");
    Grid->setHorizontalHeaderLabels(headers);
    Grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    outer->addWidget(Grid, 1);
    // The signal also comes when the program itself sets a text, which is why RefreshGrid raises
    // fRefreshing around its work.
    connect(Grid, &QTableWidget::itemChanged, this, &TfrmKoryfesList::CellChanged);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const auto button = [&](const char* name, const char* text) {
        auto* b = new QPushButton(Q(TranslateText(text)), this);
        b->setObjectName(name);
        buttons->addWidget(b);
        return b;
    };
    // The dialog closes only when the rows are complete and the commit went through. A road that
    // was written but did not calculate counts as committed, so OK closes on it as well.
    connect(button("OKButton", "Εντάξει"), &QPushButton::clicked, this, [this] {
        if (Check() && SaveToErgo())
            accept();
    });
    connect(button("ApplyButton", "Εφαρμογή"), &QPushButton::clicked, this, [this] {
        if (Check())
            SaveToErgo();
    });
    // Connected to the class's own reject, which first takes back refused commits. Escape and
    // closing the window reach the same function through QDialog.
    connect(button("CancelButton", "Άκυρο"), &QPushButton::clicked, this, &TfrmKoryfesList::reject);
    outer->addLayout(buttons);
    resize(1100, 420);
}

TfrmKoryfesList::~TfrmKoryfesList() = default;

// Rebuilds the rows from the road and drops edits and deletions not yet committed. The count of
// refused commits is left alone, because SaveToErgo calls this after a commit and reject still
// needs the count. A null road leaves an empty list.
void TfrmKoryfesList::SetRoad(TRoad* Road)
{
    fRoad = Road;
    fData.clear();
    fToDelete.clear();
    // Read before the rows are made: their constructor locks the two clothoid columns that this
    // setting does not make the typed ones.
    if (Ergo && Ergo->Prefs)
        KlothEditType = Ergo->Prefs->KlothEditType;
    if (Road)
        for (int i = 0; i < Road->PICount(); ++i)
            fData.push_back(std::make_unique<TKoryfhData>(KlothEditType, Road->iPI(i), i, Road->PICount()));
    // Distances and angles look back at one and two earlier rows, so they are computed once the
    // whole list stands.
    CalcDistances();
    CalcAngles();
    RefreshGrid();
}

// Column 4 follows from the coordinates: (0,0) and (3,4) give 5. It is blank where either row
// lacks X or Y. IsModified is not touched, so a derived distance does not count as an edit to
// commit.
void TfrmKoryfesList::CalcDistances()
{
    for (size_t i = 0; i < fData.size(); ++i) {
        TKoryfhData& r = *fData[i];
        if (i == 0) {
            r.IsFilled[4] = false;
            r.IsReadOnly[4] = true;
            continue;
        }
        // Set again on each run because inserting or deleting a row moves the others to new
        // places, and the row that is now second can't be placed by distance.
        r.IsReadOnly[4] = i == 1;
        const TKoryfhData& p = *fData[i - 1];
        if (p.IsFilled[2] && p.IsFilled[3] && r.IsFilled[2] && r.IsFilled[3]) {
            r.Values[4] = std::hypot(r.Values[2] - p.Values[2], r.Values[3] - p.Values[3]);
            r.IsFilled[4] = true;
        } else {
            r.Values[4] = 0;
            r.IsFilled[4] = false;
        }
    }
}

// Column 5 is the turn at the previous vertex, from the segment that reaches it to the one that
// leaves it for this row. Moving one vertex therefore changes the angle in its own row and in the
// two rows after it.
void TfrmKoryfesList::CalcAngles()
{
    for (size_t i = 0; i < fData.size(); ++i) {
        TKoryfhData& r = *fData[i];
        if (i < 2) {
            r.IsFilled[5] = false;
            r.IsReadOnly[5] = true;
            continue;
        }
        const TKoryfhData &a = *fData[i - 2], &b = *fData[i - 1];
        if (a.IsFilled[2] && a.IsFilled[3] && b.IsFilled[2] && b.IsFilled[3] && r.IsFilled[2] && r.IsFilled[3]) {
            r.Values[5] = Deflection(a.Values[2], a.Values[3], b.Values[2], b.Values[3], r.Values[2], r.Values[3]);
            r.IsFilled[5] = true;
            r.IsReadOnly[5] = false;
        } else {
            r.Values[5] = 0;
            r.IsFilled[5] = false;
        }
    }
}

// Works out the two untyped clothoid values of one side from the radius and the typed one. It
// succeeds without doing anything while either of those is still blank, so a new row can be filled
// in whatever order. On failure Row is unchanged and Why holds the message.
bool TfrmKoryfesList::CompleteClothoid(TKoryfhData& Row, bool Entry, std::string& Why)
{
    const std::array<int, 3>& cols = Entry ? EntryColumns : ExitColumns;
    // The setting indexes both the column array and the three messages below, so it is held within
    // 0 to 2.
    const int kind = std::clamp(KlothEditType, 0, 2);
    const size_t typed = static_cast<size_t>(cols[static_cast<size_t>(kind)]);
    if (!Row.IsFilled[RadiusColumn] || !Row.IsFilled[typed])
        return true;
    double A = Row.Values[static_cast<size_t>(cols[0])], L = Row.Values[static_cast<size_t>(cols[1])],
           e = Row.Values[static_cast<size_t>(cols[2])];
    const double R = Row.Values[RadiusColumn];
    if (!KlothParams(R, A, L, e, kind)) {
        // The bounds of the clothoid on the radius: A < 2R, L < 4R, e < R/2.
        static const char* const bounds[] = {
            "Η παράμετρος της κλωθοειδούς (%s) πρέπει να είναι μικρότερη από το διπλάσιο της ακτίνας (%s).",
            "Το μήκος της κλωθοειδούς (%s) πρέπει να είναι μικρότερο από το τετραπλάσιο της ακτίνας (%s).",
            "Η μετατόπιση της κλωθοειδούς (%s) πρέπει να είναι μικρότερη από το μισό της ακτίνας (%s)."};
        Why = TranslateTextFmt(bounds[kind], {FixedText(Row.Values[typed], 3), FixedText(R, 3)});
        return false;
    }
    // The three values are marked as modified together, derived ones included: SaveToErgo writes
    // just the marked columns, and A, L and e in the road have to describe the same curve.
    const double values[] = {A, L, e};
    for (size_t k = 0; k < 3; ++k) {
        const size_t c = static_cast<size_t>(cols[k]);
        Row.Values[c] = values[k];
        Row.IsFilled[c] = Row.IsModified[c] = true;
    }
    return true;
}

// The reverse of CalcDistances and CalcAngles: turns a typed distance and angle into X and Y,
// which are what the road stores. It returns false, changing nothing, while a needed value is
// missing. Later rows keep their coordinates, so their distances and angles are what change.
bool TfrmKoryfesList::PlaceFromDistanceAngle(int Row)
{
    if (Row < 2 || Row >= static_cast<int>(fData.size()))
        return false;
    const TKoryfhData &a = *fData[static_cast<size_t>(Row - 2)], &b = *fData[static_cast<size_t>(Row - 1)];
    TKoryfhData& r = *fData[static_cast<size_t>(Row)];
    if (!(a.IsFilled[2] && a.IsFilled[3] && b.IsFilled[2] && b.IsFilled[3] && r.IsFilled[4] && r.IsFilled[5]))
        return false;
    // The typed angle is added to the bearing of the previous segment. From (0,0) and (10,0), a
    // distance of 5 and an angle of 90 put the vertex at (10,5).
    const double bearing =
        (SegmentBearing(b.Values[2] - a.Values[2], b.Values[3] - a.Values[3]) + r.Values[5]) * std::numbers::pi / 180;
    r.Values[2] = b.Values[2] + r.Values[4] * std::cos(bearing);
    r.Values[3] = b.Values[3] + r.Values[4] * std::sin(bearing);
    r.IsFilled[2] = r.IsFilled[3] = r.IsModified[2] = r.IsModified[3] = true;
    return true;
}

// Col is the data column, from 1. The work is done on a copy that replaces the row after the last
// check, so a refusal at whatever step leaves the row untouched. A locked cell or a place outside
// the table is refused without a message.
bool TfrmKoryfesList::SetCellText(int Row, int Col, const std::string& Text)
{
    if (Row < 0 || Row >= static_cast<int>(fData.size()) || Col < 1 || Col >= KoryfhColumns)
        return false;
    TKoryfhData copy = *fData[static_cast<size_t>(Row)];
    const size_t c = static_cast<size_t>(Col);
    if (copy.IsReadOnly[c])
        return false;
    std::string t = Text;
    while (!t.empty() && t.front() == ' ')
        t.erase(t.begin());
    while (!t.empty() && t.back() == ' ')
        t.pop_back();
    double v = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    // The whole text has to be one number: 12,5 is refused because reading stops at the comma.
    // from_chars also accepts inf and nan, which the last test turns away. An empty text is
    // refused too, so a filled cell can't be blanked.
    if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(v)) {
        ShowMessageBox(TranslateText("Πρέπει να εισάγετε αριθμητική τιμή"), TMsgKind::Error);
        return false;
    }
    // A distance within 1e-4 of zero counts as zero, since two coinciding vertices have no segment
    // and no bearing.
    if (Col == 4 && (v < 0 || Near(v, 0))) {
        ShowMessageBox(TranslateText("Η απόσταση πρέπει να είναι θετικός αριθμός"), TMsgKind::Error);
        return false;
    }
    // The limits have the same tolerance: -180.00005 is accepted as -180, while 179.99995 counts
    // as 180 and is refused.
    if (Col == 5 && ((v < -180 && !Near(v, -180)) || v > 180 || Near(v, 180))) {
        ShowMessageBox(TranslateText("Η γωνία πρέπει να είναι στο διάστημα [-180°, 180°)"), TMsgKind::Warning);
        return false;
    }
    copy.Values[c] = v;
    copy.IsFilled[c] = copy.IsModified[c] = true;
    // A value that leaves no clothoid is refused, the row kept as it was.
    std::string why;
    // The radius belongs to both clothoids, so a new radius keeps the typed value of each side and
    // computes the others again. If one side has no clothoid with that radius, the change is
    // refused for both.
    const bool entry = (Col >= 6 && Col <= 8) || Col == RadiusColumn;
    const bool exit = (Col >= 10 && Col <= 12) || Col == RadiusColumn;
    if ((entry && !CompleteClothoid(copy, true, why)) || (exit && !CompleteClothoid(copy, false, why))) {
        ShowMessageBox(why, TMsgKind::Error);
        return false;
    }
    *fData[static_cast<size_t>(Row)] = copy;
    // Typed coordinates renew the distances and angles. A typed distance or angle first has to
    // move the vertex; while its partner is blank nothing is recalculated, because CalcDistances
    // would wipe the typed distance of a row without coordinates.
    if (Col == 2 || Col == 3) {
        CalcDistances();
        CalcAngles();
    } else if ((Col == 4 || Col == 5) && PlaceFromDistanceAngle(Row)) {
        CalcDistances();
        CalcAngles();
    }
    RefreshGrid();
    return true;
}

// Row may equal the row count, which puts the new row at the end. The row has no vertex yet, so
// the road stays as it is until the commit.
void TfrmKoryfesList::InsertRowBefore(int Row)
{
    auto row = std::make_unique<TKoryfhData>(KlothEditType, nullptr, 0, 0);
    row->SetAllUnFilled();
    Row = std::clamp(Row, 0, static_cast<int>(fData.size()));
    fData.insert(fData.begin() + Row, std::move(row));
    CalcDistances();
    CalcAngles();
    RefreshGrid();
}

void TfrmKoryfesList::InsertRowAfter(int Row)
{
    if (Row < 0 || Row >= static_cast<int>(fData.size()) - 1) {
        AppendRow();
        return;
    }
    InsertRowBefore(Row + 1);
    // Grid column 1 is data column 2, the X of the new vertex.
    Grid->setCurrentCell(Row + 1, 1);
}

void TfrmKoryfesList::AppendRow()
{
    auto row = std::make_unique<TKoryfhData>(KlothEditType, nullptr, 0, 0);
    row->SetAllUnFilled();
    fData.push_back(std::move(row));
    CalcDistances();
    RefreshGrid();
    Grid->setCurrentCell(static_cast<int>(fData.size()) - 1, 1);
}

// The row is kept aside instead of destroyed, because its vertex stays in the road until
// SaveToErgo removes it. A kept row also makes the commit see a change when no cell was edited.
void TfrmKoryfesList::DeleteRow(int Row)
{
    if (Row < 0 || Row >= static_cast<int>(fData.size()))
        return;
    fToDelete.push_back(std::move(fData[static_cast<size_t>(Row)]));
    fData.erase(fData.begin() + Row);
    CalcDistances();
    CalcAngles();
    RefreshGrid();
}

// Stops with a message at the first classic row that has a blank cell the user could fill. Rows of
// other kinds are passed over.
bool TfrmKoryfesList::Check()
{
    for (size_t i = 0; i < fData.size(); ++i) {
        const TKoryfhData& r = *fData[i];
        if (!r.IsClassic)
            continue;
        // The road's end vertices have no curve, whatever row they came from.
        const bool end = i == 0 || i + 1 == fData.size();
        for (size_t c = 1; c < KoryfhColumns; ++c) {
            // Blanks that belong to the place of the row are allowed: distance and angle in the
            // first row, angle in the second, clothoids and radius at both ends. The place is
            // taken from the current order, so a former inner vertex that is now last passes.
            if ((i == 0 && (c == 4 || c == 5)) || (i == 1 && c == 5) || (end && c >= 6 && c <= 12))
                continue;
            if (!r.IsFilled[c] && !r.IsReadOnly[c]) {
                ShowMessageBox(TranslateText("Η γραμμή δεν είναι πλήρως συμπληρωμένη."), TMsgKind::Error);
                return false;
            }
        }
    }
    return true;
}

// Writes the rows to the road as one undo block: changed and new vertices first, then deletions,
// then names and calculation. False means nothing was written; true is also returned when there
// was nothing to write, and when the road was written but did not calculate.
bool TfrmKoryfesList::SaveToErgo()
{
    if (!fRoad)
        return false;
    bool modified = !fToDelete.empty();
    for (const auto& r : fData)
        for (bool m : r->IsModified)
            modified |= m;
    if (!modified)
        return true;
    // The road keeps at least two vertices: a commit of fewer would remove
    // the road under the open dialog.
    if (fData.size() < 2) {
        ShowMessageBox(TranslateText("Ο δρόμος πρέπει να έχει τουλάχιστον δύο κορυφές."), TMsgKind::Error);
        return false;
    }
    if (Grx) {
        Grx->ClearSelected();
        if (OnSelectionChanged)
            OnSelectionChanged();
    }
    if (StartSession)
        StartSession();
    // The road goes into the undo block before the first vertex is touched, so that the step holds
    // its earlier state.
    if (Undo) {
        Undo->NewBlock(TranslateText("Πίνακας Κορυφών Δρόμου"));
        Undo->AddAction(atModified, fRoad);
    }
    // The first place whose vertex came or went: the names from there on
    // follow their order again.
    int renumberFrom = -1;
    const auto changedAt = [&renumberFrom](int i) { renumberFrom = renumberFrom < 0 ? i : std::min(renumberFrom, i); };
    // Place in the road of the last row's vertex, where the next new one follows. Row numbers
    // won't do, as deleted vertices are still in the road. With V0, V1, V2, where V1 is deleted
    // and N added in its place, N goes to 1 and V1 moves to 2; removing V1 leaves V0, N, V2,
    // renamed from 1.
    int previous = -1;
    for (auto& row : fData) {
        TKoryfhData& r = *row;
        if (r.Koryfh) {
            TRoadPI& pi = *r.Koryfh;
            // An existing vertex gets only the edited columns, so values the user left alone are
            // not rewritten.
            if (r.IsModified[2])
                pi.X = r.Values[2];
            if (r.IsModified[3])
                pi.Y = r.Values[3];
            if (r.IsClassic) {
                for (auto [side, cols] : {std::pair{0, EntryColumns}, std::pair{2, ExitColumns}})
                    if (TTransitionFields* k = Transition(pi, side)) {
                        if (r.IsModified[static_cast<size_t>(cols[0])])
                            k->A = r.Values[static_cast<size_t>(cols[0])];
                        if (r.IsModified[static_cast<size_t>(cols[1])])
                            k->L = r.Values[static_cast<size_t>(cols[1])];
                        if (r.IsModified[static_cast<size_t>(cols[2])])
                            k->e = r.Values[static_cast<size_t>(cols[2])];
                    }
                if (TCycleElement* arc = Arc(pi); arc && r.IsModified[RadiusColumn])
                    arc->R = r.Values[RadiusColumn];
            }
        } else {
            // A new vertex takes its values from the row whether marked or not. Its type and
            // default elements come first, since Transition and Arc look up those elements to fill
            // them.
            TRoadPI* pi = fRoad->NewPI(previous + 1);
            pi->KorType = KorClassic;
            pi->DefaultElements();
            pi->X = r.Values[2];
            pi->Y = r.Values[3];
            for (auto [side, cols] : {std::pair{0, EntryColumns}, std::pair{2, ExitColumns}})
                if (TTransitionFields* k = Transition(*pi, side)) {
                    k->A = r.Values[static_cast<size_t>(cols[0])];
                    k->L = r.Values[static_cast<size_t>(cols[1])];
                    k->e = r.Values[static_cast<size_t>(cols[2])];
                }
            if (TCycleElement* arc = Arc(*pi))
                arc->R = r.Values[RadiusColumn];
            r.Koryfh = pi;
            changedAt(previous + 1);
        }
        // Asked from the road again, because each insertion moves the vertices behind it.
        previous = r.Koryfh->Index();
    }
    for (auto& row : fData)
        row->IsModified.fill(false);
    // Deletions come after the insertions, so the road does not fall below the two or more
    // vertices of the rows on the way. Each index is read just before its use, since the previous
    // deletion may have shifted it. Rows that had no vertex are skipped.
    for (auto& row : fToDelete)
        if (row->Koryfh)
            if (const int i = row->Koryfh->Index(); i >= 0) {
                fRoad->DeletePI(i, false);
                changedAt(i);
            }
    fToDelete.clear();
    // When the last vertex was deleted there is nothing behind it to rename: removing index 4 of
    // five leaves four vertices, and 4 is no longer a place in the road.
    if (renumberFrom >= 0 && renumberFrom < fRoad->PICount())
        fRoad->RenumberTopLabels(renumberFrom, true);
    fRoad->CheckSlavery();
    fRoad->SetLimitsInvalidated(true);
    // The junctions on the road are built again along its new axis, in the
    // same undo step, as the vertex dialog does, before the design reads
    // their widths.
    if (fRoad->AutoCalculate)
        fRoad->CalculateWithJunctions();
    else
        fRoad->Calculate();
    // What the calculation and the updates said, in the plan's messages
    // (the session's end shows them, where there is one).
    if (!EndSession)
        fRoad->ShowRoadMessages();
    // With automatic calculation off, a road without results is the normal state and does not
    // count as refused.
    const bool refused = fRoad->AutoCalculate && !fRoad->Calculated;
    if (Undo && Undo->BlockDone()) {
        // A refused commit waits on top of the history for Cancel to give
        // it back; one that calculated keeps what came before it.
        fRefusedSteps = refused ? fRefusedSteps + 1 : 0;
        fRefusedAt = Undo->ActPos();
    }
    if (Ergo && Ergo->Horiz)
        Ergo->Horiz->FixIntegrity();
    if (EndSession)
        EndSession();
    // The refusal is only reported. The changed vertices stay in the road, and the rows below are
    // read from it.
    if (refused)
        ShowMessageBox(TranslateText("Ο δρόμος δεν υπολογίστηκε. Οι αιτίες είναι στα μηνύματα."), TMsgKind::Error);
    // The rows follow the road again: new vertices have their row, the end
    // vertices their place, the derived values the calculation's.
    const int current = Grid->currentRow(), column = Grid->currentColumn();
    SetRoad(fRoad);
    if (current >= 0 && current < Grid->rowCount())
        Grid->setCurrentCell(current, std::max(column, 0));
    return true;
}

// Cancel undoes the commits the road could not calculate with; commits that calculated stay. If
// something else was recorded since, or a block is open, the dialog closes and the road stays as
// it is.
void TfrmKoryfesList::reject()
{
    // Only while the refused commits are still the history's newest steps
    // (nothing else was recorded since).
    if (Undo && fRefusedSteps > 0 && Undo->ActPos() == fRefusedAt && !Undo->StartedBlock()) {
        if (Grx) {
            Grx->ClearSelected();
            if (OnSelectionChanged)
                OnSelectionChanged();
        }
        // Each refused commit is one undo step and a successful one sets the count to zero, so two
        // refused ones in a row take two steps back, to the road as it was before the first.
        for (; fRefusedSteps > 0; --fRefusedSteps)
            Undo->UndoAction();
        // The steps just undone are dropped from the redo side, so that the refused vertices can't
        // be brought back from there.
        Undo->DeleteRedoRecord();
        Undo->FillRedo();
        if (Ergo && Ergo->Horiz)
            Ergo->Horiz->FixIntegrity();
        fGaveBack = true;
    }
    fRefusedSteps = 0;
    QDialog::reject();
}

// The table both exports share: a header line, then a line for each row of the editor, edits not
// yet committed included. Blank cells are empty texts, so every line has the same number of
// columns.
std::vector<std::vector<std::string>> TfrmKoryfesList::ExportTable() const
{
    std::vector<std::vector<std::string>> table;
    std::vector<std::string> headers = VertexColumnHeaders();
    for (std::string& h : headers) {
        for (size_t at; (at = h.find("#13")) != std::string::npos;)
            h.replace(at, 3, " ");
        for (char& ch : h)
            if (ch == '\n' || ch == '\r')
                ch = ' ';
    }
    // The grid tells the entry clothoid from the exit one by their place
    // beside the radius; a sheet read on its own names them.
    for (const auto& [cols, side] : {std::pair{EntryColumns, "%s (είσοδος)"}, {ExitColumns, "%s (έξοδος)"}})
        for (const int c : cols)
            headers[static_cast<size_t>(c)] = TranslateTextFmt(side, {headers[static_cast<size_t>(c)]});
    table.push_back(headers);
    for (size_t i = 0; i < fData.size(); ++i) {
        const TKoryfhData& r = *fData[i];
        std::vector<std::string> line;
        // A row without a vertex has no name yet and is shown by its place, counted from 1, as in
        // the grid.
        line.push_back(r.Koryfh ? r.Koryfh->TopLabel : std::to_string(i + 1));
        for (size_t c = 1; c < KoryfhColumns; ++c)
            line.push_back(r.IsFilled[c] ? Fixed3(r.Values[c]) : std::string());
        table.push_back(std::move(line));
    }
    return table;
}

std::string TfrmKoryfesList::CsvText() const
{
    // The UTF-8 byte order mark, by which spreadsheet programs recognise the encoding of the Greek
    // headers.
    std::string out = "\xEF\xBB\xBF";
    for (const std::vector<std::string>& line : ExportTable()) {
        for (size_t c = 0; c < line.size(); ++c) {
            if (c > 0)
                out += ", ";
            const std::string& cell = line[c];
            // Cells with a comma, a quote or a line break are put in quotes and their inner quotes
            // doubled: a"b,c becomes "a""b,c". The figures have a decimal point, so they go out
            // unquoted.
            if (cell.find_first_of(",\"\r\n") == std::string::npos) {
                out += cell;
                continue;
            }
            out += '"';
            for (char ch : cell) {
                if (ch == '"')
                    out += '"';
                out += ch;
            }
            out += '"';
        }
        out += "\r\n";
    }
    return out;
}

bool TfrmKoryfesList::ExportCsv(const std::filesystem::path& FileName)
{
    if (const std::error_code ec = platform::WriteFileAtomically(FileName, CsvText())) {
        ShowMessageBox(FileErrorText(TFileStep::WriteFile, FileName.string(), ec), TMsgKind::Error);
        return false;
    }
    return true;
}

bool TfrmKoryfesList::ExportXlsx(const std::filesystem::path& FileName)
{
    // The workbook is written beside its target and renamed over it, so a
    // failed export leaves an older file as it was.
    std::filesystem::path temp = FileName;
    // Added to the full name, so list.xlsx is written as list.xlsx.part in the same folder, where
    // the rename does not have to cross file systems.
    temp += ".part";
    lxw_workbook* book = workbook_new(temp.c_str());
    // The library does not say why it failed: the reason is the target's.
    if (!book) {
        ShowMessageBox(FileCreationErrorText(FileName), TMsgKind::Error);
        return false;
    }
    // The sheet is named after the table, in the interface's language.
    std::string name = TranslateText("Πίνακας Κορυφών Δρόμου");
    // Excel limits a sheet name to 31 characters and forbids some signs. A translation may break
    // these rules, and the fixed name then takes its place.
    if (workbook_validate_sheet_name(book, name.c_str()) != LXW_NO_ERROR)
        name = "Sheet1";
    lxw_worksheet* sheet = workbook_add_worksheet(book, name.c_str());
    // The figures as numbers, shown with the table's three decimals; the
    // headers and the vertices' names as texts.
    lxw_format* figures = workbook_add_format(book);
    format_set_num_format(figures, "0.000");
    const std::vector<std::vector<std::string>> table = ExportTable();
    for (size_t r = 0; r < table.size(); ++r)
        for (size_t c = 0; c < table[r].size(); ++c) {
            const std::string& cell = table[r][c];
            const auto row = static_cast<lxw_row_t>(r);
            const auto col = static_cast<lxw_col_t>(c);
            double value = 0;
            const char* end = cell.data() + cell.size();
            // The first row and the first column stay texts even when a vertex is called 12. The
            // figures are read back from the table's text, so the sheet holds them rounded to
            // three decimals.
            if (r > 0 && c > 0 && !cell.empty() && std::from_chars(cell.data(), end, value).ptr == end)
                worksheet_write_number(sheet, row, col, value, figures);
            else if (!cell.empty())
                worksheet_write_string(sheet, row, col, cell.c_str(), nullptr);
        }
    // Closing writes the file and frees the workbook with its sheet and format, on failure too, so
    // none of them may be used after this line.
    const lxw_error error = workbook_close(book);
    std::error_code ec;
    if (error == LXW_NO_ERROR)
        std::filesystem::rename(temp, FileName, ec);
    if (error != LXW_NO_ERROR || ec) {
        // The removal has its own error variable, so a failure there doesn't replace the reason
        // that is shown to the user.
        std::error_code removed;
        std::filesystem::remove(temp, removed);
        ShowMessageBox(error != LXW_NO_ERROR ? FileCreationErrorText(FileName)
                                             : FileErrorText(TFileStep::WriteFile, FileName.string(), ec),
                       TMsgKind::Error);
        return false;
    }
    return true;
}

void TfrmKoryfesList::ExportClick(bool Xlsx)
{
    const QString filter = Xlsx ? Q(TranslateText("Αρχεία Excel")) + " (*.xlsx)" : Q(TranslateText("Αρχεία CSV")) + " (*.csv)";
    const QString name = AskFileToWrite(this, QString(), QString(), filter);
    if (name.isEmpty())
        return;
    const std::filesystem::path path = name.toStdString();
    // The folder is opened only after a successful export; a failed one has already shown its
    // message.
    if (Xlsx ? ExportXlsx(path) : ExportCsv(path))
        OpenFileFolder(path);
}

// Brings the grid in line with fData, which holds the values in full while the cells show three
// decimals.
void TfrmKoryfesList::RefreshGrid()
{
    // Without this flag each setText would come back through CellChanged as if typed, marking
    // untouched cells as modified and cutting their values to three decimals.
    fRefreshing = true;
    Grid->setRowCount(static_cast<int>(fData.size()));
    for (size_t i = 0; i < fData.size(); ++i) {
        const TKoryfhData& r = *fData[i];
        const QString label = Q(r.Koryfh ? r.Koryfh->TopLabel : std::to_string(i + 1));
        if (QTableWidgetItem* name = Grid->verticalHeaderItem(static_cast<int>(i)))
            name->setText(label);
        else
            Grid->setVerticalHeaderItem(static_cast<int>(i), new QTableWidgetItem(label));
        for (size_t c = 1; c < KoryfhColumns; ++c) {
            // Items are changed in place: a refresh may run inside the
            // grid's own change signal of one of them.
            QTableWidgetItem* item = Grid->item(static_cast<int>(i), static_cast<int>(c) - 1);
            if (!item) {
                item = new QTableWidgetItem;
                Grid->setItem(static_cast<int>(i), static_cast<int>(c) - 1, item);
            }
            item->setText(r.IsFilled[c] ? Q(Fixed3(r.Values[c])) : QString());
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
            if (!r.IsReadOnly[c])
                flags |= Qt::ItemIsEditable;
            item->setFlags(flags);
            // Red marks a vertex that is not classic, whether the cell is locked or not; in
            // classic rows grey marks the locked cells.
            item->setForeground(!r.IsClassic ? QColor(Qt::red) : r.IsReadOnly[c] ? QColor(Qt::gray) : QColor(Qt::black));
        }
    }
    fRefreshing = false;
}

void TfrmKoryfesList::CellChanged(QTableWidgetItem* Item)
{
    // Changes made by RefreshGrid end here; what passes is an edit by the user. A successful
    // SetCellText refreshes the grid itself, which also rewrites the edited cell in the
    // three-decimal form.
    if (fRefreshing || !Item)
        return;
    const int row = Item->row(), col = Item->column() + 1;
    const std::string text = Item->text().toStdString();
    // A refused text puts the row back as it was.
    if (!SetCellText(row, col, text))
        RefreshGrid();
}

}  // namespace vialtro
