/*
 * Ties the profile window and its lines into the main program. RegisterLseWorkspace stores a
 * factory that the main window calls with its arguments, and the factory passes them to
 * NewLseForm, which finds the view, binds a new form to it and sets the caption. The same call
 * describes ground lines and grade lines to the point-list window, each by a type test, a property
 * registration and a caption.
 */
#include "profile/ui/lse_workspace.h"

#include "ui/workwindow/workspace_captions.h"

#include "core/translate.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "profile/grx_lse.h"
#include "profile/model/lse.h"
#include "profile/model/mhko_line.h"
#include "profile/model/poly_line.h"
#include "profile/ui/lse_form.h"
#include "properties/object_inspector.h"
#include "ui/workwindow/point_list_form.h"
#include "ui/workwindow/workspaces.h"

namespace vialtro {

TLseForm* NewLseForm(TProject& Project, int32_t RoadSetId, ICommonFormHost* Host, QWidget* ParentForm, QWidget* Parent)
{
    // A view of another type gives null here, just like a missing one, and the test below ends the
    // call before a form is made.
    auto* view = dynamic_cast<TGrxLse*>(Project.FindOrCreateGrxLse(RoadSetId));
    if (!view || !view->Lse())
        return nullptr;
    auto* form = new TLseForm(Parent);
    form->Project = &Project;
    form->Host = Host;
    form->ParentForm = ParentForm;
    form->SetView(view);
    form->InitializeForm();
    view->InitData();
    QString caption = QString::fromStdString(TranslateText("Μηκοτομή"));
    if (TRoadSet* set = Project.Manager ? Project.Manager->RoadSetById(RoadSetId) : nullptr)
        caption += " (" + WorkspaceRoadName(set->Name) + ")";
    form->setWindowTitle(caption);
    // The control has no size of its own until it is docked and shown: the
    // profile is fitted at its first resize.
    form->ZoomExtentsWhenSized = true;
    return form;
}

namespace {

// "Λίστα Σημείων (name)" for a named line, else the line kind's own caption.
std::string PointListCaption(const std::string& Name, const char* Unnamed)
{
    if (Name.empty())
        return TranslateText(Unnamed);
    return TranslateText("Λίστα Σημείων") + " (" + Name + ")";
}

// The cast is unchecked, so this may run only for an item that passed the dynamic_cast test
// registered beside it. The count from the registration is handed to Finish to close it.
template <class TLine>
int32_t RegisterLinePoints(TGrxItem& Item, TObjectInspector& Inspector)
{
    const int32_t n = static_cast<TLine&>(Item).RegisterMultiProperties(Inspector);
    Inspector.Finish(n);
    return n;
}

void RegisterProfilePointLists()
{
    // Makes a repeated call harmless: the two point-list classes are registered once per run.
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterPointListClass({1, [](const TGrxItem& i) { return dynamic_cast<const TMhkoLine*>(&i) != nullptr; },
                            RegisterLinePoints<TMhkoLine>,
                            [](const TGrxItem& i) {
                                return PointListCaption(static_cast<const TMhkoLine&>(i).Props.Name,
                                                        "Λίστα Σημείων Εδάφους");
                            }});
    RegisterPointListClass({2, [](const TGrxItem& i) { return dynamic_cast<const TPolyLine*>(&i) != nullptr; },
                            RegisterLinePoints<TPolyLine>,
                            [](const TGrxItem& i) {
                                return PointListCaption(static_cast<const TPolyLine&>(i).KoryfesProps.Name,
                                                        "Λίστα Σημείων Πολυγωνικής");
                            }});
}

}  // namespace

void RegisterLseWorkspace()
{
    RegisterProfilePointLists();
    WorkspaceFactories()[WorkspaceProfile] = [](const TWorkspaceArgs& args) -> TCommonForm* {
        if (!args.Project)
            return nullptr;
        // The project is dereferenced here, hence the null test above.
        return NewLseForm(*args.Project, args.RoadSetId, args.Host, args.ParentForm, args.Parent);
    };
}

}  // namespace vialtro
