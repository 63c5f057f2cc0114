#pragma once
// The road's name as the work windows' captions and the workspace bar show
// it: whole, so that a plain «Κεντρικός άξονας» is never cut; only a name
// too long for a caption is cut, at its end.
#include <QString>

#include <string>

namespace vialtro {

inline QString WorkspaceRoadName(const std::string& Name)
{
    constexpr qsizetype longest = 40;
    const QString name = QString::fromStdString(Name);
    return name.size() <= longest ? name : name.left(longest - 2) + "..";
}

}  // namespace vialtro
