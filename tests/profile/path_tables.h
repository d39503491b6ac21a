// The two tables the path mappers' tests walk: names that map onto a path, and names refused
// with "Path not found" (76) and a description that says why.
#pragma once

#include "rotavist/core/base/failure.h"
#include "support/expect_failure.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace rotavist::testing {

struct MappedName {
    const char* name;
    std::filesystem::path expected;
};

struct RefusedName {
    std::string name; // may hold a NUL
    std::string description;
};

// Compared in the type `map` answers: a resolver's text is compared as text, not as a path.
template <class Map> void expectMapped(const std::vector<MappedName>& rows, Map map) {
    for (const MappedName& row : rows) {
        SCOPED_TRACE(row.name);
        const auto answer = map(row.name);
        EXPECT_EQ(answer, static_cast<decltype(answer)>(row.expected));
    }
}

template <class Map> void expectRefused(const std::vector<RefusedName>& rows, Map map) {
    for (const RefusedName& row : rows) {
        SCOPED_TRACE(row.description);
        expectFailure([&] { static_cast<void>(map(row.name)); }, err::kPathNotFound,
                      row.description, "");
    }
}

} // namespace rotavist::testing
