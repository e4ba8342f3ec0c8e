/*
 * Keeps the one Servers set behind a function-local static, built on first use and replaced whole
 * on reset.
 */
#include "engine/servers/servers.h"

#include <memory>

namespace engine {

namespace {
std::unique_ptr<Servers>& instance() {
    static std::unique_ptr<Servers> servers = std::make_unique<Servers>();
    return servers;
}
} // namespace

Servers& servers() {
    return *instance();
}

void resetServers() {
    instance() = std::make_unique<Servers>();
}

} // namespace engine
