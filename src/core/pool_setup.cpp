/*
 * Names each authored part after its template's object; parts without one keep theirs.
 */
#include "core/pool_setup.h"

#include <utility>

namespace boltsquad {

void PoolSetup::SetPools(std::vector<PoolPart> pools) {
    for (PoolPart& part : pools)
        if (part.Template) part.Name = part.Template->Object().Name();
    _pools = std::move(pools);
}

}  // namespace boltsquad
