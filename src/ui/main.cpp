// norvane-dsp: the desktop tuning tool.
#include "ui/AppShell.h"

int main(int argc, char** argv) {
    return norvane::ui::RunDesktop(argc, argv);
}
