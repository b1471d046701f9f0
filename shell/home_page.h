#pragma once
// The home page: greets with a narration and leads to either topic menu or the settings window.

#include <memory>
#include <optional>
#include <string>

#include "content/read_along.h"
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

    // [SECTION] captions: the guide says the narration's sentences in a bubble, with a speaking sign
    void startCaptions();
    void caption(std::optional<std::string_view> sentence);

    Clip* btnHomeAI_ = nullptr;
    Clip* btnHomePD_ = nullptr;
    Clip* btnHomeSet_ = nullptr;
    std::optional<std::string> cekArahHome_;
    std::unique_ptr<Sound> naratorHome_;
    content::ReadAlong captions_{
        *this, {[this] { return link().narratorPlayback(); }, [this] { return link().narratorSwitch() == 1; }}};
    Clip* bubble_ = nullptr;
    TextField* captCaption_ = nullptr;
};

}  // namespace jt::shell
