/*
 * Serves platform requests from memory and records them. Each platform method starts with enter,
 * which logs the call and then lets that method's failure plan throw, so counters, messages and
 * results change only for calls that got through. The variable server, the resolver and the
 * journal are made once in the constructor and shared by later creations, so their state carries
 * over from one creation to the next.
 */
#include "fake_platform_services.h"

#include "fake_text_file.h"

namespace rotavist::testing {

FakePlatformServices::FakePlatformServices()
    : m_variables(std::make_shared<FakeVariableServer>()),
      m_resolver(std::make_shared<FakePathResolver>()),
      m_journal(std::make_shared<FakeErrorReporter::Journal>()) {}

void FakePlatformServices::enter(Call call, std::string entry) {
    m_calls.push_back(std::move(entry));
    // The first use of a call kind creates an empty plan, which lets calls pass.
    m_failures[call].onCall();
}

std::vector<std::string> FakePlatformServices::takeMessages() {
    std::vector<std::string> taken;
    // The swap leaves m_messages empty, so a second take returns only newer messages.
    taken.swap(m_messages);
    return taken;
}

void FakePlatformServices::addPicture(const std::string& path) {
    // Only the key matters; loadPicture never reads the value.
    m_pictures[path] = true;
}

void FakePlatformServices::setPictureFailure(const std::string& path, Failure failure) {
    m_pictureFailures.insert_or_assign(path, std::move(failure));
}

void FakePlatformServices::setTextFile(const std::string& path, std::string content,
                                       FailurePlan readFailures) {
    m_textFiles.insert_or_assign(path, TextFileEntry{std::move(content), std::move(readFailures)});
}

void FakePlatformServices::removeTextFile(const std::string& path) {
    m_textFiles.erase(path);
}

void FakePlatformServices::messageBox(const std::string& text) {
    enter(Call::MessageBox, "messageBox " + text);
    m_messages.push_back(text);
}

std::shared_ptr<AutomationObject> FakePlatformServices::loadPicture(const std::string& path) {
    enter(Call::LoadPicture, "loadPicture " + path);
    // Looked up before the known pictures, so a path with a planned failure throws it whether or
    // not addPicture was called for it.
    if (auto it = m_pictureFailures.find(path); it != m_pictureFailures.end())
        throw it->second;
    if (m_pictures.find(path) == m_pictures.end())
        throw standardFailure(err::kFileNotFound);
    m_loadedPictures.push_back(path);
    return std::make_shared<FakePicture>(path);
}

ProfileFunctions& FakePlatformServices::profileFunctions() {
    enter(Call::ProfileFunctions, "profileFunctions");
    return m_profile;
}

std::string FakePlatformServices::moduleFileName() {
    enter(Call::ModuleFileName, "moduleFileName");
    return m_moduleFileName;
}

float FakePlatformServices::twipsPerPixelX() {
    enter(Call::TwipsPerPixelX, "twipsPerPixelX");
    return m_twipsX;
}

float FakePlatformServices::twipsPerPixelY() {
    enter(Call::TwipsPerPixelY, "twipsPerPixelY");
    return m_twipsY;
}

std::unique_ptr<TextFile> FakePlatformServices::openTextFile(const std::string& path) {
    enter(Call::OpenTextFile, "openTextFile " + path);
    auto it = m_textFiles.find(path);
    if (it == m_textFiles.end())
        throw standardFailure(err::kFileNotFound);
    return std::make_unique<FakeTextFile>(it->second.content, it->second.readFailures);
}

std::shared_ptr<DataAcquisitionObject>
FakePlatformServices::createDataAcquisitionObject(std::shared_ptr<DataAcquisitionSink> sink) {
    enter(Call::CreateDataAcquisitionObject, "createDataAcquisitionObject");
    // Calling an empty std::function would throw std::bad_function_call instead of the Failure
    // that callers can handle as error 429.
    if (!m_dataFactory)
        throw Failure(429, "ActiveX component can't create object");
    auto created = m_dataFactory(std::move(sink));
    // Counted after the factory returns, so a factory that throws leaves the counter unchanged.
    ++m_dataCreations;
    return created;
}

std::shared_ptr<VariableServer> FakePlatformServices::createVariableServer() {
    enter(Call::CreateVariableServer, "createVariableServer");
    ++m_variableCreations;
    return m_variables;
}

std::shared_ptr<PathResolver> FakePlatformServices::createPathResolver() {
    enter(Call::CreatePathResolver, "createPathResolver");
    ++m_resolverCreations;
    return m_resolver;
}

std::shared_ptr<AutomationObject> FakePlatformServices::createErrorMessageComponent() {
    enter(Call::CreateErrorMessageComponent, "createErrorMessageComponent");
    // The increment comes first, so the first reporter is number 1; a creation stopped in enter
    // uses up no number.
    m_lastReporter = std::make_shared<FakeErrorReporter>(m_journal, ++m_journal->created);
    return m_lastReporter;
}

} // namespace rotavist::testing
