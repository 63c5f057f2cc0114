/*
 * Builds the shared list of line types from a static table and keeps it, with the patterns and
 * shapes behind it, in one store. Types hold plain pointers to patterns in that store, so
 * CreateLineTypes has to run before patterns are used, and FreeLineTypes makes those pointers
 * invalid. A type's number is its position plus one, which ties the order of the table to lookups,
 * DXF names and saved drawings. Saving writes the types after the built-in ones; loading matches
 * them by name and returns a remap, since a type can have another number in the list than in the
 * block.
 */
#include "graphics/line_type.h"

#include "core/case_fold.h"
#include "core/global_texts.h"
#include "core/log.h"
#include "core/translate.h"
#include "document/field_stream.h"
#include "document/record_stream.h"
#include "document/stream_helpers.h"
#include "engine/builtin_patterns.h"
#include "engine/shape.h"

#include <array>
#include <cmath>
#include <span>

namespace vialtro {

namespace {

// The engine's standard shapes, beside the list's own shapes 1 to 8.
enum : int32_t { EngineCross = 101, EngineSquare, EngineCircle, EngineZigzag };

// A shape placed on a pattern at (X, Y) with a scale: one of the list's own
// (SH1 .. SH8) or of the engine's.
struct TPlacedShape {
    // 1 to 8 for the list's own shapes, or one of the engine values from 101; PlacedShape turns it
    // into a pointer.
    int32_t Shape;
    double X, Y, Scale;
};

struct TBuiltInLineType {
    const char* Name;                  // the translation key
    // Read only when CopyOf is 0; a copying type leaves it empty.
    std::vector<double> Lengths;       // dash and gap lengths, or
    // Has to be lower than the type's own number, because CreateLineTypes looks it up in the list
    // while that is still growing.
    int32_t CopyOf;                    // the number of the type whose pattern this one copies (0: none)
    std::vector<TPlacedShape> Shapes;  // the symbols placed along the line
};

constexpr int32_t ShapeCount = 8;

// The symbols of the map types: ticks, a zigzag, a cross, a square, a
// triangle, a circle and an ellipse, as engine shape elements.
void MakeShapes(std::array<std::unique_ptr<polyra::vcTShape>, ShapeCount>& shapes)
{
    using namespace polyra;
    // Array position i holds shape number i + 1, so shape 2 of the table is the one begun at
    // shapes[1].
    vcBeginShape(shapes[0]);
    vcShapeElement4(1, 0, 0, 1, 0);
    vcEndShape();
    vcBeginShape(shapes[1]);
    vcShapeElement4(1, 0, 0, 0, 1);
    vcEndShape();
    vcBeginShape(shapes[2]);
    // The three pieces join into one path: each starts where the one before it ended, at (-3, 1)
    // and then at (-1, -1).
    vcShapeElement4(1, -4, 0, -3, 1);
    vcShapeElement4(1, -3, 1, -1, -1);
    vcShapeElement4(1, -1, -1, 0, 0);
    vcEndShape();
    vcBeginShape(shapes[3]);
    vcShapeElement4(1, -0.5, 0.5, 0.5, -0.5);
    vcShapeElement4(1, -0.5, -0.5, 0.5, 0.5);
    vcEndShape();
    vcBeginShape(shapes[4]);
    vcShapeElement4(2, 0.5, 0.5, -0.5, -0.5);
    vcEndShape();
    vcBeginShape(shapes[5]);
    vcShapeElementData(3, -1, 0, 1, 0, 0, 1);
    vcEndShape();
    vcBeginShape(shapes[6]);
    vcShapeElement(5, 0, 0, 0.5);
    vcEndShape();
    vcBeginShape(shapes[7]);
    vcShapeElement4(6, 0, 0, 1, 0.5);
    vcEndShape();
}

// The last three types place the engine's standard shapes (its cross, its
// square, its circle and its zigzag) along their dashes.
const std::vector<TBuiltInLineType>& BuiltInLineTypes()
{
    // The order is part of the saved format: projects store a type by its position plus one, so a
    // row inserted or moved here would change the look of saved items. The number of rows has to
    // stay equal to BuiltInLineTypeCount, after which the user-defined types are numbered.
    static const std::vector<TBuiltInLineType> types = {
        {"Συνεχής", {1, 0}, 0, {}},
        {"Διακεκομμένη", {2, 2}, 0, {}},
        {"Πλατιά διακεκομμένη", {4, 4}, 0, {}},
        {"Αξονική", {4, 2, 0.5, 2}, 0, {}},
        {"Τριπλή αξονική", {4, 2, 0.5, 2, 0.5, 2, 0.5, 2}, 0, {}},
        {"Εστιγμένη", {0.5, 2}, 0, {}},
        {"Οριογραμμή οδού", {1, 0}, 0, {}},
        {"Άξονας οδού", {}, 4, {}},
        {"Στηθαίο ασφαλείας", {4, 0}, 0, {{2, 2, 2, -4}}},
        {"Άνω γραμμή κατασκευής οδοποιίας", {1, 0}, 0, {}},
        {"Κάτω γραμμή κατασκευής οδοποιίας", {}, 2, {}},
        {"Γέφυρα οδού", {1, 0}, 0, {}},
        {"Νησίδα οδού", {1, 0}, 0, {}},
        {"Σιδηροδρομική γραμμή (σιδηροτροχιά)", {1, 0}, 0, {}},
        {"Σιδηροδρομική γραμμή (επιδομή)", {}, 2, {}},
        {"Γέφυρα σιδηροδρομική", {1, 0}, 0, {}},
        {"Αγωγός", {1, 0}, 0, {}},
        {"Τεχνικό αρδευτικό αυλάκι", {0, 1}, 0, {{1, 0, 2, 1}, {1, 0, -2, 1}}},
        {"Ποτάμι (κοίτη)", {}, 18, {}},
        {"Ποτάμι (όχθη)", {4, 0}, 0, {{2, 0, 0, -2}, {2, 2, -2, -2}}},
        {"Χείμαρρος (κοίτη)", {}, 2, {}},
        {"Χείμαρρος (όχθη)", {}, 20, {}},
        {"Ακτογραμμή", {1, 0}, 0, {}},
        {"Κύριο κτίριο", {1, 0}, 0, {}},
        {"Κύριο κτίριο υπό κατασκευή", {}, 3, {}},
        {"Κύριο κτίριο ερειπωμένο", {}, 2, {}},
        {"Δευτερεύον κτίριο", {1, 0}, 0, {}},
        {"Δεξαμενή", {}, 18, {}},
        {"Συστάδα δέντρων ή θάμνων", {1, 0}, 0, {}},
        {"Πρανές τεχνητό (φρύδι)", {4, 0}, 0, {{2, 0, 0, -2}, {2, 2, 0, -4}}},
        {"Πρανές τεχνητό (πόδι)", {}, 2, {}},
        {"Ανάχωμα", {4, 0}, 0, {{2, 0, 0, -2}, {2, 2, 0, 2}}},
        {"Πρανές φυσικό (φρύδι)", {}, 20, {}},
        {"Πρανές φυσικό (πόδι)", {}, 2, {}},
        {"Όριο καλλιέργειας", {}, 6, {}},
        {"Μανδρότοιχος", {}, 18, {}},
        {"Ξερολιθιά", {0, 8}, 0, {{8, 4, 0, 4}}},
        {"Ξερολιθιά με πτώση (άνω)", {0, 8}, 0, {{8, 4, 0, 4}, {2, 4, -4, 2}}},
        {"Ξερολιθιά με πτώση (κάτω)", {}, 2, {}},
        {"Συρματόπλεγμα", {4, 4}, 0, {{4, 6, 0, 2}}},
        {"Φράκτης ξύλινος", {4, 2, 4, 2}, 0, {{2, 2, 0, -2}}},
        {"Τοίχος αντιστήριξης (άνω)", {}, 18, {}},
        {"Τοίχος αντιστήριξης (κάτω)", {}, 2, {}},
        {"Κάγκελα", {4, 4}, 0, {{7, 6, 0, 2}}},
        {"Όριο ιδιοκτησίας", {}, 4, {}},
        {"Ισοϋψής κύρια", {1, 0}, 0, {}},
        {"Ισοϋψής δευτερεύουσα", {1, 0}, 0, {}},
        {"Ισοϋψής βοηθητική", {}, 2, {}},
        {"Όριο βράχων", {8, 0}, 0, {{6, 2, 0, -2}}},
        {"Σχέδιο 1", {4, 1.5, 0.5, 1.5}, 0, {{EngineCross, 2, 2.5, 2}, {EngineSquare, 6, -2.5, 1}}},
        {"Σχέδιο 2", {4, 1.5, 0.5, 1.5}, 0, {{EngineCross, 2, 2.5, 2}, {EngineCircle, 6, -2.5, 1}}},
        {"Σχέδιο 3", {2, 4, 1, 1, 1, 1}, 0, {{EngineZigzag, 6, 0, 1}}},
    };
    return types;
}

// SimpleLinePattern picks a mask by its position here, so the order matters to its callers. The
// length has to match the store's Simple array.
constexpr std::array<uint32_t, 6> SimpleMasks = {0xFFFFFFFFu, 0xFF00FF00u, 0xFFFF0000u,
                                                 0xFFFF0180u, 0xFFF06660u, 0x11111111u};

struct TLineTypeStore {
    // Types and patterns are held through pointers, so the addresses handed out stay valid when
    // the vectors grow.
    std::vector<std::unique_ptr<TLineType>> Types;
    std::vector<std::unique_ptr<polyra::vcTLinePattern>> Composite;
    std::array<std::unique_ptr<polyra::vcTLinePattern>, 6> Simple;
    std::array<std::unique_ptr<polyra::vcTShape>, ShapeCount> Shapes;
};

TLineTypeStore& Store()
{
    // Constructed at the first call and kept until the program exits; FreeLineTypes only empties
    // it, so it can be filled again.
    static TLineTypeStore store;
    return store;
}

polyra::vcTShape* PlacedShape(int32_t shape)
{
    switch (shape) {
    case EngineCross: return &polyra::vcShapeCross();
    case EngineSquare: return &polyra::vcShapeSquare();
    case EngineCircle: return &polyra::vcShapeCircle();
    case EngineZigzag: return &polyra::vcShapeZigzag();
    // One of the list's own shapes: the number has to be 1 to 8, and the pointer is null until
    // MakeShapes has run.
    default: return Store().Shapes[static_cast<size_t>(shape - 1)].get();
    }
}

}  // namespace

TLineType::TLineType() : Name(TranslateText("Συνεχής")) {}

TLineType::TLineType(std::string AName, polyra::vcTLinePattern* APattern) : Name(std::move(AName)), Pattern(APattern) {}

polyra::vcTLinePattern* NewCompositeLinePattern(const std::vector<double>& lengths)
{
    Store().Composite.push_back(std::make_unique<polyra::vcTLinePattern>(std::span<const double>(lengths)));
    return Store().Composite.back().get();
}

void CreateLineTypes()
{
    // Without this, a second call would append the built-in types again behind the existing ones.
    FreeLineTypes();
    TLineTypeStore& store = Store();
    // The shapes come first, as the loop below hands their addresses to InsertShape.
    MakeShapes(store.Shapes);
    for (size_t i = 0; i < SimpleMasks.size(); ++i)
        store.Simple[i] = std::make_unique<polyra::vcTLinePattern>(SimpleMasks[i]);
    for (const TBuiltInLineType& t : BuiltInLineTypes()) {
        polyra::vcTLinePattern* pattern;
        if (t.CopyOf > 0) {
            // A copying type gets a pattern object of its own instead of sharing the source's
            // pointer. Type 8 has CopyOf 4 and copies from Types[3], which an earlier pass of this
            // loop has added.
            pattern = NewCompositeLinePattern({});
            pattern->CopyFrom(*store.Types[static_cast<size_t>(t.CopyOf - 1)]->Pattern);
        } else {
            pattern = NewCompositeLinePattern(t.Lengths);
        }
        for (const TPlacedShape& p : t.Shapes)
            pattern->InsertShape(PlacedShape(p.Shape), p.X, p.Y, 0, p.Scale, 0);
        AddLineType(TranslateText(t.Name), pattern);
    }
}

void FreeLineTypes()
{
    TLineTypeStore& store = Store();
    // Users go before what they use: types point to patterns, and composite patterns were given
    // the addresses of shapes.
    store.Types.clear();
    for (auto& p : store.Simple)
        p.reset();
    store.Composite.clear();
    for (auto& shape : store.Shapes)
        shape.reset();
}

const std::vector<std::unique_ptr<TLineType>>& LineTypes() { return Store().Types; }

int32_t LineTypeCount() { return static_cast<int32_t>(Store().Types.size()); }

TLineType* LineTypeByNumber(int32_t number)
{
    // Number 0, the by-layer choice, gives nullptr too, so a caller that accepts it has to test
    // for it first, as LineTypeText does.
    if (number < 1 || number > LineTypeCount())
        return nullptr;
    return Store().Types[static_cast<size_t>(number - 1)].get();
}

polyra::vcTLinePattern* SimpleLinePattern(int32_t index)
{
    // The index runs from 0 to 5, unlike line-type numbers. Before CreateLineTypes has run, a
    // valid index gives nullptr as well, because the slots are empty.
    if (index < 0 || index >= static_cast<int32_t>(SimpleMasks.size()))
        return nullptr;
    return Store().Simple[static_cast<size_t>(index)].get();
}

int32_t AddLineType(std::string_view name, polyra::vcTLinePattern* pattern)
{
    Store().Types.push_back(std::make_unique<TLineType>(std::string(name), pattern));
    // The position, not the number: the first type added after the 52 built-in ones gives 52, and
    // LoadDrawingLineTypes adds one to get 53.
    return LineTypeCount() - 1;
}

std::vector<std::unique_ptr<TLineType>> TakeLineTypesFrom(int32_t First)
{
    auto& types = Store().Types;
    std::vector<std::unique_ptr<TLineType>> taken;
    // Built-in types can't be taken, so numbers 1 to 52 keep their meaning. With 55 types in the
    // list, First 54 starts at position 53 and takes types 54 and 55.
    if (First <= BuiltInLineTypeCount || First > LineTypeCount())
        return taken;
    const auto from = types.begin() + (First - 1);
    taken.assign(std::make_move_iterator(from), std::make_move_iterator(types.end()));
    // The moved-from slots are null pointers now and have to go, since name lookups dereference
    // each entry.
    types.erase(from, types.end());
    return taken;
}

void PutBackLineTypes(std::vector<std::unique_ptr<TLineType>>& Types)
{
    // The types get their old numbers back only if the list is as long as it was right after they
    // were taken; types added in between stay in front of them.
    for (auto& type : Types)
        Store().Types.push_back(std::move(type));
    Types.clear();
}

std::string LineTypeText(int32_t descriptor)
{
    if (descriptor == 0)
        return ByLayerText;
    const TLineType* type = LineTypeByNumber(descriptor);
    return type ? type->Name : std::string();
}

int32_t LineTypeFromText(std::string_view text)
{
    return LineTypeIndexByName(text);
}

int32_t LineTypeIndexByName(std::string_view name)
{
    // An empty by-layer text must not match, or an empty name would be read as line type 0.
    if (!ByLayerText.empty() && name == ByLayerText)
        return 0;
    const auto& types = Store().Types;
    for (size_t i = 0; i < types.size(); ++i)
        if (SameTextIgnoringAsciiCase(types[i]->Name, name))
            return static_cast<int32_t>(i) + 1;
    return -1;
}

int32_t DxfLineTypeNumber(std::string_view name)
{
    // The order follows the first six built-in types, so the position plus one is the line-type
    // number.
    static constexpr std::array<std::string_view, 6> names = {"CONTINUOUS",     "ACAD_ISO02W100", "ACAD_ISO03W100",
                                                              "ACAD_ISO10W100", "ACAD_ISO14W100", "ACAD_ISO07W100"};
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return static_cast<int32_t>(i) + 1;
    return -1;
}

int32_t TLineTypeRemap::Map(int32_t stored) const
{
    if (stored >= 0 && stored <= BuiltInLineTypeCount)
        return stored;
    // Worked out in 64 bits, because subtracting from a very low stored number would overflow 32.
    // Number 54 gives 54 - 52 - 1 = 1, the second entry of UserTypes.
    const int64_t user = static_cast<int64_t>(stored) - BuiltInLineTypeCount - 1;
    if (user >= 0 && user < static_cast<int64_t>(UserTypes.size()))
        return UserTypes[static_cast<size_t>(user)];
    return 1;
}

void SaveDrawingLineTypes(TKesFile& container)
{
    const auto& types = Store().Types;
    if (types.size() <= static_cast<size_t>(BuiltInLineTypeCount)) {
        container.DeleteBlock(DrawingLineTypesBlock);
        return;
    }
    TRecordStream s = TRecordStream::CreateNew(container, DrawingLineTypesBlock);
    TFieldWriter w(s);
    StreamBeginRecord(s);
    w.Int32(static_cast<int32_t>(types.size()) - BuiltInLineTypeCount);
    StreamEndRecord(s);
    StreamBeginRecord(s);
    for (size_t i = BuiltInLineTypeCount; i < types.size(); ++i) {
        StreamWriteAnsiText(types[i]->Name, s);
        const polyra::vcTLinePattern* p = types[i]->Pattern;
        // A missing pattern or a negative SegmentCount counts as no lengths, and the count never
        // exceeds what Segment holds. It has to match the doubles written after it, because the
        // loader uses it to find the next name.
        const size_t n = p ? std::min(p->Segment.size(), static_cast<size_t>(std::max(p->SegmentCount, 0))) : 0;
        w.Int32(static_cast<int32_t>(n));
        for (size_t k = 0; k < n; ++k)
            w.Double(p->Segment[k]);
    }
    StreamEndRecord(s);
    s.Close();
}

TLineTypeRemap LoadDrawingLineTypes(TKesFile& container)
{
    TLineTypeRemap remap;
    TRecordStream s(container, DrawingLineTypesBlock);
    if (!s.HasBlock())
        return remap;
    // The fields are read until the first one that does not come whole.
    TFieldReader r(s);
    int32_t count = 0;
    bool ok = StreamReadRecord(s) >= 0;
    if (ok) {
        count = r.Int32();
        ok = r.Complete() && count >= 0;
        StreamEndRecord(s);
    }
    // Kept apart from ok, which can turn false while the record is being read: a record that was
    // begun has to be ended either way.
    const bool second = ok && StreamReadRecord(s) >= 0;
    ok = second;
    for (int32_t i = 0; ok && i < count; ++i) {
        std::string name;
        StreamReadAnsiText(name, s);
        const int32_t n = r.Int32();
        // Without a whole name and count there is no telling where the next type starts, so the
        // reading ends here.
        if (name.empty() || !r.Complete() || n < 0) {
            ok = false;
            break;
        }
        // The lengths are read one by one: a damaged count ends with the record.
        std::vector<double> lengths;
        bool sound = true;
        for (int32_t k = 0; k < n; ++k) {
            const double d = r.Double();
            if (!r.Complete()) {
                ok = false;
                break;
            }
            // A bad length doesn't stop the loop: the remaining ones still have to be consumed to
            // reach the next type's name.
            sound = sound && std::isfinite(d) && d >= 0;
            lengths.push_back(d);
        }
        if (!ok)
            break;
        if (!sound) {
            // A pattern no line can be drawn with: the items keep a continuous line.
            remap.Damaged = true;
            // The entry keeps its place because Map finds types by position; leaving it out would
            // shift the numbers of the types after it.
            remap.UserTypes.push_back(1);
            continue;
        }
        // A name already in the list wins over the lengths in the block, so several drawings with
        // the same type add it once.
        int32_t number = LineTypeIndexByName(name);
        if (number < 0)
            number = AddLineType(name, NewCompositeLinePattern(lengths)) + 1;
        remap.UserTypes.push_back(number);
    }
    if (second)
        StreamEndRecord(s);
    // ok tells whether the fields came whole; Damaged is also set for unsound lengths, after which
    // the reading goes on.
    if (!ok)
        remap.Damaged = true;
    if (remap.Damaged) {
        container.SetCorrupt();
        // The first figure includes types replaced by the continuous line. If the block announces
        // 3 and the second breaks off, 1 of 3 is logged, and Map then turns 54 and 55 into 1.
        LogLine("The block " + std::string(DrawingLineTypesBlock) + " is damaged: " +
                std::to_string(remap.UserTypes.size()) + " of " + std::to_string(count) + " line types read");
    }
    return remap;
}

}  // namespace vialtro
