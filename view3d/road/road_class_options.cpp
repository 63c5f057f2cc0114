/*
 * Holds the process-wide table of road class options and carries it to and from the settings file.
 * One visitor names the key of every field, so reading and writing cannot drift apart. Reading
 * builds an entry from the defaults, overlays the stored values, clamps the result and only then
 * puts it in the table that the lookup by road class serves.
 */
#include "view3d/road/road_class_options.h"

#include "core/my_ini_file.h"

#include <algorithm>
#include <string>
#include <type_traits>

namespace vialtro {

namespace {

std::array<TT3dRoadClassOptions, 2> MakeDefaults()
{
    // The ordinary road keeps the struct's initialisers; the highway differs only in the three
    // fields set below, for example axis type 4 in place of 3.
    std::array<TT3dRoadClassOptions, 2> t{};
    t[1].AxisColor = 1;
    t[1].AxisType = 4;
    t[1].InsertLights = true;
    return t;
}

// The key of a field for a road class: "Road ..." or "Highway ...".
std::string Key(int32_t RoadClass, const char* Field)
{
    return std::string(RoadClass == 0 ? "Road " : "Highway ") + Field;
}

// Visits every field with its key name.
template <class TOptions, class TVisitor>
void ForEachField(TOptions& O, TVisitor&& V)
{
    // These strings are the names in the settings file. Changing one leaves the value stored under
    // the old name unread.
    V("Axis Color", O.AxisColor);
    V("Axis Type", O.AxisType);
    V("Axis Wide", O.AxisWide);
    V("Stripe Color", O.StripeColor);
    V("Stripe Type", O.StripeType);
    V("Stripe Wide", O.StripeWide);
    V("Insert Arrows", O.InsertArrows);
    V("Arrow Color", O.ArrowColor);
    V("Arrow Step", O.ArrowSpacing);
    V("Barrier Post Type", O.BarrierPostType);
    V("Barrier Post Step", O.BarrierPostSpacing);
    V("Insert Lights", O.InsertLights);
    V("Light Step", O.LightSpacing);
}

}  // namespace

std::array<TT3dRoadClassOptions, 2>& T3dRoadClassOptions()
{
    // Built on the first call, so other static initialisers may call this too. Callers get the
    // live table, and a change through the reference shows in the next lookup.
    static std::array<TT3dRoadClassOptions, 2> table = MakeDefaults();
    return table;
}

const TT3dRoadClassOptions& T3dRoadClassOptionsOf(int32_t RoadClass)
{
    return T3dRoadClassOptions()[RoadClass == 1 ? 1 : 0];
}

TT3dRoadClassOptions DefaultT3dRoadClassOptions(int32_t RoadClass) { return MakeDefaults()[RoadClass == 1 ? 1 : 0]; }

void ClampT3dRoadClassOptions(TT3dRoadClassOptions& O)
{
    O.AxisColor = std::clamp(O.AxisColor, 0, 1);
    O.StripeColor = std::clamp(O.StripeColor, 0, 1);
    O.ArrowColor = std::clamp(O.ArrowColor, 0, 1);
    O.AxisType = std::clamp(O.AxisType, 0, 6);
    O.StripeType = std::clamp(O.StripeType, 0, 6);
    O.BarrierPostType = std::clamp(O.BarrierPostType, 0, 3);
    O.ArrowSpacing = std::clamp(O.ArrowSpacing, 0, T3dRoadStepMax);
    O.BarrierPostSpacing = std::clamp(O.BarrierPostSpacing, 0, T3dRoadStepMax);
    O.LightSpacing = std::clamp(O.LightSpacing, 0, T3dRoadStepMax);
}

void ReadT3dRoadClassOptions(const TMyIniFile& Ini)
{
    auto& table = T3dRoadClassOptions();
    const auto defaults = MakeDefaults();
    for (int32_t c = 0; c < 2; ++c) {
        // Working on a copy keeps unclamped values out of the table: a stored Light Step of 50
        // arrives there as 10.
        TT3dRoadClassOptions o = defaults[size_t(c)];
        ForEachField(o, [&](const char* Field, auto& Value) {
            using T = std::decay_t<decltype(Value)>;
            if constexpr (std::is_same_v<T, bool>)
                Value = Ini.ReadBool(T3dRoadSettingsSection, Key(c, Field), Value);
            else
                Value = Ini.ReadInteger(T3dRoadSettingsSection, Key(c, Field), Value);
        });
        ClampT3dRoadClassOptions(o);
        table[size_t(c)] = o;
    }
}

void WriteT3dRoadClassOptions(TMyIniFile& Ini)
{
    auto& table = T3dRoadClassOptions();
    for (int32_t c = 0; c < 2; ++c)
        ForEachField(table[size_t(c)], [&](const char* Field, auto& Value) {
            using T = std::decay_t<decltype(Value)>;
            if constexpr (std::is_same_v<T, bool>)
                Ini.WriteBool(T3dRoadSettingsSection, Key(c, Field), Value);
            else
                Ini.WriteInteger(T3dRoadSettingsSection, Key(c, Field), Value);
        });
}

polyra::vcTColor4 T3dRoadPaintColor(int32_t Index)
{
    // Any index but 1 gives white, negative ones included.
    if (Index == 1)
        return {1, 0.8, 0, 0.6};
    return {1, 1, 1, 0.6};
}

}  // namespace vialtro
