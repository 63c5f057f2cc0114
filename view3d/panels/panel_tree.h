/*
 * Builds panel pages from two kinds of content: a tree of nodes held by value and pointer, and a
 * list of text lines read by a small parser. A tree page owns its root, each node owns its
 * children, and the page also keeps a flat list of plain pointers to the nodes on display. Sizes,
 * styles and positions are stored in the nodes, columns and buttons themselves, so layout, drawing
 * and picking share that state. A concrete page supplies Update to refresh its value texts. The
 * memo's parser methods share one string and one cursor instead of passing them along.
 */
#pragma once
// The pages of the in-view panels: the property tree (nodes of one text or
// a name and a value; labels, properties that run a handler when clicked,
// and links that open another page) and the memo (lines of text with
// inline colour and style commands), with the tool-bar buttons that work on
// a tree page.
#include "view3d/panels/debug_panel.h"

#include <functional>

namespace vialtro::panels3d {

// Declared ahead because the handler type, the columns and the button need node pointers before
// the node class is complete.
class TDebugPanelTree;
class TDebugPanelTreeNode;

enum TDebugPanelTreeNodeTag : uint8_t { ntText, ntProperty, ntControl };

using TDebugPanelTreeNodePropertyProc = std::function<void(TDebugPanelTreeNode* Sender)>;

// Both members start empty. Calling an empty std::function throws std::bad_function_call, so test
// AsProperty before running it.
struct TDebugPanelTreeNodeOnClick {
    TDebugPanelTreeNodePropertyProc AsProperty;
    TDebugPanelMainControlClass AsControl = nullptr;
};

struct TDebugPanelTreeNodeColumn {
    TDebugPanelTreeNode* Parent = nullptr;
    TDebugPanelNodeStyleSet StyleSet;
    vcTVector2i Position{}, Size{}, MinSize{};
    TDebugPanelAlignment Alignment = paLeft;  // left, centred, right
    std::string Text;

    vcTVector2i ClientToScreen(vcTVector2i P) const;
    void GetSize();
    void Render(bool Software);
};

class TDebugPanelTreeNodeButton {
public:
    TDebugPanelTreeNode* Parent = nullptr;
    vcTVector2i Position{}, Size{};
    bool Enabled = true;
    bool Hot = false, HotStored = false;
    TDebugPanelButtonColors Colors;
    // Separate from the node's own Expanded: setting one does not change the other.
    bool Expanded = true;

    void Render(const TRectangle& Rect, bool Software);
};

class TDebugPanelTreeNode {
public:
    explicit TDebugPanelTreeNode(TDebugPanelTree* AParent);
    // Columns, buttons and child nodes can point back to a node, so it must stay at one address.
    // Deleting the copy operations also leaves the class without move operations.
    TDebugPanelTreeNode(const TDebugPanelTreeNode&) = delete;
    TDebugPanelTreeNode& operator=(const TDebugPanelTreeNode&) = delete;

    TDebugPanelTree* Parent;
    TDebugPanelTreeNodeTag Tag = ntText;
    int32_t Level = -1;
    bool Enabled = true;
    bool Hot = false, HotStored = false;
    bool Active = true;
    bool Expanded = true;
    bool ShowButton = true;
    vcTVector2i Position{}, Size{};
    // Room for two columns, indexes 0 and 1; operator[] does not check the range. A new node
    // starts with ColumnCount 1.
    std::array<TDebugPanelTreeNodeColumn, 2> Columns{};
    int32_t ColumnCount = 1;
    TDebugPanelTreeNodeOnClick OnClick;
    TDebugPanelTreeNodeButton Button;
    // Owns the children. When the vector grows it moves the pointers, not the nodes, so a node
    // pointer obtained earlier survives the adding of siblings. NodeCount is a separate number
    // that the vector does not update.
    std::vector<std::unique_ptr<TDebugPanelTreeNode>> Nodes;
    int32_t NodeCount = 0;
    bool HitButton = false;

    TDebugPanelTreeNode* NewNode();
    TDebugPanelTreeNode* NewNode(const std::string& Text, TDebugPanelAlignment Alignment = paLeft);
    // NewPair("Name") selects this overload and gives no value text; a second string selects the
    // next one.
    TDebugPanelTreeNode* NewPair(const std::string& Text, TDebugPanelAlignment Alignment1 = paLeft,
                                 TDebugPanelAlignment Alignment2 = paLeft);
    TDebugPanelTreeNode* NewPair(const std::string& Text1, const std::string& Text2);
    TDebugPanelTreeNode* NewPair(const std::string& Text1, TDebugPanelAlignment Alignment1, const std::string& Text2,
                                 TDebugPanelAlignment Alignment2);
    TDebugPanelTreeNode* SetOnClick(TDebugPanelTreeNodePropertyProc AsProperty);
    // The argument's type picks the overload: a lambda taking a node goes to the property form, a
    // page class such as &TDebugPanelInput::Class to this one.
    TDebugPanelTreeNode* SetOnClick(TDebugPanelMainControlClass AsControl);

    void SetBoolean(bool Value, int32_t Index = 1);
    void SetInteger(int64_t Value, int32_t Index = 1);
    void SetReal(double Value, int32_t Index = 1);
    // Precision must come with Digits: in SetReal(V, 3) the 3 is Index, while in SetReal(V, 3, 2)
    // it is Precision and Index stays 1.
    void SetReal(double Value, int32_t Precision, int32_t Digits, int32_t Index = 1);
    void SetString(const std::string& Value, int32_t Index = 1);

    vcTVector2i ClientToScreen(vcTVector2i P) const;
    vcTVector2i ScreenToClient(vcTVector2i P) const;
    void GetHeight();
    void GetActiveNodes();
    void Expand();
    void Collapse();
    // Returns a reference, whereas GetStyleSet returns a temporary. Pass a set that outlives the
    // use of the result, such as a column's StyleSet.
    const TDebugPanelNodeStyle& GetStyle(const TDebugPanelNodeStyleSet& StyleSet) const;
    TDebugPanelNodeStyleSet GetStyleSet(int32_t Role) const;  // 0 single, 1 left, 2 right
    void GetStyleSets();
    void RenderIndentation(bool Software);
    void Render(const TRectangle& Rect, bool Software);
    void DoPicking(vcTVector2i P);
    bool ShowsButton() const;
};

struct TDebugPanelTreeStyles {
    TDebugPanelNodeStyleSet AsText, AsProperty, AsTree;
};

// The three variants correspond to roles 0, 1 and 2 of GetStyleSet.
struct TDebugPanelTreeCompositeStyles {
    TDebugPanelTreeStyles Single, Left, Right;
};

struct TDebugPanelTreeSettings {
    TDebugPanelTreeCompositeStyles LeafStyle;
    std::array<TDebugPanelTreeCompositeStyles, 4> NodeStyles{};
    int32_t IndentSize = 0;
    vcTVector2i ButtonSize{};
    int32_t ButtonHeader = 0;
    bool ShowButtons = false;
    int32_t ColumnLengthStep = 1;
    TDebugPanelMainControlClass RootClass = nullptr;
};

class TDebugPanelTree : public TDebugPanelMainControl {
public:
    explicit TDebugPanelTree(TDebugPanel* AParent);

    TDebugPanelTreeSettings Settings;
    bool ButtonsVisible = true;
    int32_t PositionSplit = 0;
    std::unique_ptr<TDebugPanelTreeNode> Root;
    // Does not own the nodes; Root does, directly or through its descendants. Destroying a node
    // leaves its entry here, and HitNode if it points there, dangling.
    std::vector<TDebugPanelTreeNode*> Nodes;  // listed, in display order
    int32_t NodeCount = 0;
    TDebugPanelTreeNode* HitNode = nullptr;

    // Adds at the top level. Root is dereferenced unchecked, so it must exist before a page adds
    // nodes.
    TDebugPanelTreeNode* NewNode(const std::string& Text, TDebugPanelAlignment Alignment = paLeft)
    {
        return Root->NewNode(Text, Alignment);
    }
    TDebugPanelTreeNode* NewPair(const std::string& Text1, const std::string& Text2)
    {
        return Root->NewPair(Text1, Text2);
    }

    // The page's refresh of its value texts, before every layout.
    virtual void Update() = 0;
    TDebugPanelMainControlClass RootClass() const override { return Settings.RootClass; }
    // Needs both flags: with the defaults, ShowButtons false and ButtonsVisible true, the result
    // is false.
    bool ButtonsShown() const { return Settings.ShowButtons && ButtonsVisible; }

    void AddNodes(TDebugPanelTreeNode& Node);
    void GetNodes();
    void GetStyleSets();
    void GetColumnSizes();
    void GetHeight();
    void GetColumnPositions();
    void GetAlignmentPositions();
    void GetButtons();
    void Expand();
    void Collapse();
    void AdjustSize() override;
    void Compose() override;
    void Render(const TRectangle& Rect, bool Software) override;
    void ClearHotFlags() override;
    bool HotFlagsChanged() const override;
    void DoPicking(int32_t X, int32_t Y) override;
};

class TDebugPanelMemo : public TDebugPanelMainControl {
public:
    explicit TDebugPanelMemo(TDebugPanel* AParent);

    TDebugPanelTextStyle DefaultTextStyle;
    vcTColor4 DefaultTextColor{};
    TDebugPanelColors Colors;  // Brush: the background
    std::vector<TDebugPanelTextStyle> TextStyles;
    std::vector<std::string> Lines;
    std::string TextString;
    // One more than the std::string position: in "ab", 1 and 2 stand for positions 0 and 1, and 3
    // is past the end.
    int32_t TextIndex = 1;  // of the next character, from 1

    void GetSize();
    void Compose() override { GetSize(); }
    void Render(const TRectangle& Rect, bool Software) override;

    // One line from the pen at (X, Y) in content coordinates; a bad
    // command raises EVialtroError after the text before it is drawn.
    void ParseText(double& X, double Y, const std::string& Text, bool Software);
    // Being const, this and the two Is tests leave TextIndex where it is; the Match overloads are
    // not const.
    char LookAhead(int32_t K) const;
    void Match(char Character);
    void Match();
    bool IsDecimal() const;
    bool IsHexadecimal() const;
    int32_t ParseInteger();
    vcTColor4 ParseColor();

private:
    // X is a reference, so the pen position can carry over from one run to the next; Y is a copy,
    // so the caller's line position stays put.
    void RenderText(double& X, double Y, const std::string& Run, const TDebugPanelTextStyle& Style,
                    const vcTColor4& Color, bool Software);
};

// Tool-bar buttons that work on the panel's tree page.
class TDebugPanelToolBarButtonRoot : public TDebugPanelToolBarButton {
public:
    // The four button classes add no fields, so state that must outlast a call lives elsewhere, as
    // ButtonsVisible does in the page and Expanded in the nodes.
    explicit TDebugPanelToolBarButtonRoot(TDebugPanelToolBar* AParent);
    void Update() override;
    void OnClick() override;
};
class TDebugPanelToolBarButtonToggleButtons : public TDebugPanelToolBarButton {
public:
    explicit TDebugPanelToolBarButtonToggleButtons(TDebugPanelToolBar* AParent);
    void Update() override;
    void OnClick() override;
};
class TDebugPanelToolBarButtonExpand : public TDebugPanelToolBarButton {
public:
    explicit TDebugPanelToolBarButtonExpand(TDebugPanelToolBar* AParent);
    void Update() override;
    void OnClick() override;
};
class TDebugPanelToolBarButtonCollapse : public TDebugPanelToolBarButton {
public:
    explicit TDebugPanelToolBarButtonCollapse(TDebugPanelToolBar* AParent);
    void Update() override;
    void OnClick() override;
};

}  // namespace vialtro::panels3d
