// An outside header that takes a JSON library.
#pragma once

#include <nlohmann/json.hpp>
