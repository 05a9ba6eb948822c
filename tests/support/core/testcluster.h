#pragma once

#include <QString>
#include <QStringList>

// A PostgreSQL cluster of the tests' own: made by initdb in a temporary folder the first time a
// test asks for it, run as an unprivileged user when the tests run as root, reached only through
// a Unix socket in that folder, and stopped and removed when the test program ends (or, should
// the program be killed, by a watchdog within a second).
class TestCluster {
public:
    // The cluster, started on first use. Raises std::runtime_error when it cannot start.
    static TestCluster& shared();
    ~TestCluster();
    TestCluster(const TestCluster&) = delete;
    TestCluster& operator=(const TestCluster&) = delete;

    // The cluster's own superuser, who may do anything.
    static constexpr const char* Superuser = "quorvex_test";
    // A role the server refuses unless it gives its password, which is this.
    static constexpr const char* PasswordRole = "quorvex_pwcheck";
    static constexpr const char* Password = "right-password";

    // A libpq connection string to a database as a role.
    QString connection(const QString& database, const QString& user = Superuser) const;
    // The folder of the cluster's socket, which a connection names as its host.
    QString host() const { return dir_; }
    // A new, empty database; its name.
    QString freshDatabase();
    // Runs psql against a database as a role with the script on its input; its output, and
    // whether it succeeded.
    QString psql(const QString& database, const QString& user, const QString& script,
                 bool* ok = nullptr) const;

private:
    TestCluster();
    void start();
    void stop();
    QString run(const QStringList& command, bool* ok) const;

    QString bin_;
    QString dir_;
    QString osUser_; // the user the server runs as; empty: ours
    int made_ = 0;
};
