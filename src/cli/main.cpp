#include <QCoreApplication>

#include "cli/Commands.h"

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    return lrf::cli::runCommand(QCoreApplication::arguments().mid(1));
}
