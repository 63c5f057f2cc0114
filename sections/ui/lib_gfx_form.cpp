/*
 * Keeps a modal window over the drawings library of one section set, with a combo box that mirrors
 * the library and a preview of the chosen drawing. Each combo item carries the index of its
 * drawing, and the handlers reach the library through that number, so the list is rebuilt whenever
 * drawings are added or removed. The handlers act on the set directly, with no pending copy to
 * confirm or cancel at the end. Questions to the user go through replaceable function members, so
 * the same handlers run without real dialogs. The window command fills in the set and the drawing
 * context before the form is shown, because the list is read on show.
 */
#include "sections/ui/lib_gfx_form.h"

#include "core/error.h"
#include "core/message_box.h"
#include "core/translate.h"
#include "engine/qt/save_file_dialog.h"
#include "sections/libraries/lib_curve.h"
#include "sections/libraries/lib_gfx.h"
#include "sections/project/sec_project_model.h"
#include "sections/ui/dia_form.h"
#include "sections/ui/edit_sxedia_line_form.h"
#include "sections/ui/sxedio_preview.h"
#include "ui/controls/numeric_edit.h"
#include "ui/dialogs/small_input_dialogs.h"
#include "ui/workwindow/section_commands.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <numbers>

namespace vialtro {

namespace {

QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

// Tolerance given to MakeClockWise for both kinds of new drawing, the single point and the circle.
constexpr double Akribeia = 0.01;

// The object name is the untranslated identifier, while the hint goes through translation. The
// caption is a symbol or a file type and is shown as it stands. The bar is the button's parent and
// deletes it.
QToolButton* ToolButton(QToolBar* Bar, const char* Name, const char* Caption, const char* Hint)
{
    auto* b = new QToolButton(Bar);
    b->setObjectName(Name);
    b->setText(QString::fromUtf8(Caption));
    b->setToolTip(Tr(Hint));
    Bar->addWidget(b);
    return b;
}

void ReportError(const std::exception& E) { ShowMessageBox(E.what(), TMsgKind::Error); }

}  // namespace

TD_LibGfxForm::TD_LibGfxForm(QWidget* Parent) : QDialog(Parent)
{
    setObjectName("D_LibGfxForm");
    setWindowTitle(Tr("Βιβλιοθήκη Σχεδίων"));
    auto* bar = new QToolBar(this);
    bar->setObjectName("T_OdoToolBar");
    btnFirst = ToolButton(bar, "btnFirst", "|◀", "Πρώτο σχέδιο");
    btnPrev = ToolButton(bar, "btnPrev", "◀", "Προηγούμενο σχέδιο");
    btnNext = ToolButton(bar, "btnNext", "▶", "Επόμενο σχέδιο");
    btnLast = ToolButton(bar, "btnLast", "▶|", "Τελευταίο σχέδιο");
    bar->addSeparator();
    btnNewDrawing = ToolButton(bar, "btnNewDrawing", "+", "Νέο σχέδιο");
    AddCircle = ToolButton(bar, "AddCircle", "○", "Νέο σχέδιο με κύκλο");
    BtnDelDrawing = ToolButton(bar, "BtnDelDrawing", "✕", "Διαγραφή σχεδίου");
    BtnChangeName = ToolButton(bar, "BtnChangeName", "Aa", "Αλλαγή ονόματος");
    BtnEditDrawing = ToolButton(bar, "BtnEditDrawing", "✎", "Διόρθωση σημείων");
    btnDelAll = ToolButton(bar, "btnDelAll", "✕✕", "Διαγραφή όλων των σχεδίων");
    bar->addSeparator();
    BtnLoadDrawingQZW = ToolButton(bar, "BtnLoadDrawingQZW", "QZW", "Εισαγωγή από αρχείο Vialtro");
    BtnImportDrawingTXT = ToolButton(bar, "BtnImportDrawingTXT", "TXT", "Εισαγωγή από αρχείο ASCII");
    btnExportDrawingCSV = ToolButton(bar, "btnExportDrawingCSV", "CSV", "Εξαγωγή σε αρχείο ASCII");

    LinesList = new QComboBox(this);
    LinesList->setObjectName("LinesList");
    PaintBox = new TSxedioPreview(this);
    PaintBox->setObjectName("PaintBox");
    BtnExit = new QPushButton(Tr("Έξοδος"), this);
    BtnExit->setObjectName("BtnExit");

    auto* main = new QVBoxLayout(this);
    main->addWidget(bar);
    main->addWidget(new QLabel(Tr("Επιλεγμένο σχέδιο :"), this));
    main->addWidget(LinesList);
    main->addWidget(PaintBox, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(BtnExit);
    main->addLayout(bottom);
    resize(540, 400);

    // Text is overwritten only after OK, so on Cancel the caller still holds its proposal.
    AskText = [this](const std::string& Caption, const std::string& Prompt, std::string& Text) {
        bool ok = false;
        const QString t = QInputDialog::getText(this, QString::fromStdString(Caption), QString::fromStdString(Prompt),
                                                QLineEdit::Normal, QString::fromStdString(Text), &ok);
        if (ok)
            Text = t.toStdString();
        return ok;
    };
    // Kinds 0 and 1 accept one existing file. The export branch returns early through
    // AskFileToWrite, since its target need not exist yet. In each case an empty string means that
    // nothing was chosen, and the callers stop on it.
    ChooseFile = [this](int Kind) {
        QFileDialog ask(this);
        if (Kind == 0) {
            ask.setFileMode(QFileDialog::ExistingFile);
            ask.setNameFilters({"Vialtro (*.qzw *.QZW)", "* (*)"});
        } else if (Kind == 1) {
            ask.setWindowTitle(Tr("Εισαγωγή Σχεδίων από ASCII"));
            ask.setFileMode(QFileDialog::ExistingFile);
            ask.setDefaultSuffix("KDR");
            ask.setNameFilters({"ASCII (*.kdr *.KDR *.txt *.TXT)", "CSV (*.csv *.CSV)", "* (*)"});
        } else {
            ask.setWindowTitle(Tr("Εξαγωγή Σχεδίων σε ASCII"));
            ask.setNameFilters({"CSV (*.csv *.CSV)", "ASCII (*.txt *.TXT *.kdr *.KDR)", "* (*)"});
            return AskFileToWrite(ask).toStdString();
        }
        if (ask.exec() != QDialog::Accepted || ask.selectedFiles().isEmpty())
            return std::string();
        return ask.selectedFiles().front().toStdString();
    };
    // The name is written back only when the dialog is accepted. The dialog is sized to its new
    // label before it is centred on this window, because the centring uses its final rectangle.
    AskName = [this](std::string& Name) {
        TD_GetTypNameDlg dlg(this);
        dlg.setWindowTitle(Tr("Αλλαγή Ονόματος"));
        dlg.NameLabel->setText(Tr("Όνομα σχεδίου"));
        dlg.Name->setText(QString::fromStdString(Name));
        dlg.adjustSize();
        dlg.move(geometry().center() - dlg.rect().center());
        if (dlg.exec() != QDialog::Accepted)
            return false;
        Name = dlg.Name->text().toStdString();
        return true;
    };
    RunEditor = [](TD_EditSxediaLineForm& Editor) { return Editor.exec(); };

    // The activated signal comes from a choice by the user and not from setCurrentIndex. Code that
    // moves the selection must therefore call ShowPreview itself, as FillList, Navigate and
    // SelectLibraryIndex do.
    connect(LinesList, &QComboBox::activated, this, [this] { LinesListChange(); });
    // The four browsing buttons share Navigate and differ in the tag: 0 and -2 are absolute
    // places, -1 and 1 are steps.
    connect(btnFirst, &QToolButton::clicked, this, [this] { Navigate(0); });
    connect(btnPrev, &QToolButton::clicked, this, [this] { Navigate(-1); });
    connect(btnNext, &QToolButton::clicked, this, [this] { Navigate(1); });
    connect(btnLast, &QToolButton::clicked, this, [this] { Navigate(-2); });
    connect(btnNewDrawing, &QToolButton::clicked, this, [this] { btnNewDrawingClick(); });
    connect(AddCircle, &QToolButton::clicked, this, [this] { AddCircleClick(); });
    connect(BtnDelDrawing, &QToolButton::clicked, this, [this] { BtnDelDrawingClick(); });
    connect(btnDelAll, &QToolButton::clicked, this, [this] { btnDelAllClick(); });
    connect(BtnChangeName, &QToolButton::clicked, this, [this] { BtnChangeNameClick(); });
    connect(BtnEditDrawing, &QToolButton::clicked, this, [this] { BtnEditDrawingClick(); });
    connect(BtnLoadDrawingQZW, &QToolButton::clicked, this, [this] { BtnLoadDrawingQZWClick(); });
    connect(BtnImportDrawingTXT, &QToolButton::clicked, this, [this] { BtnImportDrawingTXTClick(); });
    connect(btnExportDrawingCSV, &QToolButton::clicked, this, [this] { btnExportDrawingCSVClick(); });
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::accept);
}

void TD_LibGfxForm::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Refilling then would throw the user's selection back to the first drawing.
    if (!Event->spontaneous())
        FillList();
}

// Rebuilds the items from the library, which renews the indices they carry. It must follow every
// insertion or removal, and a caller that wants another drawing than the first selects it
// afterwards. Without a set the list is left empty and the preview receives null.
void TD_LibGfxForm::FillList()
{
    LinesList->clear();
    if (aSec)
        for (int32_t i = 0; i < aSec->LibGfx.Count(); ++i)
            LinesList->addItem(QString::fromStdString(aSec->LibGfx.iCurve(i)->Name), i);
    // An empty list gets index -1, which SelectedDrawing turns into null.
    LinesList->setCurrentIndex(LinesList->count() > 0 ? 0 : -1);
    ShowPreview();
}

// The result points into the library. Fetch it again after an action that removes or replaces
// drawings instead of keeping it.
TLibCurve* TD_LibGfxForm::SelectedDrawing() const
{
    if (!aSec || LinesList->currentIndex() < 0)
        return nullptr;
    return aSec->LibGfx.iCurve(LinesList->currentData().toInt());
}

void TD_LibGfxForm::ShowPreview() { PaintBox->SetDrawing(SelectedDrawing()); }

void TD_LibGfxForm::LinesListChange() { ShowPreview(); }

// Looks for the item by the library index it carries, not by its place in the combo box. If no
// item carries it the selection stays, and the preview is refreshed all the same.
void TD_LibGfxForm::SelectLibraryIndex(int32_t Index)
{
    const int at = LinesList->findData(Index);
    if (at >= 0)
        LinesList->setCurrentIndex(at);
    ShowPreview();
}

void TD_LibGfxForm::Navigate(int32_t Tag)
{
    const int n = LinesList->count();
    if (n == 0)
        return;
    // With nothing selected the index is -1, so a step forward gives 0 and a step back gives -2,
    // which is clamped to 0 below.
    int i = LinesList->currentIndex();
    if (Tag == 0)
        i = 0;
    else if (Tag == -2)
        i = n - 1;
    else
        i += Tag;
    // Both ends are clamped. With 5 drawings and the last one shown, a step of 1 gives 5 and is
    // brought back to 4.
    if (i >= n)
        i = n - 1;
    if (i < 0)
        i = 0;
    LinesList->setCurrentIndex(i);
    ShowPreview();
}

// Appends a drawing with a single point at the origin, selects it and opens the point editor on
// it. Cancelling the editor does not take the drawing out of the library again.
void TD_LibGfxForm::btnNewDrawingClick()
{
    if (!aSec)
        return;
    TLibCurve* c = aSec->LibGfx.Append(TLibGfx::NewCurve());
    c->Name = TranslateText("Νέο σχέδιο");
    c->NewPoint(-1, 0, 0);
    c->MakeClockWise(Akribeia);
    // The list is rebuilt first, since the new index has no item until then. The appended drawing
    // is the last one, hence Count() - 1, and it must be selected before the editor opens because
    // the editor works on the selection.
    FillList();
    SelectLibraryIndex(aSec->LibGfx.Count() - 1);
    BtnEditDrawingClick();
}

void TD_LibGfxForm::AddCircleClick()
{
    if (!aSec)
        return;
    std::string text = "1.0";
    if (!AskText(TranslateText("Ακτίνα νέου κύκλου"), TranslateText("Δώστε τιμή"), text))
        return;
    double r = 0;
    // Besides a parse error, infinities, NaN and text made of blanks alone are refused, so no
    // point is computed from them. The library is still untouched at this moment.
    if (ParseEditNumber(text, r) != 0 || !std::isfinite(r) || text.find_first_not_of(" \t") == std::string::npos) {
        ShowMessageBox("'" + text + "' is not a valid floating point value", TMsgKind::Error);
        return;
    }
    TLibCurve* c = aSec->LibGfx.Append(TLibGfx::NewCurve());
    c->Name = TranslateText("Νέο σχέδιο");
    // Twenty steps of 18 degrees give 21 points, the last at the place of the first up to
    // rounding, which closes the outline. With radius 1, i = 0 gives (1, 0) and i = 5 gives about
    // (0, 1).
    for (int i = 0; i <= 20; ++i) {
        const double a = i * 2 * std::numbers::pi / 20;
        c->NewPoint(-1, r * std::cos(a), r * std::sin(a));
    }
    c->MakeClockWise(Akribeia);
    FillList();
    SelectLibraryIndex(aSec->LibGfx.Count() - 1);
    BtnEditDrawingClick();
}

void TD_LibGfxForm::BtnDelDrawingClick()
{
    TLibCurve* c = SelectedDrawing();
    if (!c)
        return;
    // The name shown in the question is that of the selected item, which BtnChangeNameClick keeps
    // equal to the drawing's own name.
    const std::string text = FinishText(TranslateTextFmt(
        "Θέλετε σίγουρα να διαγραφεί το σχέδιο#13\"%s\" από τη βιβλιοθήκη;", {LinesList->currentText().toStdString()}));
    if (ShowMessageBoxEx(text, TMsgKind::Confirmation, MsgButtons({TMsgButton::Yes, TMsgButton::No})) != mrYes)
        return;
    auto& list = aSec->LibGfx.CList;
    // The position comes from the item's data, which is valid here because the list was refilled
    // after the last change in the number of drawings.
    list.erase(list.begin() + LinesList->currentData().toInt());
    // The drawings behind the erased one have moved down by one, so the old item indices no longer
    // fit. Removing index 1 of 4 turns 2 and 3 into 1 and 2. The first drawing becomes the
    // selected one.
    FillList();
}

void TD_LibGfxForm::btnDelAllClick()
{
    if (!aSec)
        return;
    if (ShowMessageBoxEx(TranslateText("Θέλετε να διαγραφούν όλα τα σχέδια;"), TMsgKind::Confirmation,
                         MsgButtons({TMsgButton::Yes, TMsgButton::No})) != mrYes)
        return;
    aSec->LibGfx.Clear();
    FillList();
}

void TD_LibGfxForm::BtnChangeNameClick()
{
    TLibCurve* c = SelectedDrawing();
    if (!c)
        return;
    std::string name = c->Name;
    const bool ok = AskName(name);
    // An unchanged name counts as nothing to do, like Cancel.
    if (!ok || name == c->Name)
        return;
    c->Name = name;
    const int at = LinesList->currentIndex();
    // Renaming moves no drawing, so the item's text is changed in place and the selection
    // survives, which a FillList would lose.
    LinesList->setItemText(at, QString::fromStdString(name));
    LinesList->setCurrentIndex(at);
    ShowPreview();
}

void TD_LibGfxForm::BtnEditDrawingClick()
{
    TLibCurve* c = SelectedDrawing();
    if (!c || !aSec)
        return;
    TD_EditSxediaLineForm editor(this);
    editor.Initialize(aSec, aGrx, aDForm);
    editor.EditLine(*c);
    // The editor gets the same write-back that runs after acceptance, so it can put its line into
    // the library while it is still open. The callback captures this form and is cleared before
    // the handler returns.
    editor.UpdateByCurve = [this](TD_EditSxediaLineForm& e) { UpdateByCurve(e); };
    if (RunEditor(editor) == QDialog::Accepted)
        UpdateByCurve(editor);
    editor.UpdateByCurve = nullptr;
}

void TD_LibGfxForm::UpdateByCurve(TD_EditSxediaLineForm& Editor)
{
    if (!aSec || LinesList->currentIndex() < 0)
        return;
    // The target is taken from the current selection at each call and checked against the list's
    // size, as the editor may call back at a time of its own.
    const int32_t i = LinesList->currentData().toInt();
    auto& list = aSec->LibGfx.CList;
    if (i < 0 || i >= static_cast<int32_t>(list.size()))
        return;
    // The entry is replaced at its own index, so the other items' indices stay valid and no refill
    // is needed. The preview is then set to the new entry.
    list[static_cast<size_t>(i)] = Editor.CommitLine();
    ShowPreview();
}

void TD_LibGfxForm::BtnLoadDrawingQZWClick()
{
    if (!aSec)
        return;
    const std::string file = ChooseFile(0);
    if (file.empty())
        return;
    try {
        aSec->LibGfx.FetchFromProject(file, aSec->SecDescriptor());
    } catch (const EVialtroError& e) {
        ReportError(e);
    }
    // Refilled after a failure as well, so the list shows the library as the fetch left it.
    FillList();
}

void TD_LibGfxForm::BtnImportDrawingTXTClick()
{
    if (!aSec)
        return;
    const std::string file = ChooseFile(1);
    if (file.empty())
        return;
    try {
        aSec->LibGfx.ImportTxt(file);
    } catch (const EVialtroError& e) {
        ReportError(e);
    }
    FillList();
}

void TD_LibGfxForm::btnExportDrawingCSVClick()
{
    if (!aSec)
        return;
    // Checked before the file dialog, so the user is not asked for a target when there is nothing
    // to write.
    if (aSec->LibGfx.Count() == 0) {
        ShowMessageBox(TranslateText("Η βιβλιοθήκη σχεδίων είναι κενή: δεν υπάρχει τίποτα για εξαγωγή."),
                       TMsgKind::Warning);
        return;
    }
    const std::string file = ChooseFile(2);
    if (file.empty())
        return;
    try {
        aSec->LibGfx.ExportTxt(true, file);
    } catch (const EVialtroError& e) {
        ReportError(e);
        // Leaves before the success message, which must appear only after a completed export.
        return;
    }
    ShowMessageBox(TranslateText("Η εξαγωγή ολοκληρώθηκε με επιτυχία"), TMsgKind::Information);
}

void RegisterLibGfxWindowCommand()
{
    SectionCommands()["Βιβλιοθήκη Σχεδίων"] = [](TCommonForm& Form, TSec*) {
        auto* window = dynamic_cast<TDiaForm*>(&Form);
        // The command needs a section window that holds a set. In another kind of window, or
        // without a set, it does nothing.
        TSecProjectModel* sec = window ? window->Sec : nullptr;
        if (!sec)
            return;
        window->MyClearActions();
        TD_LibGfxForm form(window);
        // These members are filled before ShowModal because showEvent reads aSec to build the
        // list. The form lives on the stack, so it ends with the command.
        form.aSec = sec;
        form.aDForm = window;
        form.aCForm = window->SectionControlForm;
        form.aGrx = window->DiaGrx();
        window->ShowModal(form);
        // The library may have changed even when the window was closed without its exit button, so
        // the controls are refreshed whatever the result.
        window->UpdateControls();
    };
}

}  // namespace vialtro
