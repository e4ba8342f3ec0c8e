#pragma once
// Variant: a JSON value. The save store, the settings and the data files all
// hold their values as JSON, so one type serves them all.

#include <nlohmann/json.hpp>

namespace engine {

using Variant = nlohmann::json;

} // namespace engine
