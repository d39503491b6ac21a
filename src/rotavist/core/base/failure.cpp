/*
 * Pairs error numbers with their customary texts, so code that fails in a standard way needs to
 * name only the number. standardFailure returns the exception instead of throwing it, which leaves
 * the throw visible at the call.
 */
#include "rotavist/core/base/failure.h"

namespace rotavist {

std::string standardDescription(std::int32_t number) {
    switch (number) {
    case err::kInvalidProcedureCall:
        return "Invalid procedure call or argument";
    case err::kOverflow:
        return "Overflow";
    case err::kSubscriptOutOfRange:
        return "Subscript out of range";
    case err::kDivisionByZero:
        return "Division by zero";
    case err::kTypeMismatch:
        return "Type mismatch";
    case err::kInternalError:
        return "Internal error";
    case err::kFileNotFound:
        return "File not found";
    case err::kPathNotFound:
        return "Path not found";
    case err::kObjectNotSet:
        return "Object variable or With block variable not set";
    case err::kInvalidPropertyValue:
        return "Invalid property value";
    case err::kObjectRequired:
        return "Object required";
    case err::kMemberMissing:
        return "Object doesn't support this property or method";
    case err::kInvalidPicture:
        return "Invalid picture";
    // Numbers without a case of their own, kOutOfMemory among them, get this general text; a more
    // specific one needs a Failure built directly.
    default:
        return "Application-defined or object-defined error";
    }
}

Failure standardFailure(std::int32_t number) {
    // The source stays empty, which stands for the control itself.
    return Failure(number, standardDescription(number));
}

} // namespace rotavist
