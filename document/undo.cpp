#include "document/undo.h"

#include "document/project.h"
#include "document/project_window.h"
#include "document/undo_client.h"

#include "core/message_box.h"
#include "core/translate.h"

#include <algorithm>

namespace vialtro {

TUndoClient* NearestUndoClient(TCloneable* obj)
{
    return obj && obj->Owner ? obj->Owner->OwnerByType<TUndoClient>() : nullptr;
}

void RecordModifiedInOpenBlock(TCloneable* obj)
{
    if (!obj)
        return;
    if (TUndo* undo = obj->GetUndo(); undo && undo->StartedBlock())
        undo->AddAction(atModified, obj);
}

namespace {

// Gives an object back to its container; the act keeps it when the
// container does not take it.
void Restore(TAct& act)
{
    if (!act.Owned)
        return;
    if (TUndoClient* client = NearestUndoClient(act.After))
        act.Owned = client->AddItem(std::move(act.Owned));
}

// The views let go of what they list of the project's items: an object
// leaves, or takes another state with parts of its own made anew.
void ItemsLeave(TProject* project)
{
    if (project)
        project->AllGrxItemsLeaving();
}

void TakeOut(TAct& act, TProject* project, bool UndoingCreation = false)
{
    if (act.Owned)
        return;
    ItemsLeave(project);
    if (TUndoClient* client = NearestUndoClient(act.After)) {
        act.Owned = client->ExtractItem(act.After);
        if (UndoingCreation && act.Owned)
            client->CreationUndone(*act.Owned);
    }
}

}  // namespace

struct TUndo::TChecked {
    std::vector<TProject::TSavedBlock> Before;
    std::vector<std::unique_ptr<TAct>> AsideRedo;
    int32_t AsideSavedPos = -1;
    std::string Caption;
    bool Quiet = false;
    // An edit's block (NewEditBlock), and once closed its number: its
    // check waits for the edit's end.
    bool Edit = false;
    uint64_t EditId = 0;
};

struct TUndo::TAside {
    std::vector<std::unique_ptr<TAct>> Redo;
    int32_t SavedPos = -1;
    // The history's length and its newest done block's number then.
    size_t Length = 0;
    uint64_t NewestDone = 0;
};

TUndo::TUndo(TProject* aProject) : Project(aProject) {}

TUndo::~TUndo() = default;

IProjectWindow* TUndo::MainForm() const { return Project ? Project->MainForm : nullptr; }

int TUndo::BlockCount() const
{
    int n = 0;
    for (const auto& act : FActList)
        n += act->ActType == atHeader;
    return n;
}

void TUndo::DropFrom(int32_t first)
{
    while (static_cast<int32_t>(FActList.size()) > first)
        FActList.pop_back();
}

void TUndo::DropOldestBlock(int Blocks)
{
    int headers = 0;
    int32_t second = -1;
    for (size_t i = 0; i < FActList.size(); ++i) {
        if (FActList[i]->ActType != atHeader)
            continue;
        if (++headers == 2)
            second = static_cast<int32_t>(i);
    }
    if (headers > Blocks && second > 0) {
        // The whole oldest block goes, newest act first, with what it owns.
        for (int32_t i = second - 1; i >= 0; --i)
            FActList.erase(FActList.begin() + i);
        // The state after that block is the new start; states before it
        // are gone.
        FSavedPos = FSavedPos >= second - 1 ? FSavedPos - second : Unreachable;
        FActPos -= second;
        FStartPos -= second;
    }
}

void TUndo::LimitBlocks()
{
    // A checked block counts once it is known to stay.
    if (!FChecked)
        DropOldestBlock(MaxBlocks - 1);
    FStartPos = FActPos;
    FActPos = static_cast<int32_t>(FActList.size()) - 1;
    FillUndo();
    FillRedo();
}

void TUndo::NewBlock(const std::string& text)
{
    // An edit's waiting check is given up: its step stays. One that has
    // changed nothing Save writes so far (a vertex picked up, not yet put
    // down, and a value typed in Properties meanwhile) is no step of its
    // own: the new step takes its acts in, so that it gives back whatever
    // the edit, still under way, changes of them yet.
    if (FChecked && FChecked->EditId != 0) {
        const std::unique_ptr<TChecked> edit = std::move(FChecked);
        if (!FStartedBlock && NewestBlockId() == edit->EditId && Project && Project->SavedBlocks() == edit->Before)
            for (int32_t i = FActPos; i >= 0; --i)
                if (TAct& act = *FActList[static_cast<size_t>(i)]; act.ActType == atHeader) {
                    act.Text = text;
                    act.Id = ++FLastBlockId;
                    FStartPos = i;
                    FStartedBlock = true;
                    return;
                }
    }
    DeleteRedoRecord();
    LimitBlocks();
    auto header = std::make_unique<TAct>();
    header->ActType = atHeader;
    header->Text = text;
    header->Id = ++FLastBlockId;
    FActList.push_back(std::move(header));
    FActPos = FStartPos = static_cast<int32_t>(FActList.size()) - 1;
    FStartedBlock = true;
}

void TUndo::TakeRedoAside(std::vector<std::unique_ptr<TAct>>& Into, int32_t& SavedPos)
{
    for (size_t i = static_cast<size_t>(FActPos + 1); i < FActList.size(); ++i)
        Into.push_back(std::move(FActList[i]));
    FActList.resize(static_cast<size_t>(FActPos + 1));
    SavedPos = FSavedPos;
    if (FSavedPos > FActPos)
        FSavedPos = Unreachable;
}

void TUndo::NewCheckedBlock(const std::string& text, bool Quiet)
{
    if (!Project || FStartedBlock) {
        NewBlock(text);
        return;
    }
    auto checked = std::make_unique<TChecked>();
    checked->Before = Project->SavedBlocks();
    checked->Caption = text;
    checked->Quiet = Quiet;
    // The redo records wait aside until the block knows whether it stays.
    TakeRedoAside(checked->AsideRedo, checked->AsideSavedPos);
    FChecked = std::move(checked);
    NewBlock(text);
}

void TUndo::NewEditBlock(const std::string& text)
{
    NewCheckedBlock(text, true);
    if (FChecked)
        FChecked->Edit = true;
}

bool TUndo::EndEditBlock()
{
    if (!FChecked || FStartedBlock || FChecked->EditId == 0)
        return NewestBlockId() != 0;
    if (NewestBlockId() != FChecked->EditId || !ReopenLastBlock()) {
        FChecked.reset();
        return true;
    }
    return BlockDone();
}

void TUndo::KeepEditBlock()
{
    if (!FChecked || FStartedBlock || FChecked->EditId == 0)
        return;
    FChecked.reset();
    DropOldestBlock(MaxBlocks);
}

void TUndo::DropUnchangedBlock()
{
    std::unique_ptr<TChecked> checked = std::move(FChecked);
    // Newest act first, each with what it owns: nothing of it is in the
    // project's saved state.
    DropFrom(FStartPos);
    FActPos = static_cast<int32_t>(FActList.size()) - 1;
    for (auto& act : checked->AsideRedo)
        FActList.push_back(std::move(act));
    FSavedPos = checked->AsideSavedPos;
    FStartedBlock = false;
    FillUndo();
    FillRedo();
    if (!checked->Quiet)
        ShowMessageBox(TranslateTextFmt("%s: δεν άλλαξε τίποτα.", {checked->Caption}), TMsgKind::Information);
}

void TUndo::AddAction(int32_t actType, TCloneable* obj)
{
    if (!obj)
        return;
    if (TCloneable* companion = obj->UndoCompanion(actType))
        AddAction(actType, companion);

    TCloneable* target = obj;
    TCloneable* requested = nullptr;
    if (!obj->Undoable()) {
        if (obj->Owner && obj->Owner->Undoable()) {
            // Recorded as a change of the owner, whose whole state is kept.
            requested = actType == atDeleted ? obj : nullptr;
            actType = atModified;
            target = obj->Owner;
            // The owner's change takes along what goes with it (a road's
            // profile and sections).
            if (TCloneable* companion = target->UndoCompanion(atModified))
                AddAction(atModified, companion);
        } else {
            if (actType == atDeleted) {
                ItemsLeave(Project);
                obj->DeleteItem();
            }
            return;
        }
    }

    auto act = std::make_unique<TAct>();
    act->ActType = actType;
    act->Text = "Undo";
    act->After = target;
    switch (actType) {
    case atDeleted:
        TakeOut(*act, Project);
        break;
    case atModified:
        act->Before = target->CloneObject(nullptr);
        if (requested) {
            TUndoClient* client = dynamic_cast<TUndoClient*>(target);
            if (!client)
                client = NearestUndoClient(target);
            if (client) {
                ItemsLeave(Project);
                act->Removed = client->ExtractItem(requested);
            }
        }
        break;
    default:
        break;
    }
    FActList.push_back(std::move(act));
    FActPos = static_cast<int32_t>(FActList.size()) - 1;
    if (actType == atModified)
        target->RecordedBeforeEdit(*this);
}

void TUndo::AddModified(TCloneable* obj, std::unique_ptr<TCloneable> before)
{
    if (!obj || !before)
        return;
    auto act = std::make_unique<TAct>();
    act->ActType = atModified;
    act->Text = "Undo";
    act->After = obj;
    act->Before = std::move(before);
    FActList.push_back(std::move(act));
    FActPos = static_cast<int32_t>(FActList.size()) - 1;
    obj->RecordedBeforeEdit(*this);
}

void TUndo::AddModifiedStep(const std::string& Caption, TCloneable* obj, std::unique_ptr<TCloneable> before)
{
    if (!obj || !before)
        return;
    const bool own = !FStartedBlock;
    if (own)
        NewBlock(Caption);
    AddModified(obj, std::move(before));
    if (own)
        BlockDone();
}

bool TUndo::ReopenLastBlock()
{
    if (FStartedBlock || FActPos != static_cast<int32_t>(FActList.size()) - 1)
        return false;
    for (int32_t i = FActPos; i >= 0; --i)
        if (FActList[static_cast<size_t>(i)]->ActType == atHeader) {
            FStartPos = i;
            FStartedBlock = true;
            return true;
        }
    return false;
}

uint64_t TUndo::NewestBlockId() const
{
    if (FActPos != static_cast<int32_t>(FActList.size()) - 1)
        return 0;
    for (int32_t i = FActPos; i >= 0; --i)
        if (FActList[static_cast<size_t>(i)]->ActType == atHeader)
            return FActList[static_cast<size_t>(i)]->Id;
    return 0;
}

bool TUndo::BlockDone()
{
    bool waits = false;
    if (FChecked && FStartedBlock && FChecked->Edit && FChecked->EditId == 0 && FStartPos >= 0) {
        // An edit's block closes as the edit begins; its check waits.
        FChecked->EditId = FActList[static_cast<size_t>(FStartPos)]->Id;
        waits = true;
    } else if (FChecked && FStartedBlock) {
        if (Project && Project->SavedBlocks() == FChecked->Before) {
            DropUnchangedBlock();
            return false;
        }
        // The block stays: the redo records put aside are given up, and the
        // oldest block goes when the history is full.
        FChecked.reset();
        DropOldestBlock(MaxBlocks);
    }
    if (!waits)
        FChecked.reset();
    if (FActPos == FStartPos && FActPos >= 0 && FActPos == static_cast<int32_t>(FActList.size()) - 1) {
        if (waits) {
            // An edit's block that recorded nothing: no step, the redo
            // records back.
            DropUnchangedBlock();
            return false;
        }
        // The open block holds nothing but its header: it leaves nothing.
        FActList.pop_back();
        if (FSavedPos == FActPos)
            FSavedPos = FActPos - 1;
        FActPos = static_cast<int32_t>(FActList.size()) - 1;
        FillUndo();
        FillRedo();
        FStartedBlock = false;
        return false;
    }
    FillUndo();
    FillRedo();
    FStartedBlock = false;
    if (Project)
        Project->HistoryStepped();
    return true;
}

void TUndo::Swap(TAct& act)
{
    if (!act.After || !act.Before)
        return;
    ItemsLeave(Project);
    std::unique_ptr<TCloneable> current = act.After->CloneObject(nullptr);
    act.Before->CloneObject(*act.After);
    if (current)
        act.Before = std::move(current);
}

bool TUndo::UndoAction()
{
    bool result = false;
    while (FActPos >= 0) {
        TAct& act = *FActList[static_cast<size_t>(FActPos)];
        --FActPos;
        result = true;
        if (act.ActType == atHeader) {
            FSteppedId = act.Id;
            FSteppedUndo = true;
            break;
        }
        switch (act.ActType) {
        case atCreated: TakeOut(act, Project, true); break;
        case atDeleted: Restore(act); break;
        case atModified: Swap(act); break;
        default: break;
        }
    }
    if (result)
        BlockDone();
    return result;
}

bool TUndo::RedoAction()
{
    const auto last = static_cast<int32_t>(FActList.size()) - 1;
    if (FActPos < last)
        ++FActPos;
    bool result = false;
    while (FActPos < last) {
        TAct& act = *FActList[static_cast<size_t>(FActPos + 1)];
        result = true;
        if (act.ActType == atHeader)
            break;
        if (const TAct& header = *FActList[static_cast<size_t>(FActPos)]; header.ActType == atHeader) {
            FSteppedId = header.Id;
            FSteppedUndo = false;
        }
        switch (act.ActType) {
        case atCreated: Restore(act); break;
        case atDeleted: TakeOut(act, Project); break;
        case atModified: Swap(act); break;
        default: break;
        }
        ++FActPos;
    }
    if (result)
        BlockDone();
    return result;
}

std::vector<TCloneable*> TUndo::SteppedObjects() const
{
    std::vector<TCloneable*> objects;
    const auto header = std::find_if(FActList.begin(), FActList.end(), [this](const auto& a) {
        return FSteppedId != 0 && a->ActType == atHeader && a->Id == FSteppedId;
    });
    if (header == FActList.end())
        return objects;
    for (auto it = header + 1; it != FActList.end() && (*it)->ActType != atHeader; ++it) {
        const TAct& act = **it;
        // An undone creation and a redone deletion took theirs out.
        const int32_t gone = FSteppedUndo ? atCreated : atDeleted;
        if (act.After && act.ActType != gone && !act.Owned)
            objects.push_back(act.After);
    }
    return objects;
}

bool TUndo::TakeBackOpenBlock(bool RefillMenus)
{
    // A refused command says why itself: a checked block goes silently.
    if (FChecked)
        FChecked->Quiet = true;
    BlockDone();
    // A block that left no step (it held nothing, or a checked block that
    // changed nothing) is gone already; the newest step is someone else's.
    const bool recorded = FActPos >= 0 && FActPos >= FStartPos;
    if (recorded) {
        UndoAction();
        DeleteRedoRecord();
    }
    if (RefillMenus) {
        FillUndo();
        FillRedo();
    }
    return recorded;
}

void TUndo::DeleteRedoRecord()
{
    DropFrom(FActPos + 1);
    // The saved state lay among the dropped acts: no redo reaches it now.
    if (FSavedPos > FActPos)
        FSavedPos = Unreachable;
    FActPos = static_cast<int32_t>(FActList.size()) - 1;
}

namespace {

uint64_t NewestDoneBlock(const std::vector<std::unique_ptr<TAct>>& Acts, int32_t ActPos)
{
    for (int32_t i = ActPos; i >= 0; --i)
        if (Acts[static_cast<size_t>(i)]->ActType == atHeader)
            return Acts[static_cast<size_t>(i)]->Id;
    return 0;
}

}  // namespace

void TUndo::PutRedoAside()
{
    auto aside = std::make_unique<TAside>();
    TakeRedoAside(aside->Redo, aside->SavedPos);
    aside->Length = FActList.size();
    aside->NewestDone = NewestDoneBlock(FActList, FActPos);
    FAside = std::move(aside);
}

void TUndo::GiveBackRedo()
{
    std::unique_ptr<TAside> aside = std::move(FAside);
    if (!aside || FStartedBlock || FActList.size() != aside->Length ||
        FActPos != static_cast<int32_t>(FActList.size()) - 1 || NewestDoneBlock(FActList, FActPos) != aside->NewestDone)
        return;
    for (auto& act : aside->Redo)
        FActList.push_back(std::move(act));
    // The saved state lay among them: Redo reaches it again.
    if (aside->SavedPos > FActPos && FSavedPos == Unreachable)
        FSavedPos = aside->SavedPos;
    FillUndo();
    FillRedo();
}

bool TUndo::DropUnchangedStep()
{
    if (FStartedBlock || FActPos < 0 || FActPos != static_cast<int32_t>(FActList.size()) - 1)
        return false;
    int32_t header = FActPos;
    while (header >= 0 && FActList[static_cast<size_t>(header)]->ActType != atHeader)
        --header;
    if (header < 0)
        return false;
    DropFrom(header);
    FActPos = static_cast<int32_t>(FActList.size()) - 1;
    // Saved after the step, the file holds what the history holds now.
    if (FSavedPos > FActPos)
        FSavedPos = FActPos;
    GiveBackRedo();
    FillUndo();
    FillRedo();
    return true;
}

void TUndo::ForgetObject(const TCloneable* Obj)
{
    if (!Obj)
        return;
    const auto names = [Obj](const TAct& a) { return a.ActType != atHeader && a.After == Obj && !a.Owned; };
    if (std::none_of(FActList.begin(), FActList.end(), [&](const auto& a) { return names(*a); }))
        return;
    // The positions past an act taken out move back by one.
    const auto removeAt = [this](int32_t i) {
        FActList.erase(FActList.begin() + i);
        for (int32_t* pos : {&FActPos, &FSavedPos, &FStartPos})
            if (*pos >= i)
                --*pos;
    };
    for (int32_t i = static_cast<int32_t>(FActList.size()) - 1; i >= 0; --i) {
        if (!names(*FActList[static_cast<size_t>(i)]))
            continue;
        removeAt(i);
        // Its step's header goes when nothing else is left under it (the
        // open block keeps its own).
        int32_t header = i - 1;
        while (header >= 0 && FActList[static_cast<size_t>(header)]->ActType != atHeader)
            --header;
        const bool empty = header >= 0 && (header + 1 == static_cast<int32_t>(FActList.size()) ||
                                           FActList[static_cast<size_t>(header + 1)]->ActType == atHeader);
        const bool open = FStartedBlock && header == FStartPos;
        if (empty && !open) {
            removeAt(header);
            i = header;
        }
    }
    FillUndo();
    FillRedo();
}

void TUndo::Reset()
{
    FChecked.reset();
    FAside.reset();
    DropFrom(0);
    FActPos = FSavedPos = -1;
    FillUndo();
    FillRedo();
}

std::vector<std::string> TUndo::UndoCaptions() const
{
    std::vector<std::string> captions;
    for (int32_t i = FActPos; i >= 0 && captions.size() < MaxMenuEntries; --i)
        if (FActList[static_cast<size_t>(i)]->ActType == atHeader)
            captions.push_back(FActList[static_cast<size_t>(i)]->Text);
    return captions;
}

std::vector<std::string> TUndo::RedoCaptions() const
{
    std::vector<std::string> captions;
    for (size_t i = static_cast<size_t>(FActPos + 1); i < FActList.size() && captions.size() < MaxMenuEntries; ++i)
        if (FActList[i]->ActType == atHeader)
            captions.push_back(FActList[i]->Text);
    return captions;
}

void TUndo::FillUndo()
{
    if (IProjectWindow* window = MainForm())
        window->ShowUndoEntries(UndoCaptions());
}

void TUndo::FillRedo()
{
    if (IProjectWindow* window = MainForm())
        window->ShowRedoEntries(RedoCaptions());
}

}  // namespace vialtro
