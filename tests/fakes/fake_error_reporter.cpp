/*
 * Turns calls by member name into entries of a journal shared by the reporters that hold it.
 * callByName writes the call tagged with the reporter's number, asks the failure plan for that
 * member, and only then stores the report or marks the reporter closed.
 */
#include "fake_error_reporter.h"

#include "ignore_case.h"
#include "rotavist/core/base/failure.h"

namespace rotavist::testing {

bool RecordedReport::sameReport(const RecordedReport& other) const {
    // Numbers and texts must match exactly, so a description that differs only in case is a
    // different report.
    return number == other.number && description == other.description && source == other.source &&
           procedure == other.procedure && first == other.first;
}

std::ostream& operator<<(std::ostream& out, const RecordedReport& report) {
    out << "{" << report.number << ", \"" << report.description << "\", \"" << report.source
        << "\", \"" << report.procedure << "\", " << (report.first ? "first" : "not first");
    // 0 is the default, for a report that no reporter received.
    if (report.reporter > 0)
        out << ", reporter #" << report.reporter;
    return out << "}";
}

Value FakeErrorReporter::callByName(std::string_view name, std::vector<Value>& args) {
    const std::string tag = " #" + std::to_string(m_number);
    if (equalIgnoringCase(name, "ErrMessage")) {
        m_journal->calls.push_back("ErrMessage" + tag);
        m_journal->reportFailures.onCall();
        if (args.size() != 5)
            throw Failure(450, "Wrong number of arguments or invalid property assignment");
        m_journal->reports.push_back({args[0].toDouble(), args[1].toText(), args[2].toText(),
                                      args[3].toText(), args[4].toBool(), m_number});
        return {};
    }
    if (equalIgnoringCase(name, "CloseMe")) {
        m_journal->calls.push_back("CloseMe" + tag);
        // Counted before the plan is asked, so a failed CloseMe raises the counter but leaves
        // m_closed false.
        ++m_journal->closeMeCalls;
        m_journal->closeMeFailures.onCall();
        m_closed = true;
        return {};
    }
    throwMemberMissing(name);
}

} // namespace rotavist::testing
