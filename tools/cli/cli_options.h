#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What wxlm-cli was asked to do, checked before any connection is opened.
struct CliOptions {
    enum class Connection { kCom, kDevice, kLibrary };
    enum class Command { kNone, kHelp, kSend, kTransact, kGet, kSet, kReadAll, kWriteAll, kDump };

    Connection connection = Connection::kCom;
    int comPort = 1;
    std::string device;   // --port
    std::string library;  // --library
    int baud = 9600;
    int model = 730;
    bool trace = false;
    // --deadline: milliseconds after the start within which the command
    // must be done; 0 for none.
    uint32_t deadlineMs = 0;

    Command command = Command::kNone;
    std::string message;  // send, transact
    int setting = -1;     // get, set
    int value = 0;        // set
    std::string file;     // read-all -o, write-all, dump
};

// Parses argv (without the program name). False with a message in error on a
// usage error. The program's model code is left alone: the caller applies
// options.model once parsing is done.
bool ParseCommandLine(const std::vector<std::string>& args, CliOptions& options,
                      std::string& error);

// An index 0..76 or a setting name, ignoring case. False with a message in
// error when nothing or more than one setting matches.
bool ResolveSetting(const std::string& text, int& index, std::string& error);

// The model code for a model number 730, 410 or 260.
int ModelCodeFor(int model);

const char* CliUsage();
