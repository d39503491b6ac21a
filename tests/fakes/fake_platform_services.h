// Recording fake of the platform the core runs on. It owns one FakeProfileFunctions,
// FakeVariableServer and FakePathResolver (created* counters tell how often the core asked
// for the server and the resolver), records every message box in messages() and every call in
// calls() ("messageBox <text>", "loadPicture <path>", "openTextFile <path>", "moduleFileName",
// ...), and fails the Nth call of a method through failures(Call). Pictures and text files are
// in memory: addPicture(path), setTextFile(path, content); paths match without regard to case.
// Error-message components are FakeErrorReporters writing into errorReports().
#pragma once

#include "failure_plan.h"
#include "fake_error_reporter.h"
#include "fake_path_resolver.h"
#include "fake_picture.h"
#include "fake_profile_functions.h"
#include "fake_variable_server.h"
#include "ignore_case.h"
#include "rotavist/core/outside/platform_services.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace rotavist::testing {

class FakePlatformServices : public PlatformServices {
public:
    static constexpr const char* kDefaultModuleFileName = "C:\\Program Files\\Talvor\\Rotavist.ocx";

    enum class Call {
        MessageBox,
        LoadPicture,
        ProfileFunctions,
        ModuleFileName,
        TwipsPerPixelX,
        TwipsPerPixelY,
        OpenTextFile,
        CreateDataAcquisitionObject,
        CreateVariableServer,
        CreatePathResolver,
        CreateErrorMessageComponent,
    };

    using DataAcquisitionFactory =
        std::function<std::shared_ptr<DataAcquisitionObject>(std::shared_ptr<DataAcquisitionSink>)>;

    FakePlatformServices();

    const std::vector<std::string>& calls() const { return m_calls; }
    FailurePlan& failures(Call call) { return m_failures[call]; }

    // Message boxes shown (a failed one is not), in order; takeMessages() also forgets them.
    const std::vector<std::string>& messages() const { return m_messages; }
    std::vector<std::string> takeMessages();

    // A known picture file; loading any other path throws 53 "File not found".
    void addPicture(const std::string& path);
    // Loading this path throws the failure (481 "Invalid picture" for an unreadable file, say).
    void setPictureFailure(const std::string& path, Failure failure);
    const std::vector<std::string>& loadedPictures() const { return m_loadedPictures; }

    FakeProfileFunctions& profile() { return m_profile; }

    void setModuleFileName(std::string name) { m_moduleFileName = std::move(name); }
    void setTwipsPerPixel(float x, float y) {
        m_twipsX = x;
        m_twipsY = y;
    }

    // A text file for openTextFile; readFailures fails the Nth readLine of each opened copy.
    void setTextFile(const std::string& path, std::string content, FailurePlan readFailures = {});
    void removeTextFile(const std::string& path);

    // Data-acquisition objects come from this factory; without one the creation throws 429.
    void setDataAcquisitionFactory(DataAcquisitionFactory factory) {
        m_dataFactory = std::move(factory);
    }
    int dataAcquisitionCreations() const { return m_dataCreations; }

    FakeVariableServer& variables() { return *m_variables; }
    FakePathResolver& resolver() { return *m_resolver; }
    int variableServerCreations() const { return m_variableCreations; }
    int pathResolverCreations() const { return m_resolverCreations; }

    FakeErrorReporter::Journal& errorReports() { return *m_journal; }
    // The reporter created last, or null before the first.
    std::shared_ptr<FakeErrorReporter> lastErrorReporter() const { return m_lastReporter; }

    void messageBox(const std::string& text) override;
    std::shared_ptr<AutomationObject> loadPicture(const std::string& path) override;
    ProfileFunctions& profileFunctions() override;
    std::string moduleFileName() override;
    float twipsPerPixelX() override;
    float twipsPerPixelY() override;
    std::unique_ptr<TextFile> openTextFile(const std::string& path) override;
    std::shared_ptr<DataAcquisitionObject>
    createDataAcquisitionObject(std::shared_ptr<DataAcquisitionSink> sink) override;
    std::shared_ptr<VariableServer> createVariableServer() override;
    std::shared_ptr<PathResolver> createPathResolver() override;
    std::shared_ptr<AutomationObject> createErrorMessageComponent() override;

private:
    struct TextFileEntry {
        std::string content;
        FailurePlan readFailures;
    };
    void enter(Call call, std::string entry);

    std::vector<std::string> m_calls;
    std::map<Call, FailurePlan> m_failures;
    std::vector<std::string> m_messages;
    std::map<std::string, bool, IgnoreCaseLess> m_pictures;
    std::map<std::string, Failure, IgnoreCaseLess> m_pictureFailures;
    std::vector<std::string> m_loadedPictures;
    FakeProfileFunctions m_profile;
    std::string m_moduleFileName = kDefaultModuleFileName;
    float m_twipsX = 15;
    float m_twipsY = 15;
    std::map<std::string, TextFileEntry, IgnoreCaseLess> m_textFiles;
    DataAcquisitionFactory m_dataFactory;
    int m_dataCreations = 0;
    std::shared_ptr<FakeVariableServer> m_variables;
    std::shared_ptr<FakePathResolver> m_resolver;
    int m_variableCreations = 0;
    int m_resolverCreations = 0;
    std::shared_ptr<FakeErrorReporter::Journal> m_journal;
    std::shared_ptr<FakeErrorReporter> m_lastReporter;
};

} // namespace rotavist::testing
