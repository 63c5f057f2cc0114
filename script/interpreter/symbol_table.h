#pragma once
// The one class behind every name space of the script language: a module,
// the scope of a running function call, a with-scope, the scope of a list
// iteration. It holds types and variables in declaration order, knows its
// parent, and as a module the modules imported into it. It is also the base
// of every module implemented in program code, which overrides the binding
// operations to attach native code to the names its declaration text marks
// external.
#include "script/interpreter/symbol.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {

// Counts the changes that may alter what a name resolves to: a table made
// or freed, a symbol added or removed, a module imported, an enumeration
// value added. A resolution remembered together with the scope it was made
// in and this count holds while both are unchanged.
extern std::atomic<uint64_t> SymbolGeneration;
inline void SymbolsChanged() { SymbolGeneration.fetch_add(1, std::memory_order_relaxed); }

class THeap;
class TParserDefModule;
class TValue;

class TSymbolTable {
public:
    TSymbolTable(std::string name, TSymbolTable* parent);
    virtual ~TSymbolTable();
    // Every call and with-scope makes a table.
    static void* operator new(size_t size) { return TakeScriptBlock(size); }
    static void operator delete(void* p, size_t size) noexcept { GiveScriptBlock(p, size); }
    TSymbolTable(const TSymbolTable&) = delete;
    TSymbolTable& operator=(const TSymbolTable&) = delete;

    // Declares the module's symbols in code. Base: a run-time error.
    virtual void Initialize(TRunTimeServices& runTime);
    // Attaches the implementation of an external variable or function.
    // Base: a run-time error.
    virtual void BindVariable(TRunTimeServices& runTime, TVariable& variable);
    // Attaches an external method or constructor, or for "_destroy" the
    // class's finalizer. Base: silent for "_destroy", else a run-time error.
    virtual void BindClassFunction(TRunTimeServices& runTime, const std::string& className,
                                   const std::string& name, TType& form);
    // Tells the module the type of a class its text declared. Base: nothing.
    virtual void BindType(TRunTimeServices& runTime, const std::string& name, TType& form);

    std::string GetQualifiedName() const;
    // The symbol count in decimal, "_" and the name.
    std::string GetUniqueName(const std::string& name) const;
    TSymbolTable* GetRoot();
    TSymbol* LookUpSymbol(const std::string& name) const;
    TType* LookUpListOfType(const std::string& name) const;
    TSymbolTable* LookUpModule(const std::string& name) const;
    // This table and its parents, then the root's imported modules from the
    // last imported to the first.
    TSymbol* FindSymbol(const std::string& name);
    TType* FindListOfType(const std::string& name);
    // The same, searching the imports of imported modules too (depth first,
    // last import first).
    TSymbol* FindSymbolRecursive(const std::string& name);
    TType* FindListOfTypeRecursive(const std::string& name);
    // These raise EVialtroError (not script errors): the declaration text
    // does not match the program.
    TType* GetType(const std::string& name);
    TType* GetListOfType(const std::string& name);
    TSymbolTable* GetModule(const std::string& name) const;
    // "Type: Integer, Variable: x".
    std::string GetValueAsText() const;

    TType* CreateType(const std::string& name, TTypeTag tag);
    TType* CreateType(const std::string& name, TTypeTag tag, const std::vector<std::string>& ofNames);
    TType* CreateTypeList(const std::string& name, TType* ofForm);
    TType* CreateTypeFunction(const std::string& name, TType* functionOf);
    TType* CreateTypeClass(const std::string& name, TType* parent);
    // A variable holding a fresh default value of its type made by heap.
    TVariable* CreateVariable(const std::string& name, TType* form, bool imported, THeap& heap);
    // A variable holding value, counted through the value's own heap (error
    // 13 when form does not take the value's type).
    TVariable* CreateVariable(const std::string& name, TType* form, bool imported, TValue* value);
    TVariable* CreateVariableStaticForm(const std::string& name, TType* form, bool imported, TType* staticForm);

    // Error 15 on a name this table already holds; the table is unchanged.
    void InsertSymbol(std::unique_ptr<TSymbol> symbol);
    // Error 0 with code 4 for a symbol not in this table; the caller gets
    // the symbol.
    std::unique_ptr<TSymbol> RemoveSymbol(TSymbol* symbol);
    void DestroySymbol(TSymbol* symbol);
    void DecVariableRefCounts();

    // One bit per name the table holds (its symbols' and its
    // enumerations' values'), by NameBit: a look-up passes over a table
    // without the bit of the name it seeks.
    static uint64_t NameBit(const std::string& name)
    {
        if (name.empty())
            return 1;
        const auto first = static_cast<unsigned char>(name.front());
        const auto last = static_cast<unsigned char>(name.back());
        return uint64_t{1} << ((first * 7u + last * 13u + static_cast<unsigned>(name.size())) & 63u);
    }
    void AddName(const std::string& name) { NameMask |= NameBit(name); }

    TSymbolTable* Parent;
    std::string Name;
    uint64_t NameMask = 0;
    // Whether an enumeration type was ever declared here (its values are
    // found among the table's names).
    bool HoldsEnumerations = false;
    // Set on a call's scope while it holds just its function's argument
    // variables: every scope of one layout holds the same names in the same
    // order below the same parent, so a name found from one of them lies at
    // the same place from another. Any symbol added or removed clears it.
    const void* Layout = nullptr;
    std::vector<std::unique_ptr<TSymbol>, TScriptBlockAllocator<std::unique_ptr<TSymbol>>> Symbols;
    int32_t SymbolCount() const { return static_cast<int32_t>(Symbols.size()); }
    std::string SourceFile;
    std::string SourceText;
    std::unique_ptr<TParserDefModule> DefModule;
    // Not owned.
    std::vector<TSymbolTable*> Imported;
    TType* CVariant = nullptr;
    TType* CBoolean = nullptr;
    TType* CInteger = nullptr;
    TType* CReal = nullptr;
    TType* CString = nullptr;
    TType* CType = nullptr;
    TType* CListOfVariant = nullptr;

private:
    template <class T>
    T* Insert(std::unique_ptr<T> symbol);
    void CheckFree(const std::string& name) const;
    // InsertSymbol once the name is known to be free.
    void Append(std::unique_ptr<TSymbol> symbol);
};

}  // namespace vialtro
