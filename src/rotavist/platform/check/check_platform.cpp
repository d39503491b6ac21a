/*
 * Builds the objects the control asks for while a line is checked, each leaving its trace in lists
 * of the CheckPlatform. A data source keeps the link it is opened on, a picture load keeps its
 * path with the picture or the problem, and the error component hands its reports to a callback.
 */
#include "rotavist/platform/check/check_platform.h"

#include "rotavist/core/base/failure.h"
#include "rotavist/platform/components/error_message_component.h"

namespace rotavist::platform {

namespace {

class LinkRecorder : public DataAcquisitionObject {
public:
    explicit LinkRecorder(std::vector<std::string>& links) : m_links(links) {}
    void Open(const std::string& link, std::int32_t, std::int32_t) override {
        m_links.push_back(link);
    }
    void Close() override {}
    void ReadRange(std::int32_t, Value&, std::int32_t, std::int32_t, std::int32_t) override {
        throw Failure(err::kInvalidProcedureCall, "A line check serves no data");
    }

private:
    // Refers to the platform's own list, so a recorder must not be opened after its CheckPlatform
    // is gone.
    std::vector<std::string>& m_links;
};

} // namespace

std::shared_ptr<DataAcquisitionObject>
CheckPlatform::createDataAcquisitionObject(std::shared_ptr<DataAcquisitionSink>) {
    return std::make_shared<LinkRecorder>(m_links);
}

std::shared_ptr<AutomationObject> CheckPlatform::loadPicture(const std::string& path) {
    PictureLoad load{m_pictureUse, path, nullptr, {}};
    try {
        load.picture = loadPictureFile(path);
    } catch (const Failure& failure) {
        load.problem = failure.description();
        m_pictureLoads.push_back(std::move(load));
        throw;
    }
    // Copied, not moved, because the picture is still returned from load below.
    m_pictureLoads.push_back(load);
    return load.picture;
}

std::shared_ptr<AutomationObject> CheckPlatform::createErrorMessageComponent() {
    // No log file: the reports are only recorded.
    return std::make_shared<ErrorMessageComponent>(
        std::filesystem::path(), [this](const ErrorReport& report) { m_reports.push_back(report); },
        &m_quiet);
}

} // namespace rotavist::platform
