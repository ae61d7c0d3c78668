/*
 * Holds the handler in a function-local static, built on first use, so installing it does not
 * depend on static initialisation order.
 */
#include "app/app_commands.h"

#include <utility>

namespace tonvara {
namespace {

std::function<void()>& AboutHandler() {
    static std::function<void()> handler;
    return handler;
}

}  // namespace

void ShowAbout() {
    if (AboutHandler()) {
        AboutHandler()();
    }
}

void SetShowAboutHandler(std::function<void()> handler) {
    AboutHandler() = std::move(handler);
}

}  // namespace tonvara
