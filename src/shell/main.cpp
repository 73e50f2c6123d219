#include "shell/ZandrelApp.h"

int main(int argc, char** argv) {
    CZandrelApp app(argc, argv);
    return app.Run();
}
