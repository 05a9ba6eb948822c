#pragma once

#include <QString>
#include <optional>

// server.conf in the data folder: with it both programs use a PostgreSQL server, without it the
// files. An INI file of one group:
//
//   [server]
//   connection=host=shop-server dbname=quorvex user=quorvex_user
//   reader=host=shop-server dbname=quorvex user=calvix_reader
//
// connection= is Quorvex's libpq connection string (or service=NAME for a pg_service.conf
// entry), reader= Calvix's. Passwords come from libpq's password or service file, never from
// here.
struct ServerConf {
    QString connection;
    QString reader;
};

namespace serverconf {

inline constexpr const char* FileName = "server.conf";

// Which program asks: Quorvex works through connection=, Calvix through reader=.
enum class Role { Quorvex, Calvix };

QString path(const QString& dataDir);

// The settings when the file is there, nothing when it is not. A file that cannot be read, a
// line that is not INI, a group other than [server], a key other than the two or one given
// twice, a connection string libpq cannot read, or a password in one raise a DataError whose
// text names the file, the line and what is wrong; nothing is written.
std::optional<ServerConf> read(const QString& dataDir);

// The connection string the program of that role uses: empty when there is no server.conf (the
// files), else its key's value. A file that lacks the key, or any fault read() refuses, raises a
// DataError naming the file.
QString connectionFor(const QString& dataDir, Role role);

// The host a connection string names, for messages ("the local server" for a socket or none).
QString hostOf(const QString& connection);

} // namespace serverconf
