#pragma once
// The message list of a cross-section set, shared by its sections and its
// typical-section editing section: the computations, batch operations and
// imports put their information, warnings and errors in it, and the
// section window shows them in a tree view attached to it. Recording can be
// switched off around computations whose messages are not wanted, with one
// saved value of the switch.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {

enum SecMsgKind : int32_t { secInfo = 0, secWarning = 1, secError = 2, secAll = 3 };

// What a message is about: a section or a typical section.
class TSecMsgOwner {
public:
    virtual ~TSecMsgOwner() = default;
    // True for a section, false for a typical section.
    virtual bool IsSectionMsgOwner() const = 0;
    virtual std::string MsgOwnerName() const = 0;
    // For the typical-section editing section (a section of id -1): its
    // typical section, which its messages are recorded under; nullptr for
    // any other owner.
    virtual TSecMsgOwner* EditingTypical() const { return nullptr; }
};

struct TSecMsg {
    std::string Mess;
    TSecMsgOwner* Owner = nullptr;
    const void* Data1 = nullptr;
    int32_t Item1 = -1;
};

class TSecError {
public:
    SecMsgKind Kind = secInfo;
    TSecMsg Msg;  // after it is added, Mess holds the text shown
    // The text as it was said, without its kind and its owner's name.
    std::string Said;
};

// The tree view that shows the messages, one top-level node each; the
// section window implements it.
class TSecMsgTreeView {
public:
    virtual ~TSecMsgTreeView() = default;
    virtual void AddNode(const std::string& text, TSecError* data) = 0;
    virtual void DeleteNode(TSecError* data) = 0;
    virtual void ClearNodes() = 0;
    virtual void Refresh() = 0;
    // Brings the window holding the view to the front.
    virtual void ShowDock() = 0;
    // The messages of the nodes in view order.
    virtual std::vector<TSecError*> Nodes() const = 0;
};

class TSecErrorList {
public:
    TSecErrorList() = default;
    ~TSecErrorList();
    TSecErrorList(const TSecErrorList&) = delete;
    TSecErrorList& operator=(const TSecErrorList&) = delete;

    void AddMsg(SecMsgKind akind, TSecMsgOwner* AOwner, const std::string& aMess, const void* aData1 = nullptr,
                int32_t aItem1 = -1);
    // Dropped also for kind secAll.
    void AddMsg(SecMsgKind akind, const TSecMsg& aMsg);
    // The messages of one kind, or all with secAll, from the list and the
    // view.
    void ClearMsgs(SecMsgKind akind);
    // The messages about a section (for the editing section, with a view,
    // those about its typical section).
    void ClearMsgs(const TSecMsgOwner* aDia);
    // One message, from the list and the view; nothing for one not held.
    void DeleteMsg(const TSecError* e);
    // The texts of the view's nodes of one kind (or all) to a UTF-8 file,
    // one a line, replacing it whole or not at all; nothing without a view.
    // False when the file could not be written.
    bool PrintMsgs(SecMsgKind akind, const std::filesystem::path& fileName) const;

    // Every message of other appended as it stands, in its order (and put
    // in the view); other is left empty.
    void TakeAll(TSecErrorList& other);

    void EchoOff() { _Echo = false; }
    void EchoOn() { _Echo = true; }
    bool Echo() const { return _Echo; }
    // One saved value, not a stack.
    void PushEcho() { _oldEcho = _Echo; }
    void PopEcho() { _Echo = _oldEcho; }

    void AttachTreeView(TSecMsgTreeView* view) { myTreeView = view; }
    TSecMsgTreeView* TreeView() const { return myTreeView; }

    int32_t Count() const { return static_cast<int32_t>(List.size()); }
    const TSecError* Item(int32_t i) const;

private:
    void Append(SecMsgKind akind, TSecMsg msg);
    void Erase(const TSecError* e);

    bool _oldEcho = true;
    bool _Echo = true;
    std::vector<std::unique_ptr<TSecError>> List;
    TSecMsgTreeView* myTreeView = nullptr;
};

}  // namespace vialtro
