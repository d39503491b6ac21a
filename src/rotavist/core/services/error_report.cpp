/*
 * Sends reports to one component kept in the module's shared state. ErrMessage creates it while
 * the count is 0, and CloseErrMessage releases it and resets the count, so a later report starts
 * afresh.
 */
#include "rotavist/core/services/error_report.h"

#include "rotavist/core/base/failure.h"

#include <vector>

namespace rotavist {

void ErrMessage(ModuleContext& context, double number, const std::string& description,
                const std::string& source, std::string_view procedure) {
    ErrorReportState& state = context.errorReports();
    bool first = false;
    if (state.reportCount == 0) {
        state.reporter = context.platform().createErrorMessageComponent();
        if (!state.reporter)
            throw standardFailure(err::kObjectNotSet);
        first = true;
    }
    std::vector<Value> args{Value(number), Value(description), Value(source), Value(procedure),
                            Value::boolean(first)};
    // A call that throws skips the count, so after a failed first report the next one creates a
    // new reporter and again passes first as true.
    state.reporter->callByName("ErrMessage", args);
    // The count only says whether a reporter is held; it stays positive past 32767.
    if (state.reportCount < INT16_MAX)
        ++state.reportCount;
}

void CloseErrMessage(ModuleContext& context) {
    ErrorReportState& state = context.errorReports();
    if (state.reportCount <= 0)
        return;
    // Caught here so that the reporter is still released and the count reset.
    try {
        std::vector<Value> none;
        if (state.reporter)
            state.reporter->callByName("CloseMe", none);
    } catch (const std::exception&) {
    }
    state.reporter.reset();
    state.reportCount = 0;
}

} // namespace rotavist
