/*
 * Looks the store up on each call; the result points into that store.
 */
#include "combat/squad_seams.h"

#include "progress/save_load_system.h"

namespace boltsquad {

MainModel* CurrentProgressRecord() {
    SaveLoadSystem* store = SaveLoadSystem::Instance();
    return store ? &store->Model : nullptr;
}

}  // namespace boltsquad
