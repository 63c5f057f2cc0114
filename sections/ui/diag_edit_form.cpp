/*
 * Puts the points of one diagram at a time into a grid and writes the grid back as a single
 * history step. SetDiagrammata gives the set, RefreshDiagramList picks the current diagram and
 * calls FillGrid, and StoreGrid carries the rows back. CurDiag, the grid's HasChanged flag and the
 * point copies in FLinks are shared state that has to change together. Choosing another diagram,
 * closing and losing the focus first flush the open cell, then ask if HasChanged is set. Changes
 * to the set clone it with DiagramsBefore, alter it, then hand the clone to RecordStep, in that
 * order.
 */
#include "road/road.h"
#include "road/road_pi.h"

#include "sections/ui/diag_edit_form.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "diagrams/model/diagramma.h"
#include "diagrams/model/diagrammata.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "document/undo.h"
#include "core/program_settings.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "ui/controls/grid_extra.h"
#include "ui/dialogs/small_input_dialogs.h"
#include "ui/form_translation.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace vialtro {

// -999 stands for no choice yet and lies outside the codes the New menu offers, -7 to 16 and 100.
// The value outlives the form, so RefreshDiagramList can pick the same kind of diagram in another
// set.
int32_t LastDiagramCode = -999;

// The translated text (members reach it qualified, past QObject::tr).
static QString tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

namespace {

// Text colours of coded stations, in the platform's colour order.
constexpr uint32_t CodedRed = 255;
// Red sits in the low byte here: 255 is pure red, and 0xFF0000 fills the third byte, which is
// blue. Reading these as RGB would swap the two.
constexpr uint32_t CodedBlue = 0xFF0000;

QToolButton* ToolButton(QWidget* parent, const char* name, const QString& text, const QString& hint)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(hint);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

}  // namespace

// Builds widgets and connections only. The list and the grid stay unfilled until showEvent runs
// FormShow, and the set comes from SetDiagrammata.
TDiagEditFrm::TDiagEditFrm(QWidget* Parent) : QDialog(Parent)
{
    setObjectName("DiagEditFrm");
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(vialtro::tr("Διαγράμματα"));
    setProperty("HelpContext", 1610);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    Label3 = new QLabel(vialtro::tr("Διάγραμμα:"), this);
    cmbDiag = new QComboBox(this);
    cmbDiag->setObjectName("cmbDiag");
    cmbDiag->setMinimumWidth(220);
    BtnNew = ToolButton(this, "BtnNew", vialtro::tr("Νέο διάγραμμα"), {});
    BtnDel = ToolButton(this, "BtnDel", vialtro::tr("Διαγραφή"), vialtro::tr("Διαγραφή διαγράμματος"));
    btnDx = ToolButton(this, "btnDx", "Δx", vialtro::tr("Μαζική μεταβολή Χ.Θ."));
    btnDm = ToolButton(this, "btnDm", "Δy", vialtro::tr("Μαζική μεταβολή τιμών"));
    BtnRename = ToolButton(this, "BtnRename", vialtro::tr("Αλλ. Ονόματος"), vialtro::tr("Μετονομασία"));
    btnCopy = ToolButton(this, "btnCopy", "⧉", vialtro::tr("Αντιγραφή όλων των σημείων"));
    btnPaste = ToolButton(this, "btnPaste", "⎘", vialtro::tr("Επικόλληση σημείων"));
    BtnClear = ToolButton(this, "BtnClear", vialtro::tr("Καθάρισμα"), vialtro::tr("Καθαρισμός σημείων"));
    btnDraw = ToolButton(this, "btnDraw", "⟋", {});
    btnDraw->setVisible(InternalFeaturesEnabled);
    bar->addWidget(Label3);
    bar->addWidget(cmbDiag);
    for (QToolButton* b : {BtnNew, BtnDel, btnDx, btnDm, BtnRename, btnCopy, btnPaste, BtnClear, btnDraw})
        bar->addWidget(b);
    bar->addStretch();
    layout->addLayout(bar);

    CopyPopupMenu = new QMenu(this);
    CopyPopupMenu->setObjectName("CopyPopupMenu");
    struct TPair {
        const char* Name;
        const char* Caption;
        int32_t Source, Target;
    };
    // Codes are given for one side only: CopyDiagramPair repeats each copy with both signs
    // reversed, so the entry 5, 2 also copies -5 to -2.
    static constexpr TPair pairs[] = {
        {"mi_DCopyYfistToOdo", "Αντιγραφή υφ. δρόμου σε πλάτη οδοστρώματος", 5, 2},
        {"mi_DCopyYfistToKat", "Αντιγραφή υφ. δρόμου σε πλάτη καταστρώματος", 5, 3},
        {"mi_DCopyEpiklYfistToEpikl", "Αντιγραφή επικλίσεων υφιστάμενου σε επικλίσεις", 7, 4},
        {"mi_DCopyOdoToKat", "Αντιγραφή πλατών οδοστρώματος σε καταστρώματος", 2, 3},
    };
    for (const TPair& p : pairs) {
        QAction* a = CopyPopupMenu->addAction(vialtro::tr(p.Caption));
        a->setObjectName(p.Name);
        connect(a, &QAction::triggered, this, [this, p] {
            CopyDiagramPair(p.Source, p.Target);
            RefreshDiagramList();
        });
    }
    pmDiags = new QMenu(this);
    pmDiags->setObjectName("pmDiags");

    Panel1 = new QWidget(this);
    auto* panel = new QVBoxLayout(Panel1);
    panel->setContentsMargins(0, 0, 0, 0);
    dg = new TGridExtra(Panel1);
    dg->setObjectName("dg");
    dg->SetColCount(MaxCols);
    dg->SetRowCount(2);
    // Column 0 is left out because it is the numbering column; chainage, value and radius in
    // columns 1 to 3 are edited as real numbers.
    for (int32_t c = 1; c < MaxCols; ++c) {
        dg->ColKind[static_cast<size_t>(c)] = geCellKind::geReal;
        dg->ColRW[static_cast<size_t>(c)] = true;
    }
    dg->EditCells = true;
    dg->EqualSize = true;
    dg->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    panel->addWidget(dg);
    layout->addWidget(Panel1, 1);

    auto* buttons = new QHBoxLayout;
    BtnOK = new QPushButton(vialtro::tr("Εντάξει"), this);
    BtnOK->setObjectName("BtnOK");
    btnCancel = new QPushButton(vialtro::tr("Άκυρο"), this);
    btnCancel->setObjectName("btnCancel");
    buttons->addStretch();
    buttons->addWidget(BtnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    // activated comes only from the user's choice, not from setCurrentIndex. With
    // currentIndexChanged, refilling the list or moving the index back after Cancel would run
    // cmbDiagChange again.
    connect(cmbDiag, &QComboBox::activated, this, [this] { cmbDiagChange(); });
    connect(BtnNew, &QToolButton::clicked, this, [this] { BtnNewClick(); });
    connect(BtnDel, &QToolButton::clicked, this, [this] { BtnDelClick(); });
    connect(btnDx, &QToolButton::clicked, this, [this] { btnDxClick(); });
    connect(btnDm, &QToolButton::clicked, this, [this] { btnDmClick(); });
    connect(BtnRename, &QToolButton::clicked, this, [this] { RenameDiagram(); });
    connect(btnCopy, &QToolButton::clicked, this, [this] { btnCopyClick(); });
    connect(btnPaste, &QToolButton::clicked, this, [this] { btnPasteClick(); });
    connect(BtnClear, &QToolButton::clicked, this, [this] { BtnClearClick(); });
    connect(btnDraw, &QToolButton::clicked, this, [this] { btnDrawClick(); });
    connect(BtnOK, &QPushButton::clicked, this, [this] { BtnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { BtnCancelClick(); });
    resize(560, 420);
    TranslateForm(this);
}

// Defined here, where the diagram types are complete: the header only declares TDiagramma and
// TDiagrammaPoint, and the unique_ptr members need the full types to delete them.
TDiagEditFrm::~TDiagEditFrm() = default;

void TDiagEditFrm::SetDiagrammata(TProject* AErgo, TDiagrammata* ADiagrammata)
{
    Ergo = AErgo;
    // A pointer into the previous set must not survive the switch, while the same set keeps its
    // choice. Nothing is redrawn here; the caller refreshes, as LeaveGoneSet does, or showing the
    // form does it.
    if (ADiagrammata != Diagrammata)
        CurDiag = nullptr;
    Diagrammata = ADiagrammata;
}

// ---- the list and the grid ----

void TDiagEditFrm::RefreshDiagramList()
{
    // The old pointer is only compared by address and not read through, so it may name a diagram
    // that has already left the set.
    TDiagramma* before = CurDiag;
    cmbDiag->clear();
    CurDiag = nullptr;
    TDiagramma* chosen = nullptr;
    TDiagramma* lastOfCode = nullptr;
    for (int32_t i = 0; Diagrammata && i < Diagrammata->Count(); ++i) {
        TDiagramma* d = Diagrammata->GetDiagramma(i);
        cmbDiag->addItem(QString::fromStdString(d->NameShort()), QVariant::fromValue(static_cast<void*>(d)));
        if (d == before)
            chosen = d;
        if (LastDiagramCode != -999 && d->Code == LastDiagramCode)
            lastOfCode = d;
    }
    // The choice falls back in steps: the same diagram, then the last one with LastDiagramCode,
    // then the last of the list. With codes 2, 100, 100 and LastDiagramCode 100, the third is
    // taken. An empty list leaves CurDiag null.
    if (!chosen)
        chosen = lastOfCode;
    if (!chosen && cmbDiag->count() > 0)
        chosen = static_cast<TDiagramma*>(cmbDiag->itemData(cmbDiag->count() - 1).value<void*>());
    CurDiag = chosen;
    for (int i = 0; i < cmbDiag->count(); ++i)
        if (cmbDiag->itemData(i).value<void*>() == CurDiag)
            cmbDiag->setCurrentIndex(i);
    FillGrid();
}

int32_t TDiagEditFrm::DataRows() const { return dg->RowCount() - 1; }

bool TDiagEditFrm::GridChanged() const { return dg->HasChanged; }

// Null for a row that came from no diagram point, such as one typed by hand. Otherwise the pointer
// belongs to FLinks and is valid until that is cleared.
const TDiagrammaPoint* TDiagEditFrm::RowLink(int32_t Row) const
{
    return static_cast<const TDiagrammaPoint*>(dg->RowObject(Row));
}

// Colours coded rows in pairs by looking at the two rows above, so rows have to be added from the
// top down. When rows 1 to 5 are all coded they become red, red, blue, blue, red. Rows without a
// point code are left alone.
void TDiagEditFrm::ColourRow(int32_t Row)
{
    const TDiagrammaPoint* p = RowLink(Row);
    if (!p || p->pCode == 0)
        return;
    uint32_t colour = CodedRed;
    if (Row > 2) {
        const uint32_t above = dg->CellColor(1, Row - 1), twoAbove = dg->CellColor(1, Row - 2);
        colour = above == twoAbove ? (above == CodedRed ? CodedBlue : CodedRed) : above;
    }
    dg->SetCellColor(1, Row, colour);
}

void TDiagEditFrm::AddRow(int32_t Row, double Xth, double Y, double R, const TDiagrammaPoint* Link)
{
    if (dg->RowCount() <= Row)
        dg->SetRowCount(Row + 1);
    dg->SetCell(0, Row, 0.0);
    dg->SetCell(1, Row, Xth);
    dg->SetCell(2, Row, Y);
    dg->SetCell(3, Row, R);
    if (Link) {
        // Each copy is a separate heap object, so growth of the vector leaves the raw pointers
        // held by the grid valid. The source may be a point of CurDiag or of ClipDiag, and either
        // can be replaced later.
        FLinks.push_back(std::make_unique<TDiagrammaPoint>(*Link));
        dg->SetRowObject(Row, FLinks.back().get());
    } else {
        dg->SetRowObject(Row, nullptr);
    }
    // Has to follow SetRowObject, since ColourRow reads the point code through the row's link.
    ColourRow(Row);
}

// Rebuilds the rows from CurDiag and drops whatever the grid held, so callers deal with unstored
// edits beforehand. Point i goes to row i + 1 because row 0 holds the titles.
void TDiagEditFrm::FillGrid()
{
    dg->ClearGridRows();
    dg->SetRowObject(1, nullptr);
    dg->SetCellColor(1, 1, 0);
    FLinks.clear();
    // One title for each column: raising MaxCols without adding a title would read past this
    // array.
    const QString titles[] = {vialtro::tr("Α/Α"), vialtro::tr("Χ.Θ."), vialtro::tr("Τιμή"), vialtro::tr("Ακτίνα")};
    for (int32_t c = 0; c < MaxCols; ++c)
        dg->SetCells(c, 0, titles[c].toStdString());
    if (!CurDiag) {
        for (QToolButton* b : {BtnRename, BtnDel, BtnClear})
            b->setEnabled(false);
        dg->EditCells = false;
        dg->HasChanged = false;
        UpdateClipButtons();
        return;
    }
    const int32_t n = CurDiag->Count();
    for (int32_t i = 0; i < n; ++i) {
        const TDiagrammaPoint& p = *CurDiag->iPoint(i);
        AddRow(i + 1, CurDiag->Xth(p), p.Y, p.R, &p);
    }
    // An empty diagram counts as changed from the start. Callers that want a settled grid
    // therefore reset the flag after this method, as StoreGrid and BtnCancelClick do.
    dg->HasChanged = n == 0;
    const bool editable = !CurDiag->ReadOnly;
    for (QToolButton* b : {BtnRename, BtnClear, BtnDel, btnDx, btnDm})
        b->setEnabled(editable);
    dg->EditCells = editable;
    UpdateClipButtons();
}

// ---- asking and storing ----

int TDiagEditFrm::AskSaveChanges(bool WithCancel)
{
    const std::string text =
        TranslateTextFmt("Το διάγραμμα \"%s\" έχει τροποποιηθεί.", {CurDiag ? CurDiag->NameShort() : std::string()}) +
        "\n" + TranslateText("Θέλετε να το αποθηκεύσετε;");
    // Cancel is offered where the caller can still stay on the diagram. FormDeactivate passes
    // false, because by then the focus has already moved away.
    TMsgButtons buttons = MsgButtons({TMsgButton::Yes, TMsgButton::No});
    if (WithCancel)
        buttons |= MsgButtons({TMsgButton::Cancel});
    return ShowMessageBoxEx(text, TMsgKind::Confirmation, buttons);
}

bool TDiagEditFrm::SettleChanges()
{
    // The open cell is flushed before the flag is read, so that an entry still being typed takes
    // part in the question and in the store.
    dg->FlushCell();
    if (!CurDiag || !GridChanged())
        return true;
    const int answer = AskSaveChanges(true);
    if (answer == mrCancel)
        return false;
    if (answer == mrYes) {
        StoreGrid();
    } else {
        // Given up: the grid shows the diagram as it is.
        RefreshDiagramList();
        // The refill marks an empty diagram as changed, so the flag is cleared after it and not
        // before.
        dg->HasChanged = false;
    }
    return true;
}

// A hidden form passes at once: closeEvent and LeaveGoneSet both clear HasChanged when they take
// the window away, so no question is due.
bool TDiagEditFrm::StorePendingEdits() { return !isVisible() || SettleChanges(); }

void TDiagEditFrm::HistoryStepped()
{
    // The set's diagrams were put back whole: the one shown is found again
    // by its code.
    CurDiag = nullptr;
    if (isVisible())
        RefreshDiagramList();
}

void TDiagEditFrm::LeaveGoneSet(bool& Shown, bool& Lost)
{
    // Both answers are taken before the state behind them is cleared: hide() makes isVisible()
    // false, and the reset of HasChanged would make Lost false. Clearing the flag before hide()
    // also keeps FormDeactivate from asking if the window loses activation.
    Shown = isVisible();
    dg->FlushCell();
    Lost = Shown && CurDiag && GridChanged();
    dg->HasChanged = false;
    // Hidden without its close, which would ask to store into the set.
    hide();
    SetDiagrammata(nullptr, nullptr);
    RefreshDiagramList();
}

// Collects the rows in a temporary diagram, replaces the points of CurDiag with them and refills
// the grid. It does not flush the open cell; SettleChanges, cmbDiagChange, closeEvent and
// FormDeactivate do that before they call it.
bool TDiagEditFrm::StoreGrid()
{
    if (!CurDiag)
        return true;
    // The store is one step of the project's history: the set's diagrams
    // (and the road, whose crossfalls a hand-edited crossfall diagram
    // replaces) as they were before it.
    TUndo* undo = Ergo ? Ergo->GetUndo() : nullptr;
    // HasChanged tells only that the grid was touched. Comparing digests of the set as it would be
    // saved shows whether the stored result differs, so retyping the same value need not leave a
    // history step.
    const auto saved = [this] {
        return TProject::DigestsOf([this](TKesFile& archive) { Diagrammata->Save(archive, "Diagrams"); });
    };
    const auto savedBefore = saved();
    std::unique_ptr<TCloneable> diagramsBefore = DiagramsBefore();
    TRoad* handCrossfall = nullptr;
    std::unique_ptr<TCloneable> roadBefore;
    if (CurDiag->Code == 4 || CurDiag->Code == -4) {
        // A crossfall diagram edited by hand: the plan road no longer
        // computes its crossfalls itself.
        if (Ergo && Ergo->Horiz && Diagrammata)
            if (auto* road = dynamic_cast<TRoad*>(Ergo->Horiz->RoadByRoadSetId(static_cast<int32_t>(Diagrammata->RoadSetID)));
                road && road->AutoCalcEpikl) {
                handCrossfall = road;
                // The clone is taken while AutoCalcEpikl is still true, so that undo brings the
                // automatic calculation back. A road whose flag is already false leaves
                // handCrossfall null and gets no entry.
                if (undo)
                    roadBefore = road->CloneObject(nullptr);
                road->AutoCalcEpikl = false;
            }
    }
    TDiagramma temp(Diagrammata);
    for (int32_t row = 1; row < dg->RowCount(); ++row) {
        const double xth = dg->GetCellR(1, row), y = dg->GetCellR(2, row), r = dg->GetCellR(3, row);
        TDiagrammaPoint& p = temp.AddPointXth(-1, xth, y, r);
        if (const TDiagrammaPoint* link = RowLink(row)) {
            // This assignment overwrites the whole point, including what AddPointXth set, so the
            // cell values are put back after it. A link with value 3.5 under a cell edited to 4
            // gives a point with value 4 and the link's own code and indices.
            p = *link;
            temp.SetXth(p, xth);
            p.Y = y;
            p.R = r;
        }
    }
    CurDiag->ClearPoints();
    for (const TDiagrammaPoint& t : temp.Points()) {
        TDiagrammaPoint& p = CurDiag->AddPoint(-1, t.X, t.Y, t.R);
        // AddPoint takes only position, value and radius; the assignment brings over the remaining
        // fields, such as the point code.
        p = t;
    }
    // The rows' links are renewed from the stored points.
    FillGrid();
    dg->HasChanged = false;
    // Turning off a road's automatic crossfalls is a change in itself, so the step is recorded
    // even when the digests match.
    if (!handCrossfall && saved() == savedBefore)
        return true;
    RecordStep(std::move(diagramsBefore), handCrossfall, std::move(roadBefore));
    return true;
}

// Has to run before the first change, since the clone is what undo will restore. A null result
// makes RecordStep mark the project changed without a history entry.
std::unique_ptr<TCloneable> TDiagEditFrm::DiagramsBefore() const
{
    TUndo* undo = Ergo ? Ergo->GetUndo() : nullptr;
    return undo && Diagrammata ? Diagrammata->CloneObject(nullptr) : nullptr;
}

void TDiagEditFrm::RecordStep(std::unique_ptr<TCloneable> DiagramsBefore, TRoad* Road,
                              std::unique_ptr<TCloneable> RoadBefore)
{
    TUndo* undo = Ergo ? Ergo->GetUndo() : nullptr;
    if (undo && DiagramsBefore) {
        // A block that is already open belongs to someone else: the change joins it and leaves it
        // open. Only a block started here is finished here, which keeps several changes in one
        // undo step.
        const bool own = !undo->StartedBlock();
        if (own)
            undo->NewBlock(TranslateText("Διαγράμματα Δρόμου"));
        if (RoadBefore)
            undo->AddModified(Road, std::move(RoadBefore));
        undo->AddModified(Diagrammata, std::move(DiagramsBefore));
        if (own)
            undo->BlockDone();
    } else if (Ergo) {
        Ergo->MarkChanged();
    }
    if (Ergo)
        Ergo->Change();
}

// ---- choosing and making diagrams ----

void TDiagEditFrm::cmbDiagChange()
{
    dg->FlushCell();
    const int i = cmbDiag->currentIndex();
    auto* chosen = i >= 0 ? static_cast<TDiagramma*>(cmbDiag->itemData(i).value<void*>()) : nullptr;
    if (chosen != CurDiag) {
        if (CurDiag && GridChanged()) {
            const int answer = AskSaveChanges(true);
            if (answer == mrCancel) {
                // The combo box already shows the new choice when the signal arrives, so Cancel
                // moves the index back to the diagram that is still in the grid.
                for (int k = 0; k < cmbDiag->count(); ++k)
                    if (cmbDiag->itemData(k).value<void*>() == CurDiag)
                        cmbDiag->setCurrentIndex(k);
                return;
            }
            // On No nothing is written; FillGrid below replaces the edited rows with those of the
            // chosen diagram.
            if (answer == mrYes)
                StoreGrid();
        }
        CurDiag = chosen;
        FillGrid();
        dg->HasChanged = CurDiag && CurDiag->Count() == 0;
    }
    if (CurDiag)
        LastDiagramCode = CurDiag->Code;
}

void TDiagEditFrm::BtnNewClick()
{
    dg->FlushCell();
    if (!SettleChanges())
        return;
    BuildNewDiagramMenu();
    // popup() returns at once and the choice arrives later in NewDiagramMenuClick, so the edits
    // are settled before the menu opens.
    pmDiags->popup(BtnNew->mapToGlobal(QPoint(0, BtnNew->height())));
}

void TDiagEditFrm::BuildNewDiagramMenu()
{
    // The menu is rebuilt for each click. clear() deletes the actions the menu owns along with
    // their connections, so entries do not pile up.
    pmDiags->clear();
    for (int32_t code = -7; code <= 16; ++code) {
        const TDiagramKindNames& names = DiagramKindNames(code);
        if (names.Medium.empty())
            continue;
        QAction* a = pmDiags->addAction(QString::fromStdString(names.Full));
        a->setData(code);
        connect(a, &QAction::triggered, this, [this, code] { NewDiagramMenuClick(code); });
    }
    pmDiags->addSeparator();
    QAction* user = pmDiags->addAction(
        QString::fromStdString(TranslateTextFmt("Νέο διάγραμμα %s", {UserDiagramWord()})));
    user->setData(100);
    connect(user, &QAction::triggered, this, [this] { NewDiagramMenuClick(100); });
}

void TDiagEditFrm::NewDiagramMenuClick(int32_t Code)
{
    if (Code < 100) {
        NewStandardDiagram(Code);
        return;
    }
    if (!Diagrammata)
        return;
    std::string name;
    // Looks for the first free number: with names 1 and 2 taken, the dialog proposes 3.
    for (int n = 1;; ++n) {
        name = TranslateTextFmt("Νέο Διάγραμμα %s", {std::to_string(n)});
        if (!Diagrammata->DiagrammaByName(name))
            break;
    }
    if (AskNewDiagramName(name))
        CreateDiagram(100, name);
}

void TDiagEditFrm::NewStandardDiagram(int32_t Code)
{
    if (!Diagrammata || !SettleChanges())
        return;
    const std::string& medium = DiagramKindNames(Code).Medium;
    if (TDiagramma* existing = Diagrammata->DiagrammaByCode(Code)) {
        ShowMessageBox(TranslateTextFmt("Υπάρχει ήδη διάγραμμα \"%s\".", {medium}), TMsgKind::Information);
        // A standard code that exists is shown instead of being made twice. With CurDiag set,
        // RefreshDiagramList finds it by address, ahead of any other diagram with the same code.
        CurDiag = existing;
        LastDiagramCode = Code;
        dg->HasChanged = false;
        RefreshDiagramList();
        return;
    }
    CreateDiagram(Code, medium);
}

void TDiagEditFrm::CreateDiagram(int32_t Code, const std::string& Name)
{
    std::unique_ptr<TCloneable> before = DiagramsBefore();
    // CurDiag is set straight away so that the refresh below keeps the new diagram rather than the
    // one shown before.
    CurDiag = &Diagrammata->NewDiagramma(Code, Name);
    RecordStep(std::move(before));
    LastDiagramCode = CurDiag->Code;
    RefreshDiagramList();
    dg->DefCell(1, 1);
}

bool TDiagEditFrm::AskNewDiagramName(std::string& Name)
{
    return GetTypNameDialog(Name, TranslateText("Όνομα νέου διαγράμματος"), TranslateText("Όνομα διαγράμματος"),
                            this);
}

void TDiagEditFrm::RenameDiagram()
{
    if (!CurDiag)
        return;
    std::string name = CurDiag->Name;
    if (!GetTypNameDialog(name, TranslateText("Αλλάγη ονόματος"), TranslateText("Όνομα διαγράμματος"), this))
        return;
    if (name == CurDiag->Name)
        return;
    std::unique_ptr<TCloneable> before = DiagramsBefore();
    CurDiag->Name = name;
    RecordStep(std::move(before));
    // Only the item's text is changed. A full refresh would refill the grid and lose edits not yet
    // stored.
    const int i = cmbDiag->currentIndex();
    if (i >= 0)
        cmbDiag->setItemText(i, QString::fromStdString(CurDiag->NameShort()));
}

void TDiagEditFrm::BtnDelClick()
{
    if (!CurDiag || !Diagrammata)
        return;
    const std::string text = TranslateTextFmt("Θέλετε να διαγράψετε το διάγραμμα \"%s\";", {CurDiag->NameShort()});
    if (ShowMessageBoxEx(text, TMsgKind::Confirmation, MsgButtons({TMsgButton::Yes, TMsgButton::No})) != mrYes)
        return;
    std::unique_ptr<TCloneable> before = DiagramsBefore();
    auto& diags = Diagrammata->Diags;
    std::erase_if(diags, [this](const auto& d) { return d.get() == CurDiag; });
    // The diagram is no longer in the set, so the pointer is cleared before RecordStep notifies
    // the project. Confirming the deletion also gives up the grid's edits; no second question
    // follows.
    CurDiag = nullptr;
    RecordStep(std::move(before));
    dg->HasChanged = false;
    RefreshDiagramList();
}

// Empties only the grid. The diagram keeps its points until StoreGrid runs, so answering No to the
// later question brings them back.
void TDiagEditFrm::BtnClearClick()
{
    dg->ClearGridRows();
    FLinks.clear();
    dg->SetRowObject(1, nullptr);
    for (int32_t c = 1; c < MaxCols; ++c)
        dg->SetCell(c, 1, 0.0);
    dg->SetCell(0, 1, 0.0);
    dg->HasChanged = true;
    UpdateClipButtons();
}

void TDiagEditFrm::ShiftColumn(int32_t Col, const char* Caption, const char* Prompt)
{
    dg->FlushCell();
    double delta = 0;
    if (!GetNumberDialog(delta, TranslateText(Caption), TranslateText(Prompt), this, true, 1000))
        return;
    // The negated comparison refuses NaN as well as shifts of 0.00001 or less in either direction.
    if (!(std::fabs(delta) > 1e-5))
        return;
    // A shift of 2.5 turns 10 into 12.5 in each data row. The links keep their old numbers, which
    // does no harm because StoreGrid takes chainage and value from the cells.
    for (int32_t row = 1; row < dg->RowCount(); ++row)
        dg->SetCell(Col, row, dg->GetCellR(Col, row) + delta);
    dg->HasChanged = true;
}

void TDiagEditFrm::btnDxClick() { ShiftColumn(1, "Μεταβολή Χ.Θ.", "Δώστε τη μεταβολή των Χ.Θ.:"); }

void TDiagEditFrm::btnDmClick() { ShiftColumn(2, "Μεταβολή Μεγέθους", "Δώστε τη μεταβολή του μεγέθους:"); }

// ---- copy and paste ----

void TDiagEditFrm::btnCopyClick()
{
    if (!CurDiag)
        return;
    dg->FlushCell();
    // The points are read from the grid and not from CurDiag, so edits not yet stored are copied
    // too. The clipboard is a diagram of its own and does not depend on CurDiag staying in the
    // set.
    auto clip = std::make_unique<TDiagramma>(CurDiag->Diagrammata);
    clip->Code = CurDiag->Code;
    clip->Name = CurDiag->Name;
    clip->ReadOnly = CurDiag->ReadOnly;
    for (int32_t row = 1; row < dg->RowCount(); ++row) {
        TDiagrammaPoint& p = clip->NewPointXth(dg->GetCellR(1, row), dg->GetCellR(2, row));
        const double x = p.X;
        if (const TDiagrammaPoint* link = RowLink(row)) {
            p.pCode = link->pCode;
            p.I1 = link->I1;
            p.I2 = link->I2;
            p.HorX = link->HorX;
            p.HorY = link->HorY;
        }
        p.X = x;
        p.R = dg->GetCellR(3, row);
    }
    ClipDiag = std::move(clip);
    UpdateClipButtons();
}

void TDiagEditFrm::btnPasteClick()
{
    const std::string second = TranslateText("Η επικόλληση των σημείων δεν είναι δυνατή.");
    if (!CurDiag) {
        ShowMessageBox(TranslateText("Δεν υπάρχει επιλεγμένο διάγραμμα.") + "\n" + second, TMsgKind::Warning);
        return;
    }
    if (CurDiag->ReadOnly) {
        ShowMessageBox(TranslateText("Το επιλεγμένο διάγραμμα είναι μόνο για ανάγνωση.") + "\n" + second,
                       TMsgKind::Warning);
        return;
    }
    if (!ClipDiag)
        return;
    dg->FlushCell();
    // Pasted points go below the last row. With a title and five data rows RowCount is 6, so three
    // points land in rows 6, 7 and 8.
    int32_t row = dg->RowCount();
    for (int32_t i = 0; i < ClipDiag->Count(); ++i, ++row) {
        const TDiagrammaPoint& p = *ClipDiag->iPoint(i);
        AddRow(row, ClipDiag->Xth(p), p.Y, p.R, &p);
    }
    dg->HasChanged = true;
    UpdateClipButtons();
}

void TDiagEditFrm::UpdateClipButtons()
{
    btnCopy->setEnabled(CurDiag && DataRows() > 0);
    btnPaste->setEnabled(ClipDiag != nullptr);
}

void TDiagEditFrm::CopyDiagramPair(int32_t Source, int32_t Target)
{
    if (!Diagrammata || !SettleChanges())
        return;
    auto copySide = [this](int32_t source, int32_t target) {
        const TDiagramma* from = Diagrammata->DiagrammaByCode(source);
        if (!from || from->Count() == 0)
            return false;
        // The target is renewed only once the source is known to have points, so a missing or
        // empty source leaves an existing target as it was.
        TDiagramma& to = Diagrammata->ReNewDiagramma(target, DiagramKindNames(target).Full);
        from->CopyPointsTo(to);
        return true;
    };
    std::unique_ptr<TCloneable> before = DiagramsBefore();
    // The two sides run separately, so a failure on one does not stop the other. One success is
    // enough to record the step, which covers both sides, but the success message needs both.
    const bool right = copySide(Source, Target);
    const bool left = copySide(-Source, -Target);
    if (right || left)
        RecordStep(std::move(before));
    if (right && left)
        ShowMessageBox(TranslateText("Τα διαγράμματα δημιουργήθηκαν με επιτυχία."), TMsgKind::Information);
    else
        ShowMessageBox(TranslateText("Παρουσιάστηκε πρόβλημα κατά τη δημιουργία των διαγραμμάτων. Ελέξτε τα "
                                     "αρχικά διαγράμματα."),
                       TMsgKind::Error);
}

// ---- the diagram in the plan ----

void TDiagEditFrm::btnDrawClick()
{
    if (!CurDiag || !Ergo || !Ergo->Horiz || !Diagrammata)
        return;
    auto* road = dynamic_cast<TRoad*>(Ergo->Horiz->RoadByRoadSetId(static_cast<int32_t>(Diagrammata->RoadSetID)));
    auto* drawing = dynamic_cast<TDrawing*>(Ergo->PlanDrawing.get());
    const TRoadPI* last = road ? road->iPI(-1) : nullptr;
    TDrawingLayer* layer = drawing ? drawing->GetDefaultLayer() : nullptr;
    if (!road || !last || !layer)
        return;
    const double end = last->KKiloPos;
    const int32_t code = CurDiag->Code;
    TDrawingLine* line = layer->NewLine();
    line->SetColor(0x00FF00);
    auto add = [&](double station) {
        const double v = CurDiag->ValueAt(station);
        // Where the diagram gives no value the line has no place.
        if (v == Undefined || !std::isfinite(v))
            return;
        // The sign of the code chooses the side of the axis: a value of 3.75 gives a distance of
        // 3.75 for code 2 and -3.75 for code -2. Code 0 stays on the axis.
        const double dist = code < 0 ? -v : code > 0 ? v : 0;
        TRealPoint p;
        int koryfi = 0;
        road->PointPerpToAxis(station, dist, p, koryfi);
        line->AddPoint(-1, p.xi, p.yi, 0, false);
    };
    // Samples every 0.5 from the start, and s leaves the loop as the first station past the end.
    // For an end of 10.2 the last sample is 10.0 and s is 10.5; s - 0.5 differs from 10.2, so the
    // end is added. For an end of 10 it was already sampled.
    double s = 0;
    for (int64_t k = 0; (s = 0.5 * static_cast<double>(k)) <= end; ++k)
        add(s);
    if (std::fabs(s - 0.5 - end) > 1e-9)
        add(end);
    line->Simplify(0.05);
    Ergo->Change();
}

// ---- showing and closing ----

void TDiagEditFrm::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    FormShow();
}

void TDiagEditFrm::FormShow()
{
    RefreshDiagramList();
    std::string road;
    if (Ergo && Ergo->Manager && Diagrammata)
        if (const TRoadSet* rs = Ergo->Manager->RoadSetById(static_cast<int32_t>(Diagrammata->RoadSetID)))
            road = rs->Name;
    FRoadName = road;
    setWindowTitle(QString::fromStdString(TranslateText("Διαγράμματα Δρόμου") + " " + Quoted(road)));
    BtnNew->setEnabled(true);
    dg->Decimals = 3;
    btnCopy->setMenu(CopyPopupMenu);
    btnCopy->setPopupMode(QToolButton::MenuButtonPopup);
    dg->InitializeCols();
    ClipDiag.reset();
    UpdateClipButtons();
}

void TDiagEditFrm::BtnOKClick() { close(); }

void TDiagEditFrm::BtnCancelClick()
{
    // closeEvent asks whenever HasChanged is set, and the refill sets it for an empty diagram, so
    // the flag is cleared between the refill and close().
    RefreshDiagramList();
    dg->HasChanged = false;
    close();
}

void TDiagEditFrm::closeEvent(QCloseEvent* Event)
{
    dg->FlushCell();
    if (CurDiag && GridChanged()) {
        const int answer = AskSaveChanges(true);
        if (answer == mrCancel) {
            // Ignoring the event keeps the window open with the edits still in the grid.
            Event->ignore();
            return;
        }
        if (answer == mrYes)
            StoreGrid();
        dg->HasChanged = false;
    }
    // Closing can take the activation away from the window; the flag keeps changeEvent from
    // starting another question meanwhile.
    FClosing = true;
    QDialog::closeEvent(Event);
    FClosing = false;
}

void TDiagEditFrm::changeEvent(QEvent* Event)
{
    QDialog::changeEvent(Event);
    // ActivationChange is sent both on gaining and on losing activation; the isActiveWindow() test
    // keeps only the loss.
    if (Event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible() && !FClosing)
        FormDeactivate();
}

void TDiagEditFrm::FormDeactivate()
{
    if (isModal())
        return;
    // A modal dialog (the editor's own questions among them) takes the
    // focus while it asks.
    if (QApplication::activeModalWidget())
        return;
    dg->FlushCell();
    if (!CurDiag || !GridChanged())
        return;
    if (AskSaveChanges(false) == mrYes)
        StoreGrid();
    else
        RefreshDiagramList();
}

}  // namespace vialtro
