#pragma once
// The home page: greets with a narration and leads to either topic menu or the settings window.

#include <memory>
#include <optional>
#include <string>

#include "engine/clip.h"
#include "engine/sound.h"

namespace jt::shell {

class MainStage;

class HomePage : public Clip {
public:
    void bind() override;
    std::optional<FieldValue> field(const std::string& name) const override;

private:
    void setUp();
    void leave();
    void onChoice(Event& e);

    Clip* btnHomeAI_ = nullptr;
    Clip* btnHomePD_ = nullptr;
    Clip* btnHomeSet_ = nullptr;
    MainStage* homeParent_ = nullptr;
    std::optional<std::string> cekArahHome_;
    std::unique_ptr<Sound> naratorHome_;
};

}  // namespace jt::shell
