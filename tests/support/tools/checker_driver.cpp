// A program that reads a file through the program's checker (db::ApartRead) as the program does,
// for the tests that kill it while the checker works: the checker must end with it.
//
//   checker_driver <database file> <folder holding the checker>   (the key on standard input)
//
// Writes "read: <end>" once the verdict is known, and exits 0.
#include "platform/db/ReadApart.h"
#include <QCoreApplication>
#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fputs("usage: checker_driver <database file> <folder holding the checker>  (the key on standard input)\n", stderr);
        return 2;
    }
    std::string key;
    std::getline(std::cin, key);
    db::ApartRead read(QString::fromLocal8Bit(argv[1]), QString::fromStdString(key), {QString::fromLocal8Bit(argv[2])});
    read.Start([&app] { app.quit(); });
    if (!read.Done())
        app.exec();
    std::printf("read: %d\n", int(read.Verdict().end));
    return 0;
}
