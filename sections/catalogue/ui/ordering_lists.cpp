#include "sections/catalogue/ui/ordering_lists.h"

#include "core/translate.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "sections/catalogue/catalogue_texts.h"
#include "sections/diatomh.h"
#include "sections/section_index.h"
#include "sections/works_catalogue.h"

#include <QDropEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>

namespace vialtro {

namespace {
QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }
QString Q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

TOrderList::TOrderList(QWidget* Parent) : QListWidget(Parent)
{
    setDragDropMode(QAbstractItemView::InternalMove);
    setDefaultDropAction(Qt::MoveAction);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void TOrderList::DropAt(int32_t Dragged, int Y)
{
    int32_t target = -1;
    bool lower = false;
    if (QListWidgetItem* it = itemAt(4, Y)) {
        target = row(it);
        const QRect r = visualItemRect(it);
        lower = Y > r.top() + r.height() / 2;
    } else if (count() > 0) {
        const QRect last = visualItemRect(item(count() - 1));
        if (Y >= last.bottom()) {
            // Below the last row: to the end.
            target = count() - 1;
            lower = true;
        } else {
            target = row(itemAt(4, 0) ? itemAt(4, 0) : item(0));
        }
    }
    const int32_t to = DropIndex(Dragged, target, lower, count());
    if (to < 0)
        return;
    QListWidgetItem* moved = takeItem(Dragged);
    insertItem(to, moved);
    setCurrentItem(moved);
}

void TOrderList::dropEvent(QDropEvent* E)
{
    if (E->source() != this) {
        E->ignore();
        return;
    }
    DropAt(currentRow(), E->position().toPoint().y());
    E->setDropAction(Qt::IgnoreAction);
    E->accept();
}

TD_SortFrame::TD_SortFrame(QWidget* Parent, const char* Group, const char* Column, bool Checks)
    : QWidget(Parent), FChecks(Checks)
{
    GroupBox1 = new QGroupBox(Tr(Group), this);
    GroupBox1->setObjectName("GroupBox1");
    ListView1 = new TOrderList(GroupBox1);
    ListView1->setObjectName("ListView1");
    auto* g = new QVBoxLayout(GroupBox1);
    auto* title = new QLabel(Tr(Column), GroupBox1);
    title->setFrameShape(QFrame::StyledPanel);
    g->addWidget(title);
    g->addWidget(ListView1, 1);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(GroupBox1);
}

void TD_SortFrame::AddItem(const QString& Caption, void* Data, bool Checked)
{
    auto* it = new QListWidgetItem(Caption, ListView1);
    it->setData(Qt::UserRole, QVariant::fromValue(Data));
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    if (FChecks) {
        f |= Qt::ItemIsUserCheckable;
        it->setCheckState(Checked ? Qt::Checked : Qt::Unchecked);
    }
    it->setFlags(f);
}

void* TD_SortFrame::Data(int Row) const { return ListView1->item(Row)->data(Qt::UserRole).value<void*>(); }

// ---- families ---------------------------------------------------------------------------------------

TD_SortFamiliesFrame::TD_SortFamiliesFrame(QWidget* Parent)
    : TD_SortFrame(Parent, "Σειρά υπολογισμού των οικογενειών", "Διαθέσιμες οικογένειες", false)
{
    setObjectName("D_SortFamiliesFrame");
}

void TD_SortFamiliesFrame::SetDataToFrame()
{
    ListView1->clear();
    if (!Erg)
        return;
    for (const TOrderItem& o : Erg->CalcOrder) {
        TFamilyItem& f = Erg->Family(o.fCode);
        if (f.CalcOrder <= 0 || f.fCode() != o.fCode)
            continue;
        char buf[16];
        std::snprintf(buf, sizeof buf, "%3d  ", f.CalcOrder);
        AddItem(Q(buf + f.Name), &f, false);
    }
}

void TD_SortFamiliesFrame::GetDataFromFrame()
{
    if (!Erg)
        return;
    for (int i = 0; i < ListView1->count(); ++i)
        static_cast<TFamilyItem*>(Data(i))->CalcOrder = i + 1;
    Erg->FixCalcOrder();
}

// ---- works ------------------------------------------------------------------------------------------

TD_SortLinesFrame::TD_SortLinesFrame(QWidget* Parent)
    : TD_SortFrame(Parent, "Σειρά εμφάνισης στο υπόμνημα Δx - Η", "Διαθέσιμες εργασίες", true)
{
    setObjectName("D_SortLinesFrame");
}

void TD_SortLinesFrame::SetDataToFrame()
{
    ListView1->clear();
    if (!Erg)
        return;
    Erg->Ergasies.Sort([](const TErgasiaItem& a, const TErgasiaItem& b) {
        return CompareErgasiesByPrintAxisOrder(a, b) < 0;
    });
    for (TErgasiaItem* w : Erg->Ergasies) {
        if (HidePer && w->fCode() < 0 && w->fCode() != -6)
            continue;
        AddItem(Q(w->Name), w, w->PrintCoords);
    }
}

void TD_SortLinesFrame::GetDataFromFrame()
{
    for (int i = 0; i < ListView1->count(); ++i) {
        auto* w = static_cast<TErgasiaItem*>(Data(i));
        w->PrintCoords = ListView1->item(i)->checkState() == Qt::Checked;
        w->PrintAxisOrder = i;
    }
}

// ---- columns ----------------------------------------------------------------------------------------

TD_SortSthlesFrame::TD_SortSthlesFrame(QWidget* Parent)
    : TD_SortFrame(Parent, "Σειρά εμφάνισης στο υπόμνημα ποσοτήτων", "Διαθέσιμες στήλες#MASS TABLE COLUMNS#", true)
{
    setObjectName("D_SortSthlesFrame");
}

void TD_SortSthlesFrame::SetDataToFrame()
{
    ListView1->clear();
    if (!Erg)
        return;
    Erg->Sthles.Sort(
        [](const TSthlhItem& a, const TSthlhItem& b) { return CompareSthlesByYpomnhmaOrder(a, b) < 0; });
    for (TSthlhItem* s : Erg->Sthles)
        AddItem(Q(s->Name), s, s->YpomnhmaShow);
}

void TD_SortSthlesFrame::GetDataFromFrame()
{
    for (int i = 0; i < ListView1->count(); ++i) {
        auto* s = static_cast<TSthlhItem*>(Data(i));
        s->YpomnhmaShow = ListView1->item(i)->checkState() == Qt::Checked;
        s->YpomnhmaOrder = i;
    }
}

// ---- roads ------------------------------------------------------------------------------------------

TD_SortRoadsFrame::TD_SortRoadsFrame(QWidget* Parent) : TD_SortFrame(Parent, "Σειρά υπολογισμού δρόμων", "Δρόμος", true)
{
    setObjectName("D_SortRoadsFrame");
}

void TD_SortRoadsFrame::SetDataToFrame(TDiatJoinOrder& Order, TProject* Project)
{
    aOrder = &Order;
    aErgo = Project;
    SetDataToFrame();
}

void TD_SortRoadsFrame::SetDataToFrame()
{
    ListView1->clear();
    if (!aOrder || !aOrder->Diat)
        return;
    for (int32_t i = 0; i < aOrder->Diat->Count(); ++i) {
        auto* e = static_cast<TDiatJoinOrderItem*>(aOrder->Diat->GetItem(i));
        const TRoadSet* rs = aErgo && aErgo->Manager ? aErgo->Manager->RoadSetById(e->RoadId) : nullptr;
        AddItem(Q(rs ? rs->ShortName() : std::to_string(e->RoadId)), e, e->Valid);
    }
}

void TD_SortRoadsFrame::GetDataFromFrame()
{
    for (int i = 0; i < ListView1->count(); ++i) {
        auto* e = static_cast<TDiatJoinOrderItem*>(Data(i));
        e->Order = i;
        e->Valid = ListView1->item(i)->checkState() == Qt::Checked;
    }
}

void TD_SortRoadsFrame::SetMyEnabled(bool On)
{
    GroupBox1->setEnabled(On);
    QPalette p = ListView1->palette();
    p.setColor(QPalette::Text, ListView1->palette().color(On ? QPalette::WindowText : QPalette::Mid));
    ListView1->setPalette(p);
}

// ---- the forms ----------------------------------------------------------------------------------------

TD_SortForm::TD_SortForm(QWidget* Parent, TD_SortFrame* AFrame, const char* Caption) : QDialog(Parent), Frame(AFrame)
{
    setWindowTitle(Tr(Caption));
    Frame->setParent(this);
    auto* ok = new QPushButton(Tr("Εντάξει"), this);
    ok->setObjectName("Button1");
    ok->setDefault(true);
    auto* l = new QVBoxLayout(this);
    l->addWidget(Frame, 1);
    l->addWidget(ok, 0, Qt::AlignRight);
    connect(ok, &QPushButton::clicked, this, [this] {
        Frame->GetDataFromFrame();
        accept();
    });
    resize(320, 420);
}

void TD_SortForm::Load(TErgasies& AErg)
{
    Frame->Erg = &AErg;
    Frame->SetDataToFrame();
}

TD_SortForm* NewSortLinesForm(QWidget* Parent, TErgasies& Erg, bool HidePer)
{
    auto* frame = new TD_SortLinesFrame;
    frame->HidePer = HidePer;
    auto* f = new TD_SortForm(Parent, frame, "Ταξινόμηση Εργασιών");
    f->setObjectName("D_SortLinesForm");
    f->Load(Erg);
    return f;
}

TD_SortForm* NewSortSthlesForm(QWidget* Parent, TErgasies& Erg)
{
    auto* f = new TD_SortForm(Parent, new TD_SortSthlesFrame, "Ταξινόμηση Στηλών");
    f->setObjectName("D_SortSthlesForm");
    f->Load(Erg);
    return f;
}

}  // namespace vialtro
