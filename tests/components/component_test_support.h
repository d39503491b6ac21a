// What the component tests share: the test language tables, a record of the events a
// component raises, and the check of a refusal.
#pragma once

#include "rotavist/core/base/value.h"
#include "rotavist/platform/components/language_service.h"
#include "rotavist/platform/framework/component_factory.h"
#include "support/expect_failure.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rotavist::testing {

// ar, en (the default) and fr, beside one broken table and a stray file.
inline std::filesystem::path testLanguagesDir() {
    return std::filesystem::path(ROTAVIST_TEST_DATA_DIR) / "components" / "languages";
}

inline std::shared_ptr<platform::LanguageService> testLanguages() {
    return std::make_shared<platform::LanguageService>(testLanguagesDir());
}

struct RaisedEvent {
    std::string event;
    std::vector<Value> args;
};

// Events that land in `raised` in the order they are raised, with their arguments as passed.
inline platform::ComponentEvents recordInto(std::vector<RaisedEvent>& raised) {
    return platform::ComponentEvents{[&raised](std::string_view event, std::vector<Value>& args) {
        raised.push_back({std::string(event), args});
    }};
}

} // namespace rotavist::testing
