#pragma once
// The drawings library of a cross-section set: named outlines that are
// placed on sections, kept in the order shown to the user, stored in a
// block of their own and exchanged through text files.
#include "sections/libraries/lib_curve.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vialtro {

class TCloneable;
class TCurve;
class TKesFile;

// The block of the drawings library of a set.
std::string LibGfxBlockName(std::string_view secDescriptor);

class TLibGfx {
public:
    // aOwner: the section set, not owned.
    explicit TLibGfx(TCloneable* aOwner = nullptr) : Owner(aOwner) {}

    int32_t Count() const { return static_cast<int32_t>(CList.size()); }
    // Drawing i; nullptr outside the list.
    TLibCurve* iCurve(int32_t i) const;
    // A new empty drawing, not yet in the library.
    static std::unique_ptr<TLibCurve> NewCurve() { return std::make_unique<TLibCurve>(); }
    // Appends the drawing.
    TLibCurve* Append(std::unique_ptr<TLibCurve> c);
    // A copy of the section line, its first point at (0, 0), named aName
    // (the line's own name when empty), made clockwise; nullptr, nothing
    // added, for a line without points.
    TLibCurve* AddCurve(const TCurve& c, const std::string& aName);
    // The first drawing whose name equals s with the Latin letters a-z
    // upper-cased; other letters compare exactly. nullptr when none.
    TLibCurve* CurveByName(std::string_view s) const;
    void Clear() { CList.clear(); }

    // The block (descriptor and "_LibSxedia"): loading replaces the
    // drawings when the block exists and makes each clockwise; a missing
    // block keeps them, a damaged one marks the container corrupt.
    void Load(TKesFile& AF, std::string_view secDescriptor);
    void Save(TKesFile& AF, std::string_view secDescriptor) const;
    // The records of the block: the count, then each drawing. Nothing
    // changes when the count cannot be read; a count beyond the drawings or
    // points that follow keeps those that came. False when anything was
    // missing.
    bool LoadFromStream(TStream& St);
    void SaveToStream(TStream& St) const;

    // Appends the drawings of a text file; the number added. EVialtroError,
    // the library unchanged, when the file cannot be read.
    int32_t ImportTxt(const std::string& fName);
    // The same from the lines of a text.
    int32_t ImportLines(const std::vector<std::string>& lines);
    // Writes every drawing to a text file (";"-separated for ".CSV"), after
    // the lines the file holds unless Overwrite. EVialtroError, the file as
    // it was, when it cannot be written.
    void ExportTxt(bool Overwrite, const std::string& fName) const;
    // The lines of the export.
    std::vector<std::string> ExportLines(bool csv) const;

    // Appends copies of the drawings of another library in their order;
    // a name this library already holds (the new drawing's default name
    // among them) gets "1" appended until it is free. The number added.
    int32_t AppendCopiesOf(const TLibGfx& source);
    // The same for the library of this set's descriptor stored in a project
    // file: the container's error (nothing added) when the file is no
    // container; nothing added when it holds no such library.
    int32_t FetchFromProject(const std::string& fileName, std::string_view secDescriptor);

    TCloneable* Owner = nullptr;
    std::vector<std::unique_ptr<TLibCurve>> CList;
};

// The default drawings of a new set: the file named by "Default Drawings"
// in the library folder, appended when it exists; the number added.
int32_t LoadDefaultDrawings(TLibGfx& lib);

}  // namespace vialtro
