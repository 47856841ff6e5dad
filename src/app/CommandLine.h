#pragma once

#include <QString>
#include <optional>

// What the command line asks of the start. --database TEXT is read by chooseDatabase.
struct StartOptions {
    bool chooseDatabase = false; // --choose-database: the connection dialog at once
    bool newDatabase = false;    // --new-database: at the first start, create without asking
    QString organisation;        // --organisation NAME: the new database's 单位名称
};

// The options, or the exit status the program ends with at once: --help and --version
// print their text (status 0), an unknown option its error and the usage text (status 2).
struct CommandLine {
    StartOptions options;
    std::optional<int> exitStatus;
};

// Reads the program's options before any window system is touched, so that --help and
// --version work without a display (a terminal over ssh, a tool that reads --help). Call
// it before the application object is made.
CommandLine readCommandLine(int &argc, char **argv);
