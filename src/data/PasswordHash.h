#pragma once

#include <QString>

namespace vt::data {

// Passwords are stored as libsodium crypto_pwhash_str strings (Argon2id with
// the interactive limits). Neither the typed text nor the hash is ever logged.

// Throws vt::db::RuntimeError when libsodium cannot hash (out of memory).
QString hashPassword(const QString& password);

// True when the stored text has the form of a hash made by hashPassword
// (as opposed to a password in its legacy encoded form).
bool isPasswordHash(const QString& stored);

// True when the typed password matches the stored hash; false for any text
// that is not a hash.
bool verifyPasswordHash(const QString& hash, const QString& typed);

}  // namespace vt::data
