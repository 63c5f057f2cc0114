#include "engine/current_state.h"

#include "engine/matrices.h"

namespace polyra {

vcTCurrentState::vcTCurrentState() : vcTStateFields{}
{
    vcResetStateFields(*this, vcsmAll);
    LinePattern.Pattern = 0;
    ProjectionMatrix3 = vcMatrix4Identity();
}

vcTCurrentState vcCurrentState;

}  // namespace polyra
