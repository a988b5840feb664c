/*
 * Reads back what a tour's steps left in the database, as counts, keys, booleans or QtTest checks,
 * and writes nothing. The two verificar functions first ask the matching yes/no question, so a
 * missing row fails there before its columns are compared.
 */
#include "TourRoad.h"

#include <QDate>
#include <QTest>

#include "data/PasswordHash.h"
#include "platform/db/FieldTypes.h"
#include "support/TestSupport.h"

namespace vt::test::tour {

using TDB = vt::test::TestDatabase;

// Today is taken at the call, so the blocks must carry the same date as the moment of asking.
long horasDeAna(const QString& tabla) {
    return TDB::count(tabla, QStringLiteral("FUNCEDULA = ? AND HORFECHA = ?"),
                      {kAna, QDate::currentDate()});
}

qlonglong bloqueDeAna(const QString& actividad) {
    return TDB::scalar(QStringLiteral("SELECT HORID FROM HORAS WHERE FUNCEDULA = ? AND ACTID = ? "
                                      "AND HORFECHA = ?"),
                       {kAna, actividad, QDate::currentDate()})
        .toLongLong();
}

// The column name goes in as text because a placeholder can bind values, not identifiers. A value
// that flagValue can't read counts as false, the same as a cleared flag.
bool bandera(const QString& columna, const QVariant& id) {
    return vt::db::flagValue(
               TDB::scalar(
                   QStringLiteral("SELECT %1 FROM CIERREMESES WHERE CIEMESID = ?").arg(columna),
                   {id}))
        .value_or(false);
}

// Exactly one row is wanted, so a duplicate fails as well as a missing contract. The rate is left
// to verificarContratoQuimico.
bool contratoQuimicoGuardado() {
    return TDB::count(
               QStringLiteral("FUNCIONARIOS_INSTITUTOS"),
               QStringLiteral("FUNCEDULA = ? AND INSID = ? AND AREID = ? AND "
                              "FUNINSMONEDA = ?"),
               {kQuimico, QStringLiteral("ICEN"), kQuim, QStringLiteral("Pesos Uruguayos")}) == 1;
}

bool usuarioQuimicaGuardado() {
    return TDB::count(QStringLiteral("USUARIOS"), QStringLiteral("USULOGIN = ?"),
                      {kLoginQuimica}) == 1;
}

void verificarContratoQuimico() {
    QVERIFY(contratoQuimicoGuardado());
    QCOMPARE(TDB::scalar(QStringLiteral("SELECT FUNINSVALOR_HORA FROM FUNCIONARIOS_INSTITUTOS "
                                        "WHERE FUNCEDULA = ?"),
                         {kQuimico})
                 .toDouble(),
             180.5);
}

void verificarUsuarioQuimica() {
    QVERIFY(usuarioQuimicaGuardado());
    const auto columna = [](const char* nombre) {
        return TDB::scalar(
            QStringLiteral("SELECT %1 FROM USUARIOS WHERE USULOGIN = ?").arg(QLatin1String(nombre)),
            {kLoginQuimica});
    };
    const QString guardada = columna("USUPASSWORD").toString();
    // On failure the message shows the stored text, which tells an empty value from a wrongly
    // encoded one.
    QVERIFY2(vt::data::isPasswordHash(guardada), qPrintable(guardada));
    QVERIFY(!guardada.contains(kClaveQuimica));
    QCOMPARE(columna("FUNCEDULA").toString(), kQuimico);
    QCOMPARE(columna("PERID").toInt(), 5);
}

}  // namespace vt::test::tour
