/*
 * Asks for the name of the line to be created from the sections and, through an embedded
 * TD_SelectXYFrame, for the source of its data. The caller fills the form with SetForm or
 * SetFormCached, runs it and collects the result with GetFormData. The name box and the frame hold
 * the state in between.
 */
#include "updates/ui/d_sec_to_lse_form.h"

#include "core/translate.h"
#include "updates/ui/d_select_xy_frame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vialtro {

namespace {

QString Tr(const char* text) { return QString::fromStdString(TranslateText(text)); }

}  // namespace

TD_SecToLseForm::TD_SecToLseForm(QWidget* Owner) : QDialog(Owner)
{
    setWindowTitle(Tr("Ενημέρωση Μηκοτομής"));
    auto* layout = new QVBoxLayout(this);
    lbName = new QLabel(Tr("Γραμμή μηκοτομής που θα δημιουργηθεί"), this);
    layout->addWidget(lbName);
    edName = new QLineEdit(this);
    layout->addWidget(edName);
    Frame = new TD_SelectXYFrame(this);
    layout->addWidget(Frame);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOk = new QPushButton(Tr("Εντάξει"), this);
    btnCancel = new QPushButton(Tr("Άκυρο"), this);
    btnOk->setDefault(true);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    // Data receives a copy of the entries before the dialog closes; nothing is checked, so an
    // empty name is accepted.
    connect(btnOk, &QPushButton::clicked, this, [this] {
        GetFormData(Data);
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TD_SecToLseForm::SetForm(const TErgasies* Works, const TDiagrammata* Diagrams)
{
    edName->setText(Tr("Νέα γραμμή"));
    Frame->SetFrameData(Works, Diagrams);
}

// Upd goes to the frame alone. The name box gets the default, so a caller that wants Upd.Name sets
// edName afterwards.
void TD_SecToLseForm::SetFormCached(const TErgasies* Works, const TDiagrammata* Diagrams,
                                    const TFromSecUpdateRec& Upd)
{
    edName->setText(Tr("Νέα γραμμή"));
    Frame->SetFrameDataCached(Works, Diagrams, Upd);
}

void TD_SecToLseForm::GetFormData(TFromSecUpdateRec& Upd) const
{
    // The name is written after the frame's part, so the text of the box is what Upd ends up with.
    Frame->GetFrameData(Upd);
    Upd.Name = edName->text().toStdString();
}

}  // namespace vialtro
