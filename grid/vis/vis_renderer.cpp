/*
 * Draws the grid visualiser's panels and the small helpers they are built from. Panels stack
 * downwards by a cursor: a bar or row draws at the cursor and then moves it past its own height,
 * so the order of calls is the layout. DrawPanelBackground and DrawListHead leave it to the caller
 * to add the body's height. Text and Band leave their colour set, so the bars and panels hold a
 * TStateGuard to give the old state back. Connectors and the watermark use no cursor.
 */
#include "grid/vis/vis_renderer.h"

#include "engine/curves.h"
#include "engine/immediate_2d.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/styled_thick_line.h"
#include "engine/text_output.h"
#include "engine/thick_line.h"
#include "engine/transforms_2d.h"
#include "grid/net.h"
#include "grid/replies.h"
#include "grid/utils.h"
#include "grid/visualiser.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

using namespace polyra;

namespace gridvis {

// Push and pop are tied to scope, so early returns restore the state too and nested guards unwind
// in reverse order.
TStateGuard::TStateGuard(uint32_t mask) { vcPushState(mask); }
TStateGuard::~TStateGuard() { vcPopState(); }

// Styles are set afresh on each call, so italics do not carry over into the next text. Alignment
// is the caller's, and a fill drawn afterwards must set its own colour, as this leaves opaque
// black.
void Text(double x, double y, int32_t size, double height, const std::string& text, bool italics, bool bold)
{
    vcTFontStyles styles;
    if (italics)
        styles.Include(vcfsItalics);
    if (bold)
        styles.Include(vcfsBold);
    vcSetTextFontSize(size);
    vcSetTextFontStyles(styles);
    vcSetColor4f(0, 0, 0, 1);
    vcTextOutHeight(x, y, height, text);
}

void SetColor(const vcTColor3& color, double alpha)
{
    vcSetColor4f(float(color.R), float(color.G), float(color.B), float(alpha));
}

void FillRect(double x1, double y1, double x2, double y2) { vcRectangleFilled(x1, y1, x2, y2); }

vcTColor3 Greyed(const vcTColor3& color, bool greyed)
{
    if (!greyed)
        return color;
    // The alpha of 0 only completes the packed colour; the result has no alpha, and callers give
    // theirs to SetColor.
    return vcColor3FromRGB(vcARGBToGray(vcColor3ToARGB(color, 0)));
}

std::string TimeText(TDateTime time) { return time == -1 ? std::string("-") : FormatLogTime(time); }

std::string IntText(int64_t value) { return std::to_string(value); }

void DrawConnector(std::initializer_list<vcTVector2> points, double width, bool greyed, uint8_t style)
{
    TStateGuard guard(vcsmColor);
    TStyledThickLine line;
    line.SetStyle(TStyledThickLineStyle(style));
    line.SetWidth(width);
    line.SetJoinStyle(jsRound);
    line.SetPattern(StyledThickLinePattern({1}));
    for (const vcTVector2& p : points)
        line.AddVertex(p);
    // Composing comes after the last vertex and before the fill, which walks the pieces in
    // line.Lines.
    line.Compose();
    SetColor(Greyed(ConnectorColor, greyed), 0.5);
    FillStyledThickLine(line);
}

// In the default rounding mode ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The
// rounded value must fit in 32 bits.
int32_t RoundEven(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

// Needs a matching PopTranslated on every path out, since no guard pops the matrix.
void PushTranslated(double x, double y)
{
    vcPushMatrix();
    vcTranslate(x, y);
}

void PopTranslated() { vcPopMatrix(); }

// Protocol 0 is TCP and any other value is shown as UDP. A dash replaces the port of a service
// that is not running and the connection count of UDP.
TServiceTexts ServiceTexts(const TGridNetServiceDesc& service)
{
    const bool tcp = service.Protocol == 0;
    return {tcp ? "TCP" : "UDP", service.Running ? IntText(service.Port) : "-",
            tcp ? IntText(int64_t(service.Connections.size())) : "-"};
}

namespace {
TVisTickSource TickSource = nullptr;
}

int32_t VisTickCount() { return TickSource ? TickSource() : GridTickCount(); }

TVisTickSource SetVisTickSource(TVisTickSource source)
{
    // After the swap source holds the former function, so a caller can put it back later. Setting
    // null makes VisTickCount use GridTickCount again.
    std::swap(TickSource, source);
    return source;
}

}  // namespace gridvis

using namespace gridvis;

namespace {

void Band(int32_t y, int32_t width, int32_t height, const vcTColor3& color, double alpha)
{
    SetColor(color, alpha);
    FillRect(0, y, width, y + height);
}

}  // namespace

void DrawTitleBar(int32_t& cursor, int32_t width, const vcTColor3& color, const std::string& caption)
{
    TStateGuard guard;
    vcSetTextAlignment(vcalBottomLeft);
    Band(cursor, width, TitleBarHeight, color, 0.5);
    Text(8, cursor + 24, 16, 16, caption);
    cursor += TitleBarHeight;
}

void DrawSubtitleBar(int32_t& cursor, int32_t width, const vcTColor3& color, const std::string& caption)
{
    TStateGuard guard;
    vcSetTextAlignment(vcalBottomLeft);
    Band(cursor, width, SubtitleBarHeight, color, 0.25);
    Text(8, cursor + 16, 10, 10, caption, true);
    cursor += SubtitleBarHeight;
}

void DrawFieldRow(int32_t& cursor, int32_t width, const vcTColor3& color, const std::vector<TGridVisField>& fields)
{
    TStateGuard guard;
    vcSetTextAlignment(vcalBottomLeft);
    Band(cursor, width, FieldRowHeight, color, 0.25);
    // Texts start where the given widths say, not where the previous text ended, so a long value
    // can run into the next field. DrawNodeCardHead's labels start at 16, 80 and 256, their values
    // at 48, 112 and 320.
    int32_t x = 16;
    for (const TGridVisField& f : fields) {
        Text(x, cursor + 24, 8, 8, f.Label, true);
        x += f.LabelWidth;
        Text(x, cursor + 24, 12, 12, f.Value);
        x += f.ValueWidth;
    }
    cursor += FieldRowHeight;
}

void DrawHeaderRow(int32_t& cursor, int32_t width, const vcTColor3& color, const std::vector<TGridVisColumn>& columns)
{
    TStateGuard guard;
    vcSetTextAlignment(vcalBottomLeft);
    Band(cursor, width, HeaderRowHeight, color, 0.25);
    int32_t x = 16;
    for (const TGridVisColumn& c : columns) {
        Text(x, cursor + 16, 8, 8, c.Caption, true);
        x += c.Width;
    }
    cursor += HeaderRowHeight;
}

void DrawPanelBackground(int32_t y, int32_t width, int32_t height, const vcTColor3& color)
{
    TStateGuard guard(vcsmColor);
    Band(y, width, height, color, 0.1);
}

void DrawLabelValue(int32_t& cursor, int32_t step, int32_t labelX, int32_t valueX, const std::string& label,
                    const std::string& value)
{
    TStateGuard guard;
    vcSetTextAlignment(vcalBottomLeft);
    // The cursor moves first and the text sits 8 above its new place: from 100 with step 24, the
    // cursor is 124 and the text is at 116.
    cursor += step;
    Text(labelX, cursor - 8, 8, 8, label);
    Text(valueX, cursor - 8, 10, 10, value);
}

// On return the cursor is at the top of the body; the caller draws the rows there and then adds
// the returned height. Two rows with minRows 4 still reserve four.
int32_t DrawListHead(int32_t& cursor, int32_t width, const vcTColor3& color,
                     const std::vector<TGridVisColumn>& columns, int32_t rows, int32_t minRows)
{
    DrawHeaderRow(cursor, width, color, columns);
    const int32_t height = std::max(rows, minRows) * TableRowHeight;
    DrawPanelBackground(cursor, width, height, color);
    return height;
}

void DrawLinesPanel(int32_t& cursor, const vcTColor3& color, const std::string& caption, int32_t height,
                    int32_t step, std::initializer_list<TGridVisLine> lines)
{
    DrawSubtitleBar(cursor, 256, color, caption);
    DrawPanelBackground(cursor, 256, height, color);
    // The cursor moves by step for each line; height sizes only the background.
    for (const TGridVisLine& line : lines)
        DrawLabelValue(cursor, step, 16, 128, line.Label, line.Value);
}

// Holds no guard, so alignment, font and colour stay changed for the caller.
void DrawWorkersLine(int32_t& cursor, int32_t step, int32_t workers)
{
    vcSetTextAlignment(vcalBottomLeft);
    Text(16, cursor + step - 8, 8, 8, "Workers");
    cursor += step;
    // Text has left the colour black, so it is set again. Squares are 8 wide with gaps of 2: the
    // third spans 148 to 156. Zero workers draw none, and MaxWorkerSquares caps the row.
    SetColor(IdentityColor, 0.5);
    for (int32_t i = 0; i < std::min(workers, MaxWorkerSquares); ++i)
        FillRect(128 + 10 * i, cursor - 8, 136 + 10 * i, cursor - 18);
}

void DrawNodeCardHead(int32_t& cursor, int32_t width, const vcTColor3& color, const std::string& name, int32_t id,
                      const TNetAddress& address)
{
    DrawTitleBar(cursor, width, color, name);
    DrawFieldRow(cursor, width, color,
                 {{"Id", 32, IntText(id), 32},
                  {"IP", 32, IPToStr(address.IP), 144},
                  {"Port", 64, IntText(address.Port), 96}});
}

void DrawWatermark(const std::string& text)
{
    TStateGuard guard;
    vcSetTextAlignment(vcalCenter);
    vcTFontStyles styles;
    styles.Include(vcfsBold);
    styles.Include(vcfsItalics);
    vcSetTextFontSize(128);
    vcSetTextFontStyles(styles);
    // Text would force opaque black, so the faint colour is set directly. The text is centred on
    // the local origin, which leaves its place to the caller's transform.
    vcSetColor4f(0, 0, 0, 0.05f);
    vcTextOutHeight(0, 0, 1024, text);
}

void FillThickLine(const TThickLine& line) { DrawThickLineTriangles(line); }

void FillStyledThickLine(const TStyledThickLine& line)
{
    for (const auto& piece : line.Lines)
        FillThickLine(*piece);
}

void DrawContacts(const TGridNetVisContacts& contacts)
{
    for (size_t i = 0; i < contacts.size(); ++i) {
        const TGridNetVisContact& c = contacts[i];
        if (!c.Closed)
            continue;
        // Lanes are 128 apart for connectors 64 wide, so neighbours do not overlap: indexes 0, 1
        // and 2 run at 896, 1024 and 1152. Skipped contacts keep their index, so the others stay
        // in their lanes. The cast comes before the subtraction because an unsigned 0 - 1 would
        // wrap.
        const double lane = (double(i) - 1) * 128 + 1024;
        DrawConnector({V2(c.ClientPoint.X, c.ClientPoint.Y), V2(c.ClientPoint.X, lane), V2(c.ServerPoint.X, lane),
                       V2(c.ServerPoint.X, c.ServerPoint.Y)},
                      64, false, lsContinuous);
    }
}

void DrawServicePanel(int32_t& cursor, const TGridNetServiceDesc& service)
{
    TStateGuard guard;
    const bool tcp = service.Protocol == 0;
    const TServiceTexts texts = ServiceTexts(service);
    DrawTitleBar(cursor, 1024, ServiceColor, service.Name);
    DrawFieldRow(cursor, 1024, ServiceColor,
                 {{"Running", 64, service.Running ? "True" : "False", 64},
                  {"Protocol", 64, texts.Protocol, 64},
                  {"Port", 64, texts.Port, 64},
                  {"Connections", 96, texts.Connections, 64}});
    // The bars restore the alignment they set, so the rows below need their own.
    vcSetTextAlignment(vcalBottomLeft);
    if (tcp) {
        DrawHeaderRow(cursor, 1024, ServiceColor,
                      {{"Id", 64}, {"IP", 96}, {"Port", 64}, {"Established", 96}, {"Last message", 96},
                       {"Sent", 96}, {"Received", 96}});
        // At least four rows are reserved, so a service with few connections keeps a steady panel
        // height.
        const int32_t height = TableRowHeight * std::max<int32_t>(int32_t(service.Connections.size()), 4);
        DrawPanelBackground(cursor, 1024, height, ServiceColor);
        int32_t y = cursor + 16;
        for (size_t i = 0; i < service.Connections.size(); ++i, y += TableRowHeight) {
            const TGridNetConnectionDesc& c = *service.Connections[i];
            // The x positions in both tables are running sums of the header widths from 16: 16 +
            // 64 = 80, 80 + 96 = 176. Changing a column's width means changing these too.
            Text(16, y, 8, 8, IntText(int64_t(i)));
            Text(80, y, 8, 8, IPToStr(c.Peer.IP));
            Text(176, y, 8, 8, IntText(c.Peer.Port));
            Text(240, y, 8, 8, FormatLogTime(c.TimeEst));
            Text(336, y, 8, 8, FormatLogTime(c.TimeLast));
            Text(432, y, 8, 8, FormatByteSize(c.BytesSent));
            Text(528, y, 8, 8, FormatByteSize(c.BytesReceived));
        }
        cursor += height;
    } else {
        DrawHeaderRow(cursor, 1024, ServiceColor,
                      {{"Time", 96}, {"Message", 96}, {"Direction", 64}, {"IP", 96}, {"Port", 64}, {"Size", 64},
                       {"Action", 256}});
        const int32_t height = TableRowHeight * std::max<int32_t>(int32_t(service.Datagrams.size()), 4);
        DrawPanelBackground(cursor, 1024, height, ServiceColor);
        int32_t y = cursor + 16;
        for (const auto& d : service.Datagrams) {
            Text(16, y, 8, 8, FormatLogTime(d->Time));
            Text(112, y, 8, 8, GridDatagramName(d->Id));
            Text(208, y, 8, 8, d->Incoming ? "Received" : "Sent");
            Text(272, y, 8, 8, IPToStr(d->Address.IP));
            Text(368, y, 8, 8, IntText(d->Address.Port));
            Text(432, y, 8, 8, FormatByteSize(d->Size));
            Text(496, y, 8, 8, d->Text);
            y += TableRowHeight;
        }
        cursor += height;
    }
}

void DrawModelServices(const TGridMsgModel& model)
{
    int32_t cursor = 0;
    for (const auto& s : model.Services) {
        // A stopped TCP service is still shown while it has connections, a stopped UDP one is not.
        // The gap of 64 is added either way.
        if (s->Running || (s->Protocol == 0 && !s->Connections.empty()))
            DrawServicePanel(cursor, *s);
        cursor += 64;
    }
}

void DrawSessionPanel(int32_t& cursor, const TGridNetSessionDesc& session)
{
    TStateGuard guard;
    DrawTitleBar(cursor, 512, SessionColor, session.LoggedIn ? session.UserName : "Unknown");
    if (session.Remote)
        DrawFieldRow(cursor, 512, SessionColor,
                     {{"Id", 32, IntText(session.Id), 32},
                      {"Remote", 64, "Yes", 64},
                      {"IP", 32, IPToStr(session.Peer.IP), 160},
                      {"Port", 32, IntText(session.Peer.Port), 64}});
    else
        DrawFieldRow(cursor, 512, SessionColor, {{"Id", 32, IntText(session.Id), 32}, {"Remote", 64, "No", 64}});
    DrawHeaderRow(cursor, 512, SessionColor, {{"Time", 96}, {"Query", 256}});
    DrawPanelBackground(cursor, 512, 384, SessionColor);
    vcSetTextAlignment(vcalBottomLeft);
    // Picks the last 16 queries: with 20, rows run from index 4 to 19. The test comes before the
    // subtraction because size_t would wrap below zero.
    const size_t n = session.Queries.size(), first = n > 16 ? n - 16 : 0;
    int32_t y = cursor + 16;
    for (size_t i = first; i < n; ++i, y += TableRowHeight) {
        const TGridNetSessionQueryDesc& q = *session.Queries[i];
        Text(16, y, 8, 8, FormatLogTime(q.Time));
        // front() needs at least one element, so a query without strings shows an empty cell.
        Text(112, y, 8, 8, q.Strings.empty() ? std::string() : q.Strings.front());
    }
    cursor += 384;
}

void DrawModelSessions(const TGridMsgModel& model)
{
    int32_t cursor = 0;
    for (const auto& s : model.Sessions) {
        DrawSessionPanel(cursor, *s);
        cursor += 64;
    }
}

void DrawEventLog(const TGridNetVisLog& log)
{
    TStateGuard guard;
    int32_t cursor = 0;
    DrawTitleBar(cursor, 1024, EventLogColor, "Event Log");
    DrawHeaderRow(cursor, 1024, EventLogColor, {{"Time", 96}, {"Event", 256}});
    DrawPanelBackground(cursor, 1024, 384, EventLogColor);
    vcSetTextAlignment(vcalBottomLeft);
    int32_t y = cursor;
    size_t k = 0;
    for (const TGridNetMsgDecoderLogEntry& e : log) {
        // Entries are taken from the front of the log, and the count is compared before it rises,
        // so 80 rows are drawn at most.
        if (k++ == 80)
            break;
        Text(16, y + 16, 8, 8, FormatLogTime(e.Time));
        Text(112, y + 16, 8, 8, e.Text);
        y += TableRowHeight;
    }
}

}  // namespace vialtro
