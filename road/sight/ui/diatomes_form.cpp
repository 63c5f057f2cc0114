/*
 * Lets the user edit a road's stations in a grid and writes them back on OK. SetRoad copies the
 * stations into Diaplaces, where Origin points to the station a row came from; edits, insertions,
 * deletions and renumbering change only these rows, and Refresh then rebuilds the grid from them.
 * Grid row 0 is the header, so grid row r shows Diaplaces[r - 1]. Apply checks the order, then
 * deletes, changes and adds stations in the road. Chainages are kept relative to the road's start
 * and shown with Start() added.
 */
#include "core/message_box.h"
#include "core/real_point.h"
#include "core/translate.h"
#include "document/road_set.h"
#include "road/dia_place.h"
#include "road/road.h"
#include "road/sight/ui/diatomes_form.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace vialtro::sight {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string Tx(const char* text) { return FinishText(TranslateText(text)); }

std::string Fixed3(double v)
{
    char b[64];
    std::snprintf(b, sizeof b, "%.3f", v);
    return b;
}

// The number a whole text reads as; false for anything else.
bool ReadNumber(const std::string& text, double& v)
{
    std::string t = text;
    // Accepts a decimal comma, so "12,5" reads like "12.5". "1.234,5" becomes "1.234.5" and is
    // refused because of what remains after the number.
    std::replace(t.begin(), t.end(), ',', '.');
    const char* s = t.c_str();
    while (*s == ' ')
        ++s;
    // Without this a blank cell would pass as 0, since strtod would stop at once on the
    // terminating zero.
    if (!*s)
        return false;
    char* end = nullptr;
    v = std::strtod(s, &end);
    while (end && *end == ' ')
        ++end;
    // The whole text must be used up, apart from spaces at the end. strtod also reads "inf" and
    // "nan", which isfinite turns away.
    return end && !*end && std::isfinite(v);
}

bool ReadWhole(const std::string& text, long& v)
{
    // strtol converts nothing in an empty text and stops at its end, which the test below would
    // take for a valid 0.
    if (text.empty())
        return false;
    char* end = nullptr;
    v = std::strtol(text.c_str(), &end, 10);
    return end && !*end;
}

}  // namespace

TfrmDiatomes::TfrmDiatomes(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmDiatomes");
    setWindowTitle(Q(Tx("Διατομές#HOR#")));
    grd = new QTableWidget(2, 4, this);
    grd->setToolTip(Q(Tx("<Ctrl + I>: Εισαγωγή γραμμής, <Ctrl + D>: διαγραφή γραμμής")));
    grd->verticalHeader()->hide();
    grd->horizontalHeader()->hide();
    grd->horizontalHeader()->setDefaultSectionSize(100);
    grd->verticalHeader()->setDefaultSectionSize(20);
    grd->setColumnWidth(0, 35);
    grd->setSelectionMode(QAbstractItemView::ContiguousSelection);
    BtnNew = new QPushButton(Q(Tx("Νέα")), this);
    BtnNew->setToolTip(Q(Tx("Νέα διατομή#HOR#")));
    BtnDel = new QPushButton(Q(Tx("Διαγραφή")), this);
    BtnDel->setToolTip(Q(Tx("Διαγραφή διατομής#HOR#")));
    BtnRenumber = new QPushButton("#", this);
    BtnRenumber->setToolTip(Q(Tx("Αρίθμηση επόμενων διατομών")));
    BtnRenumber->setEnabled(false);
    BtnOK = new QPushButton(Q(Tx("Εντάξει")), this);
    BtnOK->setObjectName("BtnOK");
    cmdCancel = new QPushButton(Q(Tx("Άκυρο")), this);
    cmdCancel->setObjectName("cmdCancel");
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {BtnNew, BtnDel, BtnRenumber})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(BtnOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grd);
    layout->addLayout(buttons);
    resize(440, 360);

    // currentRow() is -1 when no cell is current and 0 on the header; both are raised to 1, the
    // first station.
    connect(BtnNew, &QPushButton::clicked, this, [this] { InsertRow(std::max(grd->currentRow(), 1)); });
    connect(BtnDel, &QPushButton::clicked, this, [this] { DeleteRow(std::max(grd->currentRow(), 1)); });
    connect(BtnRenumber, &QPushButton::clicked, this, [this] { Renumber(grd->currentRow()); });
    // The dialog closes only if Apply() accepts the rows; otherwise it stays open with the edits
    // in place.
    connect(BtnOK, &QPushButton::clicked, this, [this] {
        if (Apply())
            accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(grd, &QTableWidget::cellChanged, this, [this](int row, int col) {
        // Refresh() fills the cells through setItem, which raises this signal as well. Without the
        // flag each filled cell would be stored as an edit and start another Refresh().
        if (Filling)
            return;
        const QTableWidgetItem* item = grd->item(row, col);
        StoreEdit(row, col, item ? item->text().toStdString() : std::string());
    });
    connect(grd, &QTableWidget::currentCellChanged, this, [this](int row, int col, int, int) {
        long whole = 0;
        // Renumbering needs a start number, so the button works only on a name cell whose text is
        // a whole number: "12" enables it, "A12" does not. The range tests come first because they
        // guard the index.
        BtnRenumber->setEnabled(!Diaplaces.empty() && col == 1 && row >= 1 &&
                                row <= static_cast<int>(Diaplaces.size()) &&
                                ReadWhole(Diaplaces[static_cast<size_t>(row - 1)]->Name, whole));
    });
    Refresh();
}

TfrmDiatomes::~TfrmDiatomes() = default;

double TfrmDiatomes::Start() const { return Road ? Road->StartKilometer() : 0; }

// Drops all pending edits and deletions and starts again from the road's list. The rows hold plain
// pointers to the stations in Origin, so those stations must stay alive while they are edited.
void TfrmDiatomes::SetRoad(TRoad* aRoad)
{
    Road = aRoad;
    Diaplaces.clear();
    ToDelete.clear();
    if (Road) {
        for (const auto& d : Road->DiaPlaceList) {
            auto row = std::make_unique<TDiaplaceData>();
            row->Kilopos = d->KiloPos;
            row->Name = d->Name;
            row->Origin = d.get();
            // The distance is taken from the row before, so the first row gets none here. Stations
            // at 0 and 60 give the second row 60.
            if (!Diaplaces.empty())
                row->dXth = row->Kilopos - Diaplaces.back()->Kilopos;
            Diaplaces.push_back(std::move(row));
        }
    }
    Refresh();
}

std::string TfrmDiatomes::CellText(int row, int col) const
{
    if (row == 0) {
        switch (col) {
        case 1: return Tx("Όνομα διατ.");
        case 2: return Tx("Χ.Θ.");
        case 3: return Tx("Απ. από προηγ.");
        default: return {};
        }
    }
    // Comes before the range test, so the blank row for typing gets a number too; Refresh() clears
    // it again.
    if (col == 0)
        return std::to_string(row);
    if (row < 1 || row > static_cast<int>(Diaplaces.size()))
        return {};
    const TDiaplaceData& d = *Diaplaces[static_cast<size_t>(row - 1)];
    switch (col) {
    case 1: return d.Name;
    // With a road that starts at 1000, a stored 60 is shown as "1060.000". An Undefined value
    // gives an empty cell.
    case 2: return d.Kilopos == Undefined ? std::string() : Fixed3(d.Kilopos + Start());
    case 3: return d.dXth == Undefined ? std::string() : Fixed3(d.dXth);
    default: return {};
    }
}

void TfrmDiatomes::Refresh()
{
    Filling = true;
    // The header and one row per station, but at least 2 rows, so that an empty list still offers
    // a row to type in.
    grd->setRowCount(std::max(2, static_cast<int>(Diaplaces.size()) + 1));
    for (int r = 0; r < grd->rowCount(); ++r)
        for (int c = 0; c < 4; ++c) {
            auto* item = new QTableWidgetItem(Q(r == 0 || c == 0 ? CellText(r, c) : CellText(r, c)));
            if (r == 0 || c == 0) {
                // Enabled without the editable flag: header and number cells can't be typed into.
                item->setFlags(Qt::ItemIsEnabled);
                item->setBackground(palette().button());
            }
            if (r == 0 || c == 1)
                item->setTextAlignment(Qt::AlignCenter);
            else
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (r == 1 && c == 3)
                item->setFlags(Qt::ItemIsEnabled);  // the first station has no previous one
            if (r > 0 && c == 0 && r > static_cast<int>(Diaplaces.size()))
                item->setText(QString());
            // The grid takes ownership of the new item and deletes the one it replaces.
            grd->setItem(r, c, item);
        }
    Filling = false;
}

// Takes the text of one edited cell into its row. Returns false for the header, the number column
// and text that is not a number where one is needed.
bool TfrmDiatomes::StoreEdit(int row, int col, const std::string& text)
{
    if (row < 1 || col < 1 || col > 3)
        return false;
    if (Diaplaces.empty() || row > static_cast<int>(Diaplaces.size())) {
        // Typing below the last station creates it, with blank rows for any gap in between.
        while (static_cast<int>(Diaplaces.size()) < row)
            Diaplaces.push_back(std::make_unique<TDiaplaceData>());
    }
    const size_t i = static_cast<size_t>(row - 1);
    TDiaplaceData& d = *Diaplaces[i];
    bool stored = true;
    if (col == 1) {
        d.Name = text;
    } else {
        double v = 0;
        // The stored value is left as it was, so the Refresh() at the end puts the old text back
        // in the cell.
        if (!ReadNumber(text, v)) {
            ShowMessageBoxEx(Tx("Πρέπει να εισάγετε αριθμό"), TMsgKind::Error, MsgButtons({TMsgButton::OK}));
            stored = false;
        } else if (col == 2) {
            // The user types the chainage with the road's start included: 1060 on a road from 1000
            // is stored as 60. The position affects two distances, the row's own and that of the
            // row after it.
            d.Kilopos = v - Start();
            if (i > 0 && Diaplaces[i - 1]->Kilopos != Undefined)
                d.dXth = d.Kilopos - Diaplaces[i - 1]->Kilopos;
            if (i + 1 < Diaplaces.size() && Diaplaces[i + 1]->Kilopos != Undefined)
                Diaplaces[i + 1]->dXth = Diaplaces[i + 1]->Kilopos - d.Kilopos;
        } else {
            d.dXth = v;
            // Clearing the position makes the loop work it out from the new distance. With
            // stations at 0, 60 and 120 and the second distance set to 80, the second moves to 80;
            // the third stays at 120 and its distance becomes 40.
            d.Kilopos = Undefined;
            // Starts at 1 at the earliest, because each step reads the row before.
            for (size_t k = std::max<size_t>(i, 1); k < Diaplaces.size(); ++k) {
                const TDiaplaceData& ref = *Diaplaces[k - 1];
                TDiaplaceData& cur = *Diaplaces[k];
                // Without a previous position nothing can be derived, so the row keeps what it
                // has.
                if (ref.Kilopos == Undefined)
                    continue;
                if (cur.Kilopos != Undefined)
                    cur.dXth = cur.Kilopos - ref.Kilopos;
                else if (cur.dXth != Undefined)
                    cur.Kilopos = ref.Kilopos + cur.dXth;
            }
        }
    }
    Refresh();
    return stored;
}

void TfrmDiatomes::InsertRow(int row)
{
    if (Diaplaces.empty())
        Diaplaces.push_back(std::make_unique<TDiaplaceData>());
    const size_t i = static_cast<size_t>(std::clamp(row - 1, 0, static_cast<int>(Diaplaces.size()) - 1));
    // The row pushed down will follow a blank one, so its old distance no longer holds. The new
    // row goes in front of the given one; an empty list ends up with two blank rows.
    Diaplaces[i]->dXth = Undefined;
    Diaplaces.insert(Diaplaces.begin() + static_cast<std::ptrdiff_t>(i), std::make_unique<TDiaplaceData>());
    Refresh();
}

void TfrmDiatomes::DeleteRow(int row)
{
    if (Diaplaces.empty() || row < 1 || row > static_cast<int>(Diaplaces.size()))
        return;
    const size_t i = static_cast<size_t>(row - 1);
    // The station is only noted here and leaves the road in Apply(), so Cancel keeps it. A row
    // without Origin was never in the road and just disappears.
    if (Diaplaces[i]->Origin)
        ToDelete.push_back(Diaplaces[i]->Origin);
    // Both are worked out before the erase, which changes the size and the indexes.
    const bool wasFirst = i == 0, wasLast = i + 1 == Diaplaces.size();
    Diaplaces.erase(Diaplaces.begin() + static_cast<std::ptrdiff_t>(i));
    if (!Diaplaces.empty()) {
        if (wasFirst) {
            Diaplaces.front()->dXth = Undefined;
        } else if (!wasLast) {
            // After the erase, index i is the row that followed the deleted one. Removing 60 from
            // 0, 60 and 120 changes the distance of 120 from 60 to 120.
            TDiaplaceData& moved = *Diaplaces[i];
            const TDiaplaceData& prev = *Diaplaces[i - 1];
            if (moved.Kilopos != Undefined && prev.Kilopos != Undefined)
                moved.dXth = moved.Kilopos - prev.Kilopos;
        }
    }
    Refresh();
}

void TfrmDiatomes::Renumber(int row)
{
    long a = 0;
    if (row < 1 || row > static_cast<int>(Diaplaces.size()) ||
        !ReadWhole(Diaplaces[static_cast<size_t>(row - 1)]->Name, a))
        return;
    for (size_t k = static_cast<size_t>(row - 1); k < Diaplaces.size(); ++k) {
        long whole = 0;
        std::string& name = Diaplaces[k]->Name;
        // Counts on from the chosen row, replacing empty and whole-number names. Other names are
        // kept but still use up their number: "5", "A", "9" becomes "5", "A", "7".
        if (name.empty() || ReadWhole(name, whole))
            name = std::to_string(a + static_cast<long>(k - static_cast<size_t>(row - 1)));
    }
    Refresh();
}

bool TfrmDiatomes::Apply()
{
    // Chainages must strictly increase, so two equal ones fail as well, and the message names the
    // first of the pair. The check covers all rows before the road is touched.
    for (size_t k = 0; k + 1 < Diaplaces.size(); ++k)
        if (!(Diaplaces[k]->Kilopos < Diaplaces[k + 1]->Kilopos)) {
            ShowMessageBoxEx(TranslateTextFmt("Λάθος Χ.Θ. για την διατομή %s", {Diaplaces[k]->Name}),
                             TMsgKind::Error, MsgButtons({TMsgButton::OK}));
            return false;
        }
    FChanged = false;
    if (!Road)
        return true;
    for (auto it = ToDelete.rbegin(); it != ToDelete.rend(); ++it) {
        const auto& list = Road->DiaPlaceList;
        // Searched by address just before each deletion, because DeleteDiaplace takes an index and
        // earlier deletions shift the indexes. A station that has already left the list is skipped
        // without being read.
        const auto found =
            std::find_if(list.begin(), list.end(), [&](const auto& d) { return d.get() == *it; });
        if (found != list.end()) {
            Road->DeleteDiaplace(static_cast<int>(found - list.begin()));
            FChanged = true;
        }
    }
    // Emptied so that a later Apply() does not go through the deleted stations again.
    ToDelete.clear();
    // A station whose row keeps its chainage keeps its place: setting it
    // out again from the chainage would move it in the last bits.
    for (const auto& row : Diaplaces) {
        if (row->Origin) {
            if (row->Kilopos != row->Origin->KiloPos) {
                row->Origin->SetKilopos(row->Kilopos, false);
                FChanged = true;
            }
            if (row->Name != row->Origin->Name) {
                row->Origin->Rename(row->Name);
                FChanged = true;
            }
        } else if (row->Kilopos != Undefined) {
            // With a null result there is nothing to rename, and the row does not count as a
            // change.
            if (TDiaPlace* d = Road->AddDiaPlace(row->Kilopos)) {
                d->Rename(row->Name);
                FChanged = true;
            }
        }
    }
    return true;
}

void TfrmDiatomes::keyPressEvent(QKeyEvent* event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        if (event->key() == Qt::Key_I) {
            InsertRow(std::max(grd->currentRow(), 1));
            return;
        }
        if (event->key() == Qt::Key_D) {
            DeleteRow(std::max(grd->currentRow(), 1));
            return;
        }
    }
    // Other keys go to QDialog, which handles Escape and Enter.
    QDialog::keyPressEvent(event);
}

}  // namespace vialtro::sight
