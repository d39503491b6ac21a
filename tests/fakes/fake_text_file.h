// A text file read from an in-memory content, as the line's file reader reads one: lines end
// at CR, CR LF or a lone LF, a last line without terminator is read as well. readFailures() fails
// the Nth readLine. FakePlatformServices::openTextFile hands these out.
#pragma once

#include "failure_plan.h"
#include "rotavist/core/outside/text_file.h"

#include <string>

namespace rotavist::testing {

class FakeTextFile : public TextFile {
public:
    explicit FakeTextFile(std::string content, FailurePlan readFailures = {})
        : m_content(std::move(content)), m_readFailures(std::move(readFailures)) {}

    bool readLine(std::string& line) override;
    int readCalls() const { return m_readFailures.calls(); }

private:
    std::string m_content;
    std::size_t m_position = 0;
    FailurePlan m_readFailures;
};

} // namespace rotavist::testing
