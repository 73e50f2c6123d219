// The main of the benchmarks that need a Qt application: offscreen, with a settings folder of
// their own named after the program, so no run touches the user's settings.
#include <QApplication>
#include <QFileInfo>

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("ZANDREL_CONFIG_HOME"))
        qputenv("ZANDREL_CONFIG_HOME",
                ("/tmp/zandrel-" + QFileInfo(QString::fromLocal8Bit(argv[0])).fileName())
                    .toLocal8Bit());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
