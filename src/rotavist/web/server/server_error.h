// Why the server cannot start: an address it cannot listen on, a certificate, key or users file
// it cannot use. The message names the cause, never a secret.
#pragma once

#include <stdexcept>

namespace rotavist::web {

class ServerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace rotavist::web
