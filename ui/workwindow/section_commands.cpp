/*
 * Keeps one program-wide map of named section commands and runs them by name, treating an empty
 * function as absent.
 */
#include "ui/workwindow/section_commands.h"

namespace vialtro {

std::map<std::string, TSectionCommand>& SectionCommands()
{
    // Built on the first call, so a registration made during another unit's static initialization
    // already finds a constructed map.
    static std::map<std::string, TSectionCommand> commands;
    return commands;
}

bool SectionCommandRegistered(const std::string& Name)
{
    const auto& commands = SectionCommands();
    const auto it = commands.find(Name);
    return it != commands.end() && static_cast<bool>(it->second);
}

bool RunSectionCommand(const std::string& Name, TCommonForm& Form, TSec* Sec)
{
    auto& commands = SectionCommands();
    const auto it = commands.find(Name);
    if (it == commands.end() || !it->second)
        return false;
    // A copy: the command may register or remove commands while it runs.
    const TSectionCommand command = it->second;
    command(Form, Sec);
    return true;
}

}  // namespace vialtro
