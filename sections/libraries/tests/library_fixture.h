#pragma once
// Bytes of records built by hand, golden files, and small helpers for the
// tests of the section libraries.
#include "sections/libraries/lib_curve.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace vialtro::testing {

// The bytes of fields in a record's little-endian layout.
class TBytes {
public:
    TBytes& I32(int32_t v) { return Raw(&v, 4); }
    TBytes& F64(double v) { return Raw(&v, 8); }
    TBytes& U8(uint8_t v) { return Raw(&v, 1); }
    TBytes& Text(const std::string& ansi)
    {
        I32(static_cast<int32_t>(ansi.size()));
        Bytes += ansi;
        return *this;
    }
    // A record of these fields at the top of a block: its size, then them.
    TBytes& Record(const TBytes& fields)
    {
        I32(static_cast<int32_t>(fields.Bytes.size()));
        Bytes += fields.Bytes;
        return *this;
    }
    std::string Bytes;

private:
    TBytes& Raw(const void* p, size_t n)
    {
        Bytes.append(static_cast<const char*>(p), n);
        return *this;
    }
};

inline std::string ReadAll(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteAll(const std::filesystem::path& p, const std::string& bytes)
{
    std::ofstream(p, std::ios::binary) << bytes;
}

// Compares the bytes with the committed golden file (written anew, and the
// test failed, when it is missing or VIALTRO_UPDATE_GOLDEN is set).
inline void ExpectGolden(const std::string& bytes, const char* name)
{
    const auto golden = std::filesystem::path(VIALTRO_TEST_DATA) / name;
    if (!std::filesystem::exists(golden) || std::getenv("VIALTRO_UPDATE_GOLDEN")) {
        WriteAll(golden, bytes);
        ADD_FAILURE() << "wrote the golden file " << golden;
    }
    EXPECT_EQ(bytes, ReadAll(golden)) << name;
}

using TXY = std::vector<std::pair<double, double>>;

inline TXY PointsOf(const TLibCurve& c)
{
    TXY xy;
    for (const auto& p : c.PList)
        xy.emplace_back(p->X, p->Y);
    return xy;
}

inline void SetPoints(TLibCurve& c, const TXY& xy)
{
    c.Clear();
    for (const auto& [x, y] : xy)
        c.NewPoint(-1, x, y);
}

}  // namespace vialtro::testing
