#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class Database;

// Work run in a child process of the test, so that it can be killed outright (SIGKILL, as
// kill -9 does) at an exact point, or can write to a file system of its own, while the test
// looks at what it left on the disk afterwards. POSIX systems only (fork); the test closes its
// own connections to the files first.
namespace childprocess {

enum class End { Finished, Killed, Failed };

// The child's side: counts the points it passes and tells the test what it saw.
class Child {
public:
    Child(int killAt, int reportTo) : killAt_(killAt), out_(reportTo) {}
    // One more point passed: the child is killed here when it is the one asked for.
    void step();
    // Counts the start of every statement the connection runs as a point.
    void onStatements(Database& db);
    void say(const QByteArray& text);

private:
    int killAt_;
    int out_;
    int passed_ = 0;
};

struct Result {
    End end = End::Failed;
    QByteArray said; // everything the child said, in order
};

// Whether work can run in a child here.
bool available();

// Runs `work` in a child killed at its `killAt`-th point (0: never).
Result run(int killAt, const std::function<void(Child&)>& work);

// For the child: puts a fresh file system of `kilobytes` over `folder`, seen by the child alone,
// and fills it to the last byte. False, with the reason, where the system allows none.
bool mountFull(const QString& folder, int kilobytes, QString* why);

} // namespace childprocess
