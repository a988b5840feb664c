/*
 * Turns passwords into self-describing hash strings and checks typed ones against them. Hashing
 * and checking both pass through initSodium first and encode the password as UTF-8, so accented
 * letters give the same bytes in both.
 */
#include "data/PasswordHash.h"

#include <sodium.h>

#include <QByteArray>
#include <mutex>

#include "platform/db/RuntimeError.h"

namespace vt::data {

namespace {

void initSodium() {
    static std::once_flag once;
    // The result is kept so that a failed start throws again on later calls; sodium_init returns
    // 1, not an error, when the library was already started.
    static int result = 0;
    std::call_once(once, [] { result = sodium_init(); });
    if (result < 0)
        throw db::RuntimeError(db::ErrorNumber::InvalidArgument,
                               QStringLiteral("No se pudo iniciar la biblioteca de cifrado."));
}

}  // namespace

QString hashPassword(const QString& password) {
    initSodium();
    const QByteArray bytes = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // The salt is random, so hashing one password twice gives different strings; only
    // verifyPasswordHash can compare them.
    if (crypto_pwhash_str(out, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw db::RuntimeError(
            db::ErrorNumber::InvalidArgument,
            QStringLiteral("No hay memoria suficiente para cifrar la contraseña."));
    return QString::fromLatin1(out);
}

bool isPasswordHash(const QString& stored) {
    return stored.startsWith(QLatin1String("$argon2id$")) ||
           stored.startsWith(QLatin1String("$argon2i$"));
}

bool verifyPasswordHash(const QString& hash, const QString& typed) {
    if (!isPasswordHash(hash)) return false;
    initSodium();
    const QByteArray stored = hash.toLatin1();
    // A hash with its closing zero fits in crypto_pwhash_STRBYTES, so a longer text cannot be one.
    if (stored.size() >= crypto_pwhash_STRBYTES) return false;
    const QByteArray bytes = typed.toUtf8();
    return crypto_pwhash_str_verify(stored.constData(), bytes.constData(),
                                    static_cast<unsigned long long>(bytes.size())) == 0;
}

}  // namespace vt::data
