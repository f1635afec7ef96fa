/*
 * Routes an object back through the container handle it carries.
 */
#include "core/pool_object.h"

#include "core/pool_container.h"

namespace boltsquad {

void PoolObject::Recycle() {
    if (PoolContainer* pool = _pool.Get()) pool->Recycle(this);
}

}  // namespace boltsquad
