#pragma once
// TLandXmlImport: a LandXML file into the open project. Every TIN surface
// becomes a terrain, every alignment a new road through the alignment
// builder, and the profile and cross sections written under an alignment go
// into that road's profile and section set. Coordinates stand northing
// first. Lengths, stations and heights are read in the units the file's
// Units name (metres when it names none) and kept in metres, angles in
// radians; a file naming a unit not known is refused.
//
// The whole document is read and checked before anything is created: a
// file that is not XML, a required attribute that is missing or a number
// that does not read raises ELandXmlError naming the file, the line and the
// fault, and leaves the project untouched.
#include "core/error.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vialtro {

class TProject;
class TTerrain;

class ELandXmlError : public EVialtroError {
public:
    using EVialtroError::EVialtroError;
};

// What one import brought into the project and what it left out.
struct TLandXmlSummary {
    struct TTerrainCount {
        TTerrain* Terrain = nullptr;  // the terrain it went into
        std::string Name;
        int64_t Points = 0, Triangles = 0;
        // Faces the file marks invisible (holes, faces outside the
        // surface), left out of the terrain.
        int64_t Invisible = 0;
    };
    std::vector<TTerrainCount> Terrains;
    int64_t Roads = 0, GradeLines = 0, GroundLines = 0, Sections = 0;
    // Parabolic vertical curves, kept as circular curves of their length.
    int64_t ParabolicCurves = 0;
    // The unsymmetric ones among them, which a vertex cannot hold as they
    // are: the grade line's name, the vertex's station in the file, the
    // lengths before and after it, the radius that stands for them and the
    // largest vertical difference from the file's curve (m).
    struct TUnsymmetricCurve {
        std::string Line;
        double Station = 0, LengthIn = 0, LengthOut = 0, Radius = 0, Difference = 0;
    };
    std::vector<TUnsymmetricCurve> UnsymmetricCurves;
    // The elements not read (with all they hold) and those skipped, by
    // their local names, with their counts; past MaxLeftNames names the
    // rest are only counted in OtherLeft.
    static constexpr size_t MaxLeftNames = 64;
    // What became of the ground lines that do not cover their road: the
    // stations left without ground, the lines not placed.
    std::vector<std::string> GroundLineNotes;
    // The vertical curves too long for their tangents, each reduced to the
    // largest radius that fits (or removed): the grade line, the road, the
    // vertex and both radii.
    std::vector<std::string> FittedCurves;
    std::map<std::string, int64_t> Left;
    // The file's units of length and of height as it names them, when not
    // both metres: every length and height read was converted to metres.
    std::string LengthUnit, HeightUnit;
    int64_t OtherLeft = 0;

    void Leave(std::string_view name, int64_t count = 1);
    // The summary as lines for the messages window, in the current
    // language; FileName names the file read.
    std::vector<std::string> Lines(const std::string& FileName) const;
};

class TLandXmlImport {
public:
    explicit TLandXmlImport(TProject* aProject = nullptr) : Project(aProject) {}

    // The project that receives the data; set before ImportLandXML.
    TProject* Project = nullptr;
    // The terrain the surface being placed goes into.
    TTerrain* NewTerrain = nullptr;
    // What the last import brought and left; empty after a refused file.
    TLandXmlSummary Summary;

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
