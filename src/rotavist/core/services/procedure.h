// The report-and-continue convention: a procedure carries its name text and runs statement
// after statement; a statement that throws is handled once (reported through ErrMessage by
// default) and the next statement runs. No failure leaves a procedure.
#pragma once

#include "rotavist/core/base/failure.h"
#include "rotavist/core/services/module_context.h"

#include <exception>
#include <string>
#include <string_view>
#include <utility>

namespace rotavist {

class Procedure {
public:
    // The name is not copied: it must outlive the procedure, as a literal does. A report
    // builds its text from it only when it is made.
    Procedure(ModuleContext& context, std::string_view name) : m_context(context), m_name(name) {}
    Procedure(ModuleContext& context, const char* name)
        : Procedure(context, std::string_view(name)) {}
    // A name built on the spot would be gone before the procedure ends.
    Procedure(ModuleContext& context, std::string&& name) = delete;

    std::string_view name() const { return m_name; }
    ModuleContext& context() { return m_context; }

    // Runs one statement under the current handling.
    template <class Statement> void operator()(Statement&& statement) {
        try {
            std::forward<Statement>(statement)();
        } catch (const Failure& failure) {
            handle(failure);
        } catch (const std::exception& other) {
            handle(Failure(err::kInternalError, other.what()));
        } catch (...) {
            handle(Failure(err::kInternalError, "Unknown failure"));
        }
    }

    // Evaluates the condition of a branch or loop. A failing evaluation is handled like a
    // failing statement and counts as true: the statements it governs run.
    template <class Condition> bool test(Condition&& condition) {
        bool result = true;
        (*this)([&] { result = static_cast<bool>(std::forward<Condition>(condition)()); });
        return result;
    }

private:
    struct Handling {
        enum Kind { Report, Flag, Message, Ignore } kind = Report;
        bool* flag = nullptr;
        std::string message;
    };

public:
    // A stretch of the procedure handled other than by the report; the handling it replaced
    // comes back when the stretch ends, so a statement added after it is reported again.
    class [[nodiscard]] Stretch {
    public:
        Stretch(const Stretch&) = delete;
        Stretch& operator=(const Stretch&) = delete;
        ~Stretch() { m_procedure.m_handling = std::move(m_previous); }

    private:
        friend class Procedure;
        Stretch(Procedure& procedure, Procedure::Handling handling)
            : m_procedure(procedure), m_previous(std::move(procedure.m_handling)) {
            procedure.m_handling = std::move(handling);
        }
        Procedure& m_procedure;
        Procedure::Handling m_previous;
    };

    // A failure sets the flag instead.
    Stretch flagOnFailure(bool& flag) { return Stretch(*this, {Handling::Flag, &flag, {}}); }
    // A failure shows the text instead.
    Stretch showMessageOnFailure(std::string text) {
        return Stretch(*this, {Handling::Message, nullptr, std::move(text)});
    }
    // A failure only skips its statement.
    Stretch ignoreFailures() { return Stretch(*this, {Handling::Ignore, nullptr, {}}); }

    // Whether any statement or condition has failed so far, whatever its handling.
    bool anyFailed() const { return m_failures != 0; }

private:
    void handle(const Failure& failure);

    ModuleContext& m_context;
    std::string_view m_name;
    Handling m_handling;
    int m_failures = 0;
};

} // namespace rotavist
