#include "sections/sec_messages.h"

#include "core/translate.h"
#include "platform/atomic_file.h"

#include <algorithm>
#include <utility>

namespace vialtro {

TSecErrorList::~TSecErrorList()
{
    if (myTreeView)
        myTreeView->ClearNodes();
}

const TSecError* TSecErrorList::Item(int32_t i) const
{
    return i < 0 || i >= Count() ? nullptr : List[static_cast<size_t>(i)].get();
}

void TSecErrorList::AddMsg(SecMsgKind akind, TSecMsgOwner* AOwner, const std::string& aMess, const void* aData1,
                           int32_t aItem1)
{
    if (!_Echo)
        return;
    Append(akind, TSecMsg{aMess, AOwner, aData1, aItem1});
}

void TSecErrorList::AddMsg(SecMsgKind akind, const TSecMsg& aMsg)
{
    if (!_Echo || akind == secAll)
        return;
    Append(akind, aMsg);
}

void TSecErrorList::Append(SecMsgKind akind, TSecMsg msg)
{
    if (msg.Owner)
        if (TSecMsgOwner* typical = msg.Owner->EditingTypical())
            msg.Owner = typical;
    const char* prefix = akind == secWarning ? "[Προειδοποίηση]" : akind == secError ? "[Λάθος]" : "[Πληροφορία]";
    std::string text = TranslateText(prefix) + " ";
    if (msg.Owner && msg.Owner->IsSectionMsgOwner())
        text += TranslateTextFmt("Διατομή %s: %s#CSEC#", {msg.Owner->MsgOwnerName(), msg.Mess});
    else if (msg.Owner)
        text += TranslateTextFmt("Τυπική %s: %s", {msg.Owner->MsgOwnerName(), msg.Mess});
    else
        text += msg.Mess;
    std::string said = std::exchange(msg.Mess, std::move(text));
    auto e = std::make_unique<TSecError>();
    e->Kind = akind;
    e->Said = std::move(said);
    e->Msg = std::move(msg);
    TSecError* added = e.get();
    List.push_back(std::move(e));
    if (myTreeView) {
        myTreeView->AddNode(added->Msg.Mess, added);
        myTreeView->Refresh();
        if (akind == secError)
            myTreeView->ShowDock();
    }
}

void TSecErrorList::Erase(const TSecError* e)
{
    List.erase(std::find_if(List.begin(), List.end(), [e](const auto& p) { return p.get() == e; }));
}

void TSecErrorList::DeleteMsg(const TSecError* e)
{
    const auto it = std::find_if(List.begin(), List.end(), [e](const auto& p) { return p.get() == e; });
    if (it == List.end())
        return;
    if (myTreeView)
        myTreeView->DeleteNode(it->get());
    List.erase(it);
}

void TSecErrorList::ClearMsgs(SecMsgKind akind)
{
    if (akind == secAll) {
        if (myTreeView)
            myTreeView->ClearNodes();
        List.clear();
        return;
    }
    if (myTreeView) {
        for (TSecError* e : myTreeView->Nodes())
            if (e->Kind == akind) {
                myTreeView->DeleteNode(e);
                Erase(e);
            }
        return;
    }
    for (size_t i = List.size(); i-- > 0;)
        if (List[i]->Kind == akind)
            List.erase(List.begin() + static_cast<std::ptrdiff_t>(i));
}

void TSecErrorList::TakeAll(TSecErrorList& other)
{
    if (&other == this)
        return;
    bool error = false;
    for (auto& e : other.List) {
        TSecError* added = e.get();
        error = error || added->Kind == secError;
        List.push_back(std::move(e));
        if (myTreeView)
            myTreeView->AddNode(added->Msg.Mess, added);
    }
    other.List.clear();
    if (other.myTreeView)
        other.myTreeView->ClearNodes();
    if (myTreeView) {
        myTreeView->Refresh();
        if (error)
            myTreeView->ShowDock();
    }
}

void TSecErrorList::ClearMsgs(const TSecMsgOwner* aDia)
{
    if (!aDia)
        return;
    if (myTreeView) {
        const TSecMsgOwner* about = aDia->EditingTypical() ? aDia->EditingTypical() : aDia;
        for (TSecError* e : myTreeView->Nodes())
            if (e->Msg.Owner == about) {
                myTreeView->DeleteNode(e);
                Erase(e);
            }
        return;
    }
    std::erase_if(List, [aDia](const auto& e) { return e->Msg.Owner == aDia; });
}

bool TSecErrorList::PrintMsgs(SecMsgKind akind, const std::filesystem::path& fileName) const
{
    if (!myTreeView)
        return true;
    std::string text;
    for (const TSecError* e : myTreeView->Nodes())
        if (akind == secAll || e->Kind == akind)
            text += e->Msg.Mess + "\n";
    return !platform::WriteFileAtomically(fileName, text);
}

}  // namespace vialtro
