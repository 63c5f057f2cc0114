/*
 * Shows the current section of Sec in a docked panel, lets the user change how it is computed, and
 * moves between sections. DiatomhToForm copies the section into the controls; CheckForm and
 * WriteForm take the controls back, and D_CalcDiatomhClick puts an undo block and the computation
 * around them. The methods ending in Rule only decide what is enabled and which switches follow
 * others. They read shared flags (DDiaTabsEnabled, DKladManOk, DFytManOk, DFytOk) and DTyp, so
 * these must be brought up to date before a rule runs. FFilling marks changes made by the program,
 * so that handlers do not take them for the user's.
 */
#include "sections/ui/section_control_form.h"
#include "sections/ui/edit_line_form.h"
#include "sections/ui/edit_point_form.h"

#include "core/message_box.h"
#include "core/natural_compare.h"
#include "core/text_helpers.h"
#include "core/translate.h"
#include "diagrams/model/diagramma.h"
#include "diagrams/model/diagrammata.h"
#include "document/undo.h"
#include "sections/diatomh.h"
#include "sections/project/sec_project_model.h"
#include "sections/sec_messages.h"
#include "sections/section_index.h"
#include "sections/typical/typ_odostrosia.h"
#include "sections/typical/typ_slopes.h"
#include "sections/typical/typ_typikh.h"
#include "sections/view/grx_dia.h"
#include "sections/works_catalogue.h"
#include "ui/controls/numeric_edit.h"
#include "ui/form_translation.h"
#include "ui/screen_fit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vialtro {

// The translated text (members reach it qualified, past QObject::tr).
static QString tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The name cells of the quantities grid that hold a column get a grey
// outline 2 pixels wide along their left edge, 2 pixels shorter than the
// cell.
class TQuantityNameDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The base class paints first, so that the band lies on top of the cell's background. A
        // cell 20 pixels high gets a band of 18, one pixel free at each end; the max keeps a row
        // under 2 pixels from giving a negative height.
        QStyledItemDelegate::paint(p, option, index);
        if (index.column() != 0 || index.data().toString().isEmpty())
            return;
        const QRect r = option.rect;
        p->fillRect(QRect(r.left(), r.top() + 1, 2, std::max(0, r.height() - 2)), QColor(128, 128, 128));
    }
};

// Rounds to two decimals, so 2.456 gives "2.46". snprintf cuts a number too long for the buffer
// instead of running past its end.
std::string Fixed2(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%0.2f", v);
    return buf;
}

// The objects of a list, by their index in the list.
template <class T>
T* ItemObject(const QComboBox* c, int i)
{
    // A list with nothing chosen has the current index -1, which gives nullptr here; CheckForm
    // relies on that to find a missing choice.
    return i >= 0 ? static_cast<T*>(c->itemData(i).value<void*>()) : nullptr;
}

template <class T>
T* Chosen(const QComboBox* c)
{
    return ItemObject<T>(c, c->currentIndex());
}

// The choice is cleared first, so an id that the list lacks leaves nothing chosen instead of the
// previous entry. If two entries had the same id, the last one would win. Setting the index from
// code does not emit activated, so the handlers connected to that signal stay quiet.
void SelectById(QComboBox* c, int32_t id)
{
    c->setCurrentIndex(-1);
    for (int i = 0; i < c->count(); ++i)
        if (const auto* r = ItemObject<TTypRoot>(c, i); r && r->id == id)
            c->setCurrentIndex(i);
}

QRadioButton* Radio(QWidget* parent, const char* name, const char* text)
{
    auto* r = new QRadioButton(vialtro::tr(text), parent);
    r->setObjectName(name);
    return r;
}

QCheckBox* Check(QWidget* parent, const char* name, const char* text)
{
    auto* c = new QCheckBox(vialtro::tr(text), parent);
    c->setObjectName(name);
    return c;
}

QLineEdit* Edit(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaximumWidth(80);
    return e;
}

QComboBox* Combo(QWidget* parent, const char* name)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    return c;
}

// The value starts at 0 and stays so unless EditGetFloat stores another. Some textEdited handlers
// call this and drop the result, running the box through EditGetFloat as the user types.
double Read(QLineEdit* e, bool negative)
{
    double v = 0;
    EditGetFloat(e, v, negative, -1);
    return v;
}

}  // namespace

TSectionControlForm::TSectionControlForm(QWidget* Parent) : TDockableForm(Parent)
{
    setObjectName("SectionControlForm");
    setWindowTitle(vialtro::tr("Στοιχεία Διατομής"));
    DockGroup = 2;
    DockGroupSet = {2};
    auto* layout = new QVBoxLayout(this);
    D_DiatList = new QListWidget(this);
    D_DiatList->setObjectName("D_DiatList");
    D_DiatList->setToolTip(vialtro::tr("Επιλογή διατομής"));
    // A fixed-pitch font, because DiatListLine lines up its two columns by padding with spaces.
    D_DiatList->setFont(QFont("DejaVu Sans Mono", 8));
    D_DiatList->setMaximumHeight(90);
    layout->addWidget(D_DiatList);
    auto* top = new QHBoxLayout;
    DCalcOkImage = new QLabel(this);
    DCalcOkImage->setObjectName("DCalcOkImage");
    DCalcOkImage->setFixedSize(16, 16);
    DTypList = Combo(this, "DTypList");
    DTypList->setToolTip(vialtro::tr("Επιλεγμένη τυπική τρέχουσας διατομής"));
    top->addWidget(DCalcOkImage);
    top->addWidget(DTypList, 1);
    layout->addLayout(top);
    auto* way = new QHBoxLayout;
    DCalcWayCombo = Combo(this, "DCalcWayCombo");
    DCalcWayCombo->setToolTip(vialtro::tr("Καθορισμός τρόπου υπολογισμού διατομής"));
    // The order is part of the data: the index of an entry is the value kept in MeTypikh, from 0
    // for points to 3 for the composite road. Moving an entry would change the meaning of stored
    // sections.
    for (const char* item : {"με Σημεία", "με Τυπική", "με Τυπ. Οδοστρωσίας", "από Σύνθετο Δρόμο"})
        DCalcWayCombo->addItem(vialtro::tr(item));
    D_CalcDiatomh = new QPushButton(vialtro::tr("Υπολογισμός"), this);
    D_CalcDiatomh->setObjectName("D_CalcDiatomh");
    way->addWidget(DCalcWayCombo, 1);
    way->addWidget(D_CalcDiatomh);
    layout->addLayout(way);

    // The order in which the pages are added matters, since WayRule, BranchRule and the slope
    // rules address them by number: 0 branches, 1 carriageways and slopes, 2 topsoil, 3
    // percentages, 4 quantities, 5 general data.
    DDiaTabs = new QTabWidget(this);
    DDiaTabs->setObjectName("DDiaTabs");
    layout->addWidget(DDiaTabs, 1);

    // Branches.
    auto* kladoi = new QWidget;
    kladoi->setObjectName("BranchesPage");
    auto* kl = new QVBoxLayout(kladoi);
    // Narrow margins: the page's groups hold two columns of switches within
    // the docked panel's width.
    kl->setContentsMargins(2, 2, 2, 2);
    DKladTyp = Radio(kladoi, "DKladTyp", "με προεπιλογές Τυπ. Διατομής");
    DKladMan = Radio(kladoi, "DKladMan", "με συγκεκριμένη διαμόρφωση");
    // Qt makes radio buttons exclusive among the children of one parent. Adding these two to the
    // layout of this box moves them under it, which keeps them apart from the pair that chooses
    // one or two branches.
    auto* kladMode = new QGroupBox(kladoi);
    auto* km = new QVBoxLayout(kladMode);
    km->addWidget(DKladTyp);
    km->addWidget(DKladMan);
    kl->addWidget(kladMode);
    auto* count = new QGroupBox(kladoi);
    // One above the other: side by side, they do not fit the panel.
    auto* kc = new QVBoxLayout(count);
    DKladoi1 = Radio(count, "DKladoi1", "Ένας κλάδος");
    DKladoi2 = Radio(count, "DKladoi2", "Δύο κλάδοι");
    kc->addWidget(DKladoi1);
    kc->addWidget(DKladoi2);
    kl->addWidget(count);
    GroupKlados1 = new QGroupBox(kladoi);
    // The value's name above its box and switch, as in the group below.
    auto* g1 = new QGridLayout(GroupKlados1);
    g1->setContentsMargins(4, 4, 4, 4);
    g1->addWidget(new QLabel(vialtro::tr("Υψ. Καταστρώματος"), GroupKlados1), 0, 0, 1, 2);
    DK1_HKatastromatos = Edit(GroupKlados1, "DK1_HKatastromatos");
    DK1_HApoMhkotomh = Check(GroupKlados1, "DK1_HApoMhkotomh", "από Μηκοτομή");
    g1->addWidget(DK1_HKatastromatos, 1, 0);
    g1->addWidget(DK1_HApoMhkotomh, 1, 1);
    g1->setColumnStretch(1, 1);
    kl->addWidget(GroupKlados1);
    GroupKlados2 = new QGroupBox(kladoi);
    auto* g2 = new QGridLayout(GroupKlados2);
    g2->setContentsMargins(2, 4, 2, 4);
    g2->setHorizontalSpacing(2);
    // Each side in a column of its own, each value's name on a row above
    // its two boxes and the switches beneath them, so that the group fits
    // the docked panel's width.
    g2->addWidget(new QLabel(vialtro::tr("Αριστερά"), GroupKlados2), 0, 0);
    g2->addWidget(new QLabel(vialtro::tr("Δεξιά"), GroupKlados2), 0, 1);
    g2->addWidget(new QLabel(vialtro::tr("Υψ. Καταστρώματος"), GroupKlados2), 1, 0, 1, 2);
    g2->addWidget(new QLabel(vialtro::tr("Δχ Άξονα"), GroupKlados2), 4, 0, 1, 2);
    // The left side goes to AxesRef[0] and the right side to AxesRef[1]; the single branch of the
    // group above uses AxesRef[2].
    DK2_HLKatastromatos = Edit(GroupKlados2, "DK2_HLKatastromatos");
    DK2_HLApoMhkotomh = Check(GroupKlados2, "DK2_HLApoMhkotomh", "από Μηκοτομή");
    DK2_DxL = Edit(GroupKlados2, "DK2_DxL");
    DK2_DxLApoDiag = Check(GroupKlados2, "DK2_DxLApoDiag", "από Διάγραμμα");
    DK2_HRKatastromatos = Edit(GroupKlados2, "DK2_HRKatastromatos");
    DK2_HRApoMhkotomh = Check(GroupKlados2, "DK2_HRApoMhkotomh", "από Μηκοτομή");
    DK2_DxR = Edit(GroupKlados2, "DK2_DxR");
    DK2_DxRApoDiag = Check(GroupKlados2, "DK2_DxRApoDiag", "από Διάγραμμα");
    g2->addWidget(DK2_HLKatastromatos, 2, 0);
    g2->addWidget(DK2_HRKatastromatos, 2, 1);
    g2->addWidget(DK2_HLApoMhkotomh, 3, 0);
    g2->addWidget(DK2_HRApoMhkotomh, 3, 1);
    g2->addWidget(DK2_DxL, 5, 0);
    g2->addWidget(DK2_DxR, 5, 1);
    g2->addWidget(DK2_DxLApoDiag, 6, 0);
    g2->addWidget(DK2_DxRApoDiag, 6, 1);
    kl->addWidget(GroupKlados2);
    kl->addStretch();
    DDiaTabs->addTab(ScrolledPage(kladoi), vialtro::tr("Κλάδοι"));

    // Carriageways and slopes.
    auto* odo = new QWidget;
    odo->setObjectName("SlopesPage");
    auto* ol = new QVBoxLayout(odo);
    // The two carriageway buttons get this box as their parent and the two slope buttons get the
    // next one, so each pair is exclusive by itself. What one pair imposes on the other is done by
    // CarriagewayRule and SlopeRule.
    auto* odoMode = new QGroupBox(odo);
    odoMode->setObjectName("GroupBox3");
    auto* om = new QFormLayout(odoMode);
    DOdoTyp = Radio(odoMode, "DOdoTyp", "με προεπιλογές Τυπ. Διατομής");
    DOdoMan = Radio(odoMode, "DOdoMan", "με συγκεκριμένη διαμόρφωση");
    om->addRow(DOdoTyp);
    om->addRow(DOdoMan);
    DOdoLCmb = Combo(odoMode, "DOdoLCmb");
    DOdoRCmb = Combo(odoMode, "DOdoRCmb");
    DOdoLesCmb = Combo(odoMode, "DOdoLesCmb");
    DOdoResCmb = Combo(odoMode, "DOdoResCmb");
    om->addRow(vialtro::tr("Αριστερά"), DOdoLCmb);
    om->addRow(vialtro::tr("Δεξιά"), DOdoRCmb);
    om->addRow(vialtro::tr("Εσ. Αρ."), DOdoLesCmb);
    om->addRow(vialtro::tr("Εσ. Δεξ."), DOdoResCmb);
    chDDiaApplyEpilSxedia = Check(odoMode, "chDDiaApplyEpilSxedia", "Εφαρμογή Επιλ. Σχεδίων");
    om->addRow(chDDiaApplyEpilSxedia);
    ol->addWidget(odoMode);
    auto* pranMode = new QGroupBox(odo);
    pranMode->setObjectName("GroupBox4");
    auto* pm = new QFormLayout(pranMode);
    DPranTyp = Radio(pranMode, "DPranTyp", "με προεπιλογές Τυπ. Διατομής");
    DPranMan = Radio(pranMode, "DPranMan", "με συγκεκριμένη διαμόρφωση");
    pm->addRow(DPranTyp);
    pm->addRow(DPranMan);
    DPranKindL = Combo(pranMode, "DPranKindL");
    DPranKindR = Combo(pranMode, "DPranKindR");
    // The index of an entry is stored as XomStateL or XomStateR: 0 for cut, 1 for fill. The same
    // number is matched against the Kind of the slope sets.
    for (QComboBox* k : {DPranKindL, DPranKindR})
        for (const char* item : {"Όρυγμα", "Επίχωμα"})
            k->addItem(vialtro::tr(item));
    DPranL = Combo(pranMode, "DPranL");
    DPranR = Combo(pranMode, "DPranR");
    pm->addRow(vialtro::tr("Αριστερά"), DPranKindL);
    pm->addRow(QString(), DPranL);
    pm->addRow(vialtro::tr("Δεξιά"), DPranKindR);
    pm->addRow(QString(), DPranR);
    ol->addWidget(pranMode);
    ol->addStretch();
    DDiaTabs->addTab(ScrolledPage(odo), vialtro::tr("Οδοστρ.-Πρανή"));

    // Topsoil.
    auto* fyt = new QWidget;
    fyt->setObjectName("TopsoilPage");
    auto* fl = new QVBoxLayout(fyt);
    DFytTyp = Radio(fyt, "DFytTyp", "με προεπιλογές Τυπ. Διατομής");
    DFytMan = Radio(fyt, "DFytMan", "με συγκεκριμένη διαμόρφωση");
    // As on the branches page, the boxes separate the groups: this one takes the typical or
    // by-hand pair, and a later one the three modes. The free-points switch is a check box outside
    // both, so it can be on while a mode is still marked.
    auto* fytMode = new QGroupBox(fyt);
    auto* fm = new QVBoxLayout(fytMode);
    fm->addWidget(DFytTyp);
    fm->addWidget(DFytMan);
    fl->addWidget(fytMode);
    auto* depth = new QHBoxLayout;
    depth->addWidget(new QLabel(vialtro::tr("Βάθος :"), fyt));
    DFytVathos = Edit(fyt, "DFytVathos");
    depth->addWidget(DFytVathos);
    chk_DFytFree = Check(fyt, "chk_DFytFree", "με ελεύθερα σημεία");
    depth->addWidget(chk_DFytFree);
    fl->addLayout(depth);
    DFytTmhmata = Radio(fyt, "DFytTmhmata", "κατά τμήματα");
    DFytAxis = Radio(fyt, "DFytAxis", "σε ζώνη από άξονα");
    DFytPranh = Radio(fyt, "DFytPranh", "σε ζώνη από πρανή");
    auto* modes = new QGroupBox(fyt);
    auto* mm = new QVBoxLayout(modes);
    for (QRadioButton* r : {DFytTmhmata, DFytAxis, DFytPranh})
        mm->addWidget(r);
    fl->addWidget(modes);
    auto* zones = new QGridLayout;
    zones->addWidget(new QLabel(vialtro::tr("Αριστερά"), fyt), 0, 1);
    zones->addWidget(new QLabel(vialtro::tr("Δεξιά"), fyt), 0, 2);
    zones->addWidget(new QLabel(vialtro::tr("Εύρος ζώνης επιχώματος"), fyt), 1, 0);
    zones->addWidget(new QLabel(vialtro::tr("Εύρος ζώνης ορύγματος"), fyt), 2, 0);
    DFytWidthEL = Edit(fyt, "DFytWidthEL");
    DFytWidthER = Edit(fyt, "DFytWidthER");
    DFytWidthOL = Edit(fyt, "DFytWidthOL");
    DFytWidthOR = Edit(fyt, "DFytWidthOR");
    zones->addWidget(DFytWidthEL, 1, 1);
    zones->addWidget(DFytWidthER, 1, 2);
    zones->addWidget(DFytWidthOL, 2, 1);
    zones->addWidget(DFytWidthOR, 2, 2);
    fl->addLayout(zones);
    auto* existing = new QGroupBox(vialtro::tr("Βελτίωση υφιστάμενου δρόμου"), fyt);
    auto* ex = new QVBoxLayout(existing);
    DOdoYfistamenosDel = Check(existing, "DOdoYfistamenosDel", "Εξαίρεση οδοστρωσίας");
    DFytYfistamenosDel = Check(existing, "DFytYfistamenosDel", "Εξαίρεση φυτικών");
    ex->addWidget(DOdoYfistamenosDel);
    ex->addWidget(DFytYfistamenosDel);
    fl->addWidget(existing);
    fl->addStretch();
    DDiaTabs->addTab(ScrolledPage(fyt), vialtro::tr("Φυτικά"));

    // Percentages.
    auto* pos = new QGroupBox(vialtro::tr("Ποσοστά προϊόντων εκσκαφής"));
    pos->setObjectName("PercentagesPage");
    auto* pl = new QFormLayout(pos);
    for (int i = 0; i < 5; ++i) {
        // This text stands only until a section is shown; DiatomhToForm then puts in the names
        // kept by the set. The number shown starts at 1, while the arrays start at 0.
        D_K[i] = new QLabel(Q(TranslateTextFmt("Κ%d.#Excavation class#", {i + 1})), pos);
        D_ePos[i] = Edit(pos, ("D_ePos" + std::to_string(i)).c_str());
        D_ePos[i]->setProperty("Tag", i);
        pl->addRow(D_K[i], D_ePos[i]);
    }
    DDiaTabs->addTab(ScrolledPage(pos), vialtro::tr("Ποσ.#Percentages#"));

    // Starts with one row, the least that UpdateSgPosothtes leaves when there are no quantities.
    sgPos = new QTableWidget(1, 3);
    sgPos->setObjectName("sgPos");
    sgPos->verticalHeader()->hide();
    // The names' column as wide as its title and its names, the two
    // quantities sharing the rest; a narrow panel scrolls.
    sgPos->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    sgPos->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    sgPos->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    sgPos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A view does not take ownership of its delegate, so the table is given as the parent that
    // will delete it.
    sgPos->setItemDelegateForColumn(0, new TQuantityNameDelegate(sgPos));
    DDiaTabs->addTab(sgPos, vialtro::tr("Ποσότητες"));
    veSecInfo = new QTableWidget(0, 2);
    veSecInfo->setObjectName("veSecInfo");
    veSecInfo->verticalHeader()->hide();
    veSecInfo->horizontalHeader()->hide();
    veSecInfo->horizontalHeader()->setStretchLastSection(true);
    veSecInfo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DDiaTabs->addTab(veSecInfo, vialtro::tr("Γεν. Στοιχεία"));

    // currentRowChanged also fires when UpdateDiatList fills the list or sets its row. Without the
    // guard, each refill would save and reload sections as if the user had picked another line.
    connect(D_DiatList, &QListWidget::currentRowChanged, this, [this] {
        if (!FFilling)
            D_DiatListChange();
    });
    // activated, like clicked and textEdited below, is emitted for the user's own action and not
    // for a change made by code. Code that sets such a control must therefore call the matching
    // rule itself.
    connect(DTypList, &QComboBox::activated, this, [this] { DTypListChange(); });
    connect(D_CalcDiatomh, &QPushButton::clicked, this, [this] { D_CalcDiatomhClick(); });
    connect(DCalcWayCombo, &QComboBox::activated, this, [this] { DCalcWayComboChange(); });
    for (QRadioButton* r : {DKladTyp, DKladMan})
        connect(r, &QRadioButton::clicked, this, [this] { DKladTypManClick(); });
    for (QRadioButton* r : {DKladoi1, DKladoi2})
        connect(r, &QRadioButton::clicked, this, [this] { DKladoi12Click(); });
    for (QLineEdit* e : {DK1_HKatastromatos, DK2_HLKatastromatos, DK2_DxL, DK2_HRKatastromatos, DK2_DxR})
        connect(e, &QLineEdit::textEdited, this, [e] { Read(e, true); });
    for (QRadioButton* r : {DOdoTyp, DOdoMan})
        connect(r, &QRadioButton::clicked, this, [this] { DOdoTypManClick(); });
    connect(chDDiaApplyEpilSxedia, &QCheckBox::clicked, this, [this] { chDDiaApplyEpilSxediaClick(); });
    for (QRadioButton* r : {DPranTyp, DPranMan})
        connect(r, &QRadioButton::clicked, this, [this] { DPranTypManClick(); });
    connect(DPranKindL, &QComboBox::activated, this, [this] { DPranKindChange(1); });
    connect(DPranKindR, &QComboBox::activated, this, [this] { DPranKindChange(2); });
    for (QRadioButton* r : {DFytTyp, DFytMan})
        connect(r, &QRadioButton::clicked, this, [this] { DFytTypManClick(); });
    connect(DFytVathos, &QLineEdit::textEdited, this, [this] { DFytVathosChange(); });
    for (QRadioButton* r : {DFytTmhmata, DFytAxis, DFytPranh})
        connect(r, &QRadioButton::clicked, this, [this] { DFytRadioClick(); });
    connect(chk_DFytFree, &QCheckBox::clicked, this, [this] { chk_DFytFreeClick(); });
    for (QLineEdit* e : {DFytWidthEL, DFytWidthER, DFytWidthOL, DFytWidthOR})
        connect(e, &QLineEdit::textEdited, this, [e] { Read(e, false); });
    // i is captured by value, so each box keeps its own position in the percentages after the loop
    // has ended.
    for (int i = 0; i < 5; ++i)
        connect(D_ePos[i], &QLineEdit::textEdited, this, [this, i] { D_ePosChange(i); });
    TranslateForm(this);
}

TSectionControlForm::~TSectionControlForm() = default;

TDiatomh* TSectionControlForm::CurDia() const { return Sec ? Sec->Diatomh : nullptr; }

void TSectionControlForm::InitializeForm()
{
    // The mark is emptied first, because UpdateCalcOK leaves it alone when there is no section and
    // an old mark would remain.
    DCalcOkImage->clear();
    WithUndo = true;
    // A bracket left open from earlier use is forgotten; otherwise StartDiaUndo would refuse to
    // open a new one.
    UndoInProgress = false;
    if (Sec)
        Sec->ReloadDiatomh();
    // The list is filled before the pages, and both come after the reload so that they show the
    // section as loaded.
    Refresh_Controls();
    DiatomhToForm();
    if (UpdateControls)
        UpdateControls();
}

// ---- the undo bracket ----

void TSectionControlForm::StartDiaUndo(const std::string& mes, bool ByHand)
{
    TDiatomh* d = CurDia();
    // Does nothing while a bracket is already open, so a nested call joins the outer block.
    // Without a section there is nothing to record.
    if (!WithUndo || UndoInProgress || !d)
        return;
    // GetUndo, when set, takes precedence over the section's own undo. StopUndo makes the same
    // choice, so that the block is closed where it was opened.
    TUndo* undo = GetUndo ? GetUndo() : d->GetUndo();
    if (!undo)
        return;
    UndoInProgress = true;
    // Remembered because opening the block and recording the section may change the mark. For a
    // computation it is put back at the end, so that computing does not count as an edit by hand.
    const bool edited = d->HandEdited;
    if (ByHand)
        undo->NewBlock(mes);
    else
        undo->NewCheckedBlock(mes, true);
    // The section is handed over before its caller changes it; recording it after the change would
    // leave undo nothing older to return to.
    undo->AddAction(atModified, d);
    // A computation also stamps the set's build and changes the typical
    // section it follows.
    if (!ByHand && Sec) {
        if (TTypikh* typ = d->MeTypikh != 0 ? Sec->TypikhById(d->TypikhId) : nullptr)
            undo->AddAction(atModified, typ);
        undo->AddAction(atModified, Sec->ListsState());
    }
    if (!ByHand)
        d->HandEdited = edited;
}

void TSectionControlForm::StopUndo()
{
    // Closes only what StartDiaUndo opened. When that call returned early the flag is down and
    // this does nothing, so callers need not test whether a block exists.
    if (!WithUndo || !UndoInProgress)
        return;
    UndoInProgress = false;
    TDiatomh* d = CurDia();
    if (TUndo* undo = GetUndo ? GetUndo() : d ? d->GetUndo() : nullptr)
        undo->BlockDone();
}

// ---- reading the section ----

TTypikh* TSectionControlForm::ChosenTyp() const
{
    // Null for an empty list or no choice. The entries hold plain pointers to the set's typical
    // sections, so the list must be filled again when those change.
    const int i = DTypList->currentIndex();
    return i >= 0 ? static_cast<TTypikh*>(DTypList->itemData(i).value<void*>()) : nullptr;
}

void TSectionControlForm::FillCarriageways(const TTypikh* typ, int32_t l, int32_t r, int32_t les, int32_t res)
{
    // Emptied before the test for a typical section, so that no entry of the previous one stays
    // behind when there is none now.
    for (QComboBox* c : {DOdoLCmb, DOdoRCmb, DOdoLesCmb, DOdoResCmb})
        c->clear();
    if (!typ)
        return;
    std::vector<TTypOdostrosia*> odos;
    for (int32_t i = 0; i < typ->Odostrosies.Count(); ++i)
        if (auto* o = typ->Odostrosia(i))
            odos.push_back(o);
    // Natural order puts a name ending in 2 before one ending in 10. The sort is stable, so names
    // that compare equal keep the order they have in the typical section.
    std::stable_sort(odos.begin(), odos.end(),
                     [](const TTypOdostrosia* a, const TTypOdostrosia* b) { return LogicalStringCompare(a->Name, b->Name) < 0; });
    for (TTypOdostrosia* o : odos) {
        const QVariant data = QVariant::fromValue(static_cast<void*>(o));
        // A carriageway of side 1 is offered for the outer left edge and also for the inner edge
        // of the right branch, which is that branch's left side; side 2 is the mirror image. Any
        // other side appears in no list.
        if (o->Side == 1) {
            DOdoLCmb->addItem(Q(o->Name), data);
            DOdoResCmb->addItem(Q(o->Name), data);
        } else if (o->Side == 2) {
            DOdoRCmb->addItem(Q(o->Name), data);
            DOdoLesCmb->addItem(Q(o->Name), data);
        }
    }
    // The selection comes after all entries are in. An id that belongs to another typical section
    // leaves its list without a choice.
    SelectById(DOdoLCmb, l);
    SelectById(DOdoRCmb, r);
    SelectById(DOdoLesCmb, les);
    SelectById(DOdoResCmb, res);
}

// Lists the slope sets of one kind, 0 for cut or 1 for fill, and selects one by id. With natural
// false the sets keep the order of the typical section, as DPranKindChange asks; with true they
// are sorted by name.
void TSectionControlForm::FillSlopes(QComboBox* list, const TTypikh* typ, int32_t kind, int32_t selectId, bool natural)
{
    list->clear();
    if (!typ)
        return;
    std::vector<TTypPranes*> sets;
    for (int32_t i = 0; i < typ->Pranh.Count(); ++i)
        if (TTypPranes* p = typ->Pranes(i); p && p->Kind == kind)
            sets.push_back(p);
    if (natural)
        std::stable_sort(sets.begin(), sets.end(),
                         [](const TTypPranes* a, const TTypPranes* b) { return LogicalStringCompare(a->Name, b->Name) < 0; });
    for (TTypPranes* p : sets)
        list->addItem(Q(p->Name), QVariant::fromValue(static_cast<void*>(p)));
    SelectById(list, selectId);
}

void TSectionControlForm::DiatomhToForm()
{
    TDiatomh* d = CurDia();
    // Without a section the controls keep what they showed, and the early return comes before
    // FFilling is raised, so the flag cannot stay up.
    if (!Sec || !d)
        return;
    // Held up until the end of the method, so that D_ePosChange and chDDiaApplyEpilSxediaClick
    // would not write half-filled controls back into the section.
    FFilling = true;
    UpdateSecInfo();
    // The typical sections; one the list lacks shows as the first (the
    // section takes it when it is computed).
    DTypList->clear();
    int chosen = -1;
    for (int32_t i = 0; i < Sec->TypikhCount(); ++i) {
        TTypikh* t = Sec->TypikhAt(i);
        DTypList->addItem(Q(t->Name()), QVariant::fromValue(static_cast<void*>(t)));
        if (t->id == d->TypikhId)
            chosen = i;
    }
    // Falls back to the first entry when the id is not found, and to -1 when the list is empty.
    // DTyp then follows the shown entry, not the id stored in the section.
    DTypList->setCurrentIndex(chosen >= 0 ? chosen : DTypList->count() > 0 ? 0 : -1);
    DTyp = ChosenTyp();
    // A stored value outside 0 to 3 is shown as the nearest way; 7, for instance, appears as 3.
    // The section keeps its own value until the form is written.
    DCalcWayCombo->setCurrentIndex(std::clamp(d->MeTypikh, 0, 3));
    DDiaTabsEnabled = d->MeTypikh != 3;
    DTypList->setEnabled(d->MeTypikh == 1 || d->MeTypikh == 2);
    UpdateSgPosothtes();
    UpdateCalcOK();
    // Topsoil.
    DFytManOk = d->ManFytika;
    // Both buttons are set because an exclusive radio button that is marked cannot simply be
    // unmarked: setChecked(false) on it has no effect until the other one is marked.
    DFytMan->setChecked(DFytManOk);
    DFytTyp->setChecked(!DFytManOk);
    // Type 4 is shown by the check box, types 1 to 3 by the radio buttons. WriteForm looks at the
    // check box first, so a radio button still marked does not matter while it is on.
    chk_DFytFree->setChecked(d->FytType == 4);
    DFytTmhmata->setChecked(d->FytType == 1);
    DFytAxis->setChecked(d->FytType == 2);
    DFytPranh->setChecked(d->FytType == 3);
    // Set here for the rules. DepthRule works it out again from the text of the box.
    DFytOk = d->FytDepth > 0;
    EditSetFloat(DFytVathos, d->FytDepth);
    EditSetFloat(DFytWidthEL, d->FytEpixLeft);
    EditSetFloat(DFytWidthER, d->FytEpixRight);
    EditSetFloat(DFytWidthOL, d->FytOrygLeft);
    EditSetFloat(DFytWidthOR, d->FytOrygRight);
    DFytYfistamenosDel->setChecked(d->FytYfistamenosDel);
    DOdoYfistamenosDel->setChecked(d->OdoYfistamenosDel);
    // Called as a plain method, because setting the check box from code does not emit clicked. It
    // enables the depth, the modes and the zone widths from the flags set above.
    chk_DFytFreeClick();
    // Branches. A section computed with two branches whose typical section
    // has lost them is shown with one; the section itself is changed only
    // when it is computed again.
    DKladManOk = d->ManKladoi;
    // A local copy, so that the fallback below affects what is shown and leaves DyoKladoi of the
    // section alone.
    bool two = d->DyoKladoi;
    if (d->MeTypikh != 0 && two && DTyp && !DTyp->Has2Kladoys()) {
        ShowMessageBox(TranslateText("Η διατομή έχει υπολογιστεί με δύο κλάδους και η τυπική της άλλαξε και δεν έχει "
                                     "δύο κλάδους!!!"),
                       TMsgKind::Error);
        two = false;
    }
    DKladMan->setChecked(DKladManOk);
    DKladTyp->setChecked(!DKladManOk);
    DKladoi2->setChecked(two);
    DKladoi1->setChecked(!two);
    EditSetFloat(DK1_HKatastromatos, d->AxesRef[2].Dy);
    // In YApoDiag and XApoDiag, 1 means that the value is taken from the diagram and the switch is
    // on; WriteForm stores 1 or 0 in the same way.
    DK1_HApoMhkotomh->setChecked(d->AxesRef[2].YApoDiag == 1);
    EditSetFloat(DK2_HLKatastromatos, d->AxesRef[0].Dy);
    DK2_HLApoMhkotomh->setChecked(d->AxesRef[0].YApoDiag == 1);
    EditSetFloat(DK2_DxL, d->AxesRef[0].Dx);
    DK2_DxLApoDiag->setChecked(d->AxesRef[0].XApoDiag == 1);
    EditSetFloat(DK2_HRKatastromatos, d->AxesRef[1].Dy);
    DK2_HRApoMhkotomh->setChecked(d->AxesRef[1].YApoDiag == 1);
    EditSetFloat(DK2_DxR, d->AxesRef[1].Dx);
    DK2_DxRApoDiag->setChecked(d->AxesRef[1].XApoDiag == 1);
    BranchRule();
    // Carriageways, from the section's typical section.
    TTypikh* own = Sec->TypikhById(d->TypikhId);
    FillCarriageways(own ? own : DTyp, d->OdoLid, d->OdoRid, d->OdoLesid, d->OdoResid);
    // CarriagewayRule runs before SlopeRule, so a section stored with slopes by hand but typical
    // carriageways is shown with both typical.
    DOdoMan->setChecked(d->ManOdos);
    DOdoTyp->setChecked(!d->ManOdos);
    DPranMan->setChecked(d->ManPranh);
    DPranTyp->setChecked(!d->ManPranh);
    chDDiaApplyEpilSxedia->setChecked(two ? d->EpilSxediaApplyDouble : d->EpilSxediaApplySingle);
    CarriagewayRule();
    // Slopes.
    DPranKindL->setCurrentIndex(d->XomStateL == 0 || d->XomStateL == 1 ? d->XomStateL : -1);
    DPranKindR->setCurrentIndex(d->XomStateR == 0 || d->XomStateR == 1 ? d->XomStateR : -1);
    FillSlopes(DPranL, own ? own : DTyp, d->XomStateL == 0 ? 0 : 1, d->PranhLid, true);
    FillSlopes(DPranR, own ? own : DTyp, d->XomStateR == 0 ? 0 : 1, d->PranhRid, true);
    for (int i = 0; i < 5; ++i) {
        D_K[i]->setText(Q(Sec->PosostaName[static_cast<size_t>(i)]));
        EditSetFloat(D_ePos[i], d->Pososta[static_cast<size_t>(i)], 2);
    }
    SlopeRule();
    // Comes after the pages are filled, because it may override them: with points it forces the
    // by-hand buttons, and it sets the enabling again from the chosen way.
    WayRule();
    // The shown editors follow the section, without a line.
    // (The editors of another window's section set stay with theirs.)
    if (SharedLineFormVisible() && EditLineForm().aSec == Sec)
        ShowEditLineForm(Sec, Grx, EditLineForm().aDForm, -1, -1);
    if (SharedPointFormVisible() && EditPointForm().aSec == Sec)
        ShowEditPointForm(Sec, Grx, EditPointForm().CForm.DForm, nullptr, -1, -1, -1);
    DCalcWayComboChange();
    // The way of computing cannot be changed by the user for a composite set.
    DCalcWayCombo->setEnabled(!Sec->Composite());
    if (UpdateControls)
        UpdateControls();
    FFilling = false;
}

void TSectionControlForm::UpdateMyControls()
{
    DiatomhToForm();
    Refresh_Controls();
}

// ---- writing the section ----

bool TSectionControlForm::FormToDiatomh()
{
    // A refused form leaves the section untouched, because CheckForm only reads and WriteForm is
    // the only one of the two that stores.
    if (!CheckForm())
        return false;
    WriteForm();
    return true;
}

// Tells whether the lists needed for the chosen way have a choice, and shows a message for the
// first that has none. It changes nothing in the section, which lets D_CalcDiatomhClick call it
// before opening an undo block.
bool TSectionControlForm::CheckForm()
{
    if (!Sec || !CurDia())
        return false;
    const int way = DCalcWayCombo->currentIndex();
    // Follows the same source as WriteForm: the form's own button when branches are given by hand,
    // otherwise the typical section.
    const bool two = DKladManOk ? DKladoi2->isChecked() : DTyp && DTyp->DyoKladoi;
    if (way == 1 || way == 2) {
        if (DOdoMan->isChecked()) {
            // With a single branch the two inner entries hold a null list, and the loop passes
            // over them.
            const std::pair<QComboBox*, const char*> needed[] = {
                {DOdoLCmb, "Δεν έχετε ορίσει την Οδοστρωσία Αριστερά."},
                {DOdoRCmb, "Δεν έχετε ορίσει την Οδοστρωσία Δεξιά."},
                {two ? DOdoLesCmb : nullptr, "Δεν έχετε ορίσει την Εσωτερική Οδοστρωσία Αριστερά."},
                {two ? DOdoResCmb : nullptr, "Δεν έχετε ορίσει την Εσωτερική Οδοστρωσία Δεξιά."},
            };
            for (const auto& [list, text] : needed)
                if (list && !Chosen<TTypRoot>(list)) {
                    ShowMessageBox(TranslateText(text), TMsgKind::Error);
                    return false;
                }
        }
        // Slopes are asked for only when the whole typical section is used; way 2 takes the
        // carriageways alone, and WriteForm stores no slopes for it.
        if (way == 1 && DPranMan->isChecked()) {
            if (!Chosen<TTypRoot>(DPranL)) {
                ShowMessageBox(TranslateText("Δεν έχετε ορίσει το είδος των πρανών Αριστερά."), TMsgKind::Error);
                return false;
            }
            if (!Chosen<TTypRoot>(DPranR)) {
                ShowMessageBox(TranslateText("Δεν έχετε ορίσει το είδος των πρανών Δεξιά."), TMsgKind::Error);
                return false;
            }
        }
    }
    return true;
}

// Stores the controls in the section. To be called only after CheckForm has returned true, since
// the chosen carriageways and slopes are used here without a test.
void TSectionControlForm::WriteForm()
{
    TDiatomh* d = CurDia();
    const int way = DCalcWayCombo->currentIndex();
    d->ManKladoi = DKladManOk;
    // By hand, only the axes in use are written: with two branches AxesRef[0] and [1], with one
    // AxesRef[2]. The values of the other layout stay in the section, and show again when the user
    // switches back.
    if (DKladManOk) {
        d->DyoKladoi = DKladoi2->isChecked();
        if (d->DyoKladoi) {
            d->AxesRef[0].Dy = Read(DK2_HLKatastromatos, true);
            d->AxesRef[0].YApoDiag = DK2_HLApoMhkotomh->isChecked() ? 1 : 0;
            d->AxesRef[0].Dx = Read(DK2_DxL, true);
            d->AxesRef[0].XApoDiag = DK2_DxLApoDiag->isChecked() ? 1 : 0;
            d->AxesRef[1].Dy = Read(DK2_HRKatastromatos, true);
            d->AxesRef[1].YApoDiag = DK2_HRApoMhkotomh->isChecked() ? 1 : 0;
            d->AxesRef[1].Dx = Read(DK2_DxR, true);
            d->AxesRef[1].XApoDiag = DK2_DxRApoDiag->isChecked() ? 1 : 0;
        } else {
            d->AxesRef[2].Dy = Read(DK1_HKatastromatos, true);
            d->AxesRef[2].YApoDiag = DK1_HApoMhkotomh->isChecked() ? 1 : 0;
        }
    } else if (DTyp) {
        // Branches from the typical section replace all the axes at once, including any values
        // given by hand before.
        d->AxesRef = DTyp->AxesRef;
        d->DyoKladoi = DTyp->DyoKladoi;
    }
    (d->DyoKladoi ? d->EpilSxediaApplyDouble : d->EpilSxediaApplySingle) = chDDiaApplyEpilSxedia->isChecked();
    d->MeTypikh = way;
    if (way == 1 || way == 2) {
        // Points the section at the set's error list, which D_CalcDiatomhClick reads after the
        // computation to say what went wrong.
        d->Errors = Sec->Errors.get();
        // -1 stands for no typical section.
        d->TypikhId = DTyp ? DTyp->id : -1;
        d->ManOdos = DOdoMan->isChecked();
        if (d->ManOdos) {
            d->OdoLid = Chosen<TTypRoot>(DOdoLCmb)->id;
            d->OdoRid = Chosen<TTypRoot>(DOdoRCmb)->id;
            if (d->DyoKladoi) {
                d->OdoLesid = Chosen<TTypRoot>(DOdoLesCmb)->id;
                d->OdoResid = Chosen<TTypRoot>(DOdoResCmb)->id;
            }
        } else if (DTyp) {
            // Both values come from the typical section here, so they replace the one taken from
            // the check box a few lines above. The check box counts only for carriageways given by
            // hand.
            d->EpilSxediaApplySingle = DTyp->EpilSxediaApplySingle;
            d->EpilSxediaApplyDouble = DTyp->EpilSxediaApplyDouble;
        }
    }
    if (way == 1) {
        d->ManPranh = DPranMan->isChecked();
        if (d->ManPranh) {
            // The list index is the stored state itself, 0 for cut and 1 for fill.
            d->XomStateL = DPranKindL->currentIndex();
            d->XomStateR = DPranKindR->currentIndex();
            d->PranhLid = Chosen<TTypRoot>(DPranL)->id;
            d->PranhRid = Chosen<TTypRoot>(DPranR)->id;
        }
    }
    d->ManFytika = DFytManOk;
    if (DFytManOk) {
        // The free-points switch is tested first because it can be on together with one of the
        // modes, and then type 4 wins. With nothing marked the section keeps its old type.
        if (chk_DFytFree->isChecked())
            d->FytType = 4;
        else if (DFytTmhmata->isChecked())
            d->FytType = 1;
        else if (DFytAxis->isChecked())
            d->FytType = 2;
        else if (DFytPranh->isChecked())
            d->FytType = 3;
        d->FytDepth = Read(DFytVathos, true);
        d->FytEpixLeft = Read(DFytWidthEL, true);
        d->FytEpixRight = Read(DFytWidthER, true);
        d->FytOrygLeft = Read(DFytWidthOL, true);
        d->FytOrygRight = Read(DFytWidthOR, true);
        d->FytYfistamenosDel = DFytYfistamenosDel->isChecked();
        d->OdoYfistamenosDel = DOdoYfistamenosDel->isChecked();
    } else if (DTyp) {
        // Topsoil from the typical section is copied value by value, so a later change of the
        // typical section reaches this one only when the form is written again.
        d->FytType = DTyp->FytType;
        d->FytDepth = DTyp->FytDepth;
        d->FytEpixLeft = DTyp->FytEpixLeft;
        d->FytEpixRight = DTyp->FytEpixRight;
        d->FytOrygLeft = DTyp->FytOrygLeft;
        d->FytOrygRight = DTyp->FytOrygRight;
        d->FytYfistamenosDel = DTyp->FytYfistamenosDel;
        d->OdoYfistamenosDel = DTyp->OdoYfistamenosDel;
    }
    // Written for every way of computing, since percentages have no counterpart taken from the
    // typical section here.
    for (int i = 0; i < 5; ++i)
        d->Pososta[static_cast<size_t>(i)] = Read(D_ePos[i], true);
}

void TSectionControlForm::D_CalcDiatomhClick()
{
    TDiatomh* d = CurDia();
    if (!d)
        return;
    // Running actions, the selection and the inspector are cleared before the section changes, so
    // that none of them goes on working with the lines as they were before the computation.
    if (MyClearActions)
        MyClearActions();
    if (Grx)
        Grx->ClearSelected();
    if (RefillInspector)
        RefillInspector();
    const int way = DCalcWayCombo->currentIndex();
    // Read before anything is refilled, because it names the typical section in the undo text.
    const std::string name = DTypList->currentText().toStdString();
    std::string what;
    switch (way) {
    case 0: what = TranslateText("με Σημεία"); break;
    case 1: what = TranslateTextFmt("με Τυπ. \"%s\"", {name}); break;
    case 2: what = TranslateTextFmt("με Τυπ.Οδ. \"%s\"", {name}); break;
    default: what = TranslateText("από Σύνθετο Δρόμο"); break;
    }
    // The form is checked first and the block opened before it is written,
    // so that undo brings back the section as it was before the
    // computation, and a refused form changes nothing and leaves no block.
    if (!CheckForm())
        return;
    StartDiaUndo(TranslateTextFmt("Υπολογισμός %s", {" " + what}), false);
    // Comes before the computation, which works on the section and not on the controls.
    WriteForm();
    if (ComputeSection)
        ComputeSection(*d);
    // The block is closed before the controls are refreshed, so that it spans the writing and the
    // computing and nothing else.
    StopUndo();
    // The computation may have changed what the form shows, such as the quantities, the kind of
    // slope and the mark, so everything is read back from the section.
    UpdateMyControls();
    // A section that could not be computed says why where it was asked.
    if (ComputeSection && !d->CalcOk) {
        // Each reason on a line of its own, without the kind and the name
        // the first line says.
        std::string why;
        // For the ways with a typical section the list is the one of the whole set, so messages
        // about other sections and those that are not errors are left out. Without a list, or with
        // no match, only the first line is shown.
        for (int32_t i = 0; d->Errors && i < d->Errors->Count(); ++i)
            if (const TSecError* e = d->Errors->Item(i); e && e->Kind == secError && e->Msg.Owner == d)
                why += "\n" + e->Said;
        ShowMessageBox(TranslateTextFmt("Η διατομή %s δεν υπολογίστηκε.", {d->MsgOwnerName()}) + why,
                       TMsgKind::Error);
    }
}

// ---- moving between sections ----

void TSectionControlForm::D_DiatListChange()
{
    if (!Sec)
        return;
    if (MyClearActions)
        MyClearActions();
    // Must come before DiatomhId changes, while the set still holds the section being left.
    Sec->SaveDiatomh();
    // The row serves directly as a position in SecIndex, because UpdateDiatList adds one line for
    // each entry in the same order. Filtering or sorting the list would break this.
    const TIndexItem* entry = Sec->SecIndex.GetItem(D_DiatList->currentRow());
    if (!entry)
        return;
    Sec->DiatomhId = entry->id;
    Sec->ReloadDiatomh();
    // A listener takes over the whole refresh, so it has to bring this panel up to date as well;
    // without one the panel does it itself.
    if (SectionShown)
        SectionShown();
    else
        AfterLoadingNewDiatomh();
}

void TSectionControlForm::AfterLoadingNewDiatomh()
{
    UpdateMyControls();
    if (!Grx)
        return;
    // The limits are worked out before the zoom, which has to fit the section just loaded. With a
    // locked scale, or before the view has a drawing context, the zoom is left as it is.
    Grx->ReCalcLimits();
    if (!Grx->ViewVars.LockedScale && Grx->GetContext())
        Grx->ZoomExtents();
}

// Builds one line of the section list from a name and a chainage. The name column is 10 characters
// wide, and the chainage column is filled on the left so that the numbers end at the same place.
std::string TSectionControlForm::DiatListLine(const std::string& Name, double KmAA, double KmPos)
{
    std::string name = Name;
    // Only spaces are trimmed, and a name of nothing but spaces becomes empty.
    const size_t a = name.find_first_not_of(' '), b = name.find_last_not_of(' ');
    name = a == std::string::npos ? std::string() : name.substr(a, b - a + 1);
    // Lengths in characters of the UTF-8 text.
    const QString q = Q(name);
    // A name of up to 10 characters is shown whole; a longer one is cut to its first 5, so
    // ABCDEFGHIJK becomes ABCDE followed by five spaces.
    QString shown = q.size() > 10 ? q.left(5) : q;
    shown = shown.leftJustified(10, ' ');
    std::string chainage;
    // An unset chainage is recognised within half a millimetre, not by exact equality, and is
    // shown as question marks.
    if (std::fabs(KmAA - UnsetKmAA) <= 0.0005) {
        chainage = " ?? ";
    } else {
        chainage = ChainageText(KmPos);
        // Pads to 11 characters: a chainage of 6 gets 5 spaces in front. One longer than 10 is
        // left as it is, and the subtraction is never reached with a size above 11, where it would
        // wrap around.
        if (chainage.size() <= 10)
            chainage.insert(0, 11 - chainage.size(), ' ');
    }
    return "  " + shown.toStdString() + "  " + chainage;
}

void TSectionControlForm::UpdateDiatList()
{
    // Clearing and filling the list move its current row; with the flag up, these moves do not
    // load another section.
    FFilling = true;
    D_DiatList->clear();
    if (Sec) {
        for (int32_t i = 0; i < Sec->SecIndex.Count(); ++i) {
            const TIndexItem* e = Sec->SecIndex.GetItem(i);
            D_DiatList->addItem(Q(DiatListLine(e->Name, e->KmAA, e->GetKmPos())));
        }
        const TDiatomh* d = CurDia();
        // The row is looked up by id, so the same section stays marked even if its place in the
        // index has changed.
        D_DiatList->setCurrentRow(d ? Sec->SecIndex.idExist(d->id()) : -1);
    }
    FFilling = false;
    // Called after FFilling is down again. A list without a current row is reported as row 0.
    if (Sec && SectionListChanged)
        SectionListChanged(std::max(0, D_DiatList->currentRow()));
}

void TSectionControlForm::Refresh_Controls()
{
    UpdateDiatList();
    // The shown editor takes the single selected line and its point.
    TCurve* line = nullptr;
    int32_t item = 0;
    // The line counts only if it is the single selected item, belongs to the current section and
    // is also the view's current item. Otherwise the editor is opened with no line and item 0,
    // since CurrentData may describe something else.
    if (Grx && Sec && Grx->SelectedCount() == 1)
        if (TCurve* l = SectionLineOf(Sec->Diatomh, Grx->SelectedAt(0)); l && Grx->CurrentItem() == l) {
            line = l;
            item = Grx->CurrentData.Item;
        }
    // (The editors of another window's section set stay with theirs.)
    if (SharedPointFormVisible() && EditPointForm().aSec == Sec)
        ShowEditPointForm(Sec, Grx, EditPointForm().CForm.DForm, line, item, -1, -1);
    else if (SharedLineFormVisible() && EditLineForm().aSec == Sec)
        ShowEditLineForm(Sec, Grx, EditLineForm().aDForm, -1, -1);
    // Cleared last, after the editors have been given what they need.
    if (Grx)
        Grx->SelectedData.Item = nullptr;
}

void TSectionControlForm::RefreshSomeControls()
{
    // The short way is taken only when the marked row holds the very section that is loaded; then
    // the mark and the way of computing are enough. In other cases the whole form is read again.
    const TIndexItem* e = Sec ? Sec->SecIndex.GetItem(D_DiatList->currentRow()) : nullptr;
    TDiatomh* d = CurDia();
    if (e && d && e->Diatomh.get() == d) {
        UpdateCalcOK();
        if (DCalcWayCombo->currentIndex() != d->MeTypikh) {
            DCalcWayCombo->setCurrentIndex(d->MeTypikh);
            DCalcWayComboChange();
        }
        return;
    }
    DiatomhToForm();
}

// ---- read-only pages ----

void TSectionControlForm::UpdateSecInfo()
{
    // Emptied before the test, so that without a section the page is blank and does not keep the
    // last one's data.
    veSecInfo->setRowCount(0);
    TDiatomh* d = CurDia();
    if (!d || !Sec)
        return;
    // Appends at the end, so the order of the calls below is the order of the rows. The table
    // takes ownership of the items.
    auto row = [this](const char* key, const std::string& value) {
        const int r = veSecInfo->rowCount();
        veSecInfo->insertRow(r);
        veSecInfo->setItem(r, 0, new QTableWidgetItem(vialtro::tr(key)));
        veSecInfo->setItem(r, 1, new QTableWidgetItem(Q(value)));
    };
    // States other than 1 and 0 read as not computed, which matches the empty kind list in
    // DiatomhToForm.
    auto state = [](int32_t s) {
        return TranslateText(s == 1 ? "Επίχωμα" : s == 0 ? "Όρυγμα" : "Μη υπολογισμένη");
    };
    row("Διατομή Αριστερά", state(d->XomStateL));
    row("Διατομή Δεξιά", state(d->XomStateR));
    // Stays as not defined unless the set has the diagram and the diagram gives a real value at
    // this section's KmAA. The isfinite test keeps text such as "nan%" out of the table.
    std::string slope = TranslateText("Μη ορισμένη");
    if (const TDiagrammata* set = Sec->Diagrammata())
        if (const TDiagramma* g = set->DiagrammaByCode(12)) {
            const double v = g->ValueAt(d->KmAA());
            if (v != Undefined && std::isfinite(v))
                slope = Fixed2(v) + "%";
        }
    row("Εγκάρσια κλίση", slope);
    row("Γωνία (°)", Fixed2(d->Gonia));
    row("Αζιμούθιο", Fixed2(d->Azimuth));
    row("X άξονα", Fixed2(d->HorX));
    row("Y άξονα", Fixed2(d->HorY));
    row("Δx από Κ.Άξονα", Fixed2(d->DistFromMain));
    row("Αντεστραμμένη", TranslateText(d->ReversedKPos ? "Ναι" : "Όχι"));
    row("Λοξά μεγέθη", TranslateText(d->WithObliqueData() ? "Ναι" : "Όχι"));
    row("Λοξό οδόστρ. αρ.", Fixed2(d->ObliqueOdoLeft));
    row("Λοξό οδόστρ. δεξ.", Fixed2(d->ObliqueOdoRight));
    row("Λοξό κατάστρ. αρ.", Fixed2(d->ObliqueKatLeft));
    row("Λοξό κατάστρ. δεξ.", Fixed2(d->ObliqueKatRight));
}

void TSectionControlForm::UpdateSgPosothtes()
{
    sgPos->setHorizontalHeaderLabels({vialtro::tr("Στήλες Πιν.Χωματισμών"), "m", "m²"});
    TDiatomh* d = CurDia();
    const int32_t n = d ? d->CalcedSthles.Count() : 0;
    // Keeps one empty row when there is nothing to list, so that the grid never shows its header
    // alone.
    sgPos->setRowCount(std::max(n, 1));
    // Removes the old cells but keeps the header and the row count. This matters for rows skipped
    // below, which would otherwise show the previous section's figures.
    sgPos->clearContents();
    for (int32_t i = 0; i < n; ++i) {
        const auto* s = dynamic_cast<const TCalcedSthlh*>(d->CalcedSthles.GetItem(i));
        if (!s)
            continue;
        // Without a catalogue the name is empty, and TQuantityNameDelegate then draws no band for
        // the row.
        const std::string name = Sec && Sec->Ergasies ? Sec->Ergasies->GetsName(s->sCode) : std::string();
        sgPos->setItem(i, 0, new QTableWidgetItem(Q(name)));
        // The computed part and the added part are summed before rounding: 3.204 and 0.504 give
        // 3.71, while rounding each first would give 3.70.
        sgPos->setItem(i, 1, new QTableWidgetItem(Q(Fixed2(s->Mhkos + s->mPlus))));
        sgPos->setItem(i, 2, new QTableWidgetItem(Q(Fixed2(s->Embado + s->ePlus))));
    }
}

void TSectionControlForm::UpdateCalcOK()
{
    TDiatomh* d = CurDia();
    if (!Sec || !d)
        return;
    // A green mark for a computed section, an orange one for a changed one.
    QPixmap mark(14, 14);
    mark.fill(d->CalcOk ? QColor(40, 160, 60) : QColor(230, 140, 30));
    DCalcOkImage->setPixmap(mark);
    DCalcOkImage->setToolTip(d->CalcOk ? vialtro::tr("Η διατομή είναι υπολογισμένη")
                                       : vialtro::tr("Η διατομή έχει τροποποιηθεί και δεν έχει γίνει υπολογισμός"));
}

// ---- changes of the form ----

void TSectionControlForm::DTypListChange() { DTypHasChanged(); }

void TSectionControlForm::DTypHasChanged()
{
    // Picking the same typical section again changes nothing, so choices already made by hand on
    // the pages survive it.
    TTypikh* chosen = ChosenTyp();
    if (chosen == DTyp)
        return;
    DTyp = chosen;
    if (!DTyp)
        return;
    // The new typical section has other ids, so the lists are filled again with its own defaults
    // selected. The section itself is not touched until the form is written.
    FillCarriageways(DTyp, DTyp->DefOdosEL, DTyp->DefOdosER, DTyp->DefOdosELes, DTyp->DefOdosERes);
    // Two branches cannot be kept if the new typical section has none. BranchRule is called by
    // hand, because setChecked does not emit clicked.
    if (DKladoi2->isChecked() && !DTyp->Has2Kladoys()) {
        DKladoi1->setChecked(true);
        BranchRule();
    }
    FillSlopes(DPranL, DTyp, 1, DTyp->DefPranEpixL, true);
    FillSlopes(DPranR, DTyp, 1, DTyp->DefPranEpixR, true);
    // Going back to typical carriageways also takes the slopes back to typical, through
    // CarriagewayRule.
    DOdoTyp->setChecked(true);
    CarriagewayRule();
}

// Refills one slope list after its kind has changed; Side 1 is the left, any other value the
// right.
void TSectionControlForm::DPranKindChange(int32_t Side)
{
    TDiatomh* d = CurDia();
    // The section's own typical section comes first, as in DiatomhToForm, and DTyp serves when
    // that is not found.
    const TTypikh* typ = d && Sec ? Sec->TypikhById(d->TypikhId) : nullptr;
    if (!typ)
        typ = DTyp;
    QComboBox* kind = Side == 1 ? DPranKindL : DPranKindR;
    // Fill (1) preselects the section's fill set, cut (0) its cut set.
    const bool fill = kind->currentIndex() == 1;
    // The section keeps four ids, for fill and cut on each side, so switching between the kinds
    // brings back the set belonging to each. Without a section, -1 is passed as the id.
    const int32_t id = !d ? -1 : Side == 1 ? (fill ? d->PranhELid : d->PranhOLid) : (fill ? d->PranhERid : d->PranhORid);
    FillSlopes(Side == 1 ? DPranL : DPranR, typ, fill ? 1 : 0, id, false);
}

void TSectionControlForm::D_ePosChange(int32_t Tag)
{
    TDiatomh* d = CurDia();
    if (!d || FFilling)
        return;
    // The value goes into the section while the user types, without waiting for WriteForm or
    // opening an undo block.
    double v = 0;
    EditGetFloat(D_ePos[Tag], v, false, -1);
    d->Pososta[static_cast<size_t>(Tag)] = v;
}

void TSectionControlForm::chDDiaApplyEpilSxediaClick()
{
    TDiatomh* d = CurDia();
    if (!d || FFilling)
        return;
    // Opened before the switch is stored, so that the block holds the old value.
    StartDiaUndo(TranslateText("Μεταβολή επιλεγμένων σχεδίων"));
    (d->DyoKladoi ? d->EpilSxediaApplyDouble : d->EpilSxediaApplySingle) = chDDiaApplyEpilSxedia->isChecked();
    // The stored result no longer matches the switch, so the section counts as changed until it is
    // computed again.
    d->CalcOk = false;
    UpdateCalcOK();
    if (Grx)
        Grx->ClearSelected();
    if (RefillInspector)
        RefillInspector();
    StopUndo();
}

// ---- enabling rules ----

void TSectionControlForm::DCalcWayComboChange() { WayRule(); }

// Applies the chosen way of computing to the whole form. It sets the tabs and DDiaTabsEnabled
// first, because the rules called at the end read them.
void TSectionControlForm::WayRule()
{
    const int way = DCalcWayCombo->currentIndex();
    const bool typical = way == 1 || way == 2;
    DTypList->setEnabled(typical);
    DDiaTabsEnabled = way != 3;
    // With the composite road (3) only tabs 3 and 4 of these stay open; with points (0) all but
    // tab 1, since carriageways and slopes need a typical section; otherwise all five. Tab 5, the
    // general data, is outside the loop and is not touched.
    for (int t = 0; t < 5; ++t)
        DDiaTabs->setTabEnabled(t, way == 3 ? t >= 3 : way == 0 ? t != 1 : true);
    for (QWidget* w : std::initializer_list<QWidget*>{DKladTyp, DKladMan, DFytTyp, DFytMan})
        w->setEnabled(typical);
    // With points there is no typical section to take defaults from, so branches and topsoil are
    // switched to by hand. The typical buttons stay disabled, which leaves no way back until
    // another way is chosen.
    if (way == 0) {
        DKladMan->setEnabled(true);
        DFytMan->setEnabled(true);
        DKladMan->setChecked(true);
        DFytMan->setChecked(true);
    }
    // Read again because the lines above may have moved the button without emitting clicked;
    // BranchRule would otherwise work with the old flag.
    DKladManOk = DKladMan->isChecked();
    BranchRule();
    DFytTypManClick();
    // Runs after BranchRule because both set the two inner carriageway lists. This one also asks
    // for carriageways by hand, and the last call decides.
    CarriagewayRule();
}

void TSectionControlForm::DKladTypManClick()
{
    DKladManOk = DKladMan->isChecked();
    BranchRule();
}

void TSectionControlForm::DKladoi12Click()
{
    // Takes the click back when the chosen typical section has no two branches. Marking the first
    // button unmarks the second, as they share a parent.
    if (DCalcWayCombo->currentIndex() == 1 && DKladoi2->isChecked() && DTyp && !DTyp->Has2Kladoys())
        DKladoi1->setChecked(true);
    BranchRule();
}

// Enables the branch controls. They can be used only while branches are given by hand and the way
// is not the composite road, and then just the group for the chosen number of branches.
void TSectionControlForm::BranchRule()
{
    const bool m = DDiaTabsEnabled && DKladManOk;
    // Deck heights need a way with a typical section. The axis offsets do not, so with points and
    // two branches the offset boxes are open while the height boxes stay closed.
    const bool t = DCalcWayCombo->currentIndex() == 1 || DCalcWayCombo->currentIndex() == 2;
    const bool two = DKladoi2->isChecked();
    DKladoi1->setEnabled(m);
    DKladoi2->setEnabled(m);
    GroupKlados1->setEnabled(m && !two);
    DK1_HKatastromatos->setEnabled(m && !two && t);
    DK1_HApoMhkotomh->setEnabled(m && !two && t);
    GroupKlados2->setEnabled(m && two);
    for (QWidget* w : std::initializer_list<QWidget*>{DK2_HLKatastromatos, DK2_HLApoMhkotomh, DK2_HRKatastromatos,
                                                      DK2_HRApoMhkotomh})
        w->setEnabled(m && two && t);
    for (QWidget* w : std::initializer_list<QWidget*>{DK2_DxL, DK2_DxLApoDiag, DK2_DxR, DK2_DxRApoDiag})
        w->setEnabled(m && two);
    const bool inner = two && DDiaTabs->isTabEnabled(1);
    DOdoLesCmb->setEnabled(inner);
    DOdoResCmb->setEnabled(inner);
}

void TSectionControlForm::DOdoTypManClick() { CarriagewayRule(); }

void TSectionControlForm::CarriagewayRule()
{
    // The state of the tab stands for the way of computing, so WayRule has to set the tabs before
    // this is read.
    const bool p = DDiaTabs->isTabEnabled(1);
    for (QWidget* w : std::initializer_list<QWidget*>{DOdoTyp, DOdoMan, DPranTyp, DPranMan})
        w->setEnabled(p);
    const bool man = DOdoMan->isChecked();
    DOdoLesCmb->setEnabled(p && man && DKladoi2->isChecked());
    DOdoResCmb->setEnabled(p && man && DKladoi2->isChecked());
    DOdoLCmb->setEnabled(p && man);
    DOdoRCmb->setEnabled(p && man);
    chDDiaApplyEpilSxedia->setEnabled(p && man);
    for (QWidget* w : std::initializer_list<QWidget*>{DPranKindL, DPranKindR, DPranL, DPranR})
        w->setEnabled(p && DPranMan->isChecked());
    // Carriageways from the typical section imply its slopes.
    if (DOdoTyp->isChecked() && DPranMan->isChecked()) {
        // The two rules call each other, but not without end: the typical button is marked first,
        // so SlopeRule finds slopes by hand off and does not call back.
        DPranTyp->setChecked(true);
        SlopeRule();
    }
}

void TSectionControlForm::DPranTypManClick() { SlopeRule(); }

// Enables the slope lists and keeps the carriageways in line with them. Together with
// CarriagewayRule it rules out slopes by hand beside typical carriageways; the pair the user
// clicked last decides which way this is settled.
void TSectionControlForm::SlopeRule()
{
    const bool man = DPranMan->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{DPranKindL, DPranKindR, DPranL, DPranR})
        w->setEnabled(man && DDiaTabs->isTabEnabled(1));
    // Slopes given by hand imply carriageways given by hand.
    if (man && !DOdoMan->isChecked()) {
        // Marked before the call, so that CarriagewayRule no longer sees typical carriageways and
        // leaves the slopes by hand alone.
        DOdoMan->setChecked(true);
        CarriagewayRule();
    }
}

void TSectionControlForm::DFytTypManClick()
{
    // Updated first, because DepthRule and ZoneRule read the flag and not the button.
    DFytManOk = DFytMan->isChecked();
    DFytVathos->setEnabled(DDiaTabsEnabled && DFytManOk && !chk_DFytFree->isChecked());
    DepthRule();
    chk_DFytFree->setEnabled(DDiaTabsEnabled && DFytManOk);
    DOdoYfistamenosDel->setEnabled(DDiaTabsEnabled && DFytManOk);
    DFytYfistamenosDel->setEnabled(DDiaTabsEnabled && DFytManOk);
}

void TSectionControlForm::DFytVathosChange()
{
    double v = 0;
    // The value is not kept here: DepthRule reads the box again, so it can also be called from
    // places where nothing was typed.
    EditGetFloat(DFytVathos, v, false, -1);
    DepthRule();
}

// Opens the three modes only when there is a depth above 0 to spread. A depth of 0 closes them,
// and through DFytOk it closes the zone widths as well.
void TSectionControlForm::DepthRule()
{
    double v = 0;
    EditGetFloat(DFytVathos, v, false, -1);
    DFytOk = v > 0;
    const bool on = DDiaTabsEnabled && DFytManOk && !chk_DFytFree->isChecked();
    for (QRadioButton* r : {DFytTmhmata, DFytAxis, DFytPranh})
        r->setEnabled(on && DFytOk);
    // Called last, since the zone widths depend on DFytOk just worked out.
    ZoneRule();
}

void TSectionControlForm::DFytRadioClick() { ZoneRule(); }

// The four widths describe a zone measured from the axis or from the slopes, so they are closed
// for the mode by segments and for free points, as well as without a depth or with typical
// topsoil.
void TSectionControlForm::ZoneRule()
{
    const bool on =
        DDiaTabsEnabled && DFytManOk && DFytOk && !chk_DFytFree->isChecked() && !DFytTmhmata->isChecked();
    for (QLineEdit* e : {DFytWidthEL, DFytWidthER, DFytWidthOL, DFytWidthOR})
        e->setEnabled(on);
}

void TSectionControlForm::chk_DFytFreeClick()
{
    // Free points take the place of a single depth, so the box is closed while the switch is on.
    // DepthRule then closes the modes and widths for the same reason, or opens them again when it
    // goes off.
    DFytVathos->setEnabled(!chk_DFytFree->isChecked() && DDiaTabsEnabled && DFytManOk);
    DepthRule();
}

}  // namespace vialtro
