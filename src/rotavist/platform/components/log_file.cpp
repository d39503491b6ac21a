#include "rotavist/platform/components/log_file.h"

#include <iostream>
#include <system_error>

namespace rotavist::platform {

LogFile::LogFile(std::filesystem::path file, std::uintmax_t maxBytes, std::ostream* errors)
    : m_file(std::move(file)), m_maxBytes(maxBytes),
      m_errors(errors != nullptr ? errors : &std::cerr) {}

void LogFile::open() {
    if (m_stream.is_open() || m_file.empty())
        return;
    m_stream.clear();
    m_stream.open(m_file, std::ios::app | std::ios::binary);
    if (m_stream.is_open()) {
        std::error_code error;
        const auto size = std::filesystem::file_size(m_file, error);
        m_bytes = error ? 0 : size;
        m_openFailureNoted = false;
        return;
    }
    if (!m_openFailureNoted) {
        *m_errors << m_errorsPrefix << "Cannot open the error log '" << m_file.string()
                  << "'; reports go to standard error only\n";
        m_openFailureNoted = true;
    }
}

void LogFile::moveAside() {
    m_stream.close();
    std::error_code error;
    std::filesystem::rename(m_file, m_file.string() + ".1", error);
    if (error) {
        // Starting afresh loses the old lines but keeps the disk from filling.
        if (!m_moveFailureNoted)
            *m_errors << m_errorsPrefix << "Cannot move the error log '" << m_file.string()
                      << "' aside: " << error.message() << "; it starts afresh\n";
        m_moveFailureNoted = true;
        m_stream.clear();
        m_stream.open(m_file, std::ios::trunc | std::ios::binary);
    } else {
        open();
    }
    m_bytes = 0;
}

void LogFile::append(std::string line) {
    open();
    if (m_stream.is_open()) {
        if (line.size() + 1 > m_maxBytes) {
            line.resize(m_maxBytes > 4 ? m_maxBytes - 4 : 0);
            line += "...";
        }
        if (m_bytes > 0 && m_bytes + line.size() + 1 > m_maxBytes)
            moveAside();
        m_stream << line << '\n';
        m_stream.flush();
        m_bytes += line.size() + 1;
        // A full disk must not silence later lines once space is back.
        m_stream.clear();
    }
    *m_errors << m_errorsPrefix << line << '\n';
    m_errors->flush();
}

void LogFile::close() {
    if (m_stream.is_open()) {
        m_stream.flush();
        m_stream.close();
    }
    m_openFailureNoted = false;
}

} // namespace rotavist::platform
