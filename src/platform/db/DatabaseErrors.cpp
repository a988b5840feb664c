#include "platform/db/DatabaseErrors.h"

namespace vt::db {

namespace {

struct Description {
    Refusal refusal;
    const char* text;
};

// One description per refusal, whatever database gave it.
constexpr Description kDescriptions[] = {
    {Refusal::DuplicateKey,
     "La base de datos rechazó el cambio: ya existe una fila con la misma clave (el código, "
     "o la combinación de códigos, ya está en uso)."},
    {Refusal::MissingReference,
     "La base de datos rechazó el cambio: un código no existe en la tabla a la que se refiere."},
    {Refusal::StillReferenced,
     "La base de datos rechazó el cambio: otras filas se refieren a esta, por lo que no se "
     "puede eliminar ni cambiar su código."},
    {Refusal::Reference,
     "La base de datos rechazó el cambio: un código no existe en la tabla a la que se refiere, "
     "u otras filas se refieren a esta."},
    {Refusal::MissingValue,
     "La base de datos rechazó el cambio: falta un valor obligatorio (por ejemplo, el código)."},
    {Refusal::InvalidValue,
     "La base de datos rechazó el cambio: un valor no es válido para su columna."},
    {Refusal::TooLong,
     "La base de datos rechazó el cambio: un texto es más largo de lo que admite su columna."},
};

bool startsWithWord(const QString& sql, const char* word) {
    return sql.trimmed().startsWith(QLatin1String(word), Qt::CaseInsensitive);
}

Refusal classify(const QString& state, const QString& text, const QString& sql) {
    auto says = [&text](const char* words) {
        return text.contains(QLatin1String(words), Qt::CaseInsensitive);
    };
    // PostgreSQL: the SQLSTATE classes 23 (integrity) and 22 (data).
    if (state == QLatin1String("23505")) return Refusal::DuplicateKey;
    if (state == QLatin1String("23503"))
        return says("still referenced") ? Refusal::StillReferenced : Refusal::MissingReference;
    if (state == QLatin1String("23502")) return Refusal::MissingValue;
    if (state == QLatin1String("23514")) return Refusal::InvalidValue;
    if (state == QLatin1String("22001")) return Refusal::TooLong;
    if (state.startsWith(QLatin1String("22"))) return Refusal::InvalidValue;

    // SQLite: the words of its constraint messages. A foreign key failure
    // does not say which way the reference broke; the statement does.
    if (says("UNIQUE constraint failed") || says("PRIMARY KEY constraint failed"))
        return Refusal::DuplicateKey;
    if (says("FOREIGN KEY constraint failed")) {
        if (startsWithWord(sql, "DELETE")) return Refusal::StillReferenced;
        if (startsWithWord(sql, "INSERT")) return Refusal::MissingReference;
        return Refusal::Reference;
    }
    if (says("NOT NULL constraint failed")) return Refusal::MissingValue;
    // The schema's checks of text widths are length(...) tests.
    if (says("CHECK constraint failed"))
        return says("length(") ? Refusal::TooLong : Refusal::InvalidValue;
    if (says("datatype mismatch")) return Refusal::InvalidValue;
    return Refusal::None;
}

}  // namespace

RuntimeError statementError(const QString& sqlState, const QString& driverText,
                            const QString& sql) {
    const Refusal refusal = classify(sqlState, driverText, sql);
    for (const Description& d : kDescriptions)
        if (d.refusal == refusal)
            return RuntimeError(ErrorNumber::DatabaseError, QString::fromUtf8(d.text), refusal);
    return RuntimeError(ErrorNumber::DatabaseError, driverText);
}

}  // namespace vt::db
