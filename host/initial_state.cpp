#include "host/initial_state.h"

#include <new>

#include "anim/scene.h"

namespace saver_state {

std::vector<std::function<void()>>& restorers() {
    static std::vector<std::function<void()>> all;
    return all;
}

}  // namespace saver_state

void ResetSaverState() {
    for (const auto& restore : saver_state::restorers()) restore();
    // The scene is no plain value: it is taken apart and built again, as at
    // the program's start and end.
    theScene.~Scene();
    new (&theScene) Scene();
}
