/*
 * Offers three mutually exclusive placements as radio buttons above an OK and Cancel row. The
 * button group gives each button its loop index as id, so once the dialog is accepted the caller
 * reads the choice with ItemIndex.
 */
#include "profile/ui/align_flags_form.h"

#include "core/translate.h"
#include "profile/ui/dialog_buttons.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vialtro {

namespace {

QString Tr(const char* text) { return QString::fromStdString(TranslateText(text)); }

}  // namespace

TL_AlignFlagsForm::TL_AlignFlagsForm(QWidget* Parent) : QDialog(Parent)
{
    setObjectName("L_AlignFlagsForm");
    setWindowTitle(Tr("Ευθυγράμμιση"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    Label1 = new QLabel(Tr("Τοποθέτηση σημαιών:"), this);
    auto* box = new QGroupBox(this);
    auto* boxLayout = new QVBoxLayout(box);
    RadioGroup1 = new QButtonGroup(this);
    const char* texts[3] = {"σε Χ.Θ. κορυφών", "σε Χ.Θ. κορυφών και  Η επιλεγμένης σημαίας",
                            "σε Χ.Θ. κορυφών και Δh επιλεγμένης σημαίας"};
    for (int i = 0; i < 3; ++i) {
        Items[i] = new QRadioButton(Tr(texts[i]), box);
        // The id is the position in texts: picking the second text makes checkedId, and so
        // ItemIndex, return 1. Reordering the texts changes what callers receive.
        RadioGroup1->addButton(Items[i], i);
        boxLayout->addWidget(Items[i]);
    }
    // One button is checked from the start, because checkedId returns -1 for a group with none
    // checked.
    Items[0]->setChecked(true);
    QHBoxLayout* buttons = OkCancelRow(*this, OKBtn, "OKBtn", CancelBtn, "CancelBtn");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(box);
    layout->addLayout(buttons);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

int TL_AlignFlagsForm::ItemIndex() const { return RadioGroup1->checkedId(); }

}  // namespace vialtro
