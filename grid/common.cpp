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

TNetTCPServer* StartTCPServiceFrom(int32_t bindIP, uint16_t port,
                                   const std::function<void(TNetTCPServer&)>& setup, TThreadLog* log)
{
    for (uint32_t p = port;; ++p) {
        if (p > 65535)
            throw EGridException("Failed to start service");
        auto* s = new TNetTCPServer;
        s->Local = {bindIP, static_cast<uint16_t>(p)};
        s->Threaded = true;
        s->ClientsThreaded = true;
        setup(*s);
        try {
            s->Start(log);
        } catch (const ENetException& e) {
            s->Free();
            // A port in use, or one of the privileged ports: the next one.
            if ((e.Code == 10048 || e.Code == 10013) && p != 0)
                continue;
            throw;
        }
        return s;
    }
}

}  // namespace vialtro
