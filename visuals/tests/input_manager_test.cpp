/*
 * Checks how an input manager routes mouse and key events to the objects it owns. Active objects
 * are asked first, the latest activated ahead, then waiting ones from the lowest priority number
 * up, until a handler reports the event as handled. The fixture adds named objects that write to a
 * shared log, so after one simulated click the log gives the order in which they were asked.
 * Objects enter through the waiting list and must be there before they can become active.
 */
#include "visuals/input_manager.h"

#include "core/error.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vialtro {
namespace {

// The handler captures this and reads Name when it runs; that works because later only the owning
// pointer moves, not the object. ALog is borrowed and has to outlive the last event.
class TNamedObject : public TInputObject {
public:
    TNamedObject(TInputManager* AOwner, std::string AName, int32_t APriority, std::vector<std::string>* ALog,
                 bool AHandles = false)
        : TInputObject(AOwner)
    {
        Name = std::move(AName);
        SetPriority(APriority);
        OnMouseDown = [this, ALog, AHandles](TMouseButton, TShiftState, int32_t, int32_t, bool& Handled) {
            ALog->push_back(Name);
            Handled = AHandles;
        };
    }
    std::string GetActionString() const override { return "None"; }
};

struct TFixture {
    TInputManager Manager;
    std::vector<std::string> Log;
    // The raw pointer is taken before the move, which leaves o empty. It stays usable while the
    // manager keeps the object, also across moves between the lists.
    TInputObject* Add(const std::string& Name, int32_t Priority, bool Handles = false)
    {
        auto o = std::make_unique<TNamedObject>(&Manager, Name, Priority, &Log, Handles);
        TInputObject* p = o.get();
        Manager.InsertToWaiting(std::move(o));
        return p;
    }
    std::vector<std::string> Names(const std::vector<std::unique_ptr<TInputObject>>& List) const
    {
        std::vector<std::string> n;
        for (const auto& o : List)
            n.push_back(o->Name);
        return n;
    }
    // Clearing the log leaves one walk in it, and handled starts as true so that a false result
    // cannot be the starting value left over.
    bool Down()
    {
        Log.clear();
        bool handled = true;
        Manager.MouseDown(TMouseButton::mbLeft, {}, 1, 2, handled);
        return handled;
    }
};

using TNames = std::vector<std::string>;

TEST(InputManager, WaitingObjectsAreAskedByPriorityThenInsertionOrder)
{
    TFixture f;
    f.Add("B", 3000);
    TInputObject* a = f.Add("A", 500);
    f.Add("B2", 3000);
    TInputObject* c = f.Add("C", 4000);
    EXPECT_EQ(f.Names(f.Manager.WaitingObjects), (TNames{"A", "B", "B2", "C"}));
    EXPECT_FALSE(f.Down());
    EXPECT_EQ(f.Log, (TNames{"A", "B", "B2", "C"}));
    // Lowering a waiting object's priority moves it ahead; an equal one goes last among equals.
    c->SetPriority(100);
    a->SetPriority(3000);
    EXPECT_EQ(f.Names(f.Manager.WaitingObjects), (TNames{"C", "B", "B2", "A"}));
}

TEST(InputManager, ActiveObjectsComeFirstTheLatestActivatedFirstAndAHandlerStopsTheWalk)
{
    TFixture f;
    f.Add("A", 500);
    f.Add("B", 3000);
    TInputObject* c = f.Add("C", 4000);
    TInputObject* d = f.Add("D", 4100);
    // C has a larger priority number than A and B, yet is now asked before them: being active
    // outranks priority.
    c->MoveToActive();
    EXPECT_FALSE(f.Down());
    EXPECT_EQ(f.Log, (TNames{"C", "A", "B", "D"}));
    d->MoveToActive();
    f.Down();
    EXPECT_EQ(f.Log, (TNames{"D", "C", "A", "B"}));

    TFixture g;
    g.Add("A", 500);
    g.Add("B", 3000);
    g.Add("C", 4000, true)->MoveToActive();
    EXPECT_TRUE(g.Down());
    EXPECT_EQ(g.Log, (TNames{"C"}));
}

TEST(InputManager, DisabledObjectsAreSkippedAndAnActiveOneReturnsToItsPlace)
{
    TFixture f;
    TInputObject* a = f.Add("A", 500);
    TInputObject* b = f.Add("B", 3000);
    f.Add("C", 4000);
    a->SetEnabled(false);
    f.Down();
    EXPECT_EQ(f.Log, (TNames{"B", "C"}));
    EXPECT_EQ(f.Names(f.Manager.WaitingObjects), (TNames{"A", "B", "C"})) << "a disabled object keeps its place";
    b->MoveToActive();
    // Disabling an active object also takes it out of the active list. Its priority of 3000 puts
    // it back between A with 500 and C with 4000, and A holds its place there though still
    // disabled.
    b->SetEnabled(false);
    EXPECT_TRUE(f.Manager.ActiveObjects.empty());
    EXPECT_EQ(f.Names(f.Manager.WaitingObjects), (TNames{"A", "B", "C"}));
    b->SetEnabled(true);
    EXPECT_TRUE(f.Manager.ActiveObjects.empty()) << "enabling moves nothing";
}

TEST(InputManager, MovingFromTheWrongListRaisesWithTheNameAndChangesNothing)
{
    TFixture f;
    TInputObject* a = f.Add("Terrain", 3000);
    try {
        a->MoveToWaiting();
        ADD_FAILURE();
    } catch (const EVialtroError& e) {
        EXPECT_STREQ(e.what(), "Input object 'Terrain' not in active list");
    }
    a->MoveToActive();
    try {
        a->MoveToActive();
        ADD_FAILURE();
    } catch (const EVialtroError& e) {
        EXPECT_STREQ(e.what(), "Input object 'Terrain' not in waiting list");
    }
    // The failed moves must leave the object in exactly one list, here the active one, where the
    // only successful move put it.
    EXPECT_EQ(f.Names(f.Manager.ActiveObjects), (TNames{"Terrain"}));
    EXPECT_TRUE(f.Manager.WaitingObjects.empty());
}

// A handler that starts an action moves its object while the event is
// routed; the walk goes on by position over the lists as they now are (B
// moved up into the place already asked, and is skipped), and never reads
// past their ends.
TEST(InputManager, HandlersMayMoveObjectsWhileAnEventIsRouted)
{
    TFixture f;
    TInputObject* a = f.Add("A", 500);
    f.Add("B", 3000);
    // Handled is left untouched, so the walk goes on after the move; setting it would end the walk
    // at A and test nothing about the changed lists.
    a->OnMouseDown = [&f, a](TMouseButton, TShiftState, int32_t, int32_t, bool&) {
        f.Log.push_back("A");
        a->MoveToActive();
    };
    f.Down();
    EXPECT_EQ(f.Log, (TNames{"A"}));
    EXPECT_EQ(f.Names(f.Manager.ActiveObjects), (TNames{"A"}));
    // Now active, A is asked first; moving back it leaves the active list
    // empty under the walk, and the waiting walk meets it again.
    a->OnMouseDown = [&f, a](TMouseButton, TShiftState, int32_t, int32_t, bool&) {
        f.Log.push_back("A");
        // A is asked twice in this walk. The second time it is already waiting, and another
        // MoveToWaiting would raise.
        if (!f.Manager.ActiveObjects.empty())
            a->MoveToWaiting();
    };
    f.Down();
    EXPECT_EQ(f.Log, (TNames{"A", "A", "B"}));
    // Objects without a handler of the kind are passed over.
    bool handled = true;
    // No object here has a key handler, so the false can come only from the manager overwriting
    // the true.
    f.Manager.KeyDown(46, {}, handled);
    EXPECT_FALSE(handled);
}

TEST(InputManager, EveryEventKindReachesItsHandlerWithItsArguments)
{
    TInputManager manager;
    struct TObject : TInputObject {
        using TInputObject::TInputObject;
        std::string GetActionString() const override { return "None"; }
    };
    auto o = std::make_unique<TObject>(&manager);
    std::vector<std::string> seen;
    TShiftState ctrl;
    ctrl.Include(ssCtrl);
    // Button, Ctrl and position go into one string: button 2, Ctrl 1 and 3 + 4 = 7 give "up217".
    o->OnMouseUp = [&](TMouseButton b, TShiftState s, int32_t x, int32_t y, bool& h) {
        seen.push_back("up" + std::to_string(int(b)) + std::to_string(s.Contains(ssCtrl)) + std::to_string(x + y));
        h = true;
    };
    o->OnMouseMove = [&](TShiftState, int32_t x, int32_t y, bool& h) { seen.push_back("move" + std::to_string(x * y)); h = true; };
    o->OnMouseWheel = [&](TShiftState, int32_t d, int32_t, int32_t, bool& h) { seen.push_back("wheel" + std::to_string(d)); h = true; };
    o->OnKeyDown = [&](uint16_t k, TShiftState, bool& h) { seen.push_back("down" + std::to_string(k)); h = true; };
    o->OnKeyPress = [&](char16_t k, bool& h) { seen.push_back("press" + std::to_string(int(k))); h = true; };
    o->OnKeyUp = [&](uint16_t k, TShiftState, bool& h) { seen.push_back("up" + std::to_string(k)); h = true; };
    manager.InsertToWaiting(std::move(o));
    bool h = false;
    manager.MouseUp(TMouseButton::mbMiddle, ctrl, 3, 4, h);
    EXPECT_TRUE(h);
    manager.MouseMove({}, 3, 4, h);
    manager.MouseWheel({}, -120, 0, 0, h);
    manager.KeyDown(46, {}, h);
    // The letter is U+03BB, 955 in decimal, so a key character cut to one byte would fail the
    // comparison.
    manager.KeyPress(u'λ', h);
    manager.KeyUp(13, {}, h);
    EXPECT_EQ(seen, (TNames{"up217", "move12", "wheel-120", "down46", "press955", "up13"}));
}

}  // namespace
}  // namespace vialtro
