#include "updates/ui/d_select_xy_frame.h"

#include "core/translate.h"
#include "diagrams/model/diagramma.h"
#include "diagrams/model/diagrammata.h"
#include "sections/works_catalogue.h"
#include "ui/controls/numeric_edit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>
#include <QSpinBox>

namespace vialtro {

namespace {

QString Tr(const char* text) { return QString::fromStdString(TranslateText(text)); }

// The flags a point can be chosen by, and their names.
struct TFlagName {
    TDimFlag Flag;
    const char* Name;
};
const TFlagName FlagNames[] = {
    {dfOdo, "Οδόστρωμα"},
    {dfKat, "Κατάστρωμα"},
    {dfTafBi, "1ο Βαθύ σημείο Τάφρου"},
    {dfTafBo, "2ο Βαθύ σημείο Τάφρου"},
    {dfTaf, "Άκρο Τάφρου"},
    {dfTexBegin, "Αρχή Πρανούς"},
    {dfTexEnd, "Τέλος Πρανούς"},
};

// A colour of the catalogue (blue, green, red from the high byte down).
QColor CatalogueColour(int32_t c)
{
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

}  // namespace

TD_SelectXYFrame::TD_SelectXYFrame(QWidget* Parent) : QWidget(Parent)
{
    auto* g = new QGridLayout(this);
    rbFlag = new QRadioButton(Tr("από σημαία"), this);
    g->addWidget(rbFlag, 0, 0, 1, 4);
    lbFlag = new QLabel(Tr("H και Δx από"), this);
    g->addWidget(lbFlag, 1, 0);
    cbFlag = new QComboBox(this);
    for (const auto& [flag, name] : FlagNames)
        cbFlag->addItem(QString::fromStdString(TranslateTextFmt("Αρ. %s", {TranslateText(name)})), -int(flag));
    for (const auto& [flag, name] : FlagNames)
        cbFlag->addItem(QString::fromStdString(TranslateTextFmt("Δεξ. %s", {TranslateText(name)})), int(flag));
    g->addWidget(cbFlag, 1, 1, 1, 3);

    rbLine = new QRadioButton(Tr("από γραμμή αναφοράς"), this);
    g->addWidget(rbLine, 2, 0, 1, 4);
    lbLine = new QLabel(Tr("από γραμμή αναφοράς"), this);
    g->addWidget(lbLine, 3, 0);
    cbWork = new QComboBox(this);
    // Its works come with the project, after it is first shown.
    cbWork->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    g->addWidget(cbWork, 3, 1);
    lbLineNo = new QLabel(Tr("A/A"), this);
    g->addWidget(lbLineNo, 3, 2);
    seLineNo = new QSpinBox(this);
    seLineNo->setRange(-1000, 1000);
    seLineNo->setValue(1);
    seLineNo->setToolTip(Tr("Βάσει χρονικής σειράς εισαγωγής. Με -1 την τελευταία, -2 την προτελευταία κοκ"));
    g->addWidget(seLineNo, 3, 3);
    cbShowHidden = new QCheckBox(Tr("Εμφάνιση περιβαλλουσών"), this);
    g->addWidget(cbShowHidden, 4, 1, 1, 3);
    rbAxis = new QRadioButton(Tr("από άξονα"), this);
    g->addWidget(rbAxis, 5, 0, 1, 2);
    lbDx = new QLabel(Tr("Δx :"), this);
    g->addWidget(lbDx, 5, 2);
    edDx = new QLineEdit("0", this);
    g->addWidget(edDx, 5, 3);
    rbDiagram = new QRadioButton(Tr("από διάγραμμα"), this);
    g->addWidget(rbDiagram, 6, 0);
    cbDiagram = new QComboBox(this);
    g->addWidget(cbDiagram, 6, 1, 1, 3);
    cbRevDiag = new QCheckBox(Tr("Αντιστροφή προσήμων διαγράμματος"), this);
    g->addWidget(cbRevDiag, 7, 1, 1, 3);
    rbRefPoint = new QRadioButton(Tr("από σημείο αναφοράς"), this);
    g->addWidget(rbRefPoint, 8, 0, 1, 2);
    seRefNo = new QSpinBox(this);
    seRefNo->setRange(-1000, 1000);
    seRefNo->setValue(1);
    seRefNo->setToolTip(Tr("Με -1 το τελευταίο, -2 το πρότελευταίο κοκ."));
    g->addWidget(seRefNo, 8, 3);
    lbH = new QLabel(Tr("Η   :"), this);
    g->addWidget(lbH, 8, 2);
    // The main choice and the way of the reference line are two groups.
    auto* main = new QButtonGroup(this);
    main->addButton(rbFlag);
    main->addButton(rbLine);
    auto* way = new QButtonGroup(this);
    way->addButton(rbAxis);
    way->addButton(rbDiagram);
    way->addButton(rbRefPoint);
    rbFlag->setChecked(true);
    rbAxis->setChecked(true);

    for (QRadioButton* r : {rbFlag, rbLine, rbAxis, rbDiagram, rbRefPoint})
        connect(r, &QRadioButton::toggled, this, [this] { SetControlStates(); });
    connect(cbShowHidden, &QCheckBox::toggled, this, [this] { FillWorks(); });
    connect(seLineNo, &QSpinBox::valueChanged, this, [this] { SkipZero(seLineNo, FLineNoPrevious); });
    connect(seRefNo, &QSpinBox::valueChanged, this, [this] { SkipZero(seRefNo, FRefNoPrevious); });
    connect(edDx, &QLineEdit::textEdited, this, [this] {
        double v = 0;
        EditGetFloat(edDx, v, true, 3);
    });
    SetControlStates();
}

void TD_SelectXYFrame::SkipZero(QSpinBox* Box, int& Previous)
{
    if (Box->value() == 0) {
        const int next = Previous <= 0 ? 1 : -1;
        Previous = next;
        Box->setValue(next);
        return;
    }
    Previous = Box->value();
}

void TD_SelectXYFrame::FillWorks()
{
    cbWork->clear();
    if (!FWorks)
        return;
    const TErgasiaChoices choices = FWorks->ErgasiesChoices(-1, cbShowHidden->isChecked(), {});
    for (const TErgasiaChoice& c : choices.Entries) {
        if (!c.Work)
            continue;
        QPixmap swatch(12, 12);
        swatch.fill(CatalogueColour(c.Work->Color));
        cbWork->addItem(QIcon(swatch), QString::fromStdString(c.Text), QVariant::fromValue<qulonglong>(
                                                                        reinterpret_cast<quintptr>(c.Work)));
    }
    if (cbWork->count() > 0)
        cbWork->setCurrentIndex(0);
    // Beside its swatch the style draws a name a few pixels further than
    // the list's size hint counts: the longest one shows whole.
    cbWork->setMinimumWidth(cbWork->sizeHint().width() + 4);
}

void TD_SelectXYFrame::SetFrameData(const TErgasies* Works, const TDiagrammata* Diagrams)
{
    FWorks = Works;
    rbFlag->setChecked(true);
    rbAxis->setChecked(true);
    FLineNoPrevious = FRefNoPrevious = 1;
    seLineNo->setValue(1);
    seRefNo->setValue(1);
    edDx->setText("0");
    cbShowHidden->setChecked(false);
    FillWorks();
    cbDiagram->clear();
    if (Diagrams)
        for (const auto& d : Diagrams->Diags)
            cbDiagram->addItem(QString::fromStdString(d->NameShort()),
                               QVariant::fromValue<qulonglong>(reinterpret_cast<quintptr>(d.get())));
    if (cbDiagram->count() > 0)
        cbDiagram->setCurrentIndex(0);
    cbFlag->setCurrentIndex(0);
    cbRevDiag->setChecked(false);
    SetControlStates();
}

void TD_SelectXYFrame::SetFrameDataCached(const TErgasies* Works, const TDiagrammata* Diagrams,
                                          const TFromSecUpdateRec& Upd)
{
    SetFrameData(Works, Diagrams);
    if (Upd.xMode == 0) {
        rbFlag->setChecked(true);
    } else {
        rbLine->setChecked(true);
        (Upd.xMode == 2 ? rbDiagram : Upd.xMode == 3 ? rbRefPoint : rbAxis)->setChecked(true);
    }
    FLineNoPrevious = Upd.SrcLineNo;
    seLineNo->setValue(Upd.SrcLineNo);
    FRefNoPrevious = Upd.RefNo;
    seRefNo->setValue(Upd.RefNo);
    EditSetFloat(edDx, Upd.Dx, 3);
    const int wanted = (Upd.FlagSide == 2 ? 1 : -1) * int(Upd.Flag);
    const int at = cbFlag->findData(wanted);
    if (at >= 0)
        cbFlag->setCurrentIndex(at);
    SetControlStates();
}

void TD_SelectXYFrame::GetFrameData(TFromSecUpdateRec& Upd) const
{
    const int flag = cbFlag->currentData().toInt();
    Upd.FlagSide = flag < 0 ? 1 : 2;
    Upd.Flag = static_cast<TDimFlag>(flag < 0 ? -flag : flag);
    Upd.Diag = cbDiagram->currentIndex() >= 0
                   ? reinterpret_cast<const TDiagramma*>(cbDiagram->currentData().toULongLong())
                   : nullptr;
    Upd.RevDiag = cbRevDiag->isChecked();
    Upd.SrcLine = cbWork->currentIndex() >= 0
                      ? reinterpret_cast<const TErgasiaItem*>(cbWork->currentData().toULongLong())
                      : nullptr;
    Upd.SrcLineNo = seLineNo->value();
    Upd.RefNo = seRefNo->value();
    double dx = 0;
    EditGetFloat(edDx, dx, true, 3);
    Upd.Dx = dx;
    Upd.DxAxis = 0;
    Upd.xMode = rbFlag->isChecked() ? 0 : rbAxis->isChecked() ? 1 : rbDiagram->isChecked() ? 2 : 3;
}

void TD_SelectXYFrame::SetControlStates()
{
    const bool line = rbLine->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{lbLine, cbWork, lbLineNo, seLineNo, rbAxis, rbDiagram,
                                                      rbRefPoint, lbDx, edDx, cbShowHidden, lbH})
        w->setEnabled(line);
    cbDiagram->setEnabled(line && rbDiagram->isChecked());
    cbRevDiag->setEnabled(line && rbDiagram->isChecked());
    seRefNo->setEnabled(line && rbRefPoint->isChecked());
    cbFlag->setEnabled(rbFlag->isChecked());
    lbFlag->setEnabled(rbFlag->isChecked());
}

}  // namespace vialtro
