#pragma once
// The fixture of the editing tests: a drawing work window of 400 x 200
// pixels (twice as wide as high) on the offscreen platform, the drawing
// resources loaded, and a drawing item whose answers to the insertion
// protocol are scripted, made for every kind the drawing commands ask for.
#include "core/message_box.h"
#include "core/program_globals.h"
#include "document/project.h"
#include "document/undo.h"
#include "graphics/clip_list.h"
#include "graphics/drawing.h"
#include "graphics/drawing_item.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/line_type.h"
#include "graphics/screen_drawing.h"
#include "ui/workwindow/common_status_bar.h"
#include "ui/workwindow/drawing_test_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QStyleFactory>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vialtro::testing {

class TScriptedItem : public TDrawingItem {
public:
    TScriptedItem(TCloneable* owner, int32_t kind) : TDrawingItem(owner, kind) {}
    std::string ObjectIdentifier() const override { return "Scripted"; }
    std::string ObjectName(bool, const TFloatData&) const override { return "Scripted item"; }
    int32_t PreCreate(int32_t Mode) override
    {
        Modes.push_back(Mode);
        return CreateAnswer;
    }
    int32_t PreInsert(double, double, bool pfinal) override
    {
        if (pfinal)
            ++Clicks;
        return InsertAnswer;
    }
    int32_t PreDone() override
    {
        ++Dones;
        if (OnDone)
            OnDone();
        return DoneAnswer;
    }
    std::string PrePrompt() override { return "prompt"; }
    void Translate(double x, double y, double) override
    {
        X += x;
        Y += y;
    }
    void Rotate(double, double, double a) override { Angle = a; }
    void Scale(double, double, double sx, double sy) override
    {
        SX = sx;
        SY = sy;
    }
    std::vector<int32_t> Modes;
    int32_t CreateAnswer = -3, InsertAnswer = 1, DoneAnswer = -3;
    // What PreDone does before it answers.
    std::function<void()> OnDone;
    int Clicks = 0, Dones = 0;
    double X = 0, Y = 0, Angle = 0, SX = 1, SY = 1, Opacity = 1;

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override
    {
        return std::make_unique<TScriptedItem>(aOwner, ItemType);
    }
    void AssignTo(TCloneable& clone) const override
    {
        TDrawingItem::AssignTo(clone);
        if (auto* c = dynamic_cast<TScriptedItem*>(&clone)) {
            c->X = X;
            c->Y = Y;
        }
    }
};

class EditingWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        QApplication::setFont(QFont("DejaVu Sans", 9));
        BuildGammaTable();
        LoadMarkerImages();
        CreateLineTypes();
    }
    static void TearDownTestSuite()
    {
        FreeLineTypes();
        FreeMarkerImages();
    }
    void SetUp() override
    {
        Form = std::make_unique<TDrawingTestForm>();
        Form->resize(400, 200 + Form->StatusBar->sizeHint().height());
        Form->show();
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
    void TearDown() override
    {
        Form.reset();
        WorkWindowHooks() = {};
        ClipList().Clear();
    }
    // Every new drawing item becomes a scripted one.
    void ScriptItems()
    {
        WorkWindowHooks().NewDrawingItem = [this](int32_t kind, TDrawingLayer& layer) {
            auto item = std::make_unique<TScriptedItem>(&layer, kind);
            Made.push_back(item.get());
            Script(*item);
            return std::unique_ptr<TDrawingItem>(std::move(item));
        };
    }
    TScriptedItem& AddScripted(double x, double y)
    {
        TDrawingLayer& layer = *Drawing().GetDefaultLayer();
        auto item = std::make_unique<TScriptedItem>(&layer, 99);
        item->X = x;
        item->Y = y;
        TScriptedItem* p = item.get();
        layer.List.push_back(std::move(item));
        return *p;
    }
    TDrawing& Drawing() { return *Form->OwnDrawing; }
    TUndo& Undo() { return *Form->GetUndo(); }
    TGrx& Grx() { return *Form->View; }
    std::string LastCaption()
    {
        std::vector<std::string> c = Undo().UndoCaptions();
        return c.empty() ? std::string() : c.front();
    }
    // Pixel of a world point.
    void Pixel(double x, double y, int32_t& px, int32_t& py)
    {
        double fx, fy;
        Grx().WorldToPixel(x, y, fx, fy);
        px = static_cast<int32_t>(std::lround(fx));
        py = static_cast<int32_t>(std::lround(fy));
    }
    void ClickAt(double x, double y, Qt::MouseButton b = Qt::LeftButton)
    {
        int32_t px, py;
        Pixel(x, y, px, py);
        Form->HandleMouseDown(b, px, py);
        Form->PointerMove(px, py, b);
        Form->PointerUp(b, px, py);
    }
    void MoveTo(double x, double y)
    {
        int32_t px, py;
        Pixel(x, y, px, py);
        Form->PointerMove(px, py);
    }

    std::unique_ptr<TDrawingTestForm> Form;
    std::vector<TScriptedItem*> Made;
    std::function<void(TScriptedItem&)> Script = [](TScriptedItem&) {};
};

}  // namespace vialtro::testing
