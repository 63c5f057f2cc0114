#pragma once
// Reads a whole chunk file as a reader that knows nothing but the file's own
// symbol table: every chunk is begun, its values loaded by their recorded
// types (up to the first raw value, whose length only a real reader knows),
// its children walked, and the chunk ended.
#include "core/error.h"
#include "document/qzw.h"
#include "fuzz_temp_file.h"

namespace vialtro::fuzz {

inline void WalkChunks(TQZW& f, int depth)
{
    for (int guard = 0; guard < 100000 && f.ReadBegin(); ++guard) {
        const TNode* node = f.Symbols.Current;
        if (f.Symbols.State == TSymbolState::stOpen && node && depth > 0) {
            for (const TDataType type : node->DataTypes) {
                if (type == TDataType::dtRaw)
                    break;
                switch (type) {
                case TDataType::dtBoolean: f.LoadBoolean(); break;
                case TDataType::dtByte: f.LoadByte(); break;
                case TDataType::dtWord: f.LoadWord(); break;
                case TDataType::dtLongWord: f.LoadLongWord(); break;
                case TDataType::dtCardinal: f.LoadCardinal(); break;
                case TDataType::dtShortInt: f.LoadShortInt(); break;
                case TDataType::dtSmallInt: f.LoadSmallInt(); break;
                case TDataType::dtLongInt: f.LoadLongInt(); break;
                case TDataType::dtInteger: f.LoadInteger(); break;
                case TDataType::dtSingle: f.LoadSingle(); break;
                case TDataType::dtDouble: f.LoadDouble(); break;
                case TDataType::dtReal: f.LoadReal(); break;
                case TDataType::dtChar: f.LoadChar(); break;
                case TDataType::dtAnsiString: f.LoadGreekString(); break;
                case TDataType::dtString: f.LoadString(); break;
                default: break;
                }
            }
        }
        if (depth < 64)
            WalkChunks(f, depth + 1);
        f.ReadEnd();
    }
}

// Writes the input to this process's file, opens it with open and walks it;
// errors of a bad file are expected.
template <typename Open>
int FuzzChunkFile(const char* name, const uint8_t* data, size_t size, Open open)
{
    if (size > (1u << 20))
        return 0;
    const auto& path = WriteTempFile(name, data, size);
    try {
        auto f = open(path);
        WalkChunks(*f, 0);
        f->Close();
    } catch (const EVialtroError&) {
    }
    return 0;
}

}  // namespace vialtro::fuzz
