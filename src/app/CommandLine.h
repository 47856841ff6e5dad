#pragma once

class QCoreApplication;

// What the command line asks of the start. --database TEXT is read by chooseDatabase.
struct StartOptions {
    bool chooseDatabase = false; // --choose-database: the connection dialog at once
    bool newDatabase = false;    // --new-database: at the first start, create without asking
};

// Reads the program's options. --help and --version print their text and end the
// program, as does an unknown option with its error.
StartOptions readCommandLine(const QCoreApplication &app);
