/*
 * Turns the text of a failed database operation into a RuntimeError whose Spanish message the user
 * can act on. The text is first stripped of driver noise, then matched against known phrases of
 * SQLite, PostgreSQL and the connection layer to pick one Failure and, where the wording allows, a
 * column name; a message is then composed from both. Recognition rests on the English wording
 * alone, so a text that matches nothing reaches the user as the database wrote it. Apart from
 * that, a process-wide Qt message handler drops the QODBC warnings that would repeat such errors.
 */
#include "platform/db/DatabaseErrors.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QStringList>
#include <mutex>

namespace vt::db {

namespace {

bool has(const QString& text, const char* part) {
    return text.contains(QLatin1String(part), Qt::CaseInsensitive);
}

// The pattern must hold a capture group, since group 1 is what comes back. No match gives a null
// string, which the callers treat as "not named".
QString firstMatch(const QString& text, const char* pattern) {
    const QRegularExpression re(QLatin1String(pattern), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(text);
    return m.hasMatch() ? m.captured(1) : QString();
}

// "T.Col" or "T.A, T.B" (SQLite) -> "Col" / "A, B".
QString columnsOf(const QString& list) {
    QStringList names;
    for (const QString& part : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString name = part.trimmed();
        // Without a dot lastIndexOf gives -1, so mid(0) keeps the whole name.
        names << name.mid(name.lastIndexOf(QLatin1Char('.')) + 1);
    }
    return names.join(QStringLiteral(", "));
}

// The column a SQLite CHECK expression tests: its first name that is not a
// function being called or a word of SQL.
QString checkedColumn(const QString& expression) {
    static const QStringList words = {
        QStringLiteral("is"),      QStringLiteral("not"),  QStringLiteral("null"),
        QStringLiteral("or"),      QStringLiteral("and"),  QStringLiteral("in"),
        QStringLiteral("between"), QStringLiteral("like"), QStringLiteral("glob")};
    // Group 2 takes the parenthesis that marks a call: in "length(trim(Code)) > 0" both length and
    // trim are passed over and Code is returned.
    static const QRegularExpression name(QStringLiteral("([A-Za-z_][A-Za-z0-9_]*)\\s*(\\()?"));
    for (auto it = name.globalMatch(expression); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (!m.captured(2).isEmpty()) continue;
        if (words.contains(m.captured(1), Qt::CaseInsensitive)) continue;
        // A quoted literal ('integer') is no column.
        const qsizetype start = m.capturedStart(1);
        if (start > 0 && expression.at(start - 1) == QLatin1Char('\'')) continue;
        return m.captured(1);
    }
    return {};
}

// "cierremeses_ciemesmescierre_check" of relation "cierremeses" -> "ciemesmescierre".
QString columnOfConstraint(const QString& constraint, const QString& relation) {
    QString name = constraint;
    // With no relation known the prefix stays, and the name still loses its suffix below.
    if (!relation.isEmpty() && name.startsWith(relation + QLatin1Char('_'), Qt::CaseInsensitive))
        name = name.mid(relation.size() + 1);
    for (const char* suffix : {"_check", "_fkey", "_key", "_pkey"})
        if (name.endsWith(QLatin1String(suffix), Qt::CaseInsensitive)) {
            // At most one suffix goes; a name with none of them is returned as it is.
            name.chop(qsizetype(qstrlen(suffix)));
            break;
        }
    return name;
}

QString cleaned(const QString& text) {
    QString t = text.trimmed();
    // psqlODBC appends the step that failed; it tells the user nothing.
    for (const char* tail : {"Error while executing the query", "Error while preparing parameters"})
        if (t.endsWith(QLatin1String(tail))) t.chop(qsizetype(qstrlen(tail)));
    // Cutting the tail exposes the separator before it: "ERROR: x;" plus a line break is left, and
    // only after this trim does the loop below see the semicolon.
    t = t.trimmed();
    while (t.endsWith(QLatin1Char(';'))) t.chop(1);
    return t.trimmed();
}

// What `extra` means depends on the failure: the expected type for BadValue, the maximum length
// for TooLong, the table holding the dependent rows for RefusedKey. `text` is used only when no
// case returns.
QString describe(Failure failure, const QString& field, const QString& extra, const QString& text) {
    // The leading " de " belongs to the fragment, so each sentence reads well with or without a
    // field: "El valor de total está fuera" or "El valor está fuera".
    const QString campo = field.isEmpty() ? QString() : QStringLiteral(" de %1").arg(field);
    switch (failure) {
        case Failure::OutOfRange:
            return QStringLiteral(
                       "El valor%1 está fuera de lo permitido para ese campo. "
                       "Corríjalo y vuelva a intentarlo.")
                .arg(campo);
        case Failure::BadValue:
            return QStringLiteral(
                       "Un valor no es válido para su campo%1. Corríjalo y vuelva a "
                       "intentarlo.")
                .arg(extra.isEmpty() ? QString() : QStringLiteral(" (se esperaba %1)").arg(extra));
        case Failure::TooLong:
            return QStringLiteral(
                       "Un texto es más largo de lo que admite su campo%1. Acórtelo y "
                       "vuelva a intentarlo.")
                .arg(extra.isEmpty() ? QString()
                                     : QStringLiteral(" (%1 caracteres como máximo)").arg(extra));
        case Failure::Required:
            return QStringLiteral(
                       "Falta el valor%1, que es obligatorio. Complételo y vuelva a "
                       "intentarlo.")
                .arg(campo);
        case Failure::Duplicate:
            return QStringLiteral(
                       "Ya existe un registro con el mismo valor%1. Elija otro valor y "
                       "vuelva a intentarlo.")
                .arg(campo);
        case Failure::RefusedKey:
            if (!extra.isEmpty())
                return QStringLiteral(
                           "El registro no se puede eliminar ni cambiar: hay registros "
                           "de %1 que dependen de él.")
                    .arg(extra);
            return QStringLiteral(
                       "La base de datos rechazó el cambio: el valor%1 no corresponde "
                       "a ningún registro existente, o hay otros registros que "
                       "dependen de este. Revise los valores y vuelva a intentarlo.")
                .arg(campo);
        case Failure::Locked:
            return QStringLiteral(
                "La base de datos no pudo hacerlo a tiempo: otro usuario está escribiendo en ella "
                "en este momento. Espere unos segundos y vuelva a intentarlo.");
        case Failure::ConnectionLost:
            return QStringLiteral(
                "Se perdió la conexión con la base de datos. Compruebe que el "
                "servidor está en marcha y vuelva a intentarlo.");
        case Failure::RowChanged:
            return QStringLiteral(
                "El registro fue modificado, eliminado o archivado por otro "
                "usuario desde que se leyó. Vuelva a mostrar los datos y "
                "repita el cambio si sigue siendo necesario.");
        case Failure::Other:
            break;
    }
    return text.isEmpty() ? QStringLiteral("La base de datos rechazó la sentencia.") : text;
}

}  // namespace

// The tests run from top to bottom and the first match decides, so a new phrase must go above any
// broader one that its message also contains.
Failure classify(const QString& text, QString* field) {
    QString name;
    Failure failure = Failure::Other;
    if (has(text, "connection is down") || has(text, "connection has been lost") ||
        has(text, "connection lost") || has(text, "internal SAVEPOINT failed") ||
        has(text, "server closed the connection") || has(text, "no connection to the server") ||
        has(text, "could not receive data from server") ||
        has(text, "could not send data to server") || has(text, "terminating connection") ||
        has(text, "communication link failure") || has(text, "connection dead")) {
        // This result does more than choose a message: Connection::markLostIf sets lost_ on it,
        // which leads to a new session being opened. A phrase added above must therefore mean that
        // the session is really gone.
        failure = Failure::ConnectionLost;
    } else if (has(text, "database is locked") || has(text, "database table is locked") ||
               has(text, "could not obtain lock") || has(text, "lock timeout") ||
               has(text, "deadlock detected") || has(text, "statement timeout") ||
               has(text, "timeout expired")) {
        // This program's statements are short: one that ran past the command
        // time-out was waiting for another user's lock.
        failure = Failure::Locked;
    } else if (has(text, "CHECK constraint failed")) {
        failure = Failure::OutOfRange;
        // "CHECK constraint failed: Price > 0" yields the expression "Price > 0", and from it the
        // column Price.
        name = checkedColumn(firstMatch(text, "CHECK constraint failed:\\s*(.*)"));
    } else if (has(text, "violates check constraint")) {
        failure = Failure::OutOfRange;
        // For relation "orders" and constraint "orders_total_check" the field is "total".
        name = columnOfConstraint(firstMatch(text, "violates check constraint \"([^\"]+)\""),
                                  firstMatch(text, "relation \"([^\"]+)\""));
    } else if (has(text, "out of range") || has(text, "numeric field overflow")) {
        failure = Failure::OutOfRange;
    } else if (has(text, "invalid input syntax") || has(text, "invalid input value")) {
        failure = Failure::BadValue;
    } else if (has(text, "value too long")) {
        failure = Failure::TooLong;
    } else if (has(text, "NOT NULL constraint failed")) {
        failure = Failure::Required;
        // The character class admits dots, commas and spaces so that a list survives whole:
        // "Orders.Code, Orders.Year" becomes "Code, Year".
        name = columnsOf(firstMatch(text, "NOT NULL constraint failed:\\s*([A-Za-z0-9_., ]+)"));
    } else if (has(text, "violates not-null constraint")) {
        failure = Failure::Required;
        name = firstMatch(text, "null value in column \"([^\"]+)\"");
    } else if (has(text, "UNIQUE constraint failed")) {
        failure = Failure::Duplicate;
        name = columnsOf(firstMatch(text, "UNIQUE constraint failed:\\s*([A-Za-z0-9_., ]+)"));
    } else if (has(text, "duplicate key value")) {
        failure = Failure::Duplicate;
        // From "Key (code, year)=(A, 7) already exists" this takes "code, year"; the name stays
        // empty if the text lacks that detail.
        name = firstMatch(text, "Key \\(([^)]+)\\)");
    } else if (has(text, "FOREIGN KEY constraint failed") ||
               has(text, "violates foreign key constraint")) {
        failure = Failure::RefusedKey;
        // In a "still referenced" message the key is that of the row being deleted or changed, not
        // a field with a wrong value, so it is not reported; databaseError() reads the dependent
        // table instead.
        if (!has(text, "still referenced")) name = firstMatch(text, "Key \\(([^)]+)\\)");
    }
    // Written even when no column was found, so a caller's earlier value never remains.
    if (field) *field = name.trimmed();
    return failure;
}

// Returns the error without throwing it; the throw is the caller's.
RuntimeError databaseError(const QString& databaseText, const QString& nativeCode) {
    const QString text = cleaned(databaseText);
    QString field;
    const Failure failure = classify(text, &field);
    QString extra;
    // "invalid input syntax for type integer: ..." gives "integer", as the match ends at the
    // colon.
    if (failure == Failure::BadValue) extra = firstMatch(text, "for type ([A-Za-z ]+)").trimmed();
    // "character varying(50)" gives "50"; a type written otherwise leaves the limit out of the
    // message.
    if (failure == Failure::TooLong) extra = firstMatch(text, "varying\\((\\d+)\\)");
    if (failure == Failure::RefusedKey)
        extra = firstMatch(text, "referenced from table \"([^\"]+)\"");
    return RuntimeError(ErrorNumber::DatabaseError, describe(failure, field, extra, text), failure,
                        nativeCode);
}

RuntimeError databaseError(const QSqlError& error) {
    QString text = error.databaseText().trimmed();
    if (text.isEmpty()) text = error.text().trimmed();
    return databaseError(text, error.nativeErrorCode());
}

RuntimeError rowChangedError() {
    return RuntimeError(ErrorNumber::RowChangedByOtherUser,
                        describe(Failure::RowChanged, {}, {}, {}), Failure::RowChanged);
}

namespace {

// Kept at namespace scope because a Qt message handler is a plain function and can carry no state
// of its own.
QtMessageHandler previousHandler = nullptr;

void filterDriverWarnings(QtMsgType type, const QMessageLogContext& context,
                          const QString& message) {
    // The driver's warning for a refused statement or connection repeats the
    // error that the layer raises and the program reports.
    // Some come quoted ("QODBCDriver::record: Unable to ...").
    const qsizetype at = message.indexOf(QLatin1String("QODBC"));
    // Position 0 is the bare form and 1 the quoted one. A message that mentions QODBC further
    // along, or is not a warning, passes on.
    if (type == QtWarningMsg && at >= 0 && at <= 1 && message.contains(QLatin1String("Unable to")))
        return;
    if (previousHandler) previousHandler(type, context, message);
}

}  // namespace

void quietDriverWarnings() {
    // Installed again at every call, in case a handler was put in front of
    // it since (a test runner installs its own): the filter stays first and
    // hands on to whatever was there before it.
    static std::mutex guard;
    // Makes installing the filter and saving the handler it replaced one step when several threads
    // open connections.
    const std::lock_guard<std::mutex> lock(guard);
    const QtMessageHandler current = qInstallMessageHandler(filterDriverWarnings);
    // From the second call on, the handler replaced is usually the filter itself; saving it would
    // make the filter call itself without end.
    if (current != filterDriverWarnings) previousHandler = current;
}

}  // namespace vt::db
