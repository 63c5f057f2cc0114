/*
 * Holds the two process-wide dialog handlers, one for picking a road and one for typing text, and
 * lets callers swap them or ask through them; with no handler registered both questions count as
 * cancelled.
 */
#include "sections/works/road_pick.h"

#include <utility>

namespace vialtro {

namespace {

TRoadPickHandler& Handler()
{
    // Built on the first call, so a registration made while another source file initialises its
    // statics already finds the slot.
    static TRoadPickHandler handler;
    return handler;
}

TTextInputHandler& InputHandler()
{
    static TTextInputHandler handler;
    return handler;
}

}  // namespace

TTextInputHandler SetTextInputHandler(TTextInputHandler handler)
{
    TTextInputHandler old = std::move(InputHandler());
    InputHandler() = std::move(handler);
    return old;
}

bool InputText(const std::string& caption, const std::string& prompt, std::string& value)
{
    return InputHandler() && InputHandler()(caption, prompt, value);
}

TRoadPickHandler SetRoadPickHandler(TRoadPickHandler handler)
{
    TRoadPickHandler old = std::move(Handler());
    Handler() = std::move(handler);
    return old;
}

int PickRoad(const TRoadPickRequest& request)
{
    if (!Handler() || request.Choices.empty())
        return -1;
    const int answer = Handler()(request);
    return answer >= 0 && answer < static_cast<int>(request.Choices.size()) ? answer : -1;
}

}  // namespace vialtro
