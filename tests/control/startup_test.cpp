#include "control_fixture.h"

namespace rotavist::testing {
namespace {

class Startup : public ControlTest {};

TEST_F(Startup, Smoke) {
    create();
    for (auto& r : takeReports())
        std::cout << r << "\n";
    for (auto& m : platform.messages())
        std::cout << "MSG " << m << "\n";
    control->show();
    for (auto& r : takeReports())
        std::cout << r << "\n";
    std::cout << scene.describe().dump(1) << "\n";
}

} // namespace
} // namespace rotavist::testing
