/*
 * Edits a profile's mandatory points in a table whose changes reach the profile only when Confirm
 * succeeds. SetLse fills the rows, and RowPoints runs parallel to them, holding the point of each
 * row or null for a new one. Deleted points wait in ToDelete, so cancelling leaves the profile as
 * it was. Code that adds or removes a row must change the table and RowPoints together. FWriting
 * marks the dialog's own cell writes, so that CellEdited reacts to the user's edits alone.
 */
#include "profile/ui/mandatory_points_form.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "document/project.h"
#include "profile/model/lse.h"
#include "profile/model/mandatory_point.h"
#include "profile/ui/lse_form.h"
#include "ui/inspector/inspector2_form.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace vialtro {

namespace {

QString Tr(const char* text) { return QString::fromStdString(TranslateText(text)); }

// Gives the number cells one form: 12.5 becomes 12.500.
std::string Fixed3(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

// A whole text as a finite number, '.' the decimal point.
bool ReadNumber(const std::string& text, double& value)
{
    // Spaces at both ends and a leading plus are cut off first because from_chars accepts neither.
    // " +12.5 " reads as 12.5, while "12,5" fails since parsing stops at the comma. On failure
    // value is left untouched.
    std::string_view t(text);
    while (!t.empty() && t.front() == ' ')
        t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ')
        t.remove_suffix(1);
    if (!t.empty() && t.front() == '+')
        t.remove_prefix(1);
    if (t.empty())
        return false;
    double v = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    if (r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

// The column order matters to CellEdited, which moves to Column + 1 after a number, and to the
// loops that clear ColStation to ColName.
constexpr int ColNo = 0, ColStation = 1, ColElevation = 2, ColName = 3;

}  // namespace

TfrmMandatoryPoints::TfrmMandatoryPoints(QWidget* Parent) : QDialog(Parent)
{
    setObjectName("frmMandatoryPoints");
    setWindowTitle(Tr("Υποχρεωτικά σημεία"));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    bar->setObjectName("ToolBar1");
    BtnNew = new QToolButton(bar);
    BtnNew->setObjectName("BtnNew");
    BtnNew->setText("+");
    BtnNew->setToolTip(Tr("Νέο υποχρεωτικό σημείο"));
    BtnDel = new QToolButton(bar);
    BtnDel->setObjectName("BtnDel");
    BtnDel->setText("-");
    BtnDel->setToolTip(Tr("Διαγραφή σημείου"));
    bar->addWidget(BtnNew);
    bar->addWidget(BtnDel);
    layout->addWidget(bar);
    grd = new QTableWidget(1, 4, this);
    grd->setObjectName("grd");
    grd->setHorizontalHeaderLabels({Tr("Νο"), Tr("Χ.Θ."), Tr("Υψόμετρο"), Tr("Όνομα")});
    grd->verticalHeader()->hide();
    // Sizes are given for 96 dpi. At 144 dpi the scale is 1.5, and the first column's 35 becomes
    // 52.5, rounded to 53.
    const double scale = logicalDpiY() / 96.0;
    const int widths[] = {35, 70, 70, 100};
    for (int c = 0; c < 4; ++c)
        grd->setColumnWidth(c, static_cast<int>(std::lround(widths[c] * scale)));
    grd->verticalHeader()->setDefaultSectionSize(static_cast<int>(std::lround(20 * scale)));
    grd->horizontalHeader()->setStretchLastSection(true);
    grd->installEventFilter(this);
    layout->addWidget(grd);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BtnOK = new QPushButton(Tr("Εντάξει"), this);
    BtnOK->setObjectName("BtnOK");
    BtnOK->setDefault(true);
    BtnCancel = new QPushButton(Tr("Άκυρο"), this);
    BtnCancel->setObjectName("BtnCancel");
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);
    layout->addLayout(buttons);
    // The table starts with one blank row, and RowPoints needs its matching entry from the start.
    RowPoints.assign(1, nullptr);
    SetCell(0, ColNo, "1");
    resize(static_cast<int>(std::lround(380 * scale)), static_cast<int>(std::lround(320 * scale)));

    connect(BtnNew, &QToolButton::clicked, this, [this] { AppendRow(); });
    connect(BtnDel, &QToolButton::clicked, this, [this] { DeleteRow(); });
    connect(BtnOK, &QPushButton::clicked, this, [this] {
        if (Confirm())
            accept();
    });
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Remembers the text a cell had when it became current, which CellEdited puts back after an
    // unreadable entry.
    connect(grd, &QTableWidget::currentCellChanged, this,
            [this](int row, int column, int, int) { LastValidString = Cell(row, column); });
    connect(grd, &QTableWidget::cellChanged, this, [this](int row, int column) { CellEdited(row, column); });
}

std::string TfrmMandatoryPoints::Cell(int Row, int Column) const
{
    const QTableWidgetItem* item = grd->item(Row, Column);
    return item ? item->text().toStdString() : std::string();
}

void TfrmMandatoryPoints::SetCell(int Row, int Column, const std::string& Text)
{
    // The earlier value is restored rather than false, since InsertRow calls this with the flag
    // already set and needs it to stay set until its loops are done.
    const bool was = FWriting;
    FWriting = true;
    QTableWidgetItem* item = grd->item(Row, Column);
    if (!item) {
        item = new QTableWidgetItem;
        // The table owns the item from here on. Cells start without one, which Cell reads as an
        // empty text.
        grd->setItem(Row, Column, item);
    }
    item->setText(QString::fromStdString(Text));
    const Qt::Alignment align = Column == ColName ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter;
    item->setTextAlignment(align);
    if (Column == ColNo)
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    FWriting = was;
}

void TfrmMandatoryPoints::SetLse(TLse* Profile)
{
    Lse = Profile;
    // Without points the blank row made by the constructor stays, ready for a first entry.
    if (!Lse || Lse->MandatoryPoints.Count() == 0)
        return;
    const int n = static_cast<int>(Lse->MandatoryPoints.Count());
    grd->setRowCount(n);
    RowPoints.assign(size_t(n), nullptr);
    for (int r = 0; r < n; ++r) {
        TMandatoryPoint* p = Lse->MandatoryPoints[r];
        RowPoints[size_t(r)] = p;
        SetCell(r, ColNo, std::to_string(r + 1));
        SetCell(r, ColStation, Fixed3(p->Xth()));
        SetCell(r, ColElevation, Fixed3(p->Y()));
        SetCell(r, ColName, p->fCaption);
    }
    grd->setCurrentCell(0, ColStation);
    // Set by hand as well, because currentCellChanged is not emitted when this cell is already the
    // current one.
    LastValidString = Cell(0, ColStation);
}

void TfrmMandatoryPoints::CellEdited(int Row, int Column)
{
    // cellChanged also fires for changes made by code. Without this test, the SetCell calls below
    // would lead back into this method.
    if (FWriting)
        return;
    if (Column == ColStation || Column == ColElevation) {
        // An emptied cell stays empty; "Εντάξει" asks for it.
        if (Cell(Row, Column).empty())
            return;
        double v = 0;
        if (!ReadNumber(Cell(Row, Column), v)) {
            ShowMessageBox(TranslateText("Πρέπει να εισάγετε αριθμό"), TMsgKind::Error);
            SetCell(Row, Column, LastValidString);
            return;
        }
        SetCell(Row, Column, Fixed3(v));
        // Entry runs along the row: station, elevation, name. A name then leads to the station of
        // the next row, which is added first when the row was the last.
        grd->setCurrentCell(Row, Column + 1);
    } else if (Column == ColName) {
        if (Row == grd->rowCount() - 1)
            AppendRow();
        grd->setCurrentCell(Row + 1, ColStation);
    }
}

void TfrmMandatoryPoints::AppendRow()
{
    const int r = grd->rowCount();
    grd->setRowCount(r + 1);
    RowPoints.push_back(nullptr);
    SetCell(r, ColNo, std::to_string(r + 1));
}

void TfrmMandatoryPoints::InsertRow()
{
    // With no current cell currentRow is -1, and the new row goes to the top. Otherwise it takes
    // the current row's place: inserting at 2 moves the old row 2 to 3, so the numbers are
    // rewritten.
    const int at = std::max(grd->currentRow(), 0);
    const bool was = FWriting;
    FWriting = true;
    grd->insertRow(at);
    RowPoints.insert(RowPoints.begin() + at, nullptr);
    for (int r = 0; r < grd->rowCount(); ++r)
        SetCell(r, ColNo, std::to_string(r + 1));
    for (int c = ColStation; c <= ColName; ++c)
        SetCell(at, c, "");
    FWriting = was;
    grd->setCurrentCell(at, ColStation);
}

void TfrmMandatoryPoints::DeleteRow()
{
    const int at = grd->currentRow() < 0 ? 0 : grd->currentRow();
    if (at >= grd->rowCount())
        return;
    // The point is only noted here; Confirm removes it from the profile.
    if (TMandatoryPoint* p = RowPoints[size_t(at)])
        ToDelete.push_back(p);
    // The last row is blanked instead of removed, so the table keeps at least one row and
    // RowPoints[0] exists for Confirm.
    if (grd->rowCount() == 1) {
        for (int c = ColStation; c <= ColName; ++c)
            SetCell(0, c, "");
        RowPoints[0] = nullptr;
        return;
    }
    grd->removeRow(at);
    RowPoints.erase(RowPoints.begin() + at);
    for (int r = 0; r < grd->rowCount(); ++r)
        SetCell(r, ColNo, std::to_string(r + 1));
}

// Works in two passes: the first checks that all rows are complete, the second writes. A missing
// value therefore stops the call before any point has changed, and the dialog stays open with the
// cursor on the cell to fill.
bool TfrmMandatoryPoints::Confirm()
{
    const int n = grd->rowCount();
    // A single blank row without a point means an empty list and is not checked. If the row still
    // stands for a point, its blank cells are reported as missing.
    const bool empty = n == 1 && Cell(0, ColStation).empty() && Cell(0, ColElevation).empty() &&
                       Cell(0, ColName).empty() && !RowPoints[0];
    if (!empty && Lse) {
        for (int r = 0; r < n; ++r) {
            const char* missing = nullptr;
            int column = 0;
            if (Cell(r, ColName).empty()) {
                missing = "Πρέπει να δώσετε όνομα στο υποχρεωτικό σημείο";
                column = ColName;
            } else if (Cell(r, ColStation).empty()) {
                missing = "Πρέπει να δώσετε χιλιομετρική θέση για το υποχρεωτικό σημείο";
                column = ColStation;
            } else if (Cell(r, ColElevation).empty()) {
                missing = "Πρέπει να δώσετε υψόμετρο για το υποχρεωτικό σημείο";
                column = ColElevation;
            }
            if (missing) {
                ShowMessageBox(TranslateText(missing), TMsgKind::Warning);
                grd->setCurrentCell(r, column);
                return false;
            }
        }
        for (int r = 0; r < n; ++r) {
            double station = 0, elevation = 0;
            ReadNumber(Cell(r, ColStation), station);
            ReadNumber(Cell(r, ColElevation), elevation);
            // An existing point is changed in place, so it remains the same object; a row without
            // one adds a new point.
            TMandatoryPoint* p = RowPoints[size_t(r)];
            if (p) {
                p->fCaption = Cell(r, ColName);
                p->SetXth(station);
                p->fY = elevation;
            } else {
                p = Lse->MandatoryPoints.Add(station, elevation);
                if (p)
                    p->fCaption = Cell(r, ColName);
                // Binds the row to its new point, so a later Confirm would update that point
                // instead of adding another.
                RowPoints[size_t(r)] = p;
            }
        }
    }
    if (Lse)
        for (auto it = ToDelete.rbegin(); it != ToDelete.rend(); ++it) {
            // Looked up afresh for each point, since positions shift as others are deleted. A
            // point no longer in the list gives a negative index and is skipped.
            const int64_t i = Lse->MandatoryPoints.IndexOf(*it);
            if (i >= 0)
                Lse->MandatoryPoints.Delete(i);
        }
    ToDelete.clear();
    return true;
}

bool TfrmMandatoryPoints::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == grd && Event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(Event);
        if (key->modifiers() == Qt::ControlModifier && key->key() == Qt::Key_I) {
            InsertRow();
            return true;
        }
        if (key->modifiers() == Qt::ControlModifier && key->key() == Qt::Key_D) {
            DeleteRow();
            return true;
        }
    }
    return QDialog::eventFilter(Watched, Event);
}

void RegisterMandatoryPointsCommand()
{
    LseCommands()["mi_EditMPoints"] = [](TLseForm& Form) {
        if (!Form.Lse)
            return;
        TfrmMandatoryPoints dialog(&Form);
        dialog.SetLse(Form.Lse);
        Form.ShowModal(dialog);
        // The inspector is refilled after the dialog has closed, when Confirm may have changed,
        // added or deleted points.
        if (TInspector2Form* inspector = Form.GetInspectorForm())
            inspector->Refill();
        if (Form.Project)
            Form.Project->Change();
    };
}

}  // namespace vialtro
