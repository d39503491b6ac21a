// The platform services `rotavist check` runs the control on: those of the line, except that
// message boxes, error reports, the pictures and text files the control opens and the links
// its data sources are opened on are recorded rather than shown, logged or served, so checking
// a line writes nothing into it and reads no sheet twice.
#pragma once

#include "rotavist/platform/components/error_report_record.h"
#include "rotavist/platform/framework/picture_file.h"
#include "rotavist/platform/line/line_platform.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace rotavist::platform {

class CheckPlatform : public PlatformServices {
public:
    // One picture the control asked for (the footer loads its own).
    struct PictureLoad {
        std::string use; // what the control loads it for, as set by setPictureUse
        std::string path;
        std::shared_ptr<PictureFile> picture; // null when it could not be loaded
        std::string problem;
    };

    explicit CheckPlatform(LinePlatform& line) : m_line(line) {}

    void setPictureUse(std::string use) { m_pictureUse = std::move(use); }
    const std::vector<PictureLoad>& pictureLoads() const { return m_pictureLoads; }
    const std::vector<std::string>& textFiles() const { return m_textFiles; }
    const std::vector<std::string>& links() const { return m_links; }
    const std::vector<std::string>& messages() const { return m_messages; }
    const std::vector<ErrorReport>& reports() const { return m_reports; }

    void messageBox(const std::string& text) override { m_messages.push_back(text); }
    std::shared_ptr<AutomationObject> loadPicture(const std::string& path) override;
    ProfileFunctions& profileFunctions() override { return m_line.profileFunctions(); }
    std::string moduleFileName() override { return m_line.moduleFileName(); }
    float twipsPerPixelX() override { return m_line.twipsPerPixelX(); }
    float twipsPerPixelY() override { return m_line.twipsPerPixelY(); }
    std::unique_ptr<TextFile> openTextFile(const std::string& path) override {
        m_textFiles.push_back(path);
        return m_line.openTextFile(path);
    }
    // An object that records the link it is opened on and serves nothing.
    std::shared_ptr<DataAcquisitionObject>
    createDataAcquisitionObject(std::shared_ptr<DataAcquisitionSink> sink) override;
    std::shared_ptr<VariableServer> createVariableServer() override {
        return m_line.createVariableServer();
    }
    std::shared_ptr<PathResolver> createPathResolver() override {
        return m_line.createPathResolver();
    }
    std::shared_ptr<AutomationObject> createErrorMessageComponent() override;

private:
    LinePlatform& m_line;
    std::string m_pictureUse;
    std::vector<PictureLoad> m_pictureLoads;
    std::vector<std::string> m_textFiles;
    std::vector<std::string> m_links;
    std::vector<std::string> m_messages;
    std::vector<ErrorReport> m_reports;
    std::ostringstream m_quiet; // the error component's standard error
};

} // namespace rotavist::platform
