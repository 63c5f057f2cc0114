/*
 * Finds a section of a set by chainage or by name and makes it the current one. The box that last
 * took the focus or changed its text is kept in Focused, and btnFindClick searches by that box
 * alone. A hit is turned into a section of Sec, the section being left is saved, and the new one
 * is loaded before DForm is told to refresh. Sec has to be set before a search does anything;
 * DForm may stay null.
 */
#include "sections/ui/quick_search_form.h"

#include "core/translate.h"
#include "sections/sec_set.h"
#include "sections/ui/chainage_input.h"
#include "sections/ui/dia_form.h"
#include "ui/controls/numeric_edit.h"

#include "core/text_helpers.h"
#include "sections/section_index.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vialtro {

namespace {
QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }
}  // namespace

TD_QuickSearchForm::TD_QuickSearchForm(QWidget* Parent) : QDialog(Parent)
{
    setObjectName("D_QuickSearchForm");
    setWindowTitle(Tr("Εύρεση"));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    lbXth = new QLabel(Tr("Χ.Θ.#Chainage#"), this);
    edXth = new QLineEdit(this);
    edXth->setObjectName("edXth");
    lbDiatomh = new QLabel(Tr("Διατομή"), this);
    edDiatomh = new QLineEdit(this);
    edDiatomh->setObjectName("edDiatomh");
    lbFound = new QLabel(this);
    lbFound->setObjectName("lbFound");
    lbFound->setWordWrap(true);
    lbFound->hide();
    btnFind = new QPushButton(Tr("Εύρεση"), this);
    btnFind->setObjectName("btnFind");
    btnFind->setDefault(true);
    btnFind->setAutoDefault(true);
    auto* grid = new QGridLayout(this);
    grid->addWidget(lbXth, 0, 0);
    grid->addWidget(edXth, 0, 1);
    grid->addWidget(lbDiatomh, 1, 0);
    grid->addWidget(edDiatomh, 1, 1);
    grid->addWidget(lbFound, 2, 0, 1, 2);
    grid->addWidget(btnFind, 3, 1, Qt::AlignRight);
    // Two sources feed Focused: the event filter sees the focus move, and textChanged also sees
    // text that the program puts in a box.
    for (QLineEdit* box : {edXth, edDiatomh}) {
        box->installEventFilter(this);
        connect(box, &QLineEdit::textChanged, this, [this, box] { SetFocused(box); });
    }
    // textEdited fires for typing only, so the clearing in FormShow does not run this reading.
    connect(edXth, &QLineEdit::textEdited, this, [this] {
        double v = 0;
        EditGetFloat(edXth, v, true);
    });
    connect(btnFind, &QPushButton::clicked, this, [this] { btnFindClick(); });
}

void TD_QuickSearchForm::showEvent(QShowEvent* E)
{
    QDialog::showEvent(E);
    FormShow();
}

void TD_QuickSearchForm::FormShow()
{
    // Clearing a box that held text emits textChanged, which makes that box the one in use.
    // Focused and the captions are therefore reset after both clears, not before.
    edXth->clear();
    edDiatomh->clear();
    lbFound->clear();
    lbFound->hide();
    Focused = nullptr;
    lbXth->setStyleSheet(QString());
    lbDiatomh->setStyleSheet(QString());
    activateWindow();
    edXth->setFocus();
}

bool TD_QuickSearchForm::eventFilter(QObject* Watched, QEvent* E)
{
    if (E->type() == QEvent::FocusIn)
        if (auto* box = qobject_cast<QLineEdit*>(Watched))
            SetFocused(box);
    return QDialog::eventFilter(Watched, E);
}

void TD_QuickSearchForm::SetFocused(QLineEdit* Box)
{
    Focused = Box;
    lbXth->setStyleSheet(Box == edXth ? "color: blue" : QString());
    lbDiatomh->setStyleSheet(Box == edDiatomh ? "color: blue" : QString());
}

void TD_QuickSearchForm::btnFindClick()
{
    if (!Sec || !Focused || Focused->text().isEmpty())
        return;
    const TSecIndexList& index = Sec->SecIndex;
    int32_t at = -1;
    lbFound->clear();
    lbFound->hide();
    if (Focused == edXth) {
        double km = 0;
        if (!ReadChainageBox(edXth, km))
            return;
        // The chainage as the window shows it, to the centimetre: a section
        // it rounds to is the one meant, though it stands a little below.
        at = index.KmPosExist(km, 0.005 + 1e-9);
        if (at < 0 && index.Count() > 0) {
            // None stands there: the nearest one (the later of two as near),
            // and the window says so.
            const int32_t after = std::min(index.FindKmPos(km), index.Count() - 1);
            // The position was held to the last entry, for a chainage past the end. With
            // neighbours at 100 and 120, a typed 108 gives 8 < 12 and takes the earlier one; 110
            // gives 10 < 10, which is false, so the later one stays.
            at = after;
            if (after > 0 && km - index[after - 1]->GetKmPos() < std::fabs(index[after]->GetKmPos() - km))
                at = after - 1;
            const TIndexItem& near = *index[at];
            char away[32];
            std::snprintf(away, sizeof away, "%.2f", std::fabs(near.GetKmPos() - km));
            lbFound->setText(QString::fromStdString(TranslateTextFmt(
                "Καμία διατομή στη Χ.Θ. %s· η πλησιέστερη, %s, απέχει %s m.",
                {ChainageText(km), near.Name, std::string(away)})));
            lbFound->show();
        }
        // The window takes the room of what it says, and gives it back.
        adjustSize();
    } else {
        at = index.IndexOfName(edDiatomh->text().toStdString());
    }
    // A search without a result ends here, before the current section of Sec has been touched.
    TDiatomh* target = Sec->GetCSectionByIndex(at);
    if (!target)
        return;
    // Has to come before Diatomh and DiatomhId move on, while the set still points at the section
    // being left.
    Sec->SaveDiatomh();
    Sec->Diatomh = target;
    Sec->DiatomhId = target->id();
    Sec->ReloadDiatomh();
    if (DForm)
        DForm->AfterLoadingNewDiatomh();
}

}  // namespace vialtro
