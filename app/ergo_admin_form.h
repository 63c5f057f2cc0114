#pragma once
// TErgoAdminForm: "Διαχείριση Έργου", the modal roads manager. It lists every
// road set of the project with the state of its plan road, profile, cross
// sections and composite cross sections; carries changes from one design
// view to another through the update hub, once per selected road set;
// deletes road sets or parts of them; renames road sets; builds the 3D
// object of one road; and switches each road set's automatic updates. Every
// command changes the project at once: there is no cancel.
//
// The updates that involve cross sections, the composite-set repairs and
// the 3D build belong to models that register them in ErgoAdminServices();
// a command whose service is missing is disabled.
//
// An update into the composite sections of a road set that has them asks
// whether the old ones go; they are deleted only once the update proceeds
// (the hub calls back past its own questions), so a declined update keeps
// them.
#include <QDialog>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QGroupBox;
class QListWidget;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vialtro {

class TCommonForm;
class TGrx;
class TProject;
class TRoadSet;
class TSectionSetModel;

// Option sets of the hub: member n is the bit 2^n.
constexpr uint32_t HubMember(int n) { return uint32_t(1) << n; }

// What the roads manager asks of the update hub and of the later models.
// Each update answers whether it updated anything; it shows its own
// questions and messages.
struct TErgoAdminServices {
    // Proceeding() is called once the update has passed its questions and
    // options dialog, before it changes anything.
    std::function<bool(TProject& Project, int32_t RoadSetId, uint32_t Options,
                       const std::function<void()>& Proceeding)>
        UpdateSectionsFromPlan;
    std::function<bool(TProject& Project, int32_t RoadSetId, uint32_t Options)> UpdateProfileFromPlan;
    std::function<bool(TProject& Project, int32_t RoadSetId, bool GradeLine, bool CreateSections)>
        UpdateSectionsFromProfile;
    std::function<bool(TProject& Project, int32_t RoadSetId, bool GradeLine, bool Unused, bool Structures)>
        UpdatePlanFromProfile;
    // Used: the sections taken; Total: the road's section places.
    std::function<bool(TProject& Project, int32_t RoadSetId, uint32_t Options, int32_t& Used, int32_t& Total)>
        UpdatePlanFromSections;
    std::function<bool(TProject& Project, TGrx* View, int32_t RoadSetId, bool Ground, bool GroundAtOffset)>
        UpdateProfileFromSections;
    // The composite set of a road set rebuilt after its sections changed:
    // links, default road order, sections ordered, earthwork catalogue.
    std::function<void(TProject& Project, TSectionSetModel& Composite)> RepairCompositeSections;
    // How many sections of a set computed successfully.
    std::function<int32_t(const TSectionSetModel& Sections)> CalculatedSectionCount;
    // The cross-section window's composite road picker rebuilt, when the
    // work window is that window.
    std::function<void(TCommonForm& Work)> RefreshSectionsRoadPicker;
    // The 3D object of a road set over a terrain: the check (empty when the
    // road can be built, else the text to show) and the build, reporting
    // step Index of Count.
    std::function<std::string(TProject& Project, int32_t RoadSetId)> ValidateRoad3d;
    std::function<void(TProject& Project, int32_t TerrainId, int32_t RoadSetId,
                       const std::function<void(int32_t Index, int32_t Count)>& Progress)>
        UpdateT3dObject;
    // After a 3D build, when the work window is the 3D window.
    std::function<void(TCommonForm& Work)> Refresh3dWindow;
};

TErgoAdminServices& ErgoAdminServices();

class TErgoAdminForm : public QDialog {
public:
    explicit TErgoAdminForm(QWidget* Owner);
    ~TErgoAdminForm() override;

    // ---- set by the caller ----
    TProject* Project = nullptr;
    // The main window's current work window and its workspace buttons. A
    // deletion may free the window (the profile or sections window of the
    // road set deleted): the pointer then reads null.
    QPointer<TCommonForm> ClientForm;
    std::function<void()> UpdateWorkspaceButtons;

    // ---- the list ----
    void ErgoToForm();
    // The selected road sets' ids: the first selected, then the others in
    // list order.
    std::vector<int32_t> SelectedRoadSets() const;
    void ListViewSelectItem(QTreeWidgetItem* Item, bool Selected);
    void ShowRoadSetInfo(TRoadSet& RoadSet);
    void ShowPlanInfo(TRoadSet& RoadSet);
    void ShowProfileInfo(TRoadSet& RoadSet);
    void ShowSectionsInfo(TRoadSet& RoadSet);
    void ShowAutomations(TRoadSet& RoadSet);

    // ---- updates ----
    void FillSources();
    void FillDestinations();
    void FillUpdateOptions();
    void AddUpdateOption(const std::string& Caption, int Id, bool Checked);
    bool IsUpdateOptionChecked(int Id) const;
    // The destination code of the selected destination, -1 without one.
    int SelectedDestination() const;
    void btnUpdateClick(bool Rebuild = false);
    // Quick updates: source index, destination index, then the update.
    void QuickUpdate(int Source, int Destination, bool Rebuild);
    bool UpdateFromPlan(int32_t RoadSetId, int Destination, bool Rebuild);
    bool UpdateFromProfile(int32_t RoadSetId, int Destination);
    bool UpdateFromSections(int32_t RoadSetId, int Destination);

    // ---- deleting, renaming, 3D ----
    enum class TDeleteKind { All, Road, Profile, Sections, CompositeSections };
    void miDelClick(TDeleteKind Kind);
    void DelPopupPopup();
    // Whether to go on with a road set: asks unless Ask is false; "Ναι σε
    // όλα" (offered with several road sets selected) clears Ask.
    bool ConfirmDelete(const std::string& Question, bool Several, bool& Ask);
    void btnRenameClick();
    void ListViewEdited(QTreeWidgetItem* Item);
    void bCreateOrUpdateT3dObjectClick();
    void chkAutomationsClickCheck(int Index);

    // ---- controls ----
    QTreeWidget* ListView = nullptr;
    QListWidget *OrizListBox = nullptr, *LseListBox = nullptr, *SecListBox = nullptr;
    QTabWidget* pcPages = nullptr;
    QComboBox *ListSource = nullptr, *ListDestination = nullptr;
    QListWidget* ListOptions = nullptr;
    QListWidget* chkAutomations = nullptr;
    QPushButton *btnUpdate = nullptr, *btnOk = nullptr;
    QPushButton *AAAbHorToLse = nullptr, *bHorToSec = nullptr, *bSecToHor = nullptr, *bLseToHor = nullptr,
                *bCreateOrUpdateT3dObject = nullptr;
    QToolButton *btnRename = nullptr, *btnDelete = nullptr;
    QMenu* DelPopup = nullptr;
    QAction *miDelAll = nullptr, *miDelRoad = nullptr, *miDelLse = nullptr, *miDelSec = nullptr,
            *miDelCompSec = nullptr;

protected:
    void showEvent(QShowEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;

private:
    TRoadSet* RoadSetOfItem(QTreeWidgetItem* Item) const;
    // The road set the current work window shows, -1 for none.
    int32_t WorkWindowRoadSet() const;
    void AfterUpdate();
    void ClearViewSelection();
    void ResetWorkWindowMouse();
    void UpdateCommandStates();
    bool FFilling = false;
    bool FShown = false;
};

}  // namespace vialtro
