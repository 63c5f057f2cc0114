#pragma once
// The layout of one hint box, as the hint markup describes it: rows of cells
// ("columns") and an optional sidebar, each with its own style template,
// under a layout with its frame, anchor area and shadow settings. The parser
// builds it while it reads; Finalize then fixes every size and rectangle in
// integer pixels (y downwards, layout coordinates from the box's top-left
// corner). The hint renderer that owns the layout gives the palette, the
// templates of its current theme and the text measure (THintLayoutOwner).
//
// Render then places the box beside an anchor point (the placement that
// shows most of it in the view) and draws the leader line, the anchor
// circle, the shadows, the cells and the border, in software through the
// engine's 2D drawing into the current viewport, whose window counts pixels
// from the top left, or straight through OpenGL under a pixel projection
// from the top left (there the anchor circle is not drawn). A custom cell
// read with "~" draws, in OpenGL, into a surface of its own that is shown
// through the hints' shared texture.
//
// Errors of the layout's own checks are markup errors (EHmlError) at the
// current position of the parse that built it.
#include "engine/colors.h"
#include "engine/state.h"
#include "engine/vector_types.h"

#include <array>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace polyra {
class vcTSurface;
class vcTViewport;
}

namespace vialtro {

class THintCustomDrawTexture;
class THintLayoutTemplate;
class THintLayoutCell;

// What a hint layout needs of the hint renderer.
class THintLayoutOwner {
public:
    virtual ~THintLayoutOwner() = default;
    // The number of colours of the palette.
    virtual int32_t ColorCount() const = 0;
    // The templates of the current theme.
    virtual int32_t TemplateCount() const = 0;
    virtual const THintLayoutTemplate& GetTemplate(int32_t Index) const = 0;
    // The width in pixels of a text drawn with the template's styles, text
    // height and smoothing.
    virtual double TextWidth(const std::string& Text, const THintLayoutTemplate& Template) const = 0;
    // A palette colour (black for an index the palette lacks).
    virtual polyra::vcTColor3 GetColor(int32_t Index) const
    {
        return Index == 1 ? polyra::vcTColor3{1, 1, 1} : polyra::vcTColor3{0, 0, 0};
    }
    // The size of the view's drawing area, for the placement; 0 x 0 when
    // there is none.
    virtual void ViewSize(int32_t& W, int32_t& H) const
    {
        W = 0;
        H = 0;
    }
    // Whether the hint draws its custom cells, and the drawing of one.
    virtual bool HasCustomDraw() const { return false; }
    virtual void CustomDraw(const THintLayoutCell&) {}
    // The texture custom cells are shown through in OpenGL; none: such
    // cells show only their background.
    virtual THintCustomDrawTexture* SharedTexture() { return nullptr; }
};

class THintLayoutTemplate {
public:
    THintLayoutOwner* Owner = nullptr;
    int32_t Index = 0;
    int32_t BgColor[2] = {0, 0};  // left and right: a gradient when they differ
    int32_t BgOpacity = 10;       // tenths
    int32_t FgColor = 1;
    int32_t FgOpacity = 10;
    polyra::vcTRectAlignment TextAlignment = polyra::vcalBottomLeft;
    int32_t TextSize = 8;
    int32_t TextSlackX = 8, TextSlackY = 2;
    polyra::vcTFontStyles TextStyles;
    bool TextSmoothing = false;

    // Every field but Index.
    bool Equals(const THintLayoutTemplate& Other) const;
    void CopyFrom(const THintLayoutTemplate& Other);
};

struct THintRectangle {
    int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;  // inclusive
    friend bool operator==(const THintRectangle&, const THintRectangle&) = default;
};

// What the drawing of a custom cell receives: the cell's id, its text
// anchor and canvas in the pixels it draws in (the view's, or on the
// texture path those of the cell's own surface, whose viewport is then
// current), and a copy of its template.
class THintLayoutCell {
public:
    int32_t Id = 0;
    int32_t TextX = 0, TextY = 0;
    bool Texture = false;
    polyra::vcTSurface* Surface = nullptr;
    polyra::vcTViewport* Viewport = nullptr;
    THintRectangle Rect;
    THintLayoutTemplate* Template = nullptr;
};

enum THintLayoutAreaType : int32_t { atNone, atCircular, atFilledCircular };
enum THintLayoutBorderType : int32_t { btNone, btRectangular };
enum THintLayoutShadowType : int32_t { stNone, stOutline, stInterior, stFull };

class THintLayout;
class THintLayoutRow;

// What cells and the sidebar share.
class THintLayoutElement {
public:
    explicit THintLayoutElement(THintLayout* AOwner);
    virtual ~THintLayoutElement();
    THintLayoutElement(const THintLayoutElement&) = delete;
    THintLayoutElement& operator=(const THintLayoutElement&) = delete;

    THintRectangle RectCanvas, RectBackground, RectFull;
    THintLayout* Owner;
    int32_t Width = 0, Height = 0;  // 0: not yet known
    THintLayoutTemplate Template;
    int32_t CustomDraw = 0;  // 0 for a text element
    bool CustomDrawTexture = false;
    std::string Text;
    // The rectangles of the drawing under way: the layout's, or on the
    // texture path relative to RectFull's top-left corner.
    THintRectangle CurRectCanvas, CurRectBackground;
    // The texture path's surface (owned) and its viewport.
    std::unique_ptr<polyra::vcTSurface> CustomDrawSurface;
    polyra::vcTViewport* CustomDrawViewport = nullptr;

    // Stores the text and sizes the element by it.
    virtual void SetText(const std::string& AText) = 0;
    virtual void ClientToLayout(int32_t& X, int32_t& Y, int32_t ClientX, int32_t ClientY) const = 0;
    virtual void LayoutToClient(int32_t& ClientX, int32_t& ClientY, int32_t X, int32_t Y) const = 0;

    // The element's text anchor in client coordinates for its template's
    // alignment.
    virtual void TextAnchor(int32_t& X, int32_t& Y) const = 0;
    // Background, text and separator lines (a custom cell: background, the
    // owner's drawing and the lines).
    void Render(bool Software = true);
    void RenderCustom(bool Software = true);

protected:
    // The background, the text state and colour; the anchor in the pixels
    // the element draws in.
    virtual void PreRender(int32_t& TextX, int32_t& TextY, bool Software);
    // The lines; on the texture path the surface shown as a textured quad.
    virtual void PostRender(bool Software);

    // The drawing under way: through OpenGL, on the texture path, and where
    // layout pixel (0, 0) of the element's rectangles lies.
    bool FSoftware = true, FTexturePath = false;
    int64_t FOriginX = 0, FOriginY = 0;
    // Software drawing: always, or into the element's own surface.
    bool DrawsInSoftware() const { return FSoftware || FTexturePath; }
    void FillRect(const THintRectangle& R) const;
    void SetDrawColor(int32_t Color, int32_t Opacity) const;
    THintRectangle Current(const THintRectangle& R) const;
    void EndTexturePath();
};

class THintLayoutColumn : public THintLayoutElement {
public:
    // A copy of the row's template, the layout's line, the next index.
    explicit THintLayoutColumn(THintLayoutRow* ARow);

    THintLayoutRow* Parent;
    int32_t Index;
    int32_t GroupId = 0;  // 0 none, 1..256
    int32_t X = 0;        // in the row, before the border slack
    bool Line;            // separator right of the cell
    int32_t WidthAdjust = 0;

    // Width from the measured text plus the slacks unless a width was set;
    // height from the text size plus the slacks.
    void SetText(const std::string& AText) override;
    void ClientToLayout(int32_t& LX, int32_t& LY, int32_t ClientX, int32_t ClientY) const override;
    void LayoutToClient(int32_t& ClientX, int32_t& ClientY, int32_t LX, int32_t LY) const override;
    void TextAnchor(int32_t& X, int32_t& Y) const override;
    // Joins a touching custom-drawn cell of the same id and look below or
    // right of this one; false when they do not join.
    bool MergeWith(const THintLayoutColumn& Other);
    void GetRectangles();

protected:
    void PostRender(bool Software) override;
};

class THintLayoutSidebar : public THintLayoutElement {
public:
    explicit THintLayoutSidebar(THintLayout* ALayout);

    THintLayout* Parent;
    bool Line;

    // The text runs upwards: the width is the text size plus the vertical
    // slacks unless a width was set.
    void SetText(const std::string& AText) override;
    void ClientToLayout(int32_t& LX, int32_t& LY, int32_t ClientX, int32_t ClientY) const override;
    void LayoutToClient(int32_t& ClientX, int32_t& ClientY, int32_t LX, int32_t LY) const override;
    void TextAnchor(int32_t& X, int32_t& Y) const override;
    void GetRectangles();

protected:
    void PreRender(int32_t& TextX, int32_t& TextY, bool Software) override;
    void PostRender(bool Software) override;
};

class THintLayoutRow {
public:
    // A copy of the layout's template and line, placed below the last row.
    explicit THintLayoutRow(THintLayout* ALayout);
    THintLayoutRow(const THintLayoutRow&) = delete;
    THintLayoutRow& operator=(const THintLayoutRow&) = delete;

    THintLayout* Owner;
    THintLayout* Parent;
    int32_t Index;
    int32_t Y = 0;
    int32_t Width = 0, Height = 0;
    bool Line;  // separator below the row
    THintLayoutTemplate Template;
    std::vector<std::unique_ptr<THintLayoutColumn>> Columns;

    void AddColumn(std::unique_ptr<THintLayoutColumn> Column);
    // The row's height (the tallest cell's unless set) for every cell;
    // a row without cells is an error.
    void Finalize();
};

class THintLayout {
public:
    // Owns a copy of the template; AOwner is the renderer.
    THintLayout(THintLayoutOwner* AOwner, const THintLayoutTemplate& ATemplate);
    THintLayout(const THintLayout&) = delete;
    THintLayout& operator=(const THintLayout&) = delete;

    THintLayoutOwner* Owner;
    int32_t X = 0, Y = 0, Width = 0, Height = 0;
    bool Line = false;
    int32_t LineColor = 0, LineOpacity = 10;
    int32_t AreaColor = 1, AreaOpacity = 10, AreaSize = 8;
    THintLayoutAreaType AreaType = atNone;
    THintLayoutBorderType BorderType = btRectangular;
    int32_t BorderColor = 1, BorderOpacity = 10, BorderSlack = 2;
    THintLayoutShadowType ShadowType = stOutline;
    THintLayoutTemplate Template;
    std::unique_ptr<THintLayoutSidebar> Sidebar;
    std::vector<std::unique_ptr<THintLayoutRow>> Rows;
    std::vector<THintLayoutColumn*> CustomDrawn;  // not owned
    // The cells of each group id 0..256 as (row, cell) indices, filled by Finalize.
    std::vector<std::vector<std::pair<int32_t, int32_t>>> HintGroups;

    // The markup the layout is read from (UTF-16, as positions count) and
    // the parse's current position (1-based), for the layout's own errors.
    std::u16string Markup;
    int32_t MarkupPosition = 1;

    void AddRow(std::unique_ptr<THintLayoutRow> Row);
    // A later sidebar replaces an earlier one.
    void AddSidebar(std::unique_ptr<THintLayoutSidebar> ASidebar);
    void AddCustomDrawn(THintLayoutColumn* Cell) { CustomDrawn.push_back(Cell); }
    // Joins touching custom-drawn cells of one id into one area; raises
    // EHmlError when cells of one id are left apart.
    void MergeCustomDrawn();
    // Groups, cell places, row and box sizes, the sidebar and every
    // rectangle, after the parse.
    void Finalize();

    // The placement: the start of the leader line, its elbow, its end at
    // the box, and the box's top-left and bottom-right corners.
    std::array<polyra::vcTVector2i, 5> V{};
    // The pixels of the box between the corners inside the view.
    int32_t GetVisibleArea(const polyra::vcTVector2i& A, const polyra::vcTVector2i& B) const;
    // Tries the box beside the anchor at the middle, upper and lower
    // quarter of its side, each to the lower right, upper right, upper left
    // and lower left, and keeps the first that shows the most of it.
    void SelectPlacement(int32_t AX, int32_t AY);
    // Places and draws the box at the anchor, finalized before.
    void Render(int32_t AX, int32_t AY, bool Software = true);
};

}  // namespace vialtro
