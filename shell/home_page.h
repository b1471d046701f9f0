#pragma once
// The home page: greets with a narration and leads to either topic menu or the settings window.

#include <memory>
#include <optional>
#include <string>

#include "engine/sound.h"
#include "screen/screen.h"

namespace jt::shell {

class HomePage : public screen::Screen {
public:
    HomePage();
    std::optional<FieldValue> field(const std::string& name) const override;

private:
    void setUp() override;
    void bound() override;
    void choose(const char* menu);
    void leave();

    Clip* btnHomeAI_ = nullptr;
    Clip* btnHomePD_ = nullptr;
    Clip* btnHomeSet_ = nullptr;
    std::optional<std::string> cekArahHome_;
    std::unique_ptr<Sound> naratorHome_;
};

}  // namespace jt::shell
