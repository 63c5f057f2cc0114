#pragma once
// TLandXmlImport: a LandXML file into the open project. Every TIN surface
// becomes a terrain, every alignment a new road through the alignment
// builder, and the profile and cross sections written under an alignment go
// into that road's profile and section set. Coordinates stand northing
// first; no unit is converted.
//
// The whole document is read and checked before anything is created: a
// file that is not XML, a required attribute that is missing or a number
// that does not read raises ELandXmlError naming the file, the line and the
// fault, and leaves the project untouched.
#include "core/error.h"

#include <string>
#include <string_view>

namespace vialtro {

class TProject;
class TTerrain;

class ELandXmlError : public EVialtroError {
public:
    using EVialtroError::EVialtroError;
};

class TLandXmlImport {
public:
    explicit TLandXmlImport(TProject* aProject = nullptr) : Project(aProject) {}

    // The project that receives the data; set before ImportLandXML.
    TProject* Project = nullptr;
    // The terrain the surface being placed goes into.
    TTerrain* NewTerrain = nullptr;

    // Reads the file into Project. False, doing nothing, when the file does
    // not exist; true when the file has been gone through (which says
    // nothing of how much it held). ELandXmlError when the file cannot be
    // read as LandXML.
    bool ImportLandXML(const std::string& FileName);
    // The same for a document already in memory; FileName only names it in
    // messages.
    void ImportLandXMLText(std::string_view Text, const std::string& FileName);

private:
    // The document parsed in place in Buffer, checked, then placed.
    void ImportBuffer(std::string& Buffer, const std::string& FileName);
};

}  // namespace vialtro
