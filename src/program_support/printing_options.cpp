/*
 * Scans the arguments after the program name, and the first one that names a printing option
 * selects Qt's offscreen platform through QT_QPA_PLATFORM.
 */
#include "printing_options.h"

void UseNoDisplayForPrintingOptions(int argc, char** argv, const QStringList& ownPrintingOptions) {
    // What QCommandLineParser's help and version options answer to.
    const QStringList printing =
        QStringList{"-h", "--help", "-?", "--help-all", "-v", "--version"} + ownPrintingOptions;
    for (int i = 1; i < argc; ++i) {
        if (printing.contains(QString::fromLocal8Bit(argv[i]))) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            return;
        }
    }
}
