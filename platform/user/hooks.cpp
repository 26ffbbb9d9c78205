// The message-filter hook (WH_MSGFILTER): modal loops hand it every message
// before processing it. SetWindowsHook returns the hook installed before,
// which the new hook passes on to with DefHookProc.
#include <vector>

#include "user/state.h"

namespace platform::user {

namespace {

Hooks& hooks() {
    return state().hooks;
}

// A handle is the procedure's position in the installed list plus one, which leaves 0 to mean no
// hook. The second distinct procedure gets 2, and installing it again finds the same 2.
HHOOK handleOf(FARPROC procedure) {
    auto& all = hooks().installed;
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i] == procedure) return static_cast<HHOOK>(i + 1);
    all.push_back(procedure);
    return static_cast<HHOOK>(all.size());
}

FARPROC procedureOf(HHOOK handle) {
    const auto& all = hooks().installed;
    return handle >= 1 && handle <= all.size() ? all[handle - 1] : nullptr;
}

// The installed list also holds procedures that were unhooked; the chain alone tells which are
// active.
bool inChain(FARPROC procedure) {
    for (FARPROC p : hooks().chain)
        if (p == procedure) return true;
    return false;
}

}  // namespace

}  // namespace platform::user

using namespace platform::user;

HHOOK SetWindowsHook(int16_t hookId, FARPROC hookProcedure) {
    if (hookId != WH_MSGFILTER || !hookProcedure) return 0;
    auto& chain = hooks().chain;
    // Read before the new hook is added, or the hook would get its own handle as the one to pass
    // on to.
    const HHOOK previous = chain.empty() ? 0 : handleOf(chain.back());
    chain.push_back(hookProcedure);
    handleOf(hookProcedure);
    return previous;
}

BOOL UnhookWindowsHook(int16_t hookId, FARPROC hookProcedure) {
    if (hookId != WH_MSGFILTER) return FALSE;
    auto& chain = hooks().chain;
    for (auto it = chain.begin(); it != chain.end(); ++it)
        if (*it == hookProcedure) {
            // Only the chain entry goes. The installed list keeps its order, so handles given out
            // earlier keep their meaning.
            chain.erase(it);
            return TRUE;
        }
    return FALSE;
}

LRESULT DefHookProc(int16_t code, WPARAM wParam, LPARAM lParam, HHOOK* nextHook) {
    if (!nextHook) return 0;
    const FARPROC next = procedureOf(*nextHook);
    // A handle whose procedure has since been unhooked ends the passing on with 0.
    if (!next || !inChain(next)) return 0;
    return FromFarProc<HOOKPROC>(next)(code, wParam, lParam);
}

BOOL CallMsgFilter(MSG* msg, int16_t code) {
    auto& chain = hooks().chain;
    if (chain.empty() || !msg) return FALSE;
    // Only the newest hook is called here; older ones run when it passes the message on.
    const LRESULT result =
        FromFarProc<HOOKPROC>(chain.back())(code, 0, reinterpret_cast<LPARAM>(msg));
    return result ? TRUE : FALSE;
}
