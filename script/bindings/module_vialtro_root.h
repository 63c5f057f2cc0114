#pragma once
// The script module VialtroRoot: the open projects, the current project,
// projects made, loaded and closed by scripts, and the application-level
// commands.
#include "script/interpreter/symbol_table.h"

#include <string>

namespace vialtro {

class TLink;
class TModuleVialtroRoad;
class TProject;

class TModuleVialtroRoot : public TSymbolTable {
public:
    TModuleVialtroRoot(std::string name, TSymbolTable* parent) : TSymbolTable(std::move(name), parent) {}

    void BindVariable(TRunTimeServices& runTime, TVariable& variable) override;
    void BindClassFunction(TRunTimeServices& runTime, const std::string& className, const std::string& name,
                           TType& form) override;

    TValue* GetProjects(TLink& link);
    TValue* GetCurrentProject(TLink& link);
    // The project "project" names now: the host window's, or the one the
    // module was given.
    TProject* AttachedProject(TLink& link);
    TValue* GetProject(TLink& link);
    TValue* ProjectValue(TLink& link, TProject& project);
    // A value of one of the folder classes ("Folders", "ApplicationFolders"
    // ...), bound to nothing.
    TValue* FoldersValue(TLink& link, const std::string& className);

    // The project "project" stands for; set by the host of a run. Not owned.
    TProject* CurrentProject = nullptr;

private:
    TModuleVialtroRoad& RoadModule();
};

}  // namespace vialtro
