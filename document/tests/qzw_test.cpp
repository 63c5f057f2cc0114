/*
 * Checks the chunk files in their binary and text forms through the common TQZW interface. The
 * ChunkModel tests run once per form and follow one path: write through a callback, close, open
 * again and read chunk by chunk with ReadBegin, the Load calls and ReadEnd. The later sections
 * look at what is particular to each form: header bytes and encodings, then quoting, parse errors
 * and the symbol table. Damaged input is made by editing the bytes of a good file or by writing
 * text by hand. The last tests count scanned tokens to show that reading time grows in step with
 * the file.
 */
#include "document/qzw.h"

#include "core/codepage.h"
#include "document/qzw_binary.h"
#include "document/qzw_file.h"
#include "document/qzw_text.h"
#include "core/stream.h"
#include "document_test_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace vialtro;
using vialtro::testing::Golden;
using vialtro::testing::GoldenPath;
using vialtro::testing::ReadFile;
using vialtro::testing::SameBytes;
using vialtro::testing::TempFolder;
using vialtro::testing::WriteFile;

namespace {

// Turns an expected failure into a string that can be compared. Exceptions of unrelated types are
// not caught and fail the test, so a stream error cannot pass for a chunk error.
std::string ErrorText(const std::function<void()>& action)
{
    try {
        action();
    } catch (const EQZWError& e) {
        return e.what();
    }
    return "<no error>";
}

// The Scale example: a chunk holding a one-line name and a braced chunk of
// two reals.
void WriteScaleExample(TQZW& f)
{
    f.WriteBegin(1, "Scale");
    f.WriteString(2, "Name", "Slopes");
    // WriteString opens, fills and ends its chunk in one call, while the two reals need an
    // explicit begin and end around them.
    f.WriteBegin(3, "Values");
    f.StoreDouble(0.5);
    f.StoreDouble(2);
    f.WriteEnd();
    f.WriteEnd();
}

// Every test of the document model runs in both forms.
class ChunkModel : public ::testing::TestWithParam<bool> {
protected:
    // The test parameter: true for the binary form, false for the text form.
    bool Binary() const { return GetParam(); }
    std::filesystem::path Path() const { return Dir / (Binary() ? "f.alf" : "f.txt"); }
    std::unique_ptr<TQZW> Open(TQZWMode mode) const
    {
        if (Binary())
            return TQZWBinary::Open(mode, Path());
        return TQZWText::Open(mode, Path());
    }
    // Close is part of the pattern because the file is written there and not on destruction.
    // Expectations inside the callback see the writer before that, with its symbol tree still
    // growing.
    void Written(const std::function<void(TQZW&)>& write) const
    {
        auto f = Open(TQZWMode::fmWrite);
        write(*f);
        f->Close();
    }
    TempFolder Dir;
};

}  // namespace

// Gives the two runs readable suffixes, Binary and Text, in place of parameter numbers.
INSTANTIATE_TEST_SUITE_P(BothForms, ChunkModel, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Binary" : "Text"; });

TEST_P(ChunkModel, ScaleExampleRoundTrips)
{
    Written(WriteScaleExample);
    auto f = Open(TQZWMode::fmRead);
    ASSERT_TRUE(f->ReadBegin());
    EXPECT_EQ(f->Chunk().Id, 1u);
    EXPECT_EQ(f->Chunk().Name, "Scale");
    ASSERT_TRUE(f->ReadBegin());
    EXPECT_EQ(f->Chunk().Name, "Name");
    EXPECT_EQ(f->LoadString(), "Slopes");
    f->ReadEnd();
    ASSERT_TRUE(f->ReadBegin());
    EXPECT_EQ(f->Chunk().Id, 3u);
    EXPECT_EQ(f->LoadDouble(), 0.5);
    EXPECT_EQ(f->LoadDouble(), 2.0);
    // False means that the chunk has no further child. It does not leave the chunk, so ReadEnd is
    // still needed to get back to the parent.
    EXPECT_FALSE(f->ReadBegin());
    f->ReadEnd();
    EXPECT_FALSE(f->ReadBegin());
    f->ReadEnd();
    // The symbol table comes last and is handed out like an ordinary chunk, so readers that loop
    // over the top level have to expect it.
    ASSERT_TRUE(f->ReadBegin());
    EXPECT_EQ(f->Chunk().Id, SymbolsChunkId);
    EXPECT_EQ(f->Chunk().Name, "Symbols");
    f->ReadEnd();
    EXPECT_FALSE(f->ReadBegin());
    f->Close();
    // Reading back proves that reader and writer agree with each other; the stored example also
    // pins the exact bytes, which a change made to both sides would otherwise slip past.
    const std::string bytes = ReadFile(Path());
    EXPECT_TRUE(SameBytes(bytes, Golden(Binary() ? "scale_example.alf" : "scale_example.txt", bytes)));
}

TEST_P(ChunkModel, EveryTypeRoundTrips)
{
    // Includes a zero byte and values above 0x7F, which would show up any handling of the data as
    // terminated or signed text.
    const uint8_t raw[5] = {0, 1, 0x7F, 0x80, 0xFF};
    Written([&](TQZW& f) {
        f.WriteBegin(7, "All");
        f.StoreBoolean(true);
        f.StoreByte(255);
        f.StoreWord(65535);
        f.StoreLongWord(4294967295u);
        f.StoreCardinal(7);
        f.StoreShortInt(-128);
        f.StoreSmallInt(-32768);
        // Written as a difference because 2147483648 does not fit in an int, so the smallest value
        // cannot be given as one negated literal.
        f.StoreLongInt(-2147483647 - 1);
        f.StoreInteger(2147483647);
        f.StoreSingle(0.1f);
        f.StoreDouble(-1.25);
        f.StoreReal(1e-300);
        f.StoreChar(u'Q');
        f.StoreAnsiString("Οδός 中");
        f.StoreString("Οδός 中 ' \"");
        f.Store(raw, 5);
        f.WriteEnd();
    });
    auto f = Open(TQZWMode::fmRead);
    ASSERT_TRUE(f->ReadBegin());
    EXPECT_TRUE(f->LoadBoolean());
    EXPECT_EQ(f->LoadByte(), 255);
    EXPECT_EQ(f->LoadWord(), 65535);
    EXPECT_EQ(f->LoadLongWord(), 4294967295u);
    EXPECT_EQ(f->LoadCardinal(), 7u);
    EXPECT_EQ(f->LoadShortInt(), -128);
    EXPECT_EQ(f->LoadSmallInt(), -32768);
    EXPECT_EQ(f->LoadLongInt(), -2147483647 - 1);
    EXPECT_EQ(f->LoadInteger(), 2147483647);
    EXPECT_EQ(f->LoadSingle(), 0.1f);
    EXPECT_EQ(f->LoadDouble(), -1.25);
    EXPECT_EQ(f->LoadReal(), 1e-300);
    EXPECT_EQ(f->LoadChar(), u'Q');
    EXPECT_EQ(f->LoadAnsiString(), "Οδός ?");  // 8-bit text holds the code page only
    EXPECT_EQ(f->LoadString(), "Οδός 中 ' \"");
    uint8_t back[5] = {};
    f->Load(back, 5);
    // Both strings are built from pointer ranges, so the comparison covers all five bytes and does
    // not stop at the leading zero.
    EXPECT_EQ(std::string(back, back + 5), std::string(raw, raw + 5));
    f->ReadEnd();
}

// The symbol tree grows while chunks are written. A second chunk with the same id and name under
// the same parent reuses the node of the first, so its values must have the types recorded there.
TEST_P(ChunkModel, RepeatedChunksShareANodeAndCheckTheirTypes)
{
    std::string mismatch;
    Written([&](TQZW& f) {
        f.WriteBegin(1, "P");
        f.WriteInteger(5, "A", 1);
        f.WriteInteger(5, "A", 2);
        f.WriteEnd();
        f.WriteInteger(9, "Top", 1);
        f.WriteInteger(9, "Top", 2);
        const TNode& p = *f.Symbols.Root->Children[0];
        const TNode& a = *p.Children[0];
        EXPECT_EQ(p.Children.size(), 1u);
        // Two integers were written but the node lists one type, because the list describes one
        // chunk and not the sum of its repetitions.
        EXPECT_EQ(a.DataTypes, std::vector<TDataType>{TDataType::dtInteger});
        EXPECT_TRUE(a.Iterated);
        EXPECT_FALSE(f.Symbols.Root->Children[1]->Iterated);  // the root is never ended
        f.WriteBegin(1, "P");
        f.WriteBegin(5, "A");
        // Opens A inside a second P, which leads back to the node of the first one, where the
        // first value is an integer. The number in brackets in the message is the place of the
        // value in the chunk, counted from 0.
        mismatch = ErrorText([&] { f.StoreDouble(1.5); });
    });
    EXPECT_EQ(mismatch, "Data mismatch in chunk id 5, name 'A' (0): Double instead of Integer sent");
}

// Under one parent an id has one name and a name has one id. Names are compared without regard to
// case, so 'a' collides with 'A', and the message quotes the spelling recorded first.
TEST_P(ChunkModel, IdsAndNamesPairUnderOneParent)
{
    Written([](TQZW& f) {
        f.WriteInteger(5, "A", 1);
        EXPECT_EQ(ErrorText([&] { f.WriteBegin(5, "B"); }), "Chunk id 5 has already been assigned the name 'A'");
        EXPECT_EQ(ErrorText([&] { f.WriteBegin(6, "a"); }), "The name 'A' has already been assigned to chunk id 5");
        EXPECT_EQ(f.ChunkStack.size(), 1u);  // a refused chunk is not left open
        // A leading digit, a hyphen and an empty name are refused. The name _x9 afterwards shows
        // that an underscore may lead and digits may follow.
        for (const char* bad : {"1abc", "a-b", ""})
            EXPECT_EQ(ErrorText([&] { f.WriteBegin(8, bad); }), std::string("Invalid chunk name '") + bad + "'");
        f.WriteBegin(8, "_x9");
        f.WriteEnd();
    });
}

// Types have to match exactly as recorded: Cardinal does not do for LongWord even though both are
// unsigned integers. After a refused load ReadEnd still leaves the chunk, so a reader can go on
// with the next one.
TEST_P(ChunkModel, ReadingBeyondOrAgainstTheRecordedTypesFails)
{
    Written([](TQZW& f) {
        f.WriteLongWord(1, "X", 3);
        f.WriteBegin(2, "Y");
        f.StoreInteger(1);
        f.StoreInteger(2);
        f.WriteEnd();
    });
    auto f = Open(TQZWMode::fmRead);
    ASSERT_TRUE(f->ReadBegin());
    EXPECT_EQ(ErrorText([&] { f->LoadCardinal(); }),
              "Data mismatch in chunk id 1, name 'X' (0): Cardinal instead of LongWord requested");
    f->ReadEnd();
    ASSERT_TRUE(f->ReadBegin());
    f->LoadInteger();
    f->LoadInteger();
    // Both values have been consumed, so the place in the message is 2, one past the last valid
    // place.
    EXPECT_EQ(ErrorText([&] { f->LoadInteger(); }), "No more data in chunk id 2, name 'Y' (2)");
    f->ReadEnd();
}

// ReadEnd has to pass whatever was not loaded, nested chunks included. That is what lets a reader
// skip chunks it does not know.
TEST_P(ChunkModel, AReaderThatKnowsNothingWalksTheWholeFile)
{
    Written([](TQZW& f) {
        WriteScaleExample(f);
        WriteScaleExample(f);
        f.WriteBegin(4, "Empty");
        f.WriteEnd();
    });
    auto f = Open(TQZWMode::fmRead);
    std::vector<uint32_t> ids;
    while (f->ReadBegin()) {
        ids.push_back(f->Chunk().Id);
        f->ReadEnd();
    }
    EXPECT_EQ(ids, (std::vector<uint32_t>{1, 1, 4, SymbolsChunkId}));
    if (auto* binary = dynamic_cast<TQZWBinary*>(f.get())) {
        // The position has reached the last byte, so the skipped lengths added up exactly and
        // nothing was left behind.
        EXPECT_EQ(binary->Position(), binary->MemoryStream().size());
    }
}

// Nothing was written, yet closing still produced a root node and a Symbols chunk, so readers need
// no special case for an empty document.
TEST_P(ChunkModel, AnEmptyDocumentStillHasItsSymbolTable)
{
    Written([](TQZW&) {});
    auto f = Open(TQZWMode::fmRead);
    ASSERT_NE(f->Symbols.Root, nullptr);
    EXPECT_EQ(f->Symbols.Root->Name, "Root");
    ASSERT_TRUE(f->ReadBegin());
    EXPECT_EQ(f->Chunk().Name, "Symbols");
    f->ReadEnd();
    EXPECT_FALSE(f->ReadBegin());
}

// The writer accepts the name, and the failure comes when the file is opened, before a single
// chunk has been read. The two forms locate the symbol table differently, so their messages
// differ.
TEST_P(ChunkModel, ADocumentChunkNamedSymbolsMakesTheFileUnreadable)
{
    Written([](TQZW& f) { f.WriteInteger(7, "Symbols", 1); });
    const std::string error = ErrorText([&] { Open(TQZWMode::fmRead); });
    if (Binary()) {
        EXPECT_EQ(error, "The name 'Symbols' has already been assigned to chunk id 7");
    } else {
        EXPECT_NE(error, "<no error>");  // the chunk was taken for the symbol table
    }
}

TEST_P(ChunkModel, DestroyingAWriterWithoutCloseWritesNothing)
{
    // Existing content makes the test stronger: it shows that opening for writing neither
    // truncates nor replaces the file. Only Close does.
    WriteFile(Path(), "old");
    {
        auto f = Open(TQZWMode::fmWrite);
        WriteScaleExample(*f);
    }
    EXPECT_EQ(ReadFile(Path()), "old");
}

// EStreamError separates a file that cannot be opened from one whose content is wrong.
TEST_P(ChunkModel, MissingFileRaisesAFileErrorNotAChunkError)
{
    EXPECT_THROW(Open(TQZWMode::fmRead), EStreamError);
}

// ---------------------------------------------------------------------------
// Binary form

namespace {

// Bytes become upper-case pairs with single spaces between them, so n bytes give 3n - 1
// characters. The loop variable is unsigned because a negative char would index outside the
// digits.
std::string Hex(const std::string& bytes)
{
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : bytes) {
        if (!out.empty())
            out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Returns what the writer holds in memory without closing it, so the symbol table is missing
// unless the callback calls Close itself.
std::string BinaryBody(const std::function<void(TQZW&)>& write)
{
    TempFolder dir;
    auto f = TQZWBinary::Open(TQZWMode::fmWrite, dir / "b.alf");
    write(*f);
    const std::string bytes = f->MemoryStream();
    return bytes.substr(4);  // after the signature
}

}  // namespace

TEST(QZWBinary, HeaderKindsAsSpecified)
{
    const std::string filler(300, 'x');
    struct Case {
        std::function<void(TQZW&)> write;
        std::string header;
    };
    // The cases sit on both sides of the limits at which the header changes. Id 15 with 8 bytes
    // takes one header byte, id 16 with 8 bytes and id 63 with 256 bytes take two, an empty chunk
    // and id 64 take four, and id 300 takes sixteen. In the first case the value's own four bytes
    // follow, lowest first.
    const Case cases[] = {
        {[](TQZW& f) { f.WriteLongWord(1, "A", 0x04030201); }, "83 01 02 03 04"},
        {[&](TQZW& f) { f.Write(15, "A", filler.data(), 8); }, "1F"},
        {[&](TQZW& f) { f.Write(16, "A", filler.data(), 8); }, "42 08"},
        {[&](TQZW& f) { f.Write(63, "A", filler.data(), 256); }, "FE 00"},
        {[](TQZW& f) { f.WriteBegin(3, "A"); f.WriteEnd(); }, "08 03 00 00"},
        {[&](TQZW& f) { f.Write(64, "A", filler.data(), 1); }, "08 40 01 00"},
        {[&](TQZW& f) { f.Write(300, "A", filler.data(), 1); }, "0C 2C 01 00 00 00 00 00 01 00 00 00 00 00 00 00"},
    };
    for (const Case& c : cases) {
        const std::string body = BinaryBody(c.write);
        // Inverts the length of the Hex output to get the number of bytes: "FE 00" has 5
        // characters, and (5 + 1) / 3 gives 2.
        EXPECT_EQ(Hex(body.substr(0, (c.header.size() + 1) / 3)), c.header);
    }
    // The symbol table's "Name" entry of the root and the "Symbols" header.
    const std::string body = BinaryBody([](TQZW& f) { f.Close(); });
    EXPECT_EQ(Hex(body.substr(0, 5)), "0C FF FF FF FF");
    EXPECT_NE(Hex(body).find("0A 0C 04 00 00 00 52 00 6F 00 6F 00 74 00"), std::string::npos);
}

TEST(QZWBinary, SixteenByteHeaderFromALengthOf65536)
{
    // 65535 is the largest length that fits in sixteen bits. One byte more needs the long header,
    // which the first byte reveals.
    for (const uint32_t n : {65535u, 65536u}) {
        const std::string data(n, 'd');
        const std::string body = BinaryBody([&](TQZW& f) { f.Write(5, "A", data.data(), n); });
        EXPECT_EQ(static_cast<unsigned char>(body[0]), n == 65535 ? 0x08 : 0x0C) << n;
    }
}

TEST(QZWBinary, ValueEncodings)
{
    EXPECT_EQ(Hex(BinaryBody([](TQZW& f) { f.WriteChar(1, "C", u'\u03A9'); })), "23 A9");
    // An empty text is not an empty chunk: its length is still stored, as four zero bytes.
    EXPECT_EQ(Hex(BinaryBody([](TQZW& f) { f.WriteString(1, "S", ""); })), "83 00 00 00 00");
    // The letter takes two bytes in UTF-8 but one in the file, since 8-bit text is stored in the
    // Greek code page. The stored length counts that single byte.
    EXPECT_EQ(Hex(BinaryBody([](TQZW& f) { f.WriteAnsiString(1, "S", "Σ"); })), "A3 01 00 00 00 D3");
    TempFolder dir;
    {
        auto f = TQZWBinary::Open(TQZWMode::fmWrite, dir / "c.alf");
        f->WriteChar(1, "C", u'\u03A9');
        f->WriteBegin(2, "R");
        f->Store(nullptr, 0);  // stores nothing, takes a place in the types
        f->StoreBoolean(true);
        f->WriteEnd();
        EXPECT_EQ(f->Symbols.Root->Children[1]->DataTypes,
                  (std::vector<TDataType>{TDataType::dtRaw, TDataType::dtBoolean}));
        f->Close();
    }
    auto f = TQZWBinary::Open(TQZWMode::fmRead, dir / "c.alf");
    ASSERT_TRUE(f->ReadBegin());
    EXPECT_EQ(f->LoadChar(), u'\u00A9');  // only the low eight bits survive
    f->ReadEnd();
}

TEST(QZWBinary, ExtendedHeaderIsSkipped)
{
    TempFolder dir;
    {
        auto f = TQZWBinary::Open(TQZWMode::fmWrite, dir / "e.alf");
        // Id 300 forces the sixteen-byte header, the form that can carry extensions.
        f->WriteByte(300, "Big", 42);
        f->Close();
    }
    std::string bytes = ReadFile(dir / "e.alf");
    ASSERT_EQ(static_cast<unsigned char>(bytes[4]), 0x0C);
    // Offset 4 skips the file signature, and 5 is the place of the extension count inside the
    // header.
    bytes[4 + 5] = 1;  // one extension: a 32-byte header
    // The extension goes directly behind the sixteen header bytes and in front of the data. Its
    // filler is meaningless, so reading the right value afterwards shows that it was passed over.
    bytes.insert(4 + 16, std::string(16, '\x55'));
    WriteFile(dir / "e.alf", bytes);
    auto f = TQZWBinary::Open(TQZWMode::fmRead, dir / "e.alf");
    ASSERT_TRUE(f->ReadBegin());
    // Counted from the start of the chunk: 16 bytes of header and 16 of extension, without the
    // signature.
    EXPECT_EQ(f->Chunk().DataOffset, 32u);
    EXPECT_EQ(f->LoadByte(), 42);
    f->ReadEnd();
}

TEST(QZWBinary, NoSignatureAndDamageAreChunkErrors)
{
    TempFolder dir;
    // An empty file, one shorter than the signature, and one that is long enough but begins
    // differently. All three have to give the same message.
    for (const std::string& bytes : {std::string(""), std::string("KV"), std::string("KVDX....")}) {
        WriteFile(dir / "x.alf", bytes);
        EXPECT_EQ(ErrorText([&] { TQZWBinary::Open(TQZWMode::fmRead, dir / "x.alf"); }),
                  "Not a valid Kestomar Vialtro data file");
    }
    {
        auto f = TQZWBinary::Open(TQZWMode::fmWrite, dir / "d.alf");
        f->WriteBegin(1, "A");
        f->StoreString("text");
        f->WriteEnd();
        f->Close();
    }
    const std::string good = ReadFile(dir / "d.alf");
    // A chunk longer than the file, and a text longer than its chunk.
    std::string bad = good;
    // Byte 5 is the chunk's length, behind four signature bytes and the first header byte. It
    // rises from 12 to 240, and the error comes from Open, before the caller reads anything.
    bad[5] = static_cast<char>(0xF0);
    WriteFile(dir / "d.alf", bad);
    EXPECT_THROW(TQZWBinary::Open(TQZWMode::fmRead, dir / "d.alf"), EQZWStructureError);
    bad = good;
    // Byte 6 is the lowest byte of the text's length, which rises from 4 to 100. The chunk lengths
    // still fit, so the file opens and the damage shows when the text is loaded.
    bad[6] = 100;
    WriteFile(dir / "d.alf", bad);
    auto f = TQZWBinary::Open(TQZWMode::fmRead, dir / "d.alf");
    ASSERT_TRUE(f->ReadBegin());
    EXPECT_THROW(f->LoadString(), EQZWStructureError);
    // Without the symbol table.
    WriteFile(dir / "d.alf", good.substr(0, 4 + 2 + 12));
    // The file was cut to 18 bytes: the signature, two header bytes and twelve of data, made of a
    // four-byte length and four characters of two bytes each. The chunk is whole, but nothing
    // follows it.
    EXPECT_EQ(ErrorText([&] { TQZWBinary::Open(TQZWMode::fmRead, dir / "d.alf"); }),
              "The file holds no symbol table");
}

// ---------------------------------------------------------------------------
// Text form

namespace {

// Overwrites the same t.txt on each call. Opening already reads the symbol table, so its errors
// come from this call, while errors in values come later from ReadBegin or a Load call.
std::unique_ptr<TQZWText> TextFile(TempFolder& dir, const std::string& text)
{
    WriteFile(dir / "t.txt", text);
    return TQZWText::Open(TQZWMode::fmRead, dir / "t.txt");
}

// A symbol table for hand-written files: one top-level chunk X of id 1 with
// the given types.
std::string Symbols(const std::vector<int>& types, const std::string& name = "X")
{
    // The three closing braces at the end belong to the named chunk, to Root and to Symbols. The
    // numbers in types become DataType lines in the given order, so they set which Load calls the
    // reader will accept.
    std::string s = "Symbols {\r\nChunk {\r\nId = 0\r\nName = 'Root'\r\nIterated = False\r\nChunk {\r\nId = 1\r\n"
                    "Name = '" + name + "'\r\nIterated = False\r\n";
    for (const int t : types)
        s += "DataType = " + std::to_string(t) + "\r\n";
    return s + "}\r\n}\r\n}\r\n";
}

}  // namespace

TEST(QZWText, QuotesInTextAndCharLiterals)
{
    TempFolder dir;
    {
        auto f = TQZWText::Open(TQZWMode::fmWrite, dir / "q.txt");
        f->WriteString(1, "S", "It's");
        f->WriteChar(2, "C", u'\'');
        f->Close();
        // A quote inside a literal is doubled. For the single character that makes four in a row:
        // the two delimiters and the doubled quote between them.
        EXPECT_EQ(f->StringList()[0], "S = 'It''s'");
        EXPECT_EQ(f->StringList()[1], "C = ''''");
    }
    auto f = TQZWText::Open(TQZWMode::fmRead, dir / "q.txt");
    ASSERT_TRUE(f->ReadBegin());
    EXPECT_EQ(f->LoadString(), "It's");
    f->ReadEnd();
    ASSERT_TRUE(f->ReadBegin());
    EXPECT_EQ(f->LoadChar(), u'\'');
    f->ReadEnd();
}

TEST(QZWText, RawDataWrapsAfter32BytesWithItsDigitsAligned)
{
    TempFolder dir;
    std::string data;
    // Thirty-three bytes are one more than fits on a line. The last is 32 * 7 = 224, the E0
    // expected alone on the second line.
    for (int i = 0; i < 33; ++i)
        data += static_cast<char>(i * 7);
    {
        auto f = TQZWText::Open(TQZWMode::fmWrite, dir / "r.txt");
        f->Write(1, "Data", data.data(), 33);
        f->WriteBegin(2, "Block");
        f->Store(data.data(), 33);
        f->WriteEnd();
        f->Close();
        const auto& lines = f->StringList();
        EXPECT_EQ(lines[0].substr(0, 8), "Data = <");
        // Eight characters of "Data = <" and two digits for each of the 32 bytes.
        EXPECT_EQ(lines[0].size(), 8u + 64u);
        EXPECT_EQ(lines[1], std::string(8, ' ') + "E0>");
        // Inside a braced block the value has no name in front, so the digits start after the
        // indent and the bracket, and the next line is padded to that column.
        EXPECT_EQ(lines[3].substr(0, 3), "  <");
        EXPECT_EQ(lines[4], "   E0>");
    }
    auto f = TQZWText::Open(TQZWMode::fmRead, dir / "r.txt");
    char back[33];
    ASSERT_TRUE(f->ReadBegin());
    f->Load(back, 33);
    EXPECT_EQ(std::string(back, 33), data);
    f->ReadEnd();
    ASSERT_TRUE(f->ReadBegin());
    // The requested size has to equal the stored one. Asking for 32 of the 33 bytes is refused
    // rather than answered with a part.
    EXPECT_NE(ErrorText([&] { f->Load(back, 32); }).find("): Raw data length does not match"), std::string::npos);
}

TEST(QZWText, ParseErrorsShowTheLineWithAMarker)
{
    TempFolder dir;
    // 256 is one more than a byte can hold. The chunk itself opens normally, and the range is
    // checked when the value is loaded as a byte.
    auto f = TextFile(dir, "X = 256\r\n" + Symbols({2}));
    ASSERT_TRUE(f->ReadBegin());
    EXPECT_EQ(ErrorText([&] { f->LoadByte(); }), "[Error] t.txt (1): Range check error\r\n\r\nX = >256");

    // The blanks around the statement are missing from the expected message, so the shown line is
    // trimmed and the marker still stands before the faulty token.
    f = TextFile(dir, "  X = 2   \r\n" + Symbols({11}));
    ASSERT_TRUE(f->ReadBegin());
    EXPECT_EQ(ErrorText([&] { f->LoadDouble(); }),
              "[Error] t.txt (1): A floating point literal was expected (an integer literal was found instead)"
              "\r\n\r\nX = >2");

    // Opening succeeds although Foo is not in the symbol table; the name is looked up when
    // ReadBegin reaches the chunk.
    EXPECT_EQ(ErrorText([&] { TextFile(dir, "Foo = 1\r\n" + Symbols({9})); }), "<no error>");
    f = TextFile(dir, "Foo = 1\r\n" + Symbols({9}));
    EXPECT_EQ(ErrorText([&] { f->ReadBegin(); }), "Chunk name 'Foo' not found");

    // Unclosed quotes and braces are found during opening, because the reader has to get past the
    // chunks in front of the symbol table.
    EXPECT_EQ(ErrorText([&] { TextFile(dir, "X = 'open\r\n"); }),
              "[Error] t.txt (1): Unterminated text literal\r\n\r\nX = >'open");
    EXPECT_EQ(ErrorText([&] { TextFile(dir, "X {\r\n"); }),
              "[Error] t.txt (1): Matching brace not found\r\n\r\nX >{");
}

TEST(QZWText, NamesMatchWithoutCaseAndCommentsAreIgnored)
{
    TempFolder dir;
    auto f = TextFile(dir, "; a hand-edited file\r\n"
                           "scale /* the name */ {\r\n"
                           "  <01 /* one */ 02 ; two\r\n"
                           "   03>\r\n"
                           "}\r\n" +
                               Symbols({0}, "Scale"));
    ASSERT_TRUE(f->ReadBegin());
    // The name comes back in the spelling of the symbol table, not in that of the edited line.
    EXPECT_EQ(f->Chunk().Name, "Scale");
    uint8_t raw[3] = {};
    // The raw value runs over two lines with both kinds of comment between its bytes, and still
    // counts as three bytes.
    f->Load(raw, 3);
    EXPECT_EQ(raw[2], 3);
    f->ReadEnd();
}

TEST(QZWText, EdgeCasesOfNamesAndLines)
{
    TempFolder dir;
    {
        auto f = TQZWText::Open(TQZWMode::fmWrite, dir / "t.txt");
        f->WriteBegin(1, "Outer");
        f->WriteInteger(2, "True", 1);  // accepted by the writer
        f->WriteEnd();
        f->Close();
    }
    auto f = TQZWText::Open(TQZWMode::fmRead, dir / "t.txt");
    ASSERT_TRUE(f->ReadBegin());
    // The writer takes True as a chunk name, but in the text it has the form of a literal, so no
    // child is found. ReadEnd then passes it as an unread value.
    EXPECT_FALSE(f->ReadBegin());  // scanned back as a boolean literal
    f->ReadEnd();

    // A name followed by neither "=" nor "{".
    EXPECT_EQ(ErrorText([&] { TextFile(dir, "X\r\n" + Symbols({})); }),
              "[Error] t.txt (1): A right brace was expected (an end of line was found instead)\r\n\r\nX>");

    // The last line without its line end, in UTF-16 and without a mark.
    const std::string text = "X = 5\r\n" + Symbols({9});
    // Removing two characters takes off the final line break. The second variant starts with the
    // byte order mark of UTF-16, and the third is the plain text.
    for (const std::string& bytes : {text.substr(0, text.size() - 2), "\xFF\xFE" + Utf8ToUtf16LeBytes(text), text}) {
        f = TextFile(dir, bytes);
        ASSERT_TRUE(f->ReadBegin());
        EXPECT_EQ(f->LoadInteger(), 5);
        f->ReadEnd();
    }
    // The bytes are in the Greek code page and carry no mark, so the letters come back correctly
    // only if the reader assumes that code page.
    f = TextFile(dir, Utf8ToCp1253("X = 'Οδός'\r\n") + Symbols({14}));
    ASSERT_TRUE(f->ReadBegin());
    EXPECT_EQ(f->LoadGreekString(), "Οδός");
}

TEST(QZWText, RealsOfEveryMagnitudeReadBack)
{
    // Covers both ends of the range of a double, the smallest positive value, negative zero,
    // fractions without an exact decimal form and an integer with more digits than the text keeps.
    const double values[] = {2,       -1.25,   0.5,     1e20,    1.5e-7, 123456789.123, -2.5e300, 1e15,
                             1e-5,    0.1,     -0.0,    5e-324,  std::numeric_limits<double>::max(),
                             1.0 / 3, 987654321987654321.0};
    // The ".0" is needed because a whole number without it would be read as an integer literal and
    // refused where a real is expected. Very large and very small values are written out without
    // an exponent.
    EXPECT_EQ(TQZWText::FormatReal(2), "2.0");
    EXPECT_EQ(TQZWText::FormatReal(-1.25), "-1.25");
    EXPECT_EQ(TQZWText::FormatReal(1e20), "100000000000000000000.0");
    EXPECT_EQ(TQZWText::FormatReal(1.5e-7), "0.00000015");
    TempFolder dir;
    {
        auto f = TQZWText::Open(TQZWMode::fmWrite, dir / "r.txt");
        f->WriteBegin(1, "R");
        for (const double v : values)
            f->StoreReal(v);
        f->WriteEnd();
        EXPECT_THROW(f->StoreReal(std::nan("")), EQZWError);
        EXPECT_THROW(f->StoreReal(HUGE_VAL), EQZWError);
        f->Close();
    }
    auto f = TQZWText::Open(TQZWMode::fmRead, dir / "r.txt");
    ASSERT_TRUE(f->ReadBegin());
    for (const double v : values) {
        const double back = f->LoadReal();
        // Fifteen significant digits.
        EXPECT_NEAR(back, v, std::abs(v) * 1e-14) << TQZWText::FormatReal(v);
        // Negative zero compares equal to zero, so the check on the value cannot notice a lost
        // sign.
        EXPECT_EQ(std::signbit(back), std::signbit(v));
    }
}

TEST(QZWText, BrokenSymbolTablesAreRefused)
{
    TempFolder dir;
    // Two children of Root share the id 1, and their names differ only in case.
    const std::string twice = "Symbols {\r\nChunk {\r\nId = 0\r\nName = 'Root'\r\n"
                              "Chunk {\r\nId = 1\r\nName = 'A'\r\n}\r\nChunk {\r\nId = 1\r\nName = 'a'\r\n}\r\n}\r\n}\r\n";
    EXPECT_EQ(ErrorText([&] { TextFile(dir, twice); }), "Chunk id 1, name 'a' already exists");
    EXPECT_EQ(ErrorText([&] { TextFile(dir, Symbols({99})); }), "Unknown data type 99 in the symbol table");
    // Nothing of the document may follow the symbol table; a chunk there is judged by the names of
    // system chunks.
    EXPECT_EQ(ErrorText([&] { TextFile(dir, Symbols({}) + "After = 1\r\n"); }),
              "Unknown system chunk name ('After')");
    std::string deep;
    // Each round wraps the text so far in one more chunk, giving 300 levels. The chunks carry
    // neither id nor name, yet the error reported is the one about depth.
    for (int i = 0; i < 300; ++i)
        deep = "Chunk {\r\n" + deep + "}\r\n";
    EXPECT_EQ(ErrorText([&] { TextFile(dir, "Symbols {\r\n" + deep + "}\r\n"); }),
              "The symbol table is nested too deeply");
}

TEST(QZWText, TextsWithLineBreaksAreRefused)
{
    TempFolder dir;
    auto f = TQZWText::Open(TQZWMode::fmWrite, dir / "t.txt");
    // A text literal has to close on the line where it began, so the writer refuses what the
    // reader could not take back.
    EXPECT_THROW(f->WriteString(1, "S", "two\r\nlines"), EQZWError);
}

TEST(QZWFile, OpensEitherForm)
{
    TempFolder dir;
    // Both forms are written under the same name and extension, so the opener can tell them apart
    // by content alone.
    for (const bool binary : {true, false}) {
        {
            std::unique_ptr<TQZW> f;
            if (binary)
                f = TQZWBinary::Open(TQZWMode::fmWrite, dir / "i18n.alf");
            else
                f = TQZWText::Open(TQZWMode::fmWrite, dir / "i18n.alf");
            WriteScaleExample(*f);
            f->Close();
        }
        auto f = OpenQZWFile(dir / "i18n.alf");
        EXPECT_EQ(dynamic_cast<TQZWBinary*>(f.get()) != nullptr, binary);
        ASSERT_TRUE(f->ReadBegin());
        EXPECT_EQ(f->Chunk().Name, "Scale");
    }
    // Begins like a binary file and is treated as one, so the error is about structure and not a
    // parse error of the text form.
    WriteFile(dir / "bad.alf", "KVDF garbage");
    EXPECT_THROW(OpenQZWFile(dir / "bad.alf"), EQZWStructureError);
}

// ---------------------------------------------------------------------------
// Text form: damaged and large files

namespace {

// Every chunk begun, its values loaded by the symbol table's types, its
// children walked and the chunk ended; the tokens the reader scanned.
void WalkAll(TQZW& f)
{
    while (f.ReadBegin()) {
        // The symbol table is met as the last top-level chunk. It is passed over, since its
        // content is not part of the walked document.
        if (f.Chunk().Id == SymbolsChunkId) {
            f.ReadEnd();
            continue;
        }
        // The recorded types say how many values to load and in which order. Integers and texts
        // are enough for the tables built below; a value of another type would not be loaded.
        for (const TDataType type : f.Symbols.Current->DataTypes) {
            if (type == TDataType::dtInteger)
                f.LoadInteger();
            else if (type == TDataType::dtString)
                f.LoadString();
        }
        // Values come before children, so the recursion starts once the chunk's own values have
        // been consumed.
        WalkAll(f);
        f.ReadEnd();
    }
}

// A table of n groups in the text form: each group a braced chunk with a
// name, a nested block of two texts and a number.
std::string GroupTable(TempFolder& dir, int n)
{
    const auto path = dir / ("groups" + std::to_string(n) + ".txt");
    auto f = TQZWText::Open(TQZWMode::fmWrite, path);
    for (int i = 0; i < n; ++i) {
        // Ids need to be unique only under one parent, which is why 0 can serve for Group, for Key
        // inside it and for Language one level further down.
        f->WriteBegin(0, "Group");
        f->WriteString(0, "Key", "key " + std::to_string(i));
        f->WriteBegin(1, "Text");
        f->WriteString(0, "Language", "EN");
        f->WriteString(1, "Value", "text number " + std::to_string(i));
        f->WriteEnd();
        f->WriteInteger(2, "Count", i);
        f->WriteEnd();
    }
    f->Close();
    return ReadFile(path);
}

// The count includes the tokens scanned while opening. With walk false the groups are begun and
// ended without being looked into, which measures the cost of skipping.
uint64_t TokensToWalk(TempFolder& dir, const std::string& text, bool walk)
{
    WriteFile(dir / "walk.txt", text);
    auto f = TQZWText::Open(TQZWMode::fmRead, dir / "walk.txt");
    if (walk) {
        WalkAll(*f);
    } else {
        while (f->ReadBegin())
            f->ReadEnd();  // every group skipped unread
    }
    return f->TokensScanned();
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    // The search goes on behind the inserted text, so a replacement that contains the pattern, as
    // when a line is doubled, does not loop for ever. The pattern must not be empty.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

TEST(QZWText, AValueOnTheLineOfItsParentsClosingBraceIsRefusedNotReadAgain)
{
    TempFolder dir;
    // "Group { ... Count = 1 }": the last value moved onto the line of the
    // group's closing brace, in every group of the table.
    const std::string good = GroupTable(dir, 200);
    // Matches closing braces in the first column, which are those of the top level; inner ones are
    // indented. Each is pulled up onto the line before it.
    const std::string bad = ReplaceAll(good, "\r\n}\r\n", " }\r\n");
    ASSERT_NE(bad, good);
    WriteFile(dir / "t.txt", bad);
    auto f = TQZWText::Open(TQZWMode::fmRead, dir / "t.txt");
    const std::string error = ErrorText([&] { WalkAll(*f); });
    EXPECT_EQ(error.substr(0, error.find("\r\n")),
              "[Error] t.txt (7): An end of line was expected (a right brace was found instead)");
    EXPECT_NE(error.find("Count = 0 >}"), std::string::npos) << error;
    // One pass over the first group and the symbol pass, not one per level.
    EXPECT_LT(f->TokensScanned(), 2 * TokensToWalk(dir, good, false));

    // The same with the whole value and brace on one line, and a name that
    // would end with its parent's brace.
    const std::string symbols = good.substr(good.find("Symbols {"));
    EXPECT_EQ(ErrorText([&] {
                  auto g = TextFile(dir, "Group { Count = 5 }\r\n" + symbols);
                  WalkAll(*g);
              }),
              "[Error] t.txt (1): An end of line was expected (a right brace was found instead)\r\n\r\n"
              "Group { Count = 5 >}");
    EXPECT_EQ(ErrorText([&] {
                  auto g = TextFile(dir, "Group {\r\n  X }\r\n" + Symbols({}, "Group"));
                  // The message continues after the part of interest, so 61 characters are
                  // compared, the length of the expected beginning.
                  WalkAll(*g);
              }).substr(0, 61),
              "[Error] t.txt (2): The chunk X does not end inside the chunk ");
}

// Tokens are counted instead of time, which makes the result the same on every machine. Twice the
// groups may cost at most 2.05 times the tokens, where rescanning each level or group would come
// closer to four times.
TEST(QZWText, ReadingIsLinearInTheFileSize)
{
    TempFolder dir;
    const std::string one = GroupTable(dir, 2000);
    const std::string two = GroupTable(dir, 4000);
    for (const bool walk : {true, false}) {
        const uint64_t a = TokensToWalk(dir, one, walk);
        const uint64_t b = TokensToWalk(dir, two, walk);
        EXPECT_LE(static_cast<double>(b), 2.05 * static_cast<double>(a)) << walk;
    }
    // Deep nesting skipped unread: every brace is passed once.
    std::string deep;
    for (int i = 0; i < 20000; ++i)
        deep += "A {\r\n";
    for (int i = 0; i < 20000; ++i)
        deep += "}\r\n";
    // Every opening and every closing line is doubled, so 20000 levels become 40000 and the braces
    // still balance.
    const std::string deeper = ReplaceAll(ReplaceAll(deep, "A {\r\n", "A {\r\nA {\r\n"), "}\r\n", "}\r\n}\r\n");
    // The symbol table lists A once and knows nothing of A inside A. That is enough, because the
    // inner chunks are skipped and their names are not looked up.
    const uint64_t a = TokensToWalk(dir, deep + Symbols({}, "A"), false);
    const uint64_t b = TokensToWalk(dir, deeper + Symbols({}, "A"), false);
    EXPECT_LE(static_cast<double>(b), 2.05 * static_cast<double>(a));
}

TEST(QZWText, AFileBeyondTheSizeLimitIsRefusedWithItsName)
{
    TempFolder dir;
    WriteFile(dir / "big.txt", "");
    // One byte over 32 MiB. The file is stretched to that size rather than written, so no large
    // buffer is needed, and the message names the file without its folder.
    std::filesystem::resize_file(dir / "big.txt", (32u << 20) + 1);
    EXPECT_EQ(ErrorText([&] { TQZWText::Open(TQZWMode::fmRead, dir / "big.txt"); }),
              "The file big.txt is too large for a chunk file");
}
