// Writes the delivered database to the path given, once per build, for the tests to copy.
#include "data/DeliveredDatabase.h"
#include "platform/db/Error.h"
#include "shell/DeliveredTables.h"
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_delivered_database <file>\n");
        return 2;
    }
    shell::InstallDeliveredTables();
    try {
        CreateDeliveredDatabase(QString::fromLocal8Bit(argv[1]));
    } catch (const db::Error& e) {
        std::fprintf(stderr, "%d %s\n", e.number(), qPrintable(e.text()));
        return 1;
    }
    return 0;
}
