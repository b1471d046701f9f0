#pragma once
// The exit dialog: "Ya" ends the application, "Tidak" or the background takes the dialog away.

#include "screen/screen.h"

namespace jt::shell {

class ExitDialog : public screen::Screen {
public:
    ExitDialog();

private:
    void setUp() override;
    void dismiss();
    void onBackground();

    Clip* btnYa_ = nullptr;
    Clip* btnTidak_ = nullptr;
    Clip* bgItem_ = nullptr;
};

}  // namespace jt::shell
