#include "rotavist/core/services/procedure.h"

#include "rotavist/core/services/error_report.h"

namespace rotavist {

void Procedure::handle(const Failure& failure) {
    ++m_failures;
    switch (m_handling.kind) {
    case Handling::Report:
        try {
            const std::string& source =
                failure.source().empty() ? m_context.ownName() : failure.source();
            ErrMessage(m_context, static_cast<double>(failure.number()), failure.description(),
                       source, m_name);
        } catch (const std::exception&) {
            // A reporter that cannot be created or fails its call loses the report; the host
            // must never see it.
        }
        break;
    case Handling::Flag:
        *m_handling.flag = true;
        break;
    case Handling::Message:
        try {
            m_context.platform().messageBox(m_handling.message);
        } catch (const std::exception&) {
        }
        break;
    case Handling::Ignore:
        break;
    }
}

} // namespace rotavist
