#pragma once
// The drawing operations every node diagram of the visualiser shares: title
// bars, field rows, column headers and panel backgrounds; the panels of a
// node's services, sessions and event log; the faint watermark; and the thick
// connector lines between a server's diagram and a client's. Everything is
// drawn with the engine's immediate-mode 2D interface in world units, x to
// the right and y downward. Row operations draw from the caller's cursor
// downward and advance it by their height. Each operation saves the engine
// state groups it changes (colour, text, line) and restores them at its end.
#include "engine/colors.h"
#include "engine/state.h"
#include "engine/vector_types.h"
#include "grid/common.h"
#include "grid/decoder_common.h"

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

namespace polyra {
class TThickLine;
class TStyledThickLine;
}  // namespace polyra

namespace vialtro {

class TGridMsgModel;
class TGridNetServiceDesc;
class TGridNetSessionDesc;

// A link between a server's card of a client (the server diagram) and the
// client's card of that server (the client diagram) in one scene. The server
// diagram adds it open; the client diagram that finds its server by the
// address closes it.
struct TGridNetVisContact {
    bool Closed = false;
    TNetAddress ServerAddress;
    polyra::vcTVector2i ServerPoint{};
    polyra::vcTVector2i ClientPoint{};
};
using TGridNetVisContacts = std::vector<TGridNetVisContact>;

using TGridNetVisLog = std::deque<TGridNetMsgDecoderLogEntry>;

// One field of a field row and one column of a header row.
struct TGridVisField {
    std::string Label;
    int32_t LabelWidth = 0;
    std::string Value;
    int32_t ValueWidth = 0;
};
struct TGridVisColumn {
    std::string Caption;
    int32_t Width = 0;
};
// One label and value line of a panel.
struct TGridVisLine {
    std::string Label, Value;
};

namespace gridvis {

// Panel colours of the shared panels.
inline constexpr polyra::vcTColor3 ServiceColor{0.25, 0.75, 0.25};
inline constexpr polyra::vcTColor3 SessionColor{0.25, 0.25, 0.75};
inline constexpr polyra::vcTColor3 EventLogColor{0.5, 0.25, 0.25};
inline constexpr polyra::vcTColor3 ConnectorColor{0.25, 0.25, 0.5};

// The identity and history panels of both node diagrams.
inline constexpr polyra::vcTColor3 IdentityColor{0.75, 0.5, 0.0};
inline constexpr polyra::vcTColor3 HistoryColor{0.0, 0.25, 0.5};
// Worker squares drawn at most: a decoded count may be anything.
inline constexpr int32_t MaxWorkerSquares = 4096;

inline constexpr int32_t TitleBarHeight = 32, SubtitleBarHeight = 20, FieldRowHeight = 32,
                         HeaderRowHeight = 20, TableRowHeight = 24;

// Saves the colour, text and line groups for its lifetime.
class TStateGuard {
public:
    explicit TStateGuard(uint32_t mask = polyra::vcsmColor | polyra::vcsmText | polyra::vcsmLine);
    ~TStateGuard();
    TStateGuard(const TStateGuard&) = delete;
    TStateGuard& operator=(const TStateGuard&) = delete;
};

// Black text of a font size and height in the given styles at (x, y),
// aligned bottom-left unless the caller set another alignment.
void Text(double x, double y, int32_t size, double height, const std::string& text, bool italics = false,
          bool bold = false);
void SetColor(const polyra::vcTColor3& color, double alpha);
void FillRect(double x1, double y1, double x2, double y2);
// The colour as grey: packed with alpha 0, turned grey with equal weights
// and unpacked; the colour itself when not greyed.
polyra::vcTColor3 Greyed(const polyra::vcTColor3& color, bool greyed = true);
// A grid time as a log time, "-" for a time not reached (-1).
std::string TimeText(TDateTime time);
std::string IntText(int64_t value);
// A solid styled thick line with round joins through the points, filled in
// the connector colour at alpha 0.5 (greyed when asked); style 2 (adjusted
// and centred) unless another is given.
void DrawConnector(std::initializer_list<polyra::vcTVector2> points, double width, bool greyed,
                   uint8_t style = 2);
inline polyra::vcTVector2 V2(double x, double y)
{
    polyra::vcTVector2 v;
    v.X = x;
    v.Y = y;
    return v;
}

// The protocol, port and connections texts of a service panel: "-" for the
// port of a stopped service and the connections of a UDP one.
struct TServiceTexts {
    std::string Protocol, Port, Connections;
};
TServiceTexts ServiceTexts(const TGridNetServiceDesc& service);

// The nearest integer, a half to the even neighbour.
int32_t RoundEven(double v);
// Draws in a frame translated by (x, y), popped afterwards.
void PushTranslated(double x, double y);
void PopTranslated();
template <class F>
void At(double x, double y, F draw)
{
    PushTranslated(x, y);
    draw();
    PopTranslated();
}

// The millisecond tick count the charts measure their windows to: the grid's
// own, unless a test pins it. Returns the source set before.
using TVisTickSource = int32_t (*)();
int32_t VisTickCount();
TVisTickSource SetVisTickSource(TVisTickSource source);

}  // namespace gridvis

void DrawTitleBar(int32_t& cursor, int32_t width, const polyra::vcTColor3& color, const std::string& caption);
void DrawSubtitleBar(int32_t& cursor, int32_t width, const polyra::vcTColor3& color, const std::string& caption);
void DrawFieldRow(int32_t& cursor, int32_t width, const polyra::vcTColor3& color,
                  const std::vector<TGridVisField>& fields);
void DrawHeaderRow(int32_t& cursor, int32_t width, const polyra::vcTColor3& color,
                   const std::vector<TGridVisColumn>& columns);
void DrawPanelBackground(int32_t y, int32_t width, int32_t height, const polyra::vcTColor3& color);
void DrawLabelValue(int32_t& cursor, int32_t step, int32_t labelX, int32_t valueX, const std::string& label,
                    const std::string& value);
// A list under its column header row: the background of rows table rows,
// at least minRows of them, from the cursor, which stays at the list's top.
// Answers the list's height.
int32_t DrawListHead(int32_t& cursor, int32_t width, const polyra::vcTColor3& color,
                     const std::vector<TGridVisColumn>& columns, int32_t rows, int32_t minRows = 0);
// A panel 256 wide under its subtitle bar: the background of the given
// height, then the lines, each a step lower, labels at 16 and values at 128.
void DrawLinesPanel(int32_t& cursor, const polyra::vcTColor3& color, const std::string& caption, int32_t height,
                    int32_t step, std::initializer_list<TGridVisLine> lines);
// The "Workers" line of a capacity panel: its label, then one square in the
// identity colour a worker (at most MaxWorkerSquares), a step lower.
void DrawWorkersLine(int32_t& cursor, int32_t step, int32_t workers);
// The head of a node's card: its name on the title bar, then its id, IP and
// port on a field row.
void DrawNodeCardHead(int32_t& cursor, int32_t width, const polyra::vcTColor3& color, const std::string& name,
                      int32_t id, const TNetAddress& address);
// Centred on the current frame's origin.
void DrawWatermark(const std::string& text);
// Every triangle of a composed line in the current colour.
void FillThickLine(const polyra::TThickLine& line);
void FillStyledThickLine(const polyra::TStyledThickLine& line);
// The closed contacts, each in its lane: contact i at y (i - 1) * 128 + 1024.
void DrawContacts(const TGridNetVisContacts& contacts);
void DrawServicePanel(int32_t& cursor, const TGridNetServiceDesc& service);
// From y 0: running services, and stopped TCP services that still list
// connections; every service, drawn or not, moves the cursor on by 64 more.
void DrawModelServices(const TGridMsgModel& model);
void DrawSessionPanel(int32_t& cursor, const TGridNetSessionDesc& session);
void DrawModelSessions(const TGridMsgModel& model);
void DrawEventLog(const TGridNetVisLog& log);

}  // namespace vialtro
