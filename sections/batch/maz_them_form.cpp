/*
 * Adds a foundation to one line or to all lines of a chosen work in each section handed to
 * DoCalcPerSec. Edits, combos and radio buttons write into fields as they change, and DoAddThemel
 * copies those fields into a TWallFoundationRec for AddWallFoundation, so the calculation does not
 * read the widgets. SetOrygEpix offers the target works for cut or fill, and the bottom distance
 * decides whether bedding is wanted. The combos are filled and the defaults set by InitializeForm,
 * not by the constructor.
 */
#include "sections/batch/maz_them_form.h"

#include "core/translate.h"
#include "sections/batch/work_combo.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/project/sec_project_model.h"
#include "sections/sec_messages.h"
#include "sections/works/wall_foundations.h"
#include "sections/works_catalogue.h"
#include "ui/controls/numeric_edit.h"
#include "ui/controls/work_color_delegate.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <string>
#include <utility>

namespace vialtro {

namespace {
QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }
constexpr int32_t WallWork = 11;
// 29 goes with 30 for cut and 25 with 20 for fill; SetOrygEpix passes on one pair at a time.
constexpr int32_t CutFoundationWork = 29;
constexpr int32_t FillFoundationWork = 25;
constexpr int32_t CutBeddingWork = 30;
constexpr int32_t FillBeddingWork = 20;
}  // namespace

TD_MazThemForm::TD_MazThemForm(TSecProjectModel* mySec, TGrx* AGrx, QWidget* AOwner)
    : TD_DiaSelectForm(mySec, AGrx, AOwner)
{
    setObjectName("D_MazThemForm");
    setWindowTitle(Tr("Μαζική Εισαγωγή Θεμελιώσεων"));
    CalcBtn->setText(Tr("Εφαρμογή"));
    auto* l = new QVBoxLayout(OptionsHost);
    l->setContentsMargins(0, 0, 0, 0);
    // The connection keeps the reference after this call, so field must be a member of the form,
    // never a local.
    const auto edit = [this](QWidget* parent, double& field) {
        auto* e = new QLineEdit(parent);
        connect(e, &QLineEdit::textChanged, this, [e, &field] { EditGetFloat(e, field, true); });
        return e;
    };

    auto* gbWall = new QGroupBox(Tr("Γραμμή αναφοράς"), OptionsHost);
    auto* wl = new QGridLayout(gbWall);
    cbFromLine = new QComboBox(gbWall);
    cbFromLine->setObjectName("cbFromLine");
    UseWorkColors(cbFromLine);
    udFromLineNo = new QSpinBox(gbWall);
    // 0 takes all lines, positive numbers count from the first line and negative ones from the
    // last.
    udFromLineNo->setRange(-1000, 1000);
    udFromLineNo->setObjectName("udFromLineNo");
    wl->addWidget(cbFromLine, 0, 0, 1, 2);
    wl->addWidget(new QLabel(Tr("Α/Α γραμμής"), gbWall), 1, 0);
    wl->addWidget(udFromLineNo, 1, 1);
    connect(cbFromLine, &QComboBox::currentIndexChanged, this, [this] { FromLine = BatchComboWork(cbFromLine); });
    connect(udFromLineNo, &QSpinBox::valueChanged, this, [this](int v) { FromLineNo = v; });
    l->addWidget(gbWall);

    auto* gbKind = new QGroupBox(OptionsHost);
    auto* kl = new QHBoxLayout(gbKind);
    rbOryg = new QRadioButton(Tr("Όρυγμα"), gbKind);
    rbEpix = new QRadioButton(Tr("Επίχωμα"), gbKind);
    auto* kindGroup = new QButtonGroup(this);
    kindGroup->addButton(rbOryg);
    kindGroup->addButton(rbEpix);
    kl->addWidget(rbOryg);
    kl->addWidget(rbEpix);
    // clicked also comes when the button already chosen is pressed again, so that press refills
    // both combos too.
    connect(rbOryg, &QRadioButton::clicked, this, [this] { SetOrygEpix(0); });
    connect(rbEpix, &QRadioButton::clicked, this, [this] { SetOrygEpix(1); });
    l->addWidget(gbKind);

    auto* gbThem = new QGroupBox(Tr("Θεμελίωση"), OptionsHost);
    auto* tl = new QGridLayout(gbThem);
    cbToLine = new QComboBox(gbThem);
    cbToLine->setObjectName("cbToLine");
    UseWorkColors(cbToLine);
    connect(cbToLine, &QComboBox::currentIndexChanged, this, [this] { ToLine = BatchComboWork(cbToLine); });
    tl->addWidget(cbToLine, 0, 0, 1, 4);
    edLeftDist = edit(gbThem, LeftDist);
    edRightDist = edit(gbThem, RightDist);
    edBottomDist = edit(gbThem, BottomDist);
    edLeftPitch = edit(gbThem, LeftPitch);
    edRightPitch = edit(gbThem, RightPitch);
    tl->addWidget(new QLabel(Tr("Απόσταση αριστερά"), gbThem), 1, 0);
    tl->addWidget(edLeftDist, 1, 1);
    tl->addWidget(new QLabel(Tr("Απόσταση δεξιά"), gbThem), 1, 2);
    tl->addWidget(edRightDist, 1, 3);
    tl->addWidget(new QLabel(Tr("Κλίση αριστερά"), gbThem), 2, 0);
    tl->addWidget(edLeftPitch, 2, 1);
    tl->addWidget(new QLabel(Tr("Κλίση δεξιά"), gbThem), 2, 2);
    tl->addWidget(edRightPitch, 2, 3);
    tl->addWidget(new QLabel(Tr("Απόσταση από πυθμένα"), gbThem), 3, 0);
    tl->addWidget(edBottomDist, 3, 1);
    // Qt runs slots in the order they were connected. The slot made by edit comes first, so
    // BottomDist already holds the new number here; connected earlier, this one would test the
    // previous value.
    connect(edBottomDist, &QLineEdit::textChanged, this, [this] {
        WithYlikoEdrasis = BottomDist > 0;
        UpdateEnabled();
    });
    l->addWidget(gbThem);

    auto* gbYE = new QGroupBox(Tr("Υλικό έδρασης"), OptionsHost);
    auto* yl = new QGridLayout(gbYE);
    cbYlikoEdrasis = new QComboBox(gbYE);
    cbYlikoEdrasis->setObjectName("cbYlikoEdrasis");
    UseWorkColors(cbYlikoEdrasis);
    connect(cbYlikoEdrasis, &QComboBox::currentIndexChanged, this,
            [this] { YlikoEdrasis = BatchComboWork(cbYlikoEdrasis); });
    yl->addWidget(cbYlikoEdrasis, 0, 0, 1, 4);
    rbNoSlopes = new QRadioButton(Tr("Χωρίς πρανή"), gbYE);
    rbWithSlopes = new QRadioButton(Tr("Με πρανή"), gbYE);
    auto* slopeGroup = new QButtonGroup(this);
    slopeGroup->addButton(rbNoSlopes);
    slopeGroup->addButton(rbWithSlopes);
    yl->addWidget(rbNoSlopes, 1, 0, 1, 2);
    yl->addWidget(rbWithSlopes, 1, 2, 1, 2);
    edYEPitch = edit(gbYE, YEPitch);
    edYEWidth = edit(gbYE, YEWidthFromToix);
    yl->addWidget(new QLabel(Tr("Κλίση"), gbYE), 2, 0);
    yl->addWidget(edYEPitch, 2, 1);
    yl->addWidget(new QLabel(Tr("Απόσταση από τοιχίο"), gbYE), 2, 2);
    yl->addWidget(edYEWidth, 2, 3);
    // toggled also fires when the other button takes over, so this one connection clears
    // WithSlopes as well.
    connect(rbWithSlopes, &QRadioButton::toggled, this, [this](bool on) {
        WithSlopes = on;
        UpdateEnabled();
    });
    l->addWidget(gbYE);
    l->addStretch();
}

void TD_MazThemForm::InitializeForm()
{
    TD_DiaSelectForm::InitializeForm();
    FromLine = ToLine = YlikoEdrasis = nullptr;
    OrygEpix = 0;
    LeftDist = RightDist = BottomDist = LeftPitch = RightPitch = 0;
    YEPitch = YEWidthFromToix = 0;
    // Set apart from the box, since setValue is silent when the box already shows 0.
    FromLineNo = 0;
    udFromLineNo->setValue(0);
    EditSetFloat(edLeftDist, 0.25);
    EditSetFloat(edRightDist, 0.25);
    EditSetFloat(edBottomDist, 0.15);
    EditSetFloat(edLeftPitch, 300);
    EditSetFloat(edRightPitch, 300);
    EditSetFloat(edYEPitch, 200);
    EditSetFloat(edYEWidth, 0.1);
    // The fields take the defaults through their edits.
    const std::pair<QLineEdit*, double*> fields[] = {
        {edLeftDist, &LeftDist},   {edRightDist, &RightDist}, {edBottomDist, &BottomDist},
        {edLeftPitch, &LeftPitch}, {edRightPitch, &RightPitch}, {edYEPitch, &YEPitch},
        {edYEWidth, &YEWidthFromToix}};
    // Giving an edit the text it already shows raises no textChanged, so on a second opening the
    // fields would stay at the zeros written above without this reading back.
    for (const auto& [e, field] : fields)
        EditGetFloat(e, *field, true);
    // The default 0.15 starts with bedding on; the slot of edBottomDist may not have run, for the
    // same reason.
    WithYlikoEdrasis = BottomDist > 0;
    FillBatchWorkCombo(cbFromLine, aSec, WallWork);
    FromLine = BatchComboWork(cbFromLine);
    // setChecked raises no clicked signal, so SetOrygEpix has to be called as well.
    rbOryg->setChecked(true);
    SetOrygEpix(0);
    rbNoSlopes->setChecked(true);
    // On the first opening rbWithSlopes was not checked and does not toggle, so the field gets its
    // own reset.
    WithSlopes = false;
    UpdateEnabled();
}

// 0 picks the cut works, other values the fill works. Both combos are refilled, so the pointers
// taken from them are read again.
void TD_MazThemForm::SetOrygEpix(int32_t v)
{
    OrygEpix = v;
    FillBatchWorkCombo(cbToLine, aSec, v == 0 ? CutFoundationWork : FillFoundationWork);
    FillBatchWorkCombo(cbYlikoEdrasis, aSec, v == 0 ? CutBeddingWork : FillBeddingWork);
    ToLine = BatchComboWork(cbToLine);
    YlikoEdrasis = BatchComboWork(cbYlikoEdrasis);
}

// Only greys out: WithSlopes, YEPitch and YEWidthFromToix keep their values for when bedding is
// switched on again, and DoAddThemel passes them on either way.
void TD_MazThemForm::UpdateEnabled()
{
    cbYlikoEdrasis->setEnabled(WithYlikoEdrasis);
    rbNoSlopes->setEnabled(WithYlikoEdrasis);
    rbWithSlopes->setEnabled(WithYlikoEdrasis);
    const bool slopes = WithYlikoEdrasis && rbWithSlopes->isChecked();
    edYEPitch->setEnabled(slopes);
    edYEWidth->setEnabled(slopes);
}

void TD_MazThemForm::CalcBtnClick()
{
    // The counter restarts with each run and is read for the message after the base call returns.
    okCount = 0;
    TD_DiaSelectForm::CalcBtnClick();
    if (aSec && aSec->Errors)
        aSec->Errors->AddMsg(secInfo, nullptr,
                             TranslateTextFmt("Ολοκληρώθηκε η εισαγωγή θεμελιώσεων σε %d διατομές.", {okCount}));
}

void TD_MazThemForm::DoCalcPerSec(TDiatomh*& aDia, int32_t)
{
    ++okCount;
    if (!aDia || !FromLine)
        return;
    TDiatomh& d = *aDia;
    const int32_t code = FromLine->eCode();
    const int32_t count = d.CurveByEKSCount(code, 0, 0);
    int32_t at = 0;
    if (FromLineNo == 0) {
        // The new lines are of other works, so the wall lines keep their
        // places while foundations are added.
        for (int32_t i = 0; i < count; ++i)
            DoAddThemel(d, d.CurveByEKS(i, at, code, 0, 0));
        return;
    }
    // With 3 lines, 1 gives index 0, while 3 and -1 both give 2. 4 gives 3 and -4 gives -1, so
    // nothing is added.
    const int32_t pos = FromLineNo > 0 ? FromLineNo - 1 : count + FromLineNo;
    if (pos >= 0 && pos < count)
        DoAddThemel(d, d.CurveByEKS(pos, at, code, 0, 0));
}

// Without a target work nothing is added. The record carries work codes, not the catalogue
// pointers, and a missing bedding work becomes code 0.
void TD_MazThemForm::DoAddThemel(TDiatomh& d, const TCurve* w) const
{
    if (!ToLine)
        return;
    TWallFoundationRec r;
    r.OrygEpix = OrygEpix;
    r.ToLine = ToLine->eCode();
    r.YlikoEdrasis = YlikoEdrasis ? YlikoEdrasis->eCode() : 0;
    r.LeftDist = LeftDist;
    r.RightDist = RightDist;
    r.BottomDist = BottomDist;
    r.LeftPitch = LeftPitch;
    r.RightPitch = RightPitch;
    // Needs both a positive bottom distance and a chosen bedding work, so an empty bedding combo
    // cannot ask for bedding.
    r.WithYlikoEdrasis = WithYlikoEdrasis && YlikoEdrasis;
    r.WithSlopes = WithSlopes;
    r.YEPitch = YEPitch;
    r.YEWidthFromToix = YEWidthFromToix;
    AddWallFoundation(d, w, r);
}

}  // namespace vialtro
