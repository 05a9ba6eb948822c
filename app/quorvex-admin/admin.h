#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class Database;

// quorvex-admin's commands. Each tells its progress through `say` and what went wrong through
// `complain`, and returns the program's exit status.
namespace admin {

enum Status { Done = 0, Failed = 1, Misused = 2 };

struct Output {
    std::function<void(const QString&)> say;
    std::function<void(const QString&)> complain;
};

// args without the program's name; dataDir is where server.conf is looked for when no
// --connection is given.
int run(const QStringList& args, const QString& dataDir, const Output& out);

// Sets up the database a superuser's connection names: the system schema and the two roles.
int init(const QString& connection, const Output& out);
// Copies the system file and every vendor file in dir to the server, one transaction per vendor;
// on any failure the server is left as it was.
int migrate(const QString& dir, const QString& connection, const Output& out);
// Writes the server's data as encrypted files into dir, which must hold none of them yet; on any
// failure dir is left as it was.
int exportTo(const QString& dir, const QString& connection, const Output& out);

// Asks the commands to stop: what runs is cancelled and what the run changed is undone, as after
// any other failure. Safe to call from a signal handler.
void requestStop();
// False once a stop was asked for; given to every database a command opens as its progress check.
bool keepGoing();

// "the local server port 5432 database quorvex": where an open server connection leads, for
// messages.
QString serverOf(const Database& db);
// What names a vendor's tables on a server beside the system schema: "\"vendor_ob1\".".
QString vendorTables(const QString& code);

} // namespace admin
