#pragma once
// The editors that hand their value over to a dialog: a drawing clothoid's
// parameters, a road vertex's curve kind, an owner's own dialog, a
// culvert's real dimensions, the terrain grid's "more" column and a
// drawing image's file; and the point-list editor of lines and section
// items. Their windows are registered by the layers above
// (typed_editor_services.h and the owners' interfaces below).
#include "properties/value_kinds.h"

#include <string>

namespace vialtro {

class TDrawingKloth;

// " R1 = <v> R2 = <v> L1 = <v> L2 = <v>": each value with 3 decimals, or
// the translation of "Άπειρο" from 1e100 on.
std::string KlothSummaryText(const TDrawingKloth& item);
// The text of a vertex curve kind; empty for 0, 11, 25 and unknown codes.
std::string KoryfiKindText(int32_t korType);

class TKlothProperty : public TStringProperty {
public:
    std::string GetClassIdentifier() const override { return "TKlothProperty"; }
    TEditorAttributes GetAttributes() const override { return paEditDialog | paReadOnly; }
    bool SetValue(int idx, const std::string& s) override { return true; }
    bool Edit() override;
    std::string GetStringValue(int idx) override;
};

// A road vertex as its curve-kind editor sees it; the road model
// implements it on its vertices.
class IRoadVertexDialogOwner {
public:
    virtual ~IRoadVertexDialogOwner() = default;
    virtual int32_t KorType() const = 0;
    // Fills the shared vertex dialog from the vertex and shows it modeless.
    virtual void ShowVertexDialog() = 0;
};

class TKoryfiProperty : public TStringProperty {
public:
    std::string GetClassIdentifier() const override { return "TKoryfiProperty"; }
    TEditorAttributes GetAttributes() const override { return paEditDialog | paReadOnly; }
    bool SetValue(int idx, const std::string& s) override { return true; }
    bool Edit() override;
    std::string GetStringValue(int idx) override;
};

// Edit hands an empty text to the registered setter, where the owner opens
// its own dialog.
class TDialogProperty : public TStringProperty {
public:
    std::string GetClassIdentifier() const override { return "TDialogProperty"; }
    TEditorAttributes GetAttributes() const override { return paEditDialog | paReadOnly; }
    bool SetValue(int idx, const std::string& s) override { return true; }
    bool Edit() override;
};

// A real whose setter opens the owner's dialog (a culvert's section):
// writing any text calls the setter with 0 and reports false.
class TRealDialogProperty : public TRealProperty {
public:
    std::string GetClassIdentifier() const override { return "TRealDialogProperty"; }
    TEditorAttributes GetAttributes() const override { return paEditDialog | paReadOnly; }
    bool SetValue(int idx, const std::string& s) override;
    bool Edit() override { return true; }
};

class TGroundProperty : public TStringProperty {
public:
    std::string GetClassIdentifier() const override { return "TGroundProperty"; }
    TEditorAttributes GetAttributes() const override { return paEditDialog | paReadOnly; }
    bool SetValue(int idx, const std::string& s) override { return true; }
    bool Edit(int idx) override { return true; }
    std::string GetStringValue(int idx) override;
};

// The extensions a picture may have, compared in lower case.
bool IsImageFileExtension(const std::string& fileName);

class TImageLoadProperty : public TStringProperty {
public:
    std::string GetClassIdentifier() const override { return "TImageLoadProperty"; }
    TEditorAttributes GetAttributes() const override { return paEditDialog | paReadOnly; }
    // Picks a picture and loads it through the setter: false when cancelled,
    // of another kind, or when the drawing image could not read it (said in
    // an error box).
    bool Edit() override;
};

// An item whose points the point-list window edits; the window is the
// layer above's. An owner above the model implements it; for objects below
// (drawing lines) the window's layer answers through
// TTypedEditorServices::PointListOwnerOf.
class IPointListOwner {
public:
    virtual ~IPointListOwner() = default;
    // Whether the item's view has exactly this one item selected.
    virtual bool SoleSelection() const = 0;
    // The item's class for the point-list window: 0 drawing line, 1 profile
    // ground line, 2 profile grade line, 3 section curve, 4 section area,
    // anything else unknown.
    virtual int32_t PointListKind() const = 0;
    // Binds the project's point-list window to the item's view, registers
    // the item's points with it, fills its grid and shows it modeless.
    virtual void ShowPointList(int32_t pointCount) = 0;
};

class TObjectListProperty : public TIntegerProperty {
public:
    std::string GetClassIdentifier() const override { return "TObjectListProperty"; }
    TEditorAttributes GetAttributes() const override { return paEditDialog | paReadOnly; }
    // The count of the list the read pointer points at, else the getter's.
    int32_t GetIntegerValue(int idx) override;
    bool Edit() override;
    // The registered list: a count read through this when set.
    int32_t (*ListCount)(const void* list) = nullptr;
};

}  // namespace vialtro
