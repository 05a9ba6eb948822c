#include "cipherkeys.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <openssl/evp.h>

namespace cipherkeys {

namespace {

// The settings of the files, those of the 3.x library (see Database::open).
constexpr int SaltSize = 16;
constexpr int KeySize = 32;
constexpr int Rounds = 64000;

QMutex& lock() {
    static QMutex mutex;
    return mutex;
}

QHash<QByteArray, QByteArray>& known() {
    static QHash<QByteArray, QByteArray> keys;
    return keys;
}

// The salt a file begins with; empty for a file too short to hold one (new, empty or not one
// of ours), which is then keyed with the password and left to the engine to judge.
QByteArray saltOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray salt = file.read(SaltSize);
    return salt.size() == SaltSize ? salt : QByteArray();
}

} // namespace

QByteArray keyFor(const QString& path, const QString& password) {
    const QByteArray secret = password.toUtf8();
    const QByteArray salt = saltOf(path);
    if (salt.isEmpty())
        return secret;
    const QByteArray name = salt + '\0' + secret;
    {
        QMutexLocker locked(&lock());
        if (const auto it = known().constFind(name); it != known().cend())
            return *it;
    }
    QByteArray key(KeySize, '\0');
    if (PKCS5_PBKDF2_HMAC_SHA1(secret.constData(), int(secret.size()),
                               reinterpret_cast<const unsigned char*>(salt.constData()),
                               int(salt.size()), Rounds, KeySize,
                               reinterpret_cast<unsigned char*>(key.data())) != 1)
        return secret; // the engine derives it itself
    const QByteArray raw = "x'" + key.toHex() + "'";
    QMutexLocker locked(&lock());
    known().insert(name, raw);
    return raw;
}

void forget() {
    QMutexLocker locked(&lock());
    known().clear();
}

} // namespace cipherkeys
