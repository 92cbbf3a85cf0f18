/*
 * Holds one process-wide quit flag that Quit merely sets, so the caller carries on until the loop
 * polls QuitRequested.
 */
#include "platform/system/Application.h"

#include "platform/system/Log.h"

namespace bakery {
namespace {

bool& Requested() {
    static bool requested = false;
    return requested;
}

} // namespace

void Application::Quit() {
    // Repeated requests are logged once.
    if (!Requested()) Log::Info("Quitting at the player's request");
    Requested() = true;
}

bool Application::QuitRequested() { return Requested(); }

void Application::ClearQuitRequest() { Requested() = false; }

} // namespace bakery
