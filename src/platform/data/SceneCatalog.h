#pragma once
#include <memory>
#include <string>
#include <vector>

namespace bakery {

class Engine;
class TemplateLibrary;

// Data scenes known to the engine by name: Engine::LoadScene and LoadSceneAsync
// open them like compiled ones. Each switch parses the file afresh; a file that
// fails to load is logged and the game stays on its current scene.
class SceneCatalog {
public:
    // `engine` and `templates` must outlive every scene registered here.
    explicit SceneCatalog(Engine& engine);
    SceneCatalog(Engine& engine, const TemplateLibrary& templates);

    // Registers (or replaces) the scene `name`, described by `json`.
    void Add(const std::string& name, std::string json, std::string fileName);
    const std::vector<std::string>& Names() const { return names_; }
    // The error of the latest failed build, empty when the latest build worked.
    const std::string& LastError() const { return *lastError_; }

private:
    Engine& engine_;
    const TemplateLibrary& templates_;
    std::vector<std::string> names_;
    std::shared_ptr<std::string> lastError_ = std::make_shared<std::string>();
};

} // namespace bakery
