#include "difftool/ZvdApp.h"

int main(int argc, char** argv) {
    CZvdApp app(argc, argv);
    return app.Run();
}
