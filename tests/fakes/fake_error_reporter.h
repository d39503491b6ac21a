// Recording fake of the error-message component. FakePlatformServices creates one per
// createErrorMessageComponent call; all of them write into one shared Journal: the reports
// {number, description, source, procedure, first} and the "ErrMessage"/"CloseMe" calls in
// order, each tagged with the number of the reporter (1 = the first one created).
// journal.reportFailures / closeMeFailures fail the Nth call of that method.
#pragma once

#include "failure_plan.h"
#include "rotavist/core/outside/automation_object.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace rotavist::testing {

struct RecordedReport {
    double number = 0;
    std::string description;
    std::string source;
    std::string procedure;
    bool first = false;
    int reporter = 0; // which created reporter received it, from 1

    // Compares the five report fields, not the reporter number.
    bool sameReport(const RecordedReport& other) const;
};

std::ostream& operator<<(std::ostream& out, const RecordedReport& report);

class FakeErrorReporter : public AutomationObject {
public:
    struct Journal {
        std::vector<RecordedReport> reports;
        std::vector<std::string> calls; // "ErrMessage #1", "CloseMe #1", ...
        int created = 0;
        int closeMeCalls = 0;
        FailurePlan reportFailures;
        FailurePlan closeMeFailures;
    };

    FakeErrorReporter(std::shared_ptr<Journal> journal, int number)
        : m_journal(std::move(journal)), m_number(number) {}

    int number() const { return m_number; }
    bool closed() const { return m_closed; }

    std::string typeName() const override { return "ErrMessage"; }
    // "ErrMessage" with five arguments (number, description, source, procedure, first) and
    // "CloseMe"; any other member throws 438, a wrong argument count 450.
    Value callByName(std::string_view name, std::vector<Value>& args) override;

private:
    std::shared_ptr<Journal> m_journal;
    int m_number;
    bool m_closed = false;
};

} // namespace rotavist::testing
