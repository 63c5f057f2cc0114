// The commands of client nodes and of server nodes, over the tokens of the
// query language.
#include "grid/query.h"

namespace vialtro {

// The query language's tokens by their own names.
using namespace grid_query;

namespace {

// What one action keyword after an object and its id yields.
struct TActionCommand {
    TTokenId Action;
    TGridNetCommandId Command;
};

TGridNetCommandId CommandOf(std::initializer_list<TActionCommand> table, TTokenId action)
{
    for (const TActionCommand& a : table)
        if (a.Action == action)
            return a.Command;
    return cmHelp;  // not reached: the action was one of the table's
}

}  // namespace

void TGridClientQueryParser::ParseTaskCreate()
{
    TGridNetCommand* c = Command(cmTaskCreate);
    while (Peek().Id != tkEndOfLine) {
        const TToken& t = Peek();
        switch (t.Id) {
        case tkLitBoolean: AddArg(*c, Bool(Expect(tkLitBoolean))); break;
        case tkLitInteger: AddArg(*c, Int(Expect(tkLitInteger))); break;
        case tkLitReal: AddArg(*c, Real(t, ExpectReal())); break;
        case tkLitString: AddArg(*c, Str(Expect(tkLitString))); break;
        case tkLitRaw: AddArg(*c, List(t, ExpectRaw())); break;
        case tkMinus:
        case tkPlus:
            if (Peek(1).Id == tkLitInteger) {
                TArg a = Int(t);
                a.Integer = ParseSignedInteger();
                AddArg(*c, a);
            } else if (Peek(1).Id == tkLitReal) {
                AddArg(*c, Real(t, ParseSignedReal()));
            } else {
                Expect(t.Id);
                RaiseExpected({tkLitInteger, tkLitReal});
            }
            break;
        default: RaiseExpected({tkLitBoolean, tkLitInteger, tkLitReal, tkLitString, tkLitRaw});
        }
    }
}

void TGridClientQueryParser::ParseCommand()
{
    if (!ParseCommonCommand()) {
        const TToken& first = Peek();
        switch (first.Id) {
        case tkFile: {
            Expect(tkFile);
            const TToken& name = Expect(tkLitString);
            Command(Action({tkDelete, tkGet}) == tkDelete ? cmFileDelete : cmFileGet, {Str(name)});
            break;
        }
        case tkFiles: Expect(tkFiles); Command(cmFiles); break;
        case tkGroup: {
            Expect(tkGroup);
            const TToken& id = Expect(tkLitInteger);
            const TTokenId a =
                Action({tkAbort, tkPriority, tkResume, tkServers, tkSuspend, tkTasks, tkQuery});
            if (a == tkPriority) {
                const TToken& p = Peek();
                Command(cmGroupPriority, {Int(id), Real(p, ExpectReal())});
            } else if (a == tkServers) {
                if (Action({tkBracketLeft, tkQuery}) == tkQuery) {
                    Command(cmGroupServersQuery, {Int(id)});
                } else {
                    --TokenIndex;  // the list begins with the bracket
                    const TToken& at = Peek();
                    auto list = ParseIntegerList();
                    Expect(tkBind);
                    Command(cmGroupServersBind, {Int(id), List(at, list)});
                }
            } else {
                Command(CommandOf({{tkAbort, cmGroupAbort},
                                   {tkResume, cmGroupResume},
                                   {tkSuspend, cmGroupSuspend},
                                   {tkTasks, cmGroupTasks},
                                   {tkQuery, cmGroupQuery}},
                                  a),
                        {Int(id)});
            }
            break;
        }
        case tkGroups: Expect(tkGroups); Command(cmGroups); break;
        case tkImage: {
            Expect(tkImage);
            const TToken& id = Expect(tkLitInteger);
            Command(Action({tkDelete, tkRestart}) == tkDelete ? cmImageDelete : cmImageRestart, {Int(id)});
            break;
        }
        case tkImages: Expect(tkImages); Command(cmImages); break;
        case tkMasq: {
            Expect(tkMasq);
            Command(cmMasq, {Str(Expect(tkLitString))});
            break;
        }
        case tkUnmasq: Expect(tkUnmasq); Command(cmUnmasq); break;
        case tkResume: Expect(tkResume); Command(cmResume); break;
        case tkSuspend: Expect(tkSuspend); Command(cmSuspend); break;
        case tkServer: {
            Expect(tkServer);
            const TToken& id = Expect(tkLitInteger);
            const TTokenId a = Action({tkConnect, tkDisconnect, tkQuery, tkResume, tkSuspend});
            Command(CommandOf({{tkConnect, cmServerConnect},
                               {tkDisconnect, cmServerDisconnect},
                               {tkQuery, cmServerQuery},
                               {tkResume, cmServerResume},
                               {tkSuspend, cmServerSuspend}},
                              a),
                    {Int(id)});
            break;
        }
        case tkServers: {
            Expect(tkServers);
            const TToken& next = Peek();
            if (next.Id == tkEndOfLine) {
                Command(cmServers);
            } else if (next.Id == tkQuery) {
                Expect(tkQuery);
                Command(cmServersQuery);
            } else if (next.Id == tkBracketLeft) {
                auto list = ParseIntegerList();
                Expect(tkBind);
                Command(cmServersBind, {List(next, list)});
            } else {
                RaiseExpected({tkEndOfLine, tkBracketLeft, tkQuery});
            }
            break;
        }
        case tkTask: {
            Expect(tkTask);
            const TTokenId what = Action({tkCreate, tkHelp, tkLitInteger});
            if (what == tkCreate) {
                ParseTaskCreate();
                break;
            }
            if (what == tkHelp) {
                Command(cmTaskHelp);
                break;
            }
            const TToken& id = *Current;
            const TTokenId a =
                Action({tkAbort, tkFreeze, tkItems, tkPriority, tkResume, tkServers, tkSuspend, tkQuery});
            if (a == tkPriority) {
                const TToken& p = Peek();
                if (p.Id == tkLitInteger)
                    Command(cmTaskPriority, {Int(id), Real(p, double(ExpectInteger()))});
                else if (p.Id == tkLitReal)
                    Command(cmTaskPriority, {Int(id), Real(p, ExpectReal())});
                else
                    RaiseExpected({tkLitInteger, tkLitReal});
            } else if (a == tkServers) {
                if (Action({tkBracketLeft, tkQuery}) == tkQuery) {
                    Command(cmTaskServersQuery, {Int(id)});
                } else {
                    --TokenIndex;
                    const TToken& at = Peek();
                    auto list = ParseIntegerList();
                    Expect(tkBind);
                    Command(cmTaskServersBind, {Int(id), List(at, list)});
                }
            } else {
                Command(CommandOf({{tkAbort, cmTaskAbort},
                                   {tkFreeze, cmTaskFreeze},
                                   {tkItems, cmTaskItems},
                                   {tkResume, cmTaskResume},
                                   {tkSuspend, cmTaskSuspend},
                                   {tkQuery, cmTaskQuery}},
                                  a),
                        {Int(id)});
            }
            break;
        }
        case tkTasks: Expect(tkTasks); Command(cmTasks); break;
        case tkUser: {
            Expect(tkUser);
            const TToken& name = Expect(tkLitString);
            Expect(tkQuery);
            Command(cmUserQuery, {Str(name)});
            break;
        }
        case tkUsers: Expect(tkUsers); Command(cmUsers); break;
        default: RaiseExpectedText("A command");
        }
    }
    Expect(tkEndOfLine);
}

void TGridServerQueryParser::ParseCommand()
{
    if (!ParseCommonCommand()) {
        switch (Peek().Id) {
        case tkBenchmark: Expect(tkBenchmark); Command(cmBenchmark); break;
        case tkClient: {
            Expect(tkClient);
            const TToken& id = Expect(tkLitInteger);
            const TTokenId a = Action({tkDisconnect, tkPriority, tkResume, tkSuspend, tkQuery});
            if (a == tkPriority) {
                const TToken& p = Peek();
                Command(cmClientPriority, {Int(id), Real(p, ExpectReal())});
            } else {
                Command(CommandOf({{tkDisconnect, cmClientDisconnect},
                                   {tkResume, cmClientResume},
                                   {tkSuspend, cmClientSuspend},
                                   {tkQuery, cmClientQuery}},
                                  a),
                        {Int(id)});
            }
            break;
        }
        case tkClients: Expect(tkClients); Command(cmClients); break;
        case tkItem: {
            Expect(tkItem);
            const TToken& id = Expect(tkLitInteger);
            Action({tkQuery});
            Command(cmItemQuery, {Int(id)});
            break;
        }
        case tkItems: Expect(tkItems); Command(cmItems); break;
        case tkStart: Expect(tkStart); Command(cmStart); break;
        case tkWorker: {
            Expect(tkWorker);
            if (Action({tkCreate, tkLitInteger}) == tkCreate) {
                Command(cmWorkerCreate);
                break;
            }
            const TToken& id = *Current;
            const TTokenId a = Action({tkResume, tkStart, tkSuspend, tkTerminate, tkQuery});
            Command(CommandOf({{tkResume, cmWorkerResume},
                               {tkStart, cmWorkerStart},
                               {tkSuspend, cmWorkerSuspend},
                               {tkTerminate, cmWorkerTerminate},
                               {tkQuery, cmWorkerQuery}},
                              a),
                    {Int(id)});
            break;
        }
        case tkWorkers: Expect(tkWorkers); Command(cmWorkers); break;
        default: RaiseExpectedText("A command");
        }
    }
    Expect(tkEndOfLine);
}

}  // namespace vialtro
