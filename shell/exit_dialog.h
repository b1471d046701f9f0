#pragma once
// The exit dialog: "Ya" ends the application, "Tidak" or the background takes the dialog away.

#include "engine/clip.h"

namespace jt::shell {

class MainStage;

class ExitDialog : public Clip {
public:
    void bind() override;

private:
    void setUp();
    void onAnswer(Event& e);

    Clip* btnYa_ = nullptr;
    Clip* btnTidak_ = nullptr;
    Clip* bgItem_ = nullptr;
    MainStage* sceneParent_ = nullptr;
    MainStage* exitParent_ = nullptr;
};

}  // namespace jt::shell
