/*
 * Fills the general options dialog with its pages and runs it against a project and a view.
 * CreateFrames builds the page tree, with the road page under an empty parent node, and ends on
 * the startup page. ExecuteGeneralOptions then hands the form to ExecuteOptionsForm, together with
 * the setting that names the active section.
 */
#include "ui/shell/general_options_form.h"

#include "core/program_settings.h"
#include "core/translate.h"
#include "ui/shell/general_options_frames.h"

#include <QTreeWidget>

namespace vialtro {

TGeneralOptionsForm::TGeneralOptionsForm(QWidget* Owner)
    : TOptionsForm(Owner)
{
    setObjectName("GeneralOptionsForm");
    setWindowTitle(QString::fromStdString(TranslateText("Γενικές Επιλογές")));
}

void TGeneralOptionsForm::CreateFrames()
{
    QTreeWidgetItem* startup =
        AddFrameNode<TGeneralOptionsStartupFrame>(nullptr, TranslateText("Εκκίνηση#Startup#"));
    AddFrameNode<TGeneralOptionsDisplayFrame>(nullptr, TranslateText("Εμφάνιση"));
    QTreeWidgetItem* plan = AddFrameNode<TOptionsEmptyNodeFrame>(nullptr, TranslateText("Οριζοντιογραφία"));
    AddFrameNode<TGeneralOptionsRoadFrame>(plan, TranslateText("Χάραξη"));
    AddFrameNode<TGeneralOptionsLseFrame>(nullptr, TranslateText("Μηκοτομή"));
    AddFrameNode<TGeneralOptionsCSecFrame>(nullptr, TranslateText("Διατομές"));
    AddFrameNode<TGeneralOptions3DFrame>(nullptr, "3D");
    AddFrameNode<TGeneralOptionsFilesFrame>(nullptr, TranslateText("Αρχεία"));
    AddFrameNode<TGeneralOptionsGISFrame>(nullptr, "GIS");
    AddFrameNode<TGeneralOptionsRegionalSettingsFrame>(nullptr, TranslateText("Τοπικές ρυθμίσεις"));
    AddFrame(nullptr, TranslateText("Γενικά"), MiscFrame);
    tvOptions->expandAll();
    tvOptions->setCurrentItem(startup);
}

bool ExecuteGeneralOptions(QWidget* Owner, TProject* Project, TGrx* Grx,
                           const std::function<int(TOptionsForm&)>& Show)
{
    // Project and Grx are set before the form runs, because pages reach them through their owner:
    // the GIS page reads Grx when it commits.
    TGeneralOptionsForm form(Owner);
    form.Project = Project;
    form.Grx = Grx;
    return ExecuteOptionsForm(form, GeneralOptionsActiveSection, Show);
}

}  // namespace vialtro
