#pragma once
// The census of the program's seams, read from its sources: every place
// where a lower layer keeps a function, a provider pointer or a registry
// for a higher layer to fill at start-up. The start-up test compares it
// with its table, so that a seam added later cannot escape the table.
//
// A seam is storage of static duration whose type holds a function
// (std::function, a function-pointer alias, or a container or alias of
// them) or, for a static member or a member of a program-wide record, a
// pointer:
// - a static data member of a class ("TLse::RoadLseChanged");
// - a member of a program-wide record, a class that a header hands out by
//   a non-const reference from an accessor without arguments
//   ("TRoadServices::ChangeWorld");
// - an accessor returning a non-const reference to such a function or
//   container ("BeepHook()", "WorkspaceFactories()"), or a static member
//   function doing so ("TIsland::PatternSource()");
// - a variable at namespace scope of a source file, or a static variable
//   of a function there ("core/message_box.cpp: Handler()" for a static of
//   the function Handler, "program_body.cpp: VersionCheckStarter" for a
//   variable); an extern or inline variable of a header ("NewOverlayTimer").
// - a member of an object's record of services: a class of data only (no
//   base, no member function) that another class holds by value
//   ("TSheetSet::RoadDiagrams"); only its function members count.
// Constants, references and the other instance members of ordinary classes
// are not seams: an object's own callbacks are filled by whoever makes it.
#include <string>
#include <vector>

namespace vialtro::testing {

struct TSourceFile {
    std::string Path;  // relative to the source root, with '/'
    std::string Text;
};

struct TSeamDeclaration {
    std::string Name;
    std::string File;
    int Line = 0;
};

// The seams of the files, ordered by name (each name once).
std::vector<TSeamDeclaration> FindSeams(const std::vector<TSourceFile>& Files);

// The program's sources under Root: the *.h and *.cpp files of every folder
// except tests, fuzz targets, benchmarks, build trees and the thumbnailer
// (which links nothing of the program).
std::vector<TSourceFile> ProgramSources(const std::string& Root);

}  // namespace vialtro::testing
