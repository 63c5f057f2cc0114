/*
 * A dialog for the properties of a clothoid, with four tabs that each offer a different quantity
 * to type. The widgets hold no state of their own: each edit is passed to Model, and Show then
 * writes the whole model back into the widgets. EditKlothInDialog fills the form from an item,
 * runs it modally and writes the item only when the user accepts.
 */
#include "graphics/drawing_kloth.h"
#include "ui/inspector/kloth_form.h"

#include "core/translate.h"
#include "document/prefs.h"
#include "document/project.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vialtro {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
// The Greek text itself is passed to TranslateText, so rewording a caption also changes what is
// looked up.
QString T(const char* s) { return Q(TranslateText(s)); }

}  // namespace

TKlothForm::TKlothForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("KlothForm");
    setWindowTitle(T("Ιδιότητες Κλωθοειδούς"));
    auto* top = new QVBoxLayout(this);
    auto* radii = new QFormLayout;
    ed_R = new QLineEdit(this);
    ed_R->setObjectName("ed_R");
    ed_R1 = new QLineEdit(this);
    ed_R1->setObjectName("ed_R1");
    CheckBox1 = new QCheckBox(T("Άπειρη"), this);
    CheckBox1->setObjectName("CheckBox1");
    radii->addRow(T("Τελική Ακτίνα"), ed_R);
    auto* r1row = new QHBoxLayout;
    r1row->addWidget(ed_R1);
    r1row->addWidget(CheckBox1);
    radii->addRow(T("Αρχική Ακτίνα"), r1row);
    top->addLayout(radii);

    auto* group = new QGroupBox(T("Τρόπος εισαγωγής"), this);
    auto* gl = new QVBoxLayout(group);
    PageControl1 = new QTabWidget(group);
    PageControl1->setObjectName("PageControl1");
    gl->addWidget(PageControl1);
    // Builds one tab: an input row and two result rows. The widgets are handed out through the
    // reference parameters, and text1 and text2 receive the result captions that Show rewrites
    // later. Captions not handed out are set by the caller through the returned pair.
    const auto page = [&](QLineEdit*& input, const char* inputName, const char* caption, QLabel*& r1, QLabel*& r2,
                          QLabel** text1 = nullptr, QLabel** text2 = nullptr) {
        auto* w = new QWidget(PageControl1);
        auto* f = new QFormLayout(w);
        input = new QLineEdit(w);
        input->setObjectName(inputName);
        r1 = new QLabel(w);
        r2 = new QLabel(w);
        auto* c1 = new QLabel(w);
        auto* c2 = new QLabel(w);
        f->addRow(Q(TranslateText(caption)), input);
        f->addRow(c1, r1);
        f->addRow(c2, r2);
        if (text1)
            *text1 = c1;
        if (text2)
            *text2 = c2;
        return std::pair<QWidget*, std::pair<QLabel*, QLabel*>>{w, {c1, c2}};
    };
    auto p0 = page(ed_A, "ed_A", "Παράμετρος (Α)", ed_LA, ed_EA, &StaticText1);
    p0.second.second->setText(T("Εκτροπή (ε)"));
    auto p1 = page(ed_L, "ed_L", "Τελικό  Μήκος (L)", ed_AL, ed_EL);
    p1.second.first->setText(T("Παράμετρος (Α)"));
    p1.second.second->setText(T("Εκτροπή (ε)"));
    // addRow made this label itself from the caption, so it has to be fetched from the layout to
    // be reworded in Show.
    LabelL = qobject_cast<QLabel*>(static_cast<QFormLayout*>(p1.first->layout())->labelForField(ed_L));
    auto p2 = page(ed_e, "ed_e", "Εκτροπή (ε)", ed_AE, ed_LE, nullptr, &StaticText6);
    p2.second.first->setText(T("Παράμετρος (Α)"));
    auto p3 = page(ed_LL, "ed_LL", "Μήκος (L)", ed_LLL, ed_eLL, &StaticText12);
    p3.second.second->setText(T("Εκτροπή (ε)"));
    FTabSheetC = p3.first;
    // The order of the tabs is the page number used in Model.PageChanged, ActivePage and
    // TabCaptions, and must match the inputs array below. The captions stay empty until Show has
    // them from the model.
    PageControl1->addTab(p0.first, QString());
    PageControl1->addTab(p1.first, QString());
    PageControl1->addTab(p2.first, QString());
    PageControl1->addTab(p3.first, QString());
    top->addWidget(group);

    auto* results = new QFormLayout;
    ed_L1 = new QLabel(this);
    ed_tAngle = new QLabel(this);
    ed_LCurve = new QLabel(this);
    StaticText7 = new QLabel(this);
    StaticText9 = new QLabel(T("Μήκος Καμπύλης (L)"), this);
    results->addRow(StaticText7, ed_L1);
    results->addRow(T("Γωνία"), ed_tAngle);
    results->addRow(StaticText9, ed_LCurve);
    top->addLayout(results);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(T("Εντάξει"), QDialogButtonBox::AcceptRole);
    ok->setObjectName("OKButton");
    buttons->addButton(T("Άκυρο"), QDialogButtonBox::RejectRole)->setObjectName("CancelButton");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    top->addWidget(buttons);

    QLineEdit* inputs[] = {ed_A, ed_L, ed_e, ed_LL};
    // textEdited reports only the user's typing, not setText, so Show can rewrite the fields
    // without coming back here. The index i is the input's page, from 0 for ed_A to 3 for ed_LL.
    for (int i = 0; i < 4; ++i)
        connect(inputs[i], &QLineEdit::textEdited, this, [this, i](const QString& t) {
            Model.InputChanged(i, t.toStdString());
            Show();
        });
    connect(ed_R, &QLineEdit::textEdited, this, [this](const QString& t) {
        Model.RChanged(t.toStdString());
        Show();
    });
    connect(ed_R1, &QLineEdit::textEdited, this, [this](const QString& t) {
        Model.R1Changed(t.toStdString());
        Show();
    });
    // clicked, unlike toggled, is not sent by setChecked, so Show needs no guard for it.
    connect(CheckBox1, &QCheckBox::clicked, this, [this](bool on) {
        Model.CheckBoxClicked(on);
        Show();
    });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int i) {
        // currentChanged is also sent when the program switches tabs, so a change made inside Show
        // must not be taken for the user's.
        if (FShowing)
            return;
        Model.PageChanged(i);
        Show();
    });
    Model.ActivePage = 0;
}

void TKlothForm::FillFormFromKloth(const TDrawingKloth& item, bool parabLengthAccurate)
{
    Model.FillFormFromKloth(item, parabLengthAccurate);
    Show();
}

void TKlothForm::Show()
{
    // Refreshes the widgets and does not open the window; that is left to exec. The flag must
    // cover everything up to the tab switch at the end.
    FShowing = true;
    const TKlothFormModel& m = Model;
    const auto set = [](QLineEdit* e, const std::string& s) {
        // Setting the same text again would move the caret to the end while the user types, so a
        // field that already agrees with the model is left alone.
        if (e->text() != Q(s))
            e->setText(Q(s));
    };
    set(ed_R, m.ed_R);
    set(ed_R1, m.ed_R1);
    set(ed_A, m.ed_A);
    set(ed_L, m.ed_L);
    set(ed_e, m.ed_e);
    set(ed_LL, m.ed_LL);
    ed_R1->setEnabled(m.R1Enabled);
    CheckBox1->setChecked(m.CheckBox1);
    // Labels and texts are paired by position, so both arrays need the same order and length.
    QLabel* results[] = {ed_LA, ed_EA, ed_AL, ed_EL, ed_AE, ed_LE, ed_LLL, ed_eLL, ed_L1, ed_tAngle, ed_LCurve};
    const std::string* texts[] = {&m.ed_LA, &m.ed_EA, &m.ed_AL, &m.ed_EL, &m.ed_AE, &m.ed_LE,
                                  &m.ed_LLL, &m.ed_eLL, &m.ed_L1, &m.ed_tAngle, &m.ed_LCurve};
    for (size_t i = 0; i < std::size(results); ++i)
        results[i]->setText(Q(*texts[i]));
    // With an empty Caption the model has no wording to give, and the captions from the
    // constructor stay.
    if (!m.Caption.empty()) {
        setWindowTitle(Q(m.Caption));
        for (int i = 0; i < 4; ++i)
            PageControl1->setTabText(i, Q(m.TabCaptions[static_cast<size_t>(i)]));
        PageControl1->setTabVisible(3, m.TabSheetCVisible);
        StaticText1->setText(Q(m.StaticText1));
        StaticText6->setText(Q(m.StaticText6));
        StaticText12->setText(Q(m.StaticText12));
        StaticText7->setText(Q(m.StaticText7));
        if (LabelL)
            LabelL->setText(Q(m.LabelL));
        StaticText9->setVisible(m.LCurveVisible);
        ed_LCurve->setVisible(m.LCurveVisible);
    }
    // Comes after the visibility of the fourth tab is set, since hiding a tab can itself change
    // the current one.
    if (PageControl1->currentIndex() != m.ActivePage)
        PageControl1->setCurrentIndex(m.ActivePage);
    FShowing = false;
}

// Returns true only when the user accepted; on cancel nothing is written to the item.
bool EditKlothInDialog(TDrawingKloth& item, QWidget* parent)
{
    TKlothForm form(parent);
    TProject* project = item.Project();
    // An item without a project, or a project without preferences, is treated as if the accurate
    // length were switched on.
    form.FillFormFromKloth(item, project && project->Prefs ? project->Prefs->ParabLengthAccurate : true);
    if (form.exec() != QDialog::Accepted)
        return false;
    form.FillKlothFromForm(item);
    return true;
}

}  // namespace vialtro
