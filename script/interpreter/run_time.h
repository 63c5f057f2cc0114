#pragma once
// The run time of the script language: it owns the modules of a run, the
// value heap and the registry of modules implemented in native code, keeps
// the current scope, statement and position, loads modules from their texts
// along a search path and runs a script from its first statement to its
// last. The owner follows the run through a few callbacks (output, errors,
// suspension, the end of the run).
#include "script/interpreter/heap.h"
#include "script/interpreter/lang_error.h"
#include "script/interpreter/run_results.h"
#include "script/interpreter/run_time_services.h"
#include "script/interpreter/symbol_table.h"
#include "script/interpreter/syntax_tree.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace vialtro {

class TBreakpointList;
class TRunTime;

// The debugger command that the owner writes into a run time.
enum TParserCommandId : uint8_t { pcRun, pcRunToLine, pcRunToEnd, pcTraceInto, pcStepOver, pcStop };

struct TParserCommand {
    TParserCommand() = default;
    TParserCommand(const TParserCommand& other) { *this = other; }
    TParserCommand& operator=(const TParserCommand& other)
    {
        Id.store(other.Id.load());
        FileName = other.FileName;
        LineIndex = other.LineIndex;
        Level = other.Level;
        return *this;
    }
    // Written by the owner's thread while a threaded run reads it.
    std::atomic<TParserCommandId> Id{pcRun};
    // The source file and 0-based row of a run to a line.
    std::string FileName;
    int32_t LineIndex = -1;
    // The nesting level of a run to the end of a loop or call.
    int32_t Level = 0;
};

TParserCommand NewParserCommand(TParserCommandId id);
TParserCommand NewRunToLineCommand(const std::string& fileName, int32_t lineIndex);
TParserCommand NewRunToEndCommand(int32_t level);

// The control flow of a script travels as exceptions that are never
// reported.
class ELangRunTimeReset : public ELangException {
public:
    ELangRunTimeReset() : ELangException("ELangRunTimeReset") {}
};
class ELangBreak : public ELangException {
public:
    ELangBreak() : ELangException("ELangBreak") {}
};
class ELangContinue : public ELangException {
public:
    ELangContinue() : ELangException("ELangContinue") {}
};
class ELangReturn : public ELangException {
public:
    explicit ELangReturn(TValue* value) : ELangException("ELangReturn"), Value(value) {}
    TValue* Value;
};
class ELangRunTimeStopTypeInference : public ELangException {
public:
    ELangRunTimeStopTypeInference() : ELangException("ELangRunTimeStopTypeInference") {}
};

// Makes a module object of some class with the given name.
using TModuleClass = std::function<std::unique_ptr<TSymbolTable>(const std::string& name)>;

template <class T>
TModuleClass ModuleClassOf()
{
    return [](const std::string& name) { return std::make_unique<T>(name, nullptr); };
}

enum TModuleBindingSpecification : uint8_t { msCodeOnly, msTextOnly, msCodeAndText };

struct TModuleBinding {
    std::string ModuleName;
    TModuleClass ModuleClass;
    TModuleBindingSpecification Specification = msTextOnly;
    // Set to the module when it is created; may be none.
    TSymbolTable** Variable = nullptr;
};

// The number of script runs in progress in the program: a console input, a
// run of the IDE or of the main window adds one when it starts and takes it
// back when it ends.
extern std::atomic<int32_t> RunningScriptCount;
// Sets OnRun and OnTerminate to count the run time's runs there.
void CountRunningScripts(TRunTime& runTime);

using TModuleList = std::vector<std::unique_ptr<TSymbolTable>>;

class TRunTime : public TRunTimeServices {
public:
    // A monitor run time owns no modules, heap or bindings: it works on
    // those of another run time after CopyFrom (breakpoint conditions, the
    // evaluation console and the hints of a paused run).
    explicit TRunTime(bool monitor = false);
    ~TRunTime() override;
    TRunTime(const TRunTime&) = delete;
    TRunTime& operator=(const TRunTime&) = delete;

    // Creates System, runs its text, registers the built-in modules.
    virtual void Initialize();

    // A new monitor of this run time's class.
    virtual std::unique_ptr<TRunTime> NewMonitor() const;
    // Makes this run time work on the state of another: its modules,
    // System, heap, bindings and current scope by reference, its call level
    // and a copy of its step-over flags (what an evaluation leaves on them
    // never reaches the other run). The other run time must not run while
    // this one works on its state, and must outlive that work.
    virtual void CopyFrom(TRunTime& runTime);
    // The monitor in which breakpoint conditions are evaluated; made on
    // first use. A monitor has none of its own.
    TRunTime& BreakpointRunTime();

    // TRunTimeServices
    void StdOut(const std::string& text) override;

protected:
    // Told on the run's own thread as a run begins (RunSerial counts it)
    // and as it ends, whatever ended it.
    virtual void RunBegins() {}
    virtual void RunEnds() noexcept {}

public:
    TRunResults& Results() override { return RunResults; }
    const TParserStatement* CurrentStatement() override { return Statement; }
    TSymbolTable* CurrentScope() override { return Scope; }
    void SetCurrentScope(TSymbolTable* scope) override { Scope = scope; }
    TTokenLocation CurrentLocation() override;
    const TTokenLocation* CurrentLocationPtr() override { return Location; }
    TValue* Evaluate(const TParserExpression& expression) override;
    void EnterWith(TValue* value) override;
    void LeaveWith() override;
    RFunctionBodyResult ExecuteFunctionBody(const TParserStatement& body) override;

    // Bindings and modules.
    void AddBinding(const std::string& moduleName, TModuleClass moduleClass, TModuleBindingSpecification spec,
                    TSymbolTable** variable = nullptr);
    const TModuleBinding* GetBinding(const std::string& moduleName) const;
    TSymbolTable* GetModule(const std::string& moduleName) const;
    TSymbolTable* NewModule(const std::string& moduleName, const TModuleClass& moduleClass);
    bool FindSourceFile(std::string& fileName) const;
    // The text of a script or module file: its lines, each ended by CR LF,
    // in the script's single-byte code page (Windows-1253); UTF-8 and
    // UTF-16 files are converted (see ScriptTextFromBytes).
    static std::string LoadSourceFile(const std::string& fileName);
    static std::string ScriptTextFromBytes(std::string_view bytes);
    // The characters of a UTF-8 or UTF-16 script text that the script's code
    // page lacks, each once, between spaces; empty when it takes them all.
    // LoadSourceFile refuses a file that holds any.
    static std::string CharactersScriptsLack(std::string_view bytes);
    TSymbolTable* RunModule(const std::string& fileName, const std::string& fileText, TSymbolTable* module,
                            const TModuleClass& moduleClass, bool stepOver, bool importedOnly);
    TSymbolTable* LoadModule(const std::string& fileName, TSymbolTable* module, const TModuleClass& moduleClass,
                             bool stepOver, bool importedOnly);
    TSymbolTable* CreateModule(const std::string& fileName, bool stepOver, bool importedOnly);
    TSymbolTable* ImportModule(const std::string& name, bool stepOver);

    // Runs a script: with a file name its file, otherwise the text as the
    // module "_InternalModule". The first script error fills the results
    // and reaches OnStdError. Unthreaded the run ends before Run returns;
    // with Threaded set it runs on a thread of its own and Run returns at
    // once. A threaded run calls every event on its thread: OnSuspend only
    // tells that the run waits (the owner writes the next command and
    // calls Resume, from any thread), OnReset that it is over (the owner may
    // free the run time then, and not before). Any exception of a threaded
    // run is reported as a run-time error.
    void Run(const std::string& sourceFile, const std::string& sourceText);
    // Lets a suspended threaded run go on; a resume that comes before the
    // run waits is not lost. Unthreaded it does nothing.
    void Resume();
    void Start(const std::string& sourceFile, const std::string& sourceText, bool importedOnly);
    void StdError(ELangError& error);

    // The interactive console: one module ".Interactive" whose
    // declarations persist from one input to the next.
    void InteractiveBegin();
    // Opens a with-scope over the value of an expression for the inputs
    // that follow (the owner records its text in PersistentWith). Errors
    // pass to the caller.
    void EnterInteractiveWith(const std::string& text);
    // Runs the statements of one input; a script error reaches OnStdError.
    void InteractiveRun(const std::string& text);
    // The value of one expression, or none after a script error.
    TValue* InteractiveEvaluate(const std::string& text);
    void InteractiveEnd();
    // Scans and parses a module text without running it.
    void SyntaxCheck(const std::string& sourceFile, const std::string& sourceText);

    // Type inference for code completion at a 0-based row of a text: the
    // text is parsed tolerantly and its type pass declares every type,
    // variable and function with static types, without running anything,
    // up to the first statement of that file at or after the row. The scope
    // in force there stays current (the module's after the last
    // statement), so that later look-ups see the names visible at the
    // row. A script error before the row reaches OnStdError.
    void InitializeTypeInference(const std::string& sourceFile, int32_t sourceLine, const std::string& sourceText);
    // The type of one expression in the current scope: with evaluate the
    // type of its value, else its static type from the type pass. None
    // after a script error, which reaches OnStdError.
    TType* GetTypeOfTextSection(const std::string& textSection, bool evaluate);

    // Scopes and names.
    void EnterWith(TValue* value, const std::string& alias, const TTokenLocation& aliasLocation);
    // The twins over a structure type, for the type pass and completion:
    // the scope's variables have a static type and no value.
    void EnterWithType(TType* form);
    void EnterWithType(TType* form, const std::string& alias, const TTokenLocation& aliasLocation);
    void LeaveWithType() { LeaveWith(); }
    // The scope of a function body in the type pass, named after the
    // function; LeaveWithType closes it.
    void EnterFunctionScopeType(const std::string& name);
    TSymbol* LookUpSymbol(const std::string& moduleName, const std::string& name);
    TType* LookUpType(const std::string& moduleName, const std::string& name);
    TType* GetType(const std::string& moduleName, const std::string& name, bool list);

    // Run control, called before every statement.
    void BeforeStatement(const TParserStatement& statement);
    bool GetStepOver() const { return !StepOverStack.empty() && StepOverStack.back() != 0; }
    void PushStepOver(bool stepOver) { StepOverStack.push_back(stepOver ? 1 : 0); }
    void PopStepOver()
    {
        if (!StepOverStack.empty())
            StepOverStack.pop_back();
    }
    // Suspends before the current statement: the results name it and the
    // owner's OnSuspend decides how to go on.
    void Step();
    void SetExecutionPoint();
    void DoBeforeStatement();
    // The end of a run: the owner hears of it; the run's scopes are left.
    void Reset();

    void SetLocation(const TTokenLocation& location) { Location = &location; }
    void SetLocationPtr(const TTokenLocation* location) { Location = location; }
    const TTokenLocation* LocationPtr() const { return Location; }

    // A break, continue or return on its way to the loop or call that ends
    // it: the statements between leave without running further ones. A
    // break or continue that leaves a function body goes on as ELangBreak
    // or ELangContinue, as one outside any loop at the top of a module.
    enum TUnwind : uint8_t { uwNone, uwBreak, uwContinue, uwReturn };
    TUnwind Unwind = uwNone;
    TValue* ReturnValue = nullptr;
    // Raises the exception of a pending break, continue or return and
    // clears it.
    void RaiseUnwind();

    bool Threaded = false;
    // What the host calls the runs it starts (the page of a file, a console
    // session): the name their changes are known by.
    std::string RunName;
    // The runs started so far: a file's run, a console input or evaluation.
    uint64_t RunSerial = 0;
    std::string SearchPath;
    // The console's with-text; InteractiveEnd closes its scope.
    std::string PersistentWith;
    int32_t StatementCount = 0;
    // The depth of script function calls at which a further call fails.
    static constexpr int32_t MaxCallDepth = 1000;
    int32_t CallDepth = 0;
    std::vector<TModuleBinding>& Bindings() { return *FBindings; }
    const std::vector<TModuleBinding>& Bindings() const { return *FBindings; }
    // Consulted before every statement; not owned. The statements of a
    // text run (a page never saved, the module "_InternalModule") are at the
    // file named "", as that page's breakpoints and a run to its line are.
    std::vector<TBreakpointList*> BreakpointLists;
    bool RunsText = false;
    TParserCommand Command;
    TRunResults RunResults;
    std::function<void(TRunTime&, const std::string&)> OnStdOut;
    std::function<void(TRunTime&, TRunResults&)> OnStdError;
    std::function<void(TRunTime&)> OnSuspend;
    std::function<void(TRunTime&)> OnRun;
    std::function<void(TRunTime&)> OnTerminate;
    std::function<void(TRunTime&)> OnReset;
    std::function<void(TRunTime&, const std::string&)> OnFile;
    std::function<void(TRunTime&)> OnStatement;
    // One flag a byte: every call pushes and pops one.
    std::vector<uint8_t> StepOverStack;
    int32_t Level = 0;
    // Every module of the run, "System" first. The heap goes before them.
    TModuleList& Modules() { return *FModules; }
    const TModuleList& Modules() const { return *FModules; }
    // The run time's own heap, or a monitor's borrowed one.
    THeap* Heap = nullptr;
    const bool Monitor;
    const TParserStatement* Statement = nullptr;
    TSymbolTable* Scope = nullptr;
    TSymbolTable* ModuleSystem = nullptr;

    // Tells the owner that the run waits (OnSuspend) and, on a run
    // thread, waits until Resume. The owner's error handler calls it so
    // that a reported error holds the run where it failed.
    void Suspend();

private:
    // Closes what a monitor's input opened on the borrowed state: its own
    // with-scopes, and the level, flags and scope it started with.
    struct TMonitorInput {
        explicit TMonitorInput(TRunTime& runTime);
        ~TMonitorInput();
        TRunTime& RunTime;
        size_t WithScopes;
        size_t StepOvers;
        int32_t Level;
        TSymbolTable* Scope;
    };

    // Hands a parsed module to its module, made of moduleClass when none.
    TParserDefModule* AdoptModuleTree(std::unique_ptr<TParserDefModule> node, TSymbolTable*& module,
                                      const TModuleClass& moduleClass, const std::string& fileName,
                                      const std::string& fileText);

    const TTokenLocation* Location = nullptr;
    // Owned by a run time that is no monitor; a monitor points at those of
    // the run time it copied.
    std::unique_ptr<THeap> FOwnHeap;
    TModuleList FOwnModules;
    std::vector<TModuleBinding> FOwnBindings;
    TModuleList* FModules = &FOwnModules;
    std::vector<TModuleBinding>* FBindings = &FOwnBindings;
    std::unique_ptr<TRunTime> FBreakpointRunTime;
    // The start event of the run thread: set by Resume, reset before the
    // run announces a suspension.
    std::mutex FEventLock;
    std::condition_variable FEvent;
    bool FEventSet = false;
    // Scopes opened by with statements, loops and the console; freed by
    // LeaveWith (innermost last).
    std::vector<std::unique_ptr<TSymbolTable>> FWithScopes;
    // The statements of every console input: functions declared by one
    // input run their bodies from there.
    std::vector<TParserStatementList> FConsoleInputs;
    std::vector<TParserExpressionPtr> FConsoleExpressions;
    // Module trees whose module already had one.
    std::vector<std::unique_ptr<TParserDefModule>> FKeptTrees;
};

}  // namespace vialtro
