#include "engine/drawing_turn.h"

namespace polyra {

std::recursive_mutex& vcDrawingTurn()
{
    static std::recursive_mutex turn;
    return turn;
}

}  // namespace polyra
