#include "grid/common.h"

namespace vialtro {

const char* GridNetCommandArgTagName(TGridNetCommandArgTag tag)
{
    static const char* const names[] = {"boolean", "integer", "real", "string", "raw"};
    return names[static_cast<int>(tag)];
}

TGridNetCommandPermission GridNetCommandPermission(TGridNetCommandId id)
{
    switch (id) {
    case cmHelp:
    case cmLogin:
        return {false, false};
    case cmFileDelete:
    case cmFileGet:
    case cmFiles:
    case cmIdentity:
    case cmLogout:
    case cmQuery:
    case cmTaskAbort:
    case cmTaskCreate:
    case cmTaskHelp:
    case cmTaskPriority:
    case cmTaskResume:
    case cmTasks:
    case cmTaskSuspend:
    case cmTaskQuery:
        return {true, false};
    default:
        return {true, true};
    }
}

TGridNetCommandArg& TGridNetCommand::Append(TGridNetCommandArgTag tag)
{
    if (ArgCount >= MaxArgs)
        throw EGridException("Cannot add any more arguments");
    TGridNetCommandArg& a = Args[ArgCount];
    a = TGridNetCommandArg{};
    a.Tag = tag;
    if (Parent && Parent->Parser)
        Parent->Parser->TokenPosition(a.LineCol, a.LineIndex);
    ++ArgCount;
    return a;
}

TGridNetCommandArg& TGridNetCommand::AddBoolean(bool v) { auto& a = Append(TGridNetCommandArgTag::atBoolean); a.AsBoolean = v; return a; }
TGridNetCommandArg& TGridNetCommand::AddInteger(int32_t v) { auto& a = Append(TGridNetCommandArgTag::atInteger); a.AsInteger = v; return a; }
TGridNetCommandArg& TGridNetCommand::AddReal(double v) { auto& a = Append(TGridNetCommandArgTag::atReal); a.AsReal = v; return a; }
TGridNetCommandArg& TGridNetCommand::AddString(const std::string& v) { auto& a = Append(TGridNetCommandArgTag::atString); a.AsString = v; return a; }
TGridNetCommandArg& TGridNetCommand::AddRaw(std::shared_ptr<TNetStream> v) { auto& a = Append(TGridNetCommandArgTag::atRaw); a.AsRaw = std::move(v); return a; }

TGridNetCommand* TGridNetCommandScript::Add(TGridNetCommandId id)
{
    auto c = std::make_unique<TGridNetCommand>();
    c->Parent = this;
    c->Id = id;
    Commands.push_back(std::move(c));
    return Commands.back().get();
}

void TGridNetCommandScript::Parse()
{
    if (Parser)
        Parser->Parse(*this);
}

}  // namespace vialtro
